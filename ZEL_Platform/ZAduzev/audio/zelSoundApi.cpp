#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"
#include "ZEL_Platform/ZAduzev/audio/G_OggStream.h"

using ZAduzev::G_AudioEntity;
using ZAduzev::G_AudioManager;

namespace {

G_AudioManager* global_audioManager = nullptr;
std::map<void*, G_AudioEntity*> global_audioEntities;
std::vector<G_AudioEntity*> global_backgroundAudioEntities;
bool global_soundPaused = false;

typedef std::map<std::string, AVAudioPlayer*> PlayerMap;
PlayerMap& backgroundPlayers() {
  static PlayerMap m;
  return m;
}
PlayerMap& effectPlayers() {
  static PlayerMap m;
  return m;
}

std::string keyOf(const void* handle) { return zelsound::handleKey(handle); }

class MyAVAudioPlayerDelegate : public AVAudioPlayerDelegate {
 public:
  void audioPlayerDidFinishPlaying(AVAudioPlayer* player, bool) override { pendingDelete.push_back(player); }
  std::vector<AVAudioPlayer*> pendingDelete;
};
MyAVAudioPlayerDelegate global_audioPlayerDelegate;

void dropPlayer(AVAudioPlayer* p) {
  std::string key = keyOf(p);
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()}) {
    auto it = m->find(key);
    if (it != m->end() && it->second == p) m->erase(it);
  }
  delete p;
}

// Finished players leave their dictionaries (what the delegate does when the
// platform reports the end).
void collectFinishedPlayers() {
  std::vector<AVAudioPlayer*> all;
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()})
    for (auto& kv : *m) all.push_back(kv.second);
  for (AVAudioPlayer* p : all) p->checkFinished();
  std::vector<AVAudioPlayer*> done;
  done.swap(global_audioPlayerDelegate.pendingDelete);
  for (AVAudioPlayer* p : done) dropPlayer(p);
}

AVAudioPlayer* playerOf(void* handle) {
  std::string key = keyOf(handle);
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()}) {
    auto it = m->find(key);
    if (it != m->end()) return it->second;
  }
  return nullptr;
}

void forgetEntity(G_AudioEntity* e) {
  global_audioEntities.erase(e);
  for (auto it = global_backgroundAudioEntities.begin(); it != global_backgroundAudioEntities.end();) {
    if (*it == e)
      it = global_backgroundAudioEntities.erase(it);
    else
      ++it;
  }
}

// The live entity of a handle; a stale entry is dropped.
G_AudioEntity* liveEntity(void* handle) {
  if (!global_audioManager) return nullptr;
  auto it = global_audioEntities.find(handle);
  if (it == global_audioEntities.end()) return nullptr;
  G_AudioEntity* e = it->second;
  if (!global_audioManager->isAudioEntityInQueue(e)) {
    forgetEntity(e);
    return nullptr;
  }
  return e;
}

std::string extensionOf(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string withExtension(const std::string& path, const char* ext) {
  size_t dot = path.rfind('.');
  return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + ext;
}

}  // namespace

void initAudioEnv() {
  if (!global_audioManager) global_audioManager = G_AudioManager::getInstance();
  global_audioManager->initOpenALEnv(true);
}

void releaseAudioEnv() {
  if (!global_audioManager) return;
  global_audioManager->release();
  global_audioManager->releaseOpenALEnv();
  delete global_audioManager;
  global_audioManager = nullptr;
  global_audioEntities.clear();
  global_backgroundAudioEntities.clear();
}

bool isFileExist(char const* path) {
  if (!path) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void* soundPlay(char const* path, bool loop, float volume, bool background, bool cacheDecoded, bool) {
  // Without a device nothing can be heard: no sound is made at all.
  if (!global_audioManager || !global_audioManager->hasOpenALEnv() || !path) return nullptr;
  collectFinishedPlayers();
  std::string p = path;
  if (isFileExist(path) && extensionOf(p) == "ogg") {
    ZAduzev::G_ABaseAudioStream* stream = global_audioManager->getAudioStream(p);
    if (!stream) {
      stream = new ZAduzev::G_OggStream(p, cacheDecoded);
      global_audioManager->addAudioStream(p, stream);
    }
    G_AudioEntity* e = new G_AudioEntity(stream);
    e->setAudioVolume(volume);
    if (loop) e->setPlayMode(ZAduzev::AUDIO_PLAY_LOOP);
    global_audioManager->playAudioEntity(e, true);
    if (!global_audioManager->isAudioEntityInQueue(e)) {
      // Nothing could be queued (an empty or unreadable stream): nobody owns it.
      delete e;
      return nullptr;
    }
    if (background) global_backgroundAudioEntities.push_back(e);
    global_audioEntities[e] = e;
    return e;
  }
  std::string file = p;
  if (!isFileExist(path)) {
    static const char* const kAlternatives[] = {"mp3", "caf", "m4a", "wma"};
    bool found = false;
    for (const char* ext : kAlternatives) {
      file = withExtension(p, ext);
      if (isFileExist(file.c_str())) {
        found = true;
        break;
      }
    }
    if (!found) {
      zelframe::log("Sound", "Unable to play soundFile %s, which dose not exist!", file.c_str());
      return nullptr;
    }
  }
  std::string error;
  AVAudioPlayer* player = AVAudioPlayer::initWithContentsOfURL(file, &error);
  if (!player) {
    zelframe::log("Sound", "Unable to new player for soundFile %s, %s, which may not exist!", file.c_str(),
                  error.c_str());
    return nullptr;
  }
  player->setVolume(volume);
  player->setNumberOfLoops(loop ? -1 : 0);
  player->setDelegate(&global_audioPlayerDelegate);
  player->prepareToPlay();
  if (!player->play()) {
    delete player;
    return nullptr;
  }
  (background ? backgroundPlayers() : effectPlayers())[keyOf(player)] = player;
  return player;
}

bool soundIsPlaying(void* handle) {
  G_AudioEntity* e = liveEntity(handle);
  return e && e->getAudioState() == ZAduzev::AUDIO_STATE_PLAYING;
}

void soundPause() {
  if (!global_audioManager) return;
  pauseAllSounds();
  global_audioManager->pause();
}

void soundPause(void* handle) {
  if (!global_audioManager) return;
  if (AVAudioPlayer* p = playerOf(handle)) p->pause();
  if (G_AudioEntity* e = liveEntity(handle)) e->pause();
}

void soundResume() {
  if (!global_audioManager) return;
  resumeAllSounds();
  global_audioManager->resume();
}

void soundResume(void* handle) {
  if (!global_audioManager) return;
  if (AVAudioPlayer* p = playerOf(handle)) p->play();
  if (G_AudioEntity* e = liveEntity(handle)) e->resume();
}

void soundStop() {
  if (!global_audioManager) return;
  stopAllSounds();
  global_audioManager->stop();
  global_audioEntities.clear();
  global_backgroundAudioEntities.clear();
}

void soundStop(void* handle) {
  if (!global_audioManager) return;
  collectFinishedPlayers();
  if (playerOf(handle)) stopSound(keyOf(handle).c_str());
  auto it = global_audioEntities.find(handle);
  if (it != global_audioEntities.end()) {
    G_AudioEntity* e = it->second;
    global_audioManager->removeAudioEntity(e);
    forgetEntity(e);
  }
}

void soundVolume(float volume) {
  if (!global_audioManager) return;
  setAllSoundsVolume(volume);
  global_audioManager->setGlobalVolume(volume);
}

void soundVolume(void* handle, float volume) {
  if (!global_audioManager) return;
  if (AVAudioPlayer* p = playerOf(handle)) p->setVolume(volume);
  if (G_AudioEntity* e = liveEntity(handle)) e->setAudioVolume(volume);
}

void backgroundSoundVolume(float volume) {
  setBackgroundSoundsVolume(volume);
  if (!global_audioManager) return;
  std::vector<G_AudioEntity*> copy = global_backgroundAudioEntities;
  for (G_AudioEntity* e : copy)
    if (G_AudioEntity* live = liveEntity(e)) live->setAudioVolume(volume);
}

int soundTotalTime(void* handle) {
  if (!global_audioManager) return 0;
  if (AVAudioPlayer* p = playerOf(handle)) return static_cast<int>(p->duration() * 1000);
  if (G_AudioEntity* e = liveEntity(handle))
    return static_cast<int>(e->getAudioStream()->getStreamTotalSeconds() * 1000);
  return 0;
}

int soundCurrentTime(void* handle) {
  if (!global_audioManager) return 0;
  if (AVAudioPlayer* p = playerOf(handle)) return static_cast<int>(p->currentTime() * 1000);
  if (G_AudioEntity* e = liveEntity(handle)) return static_cast<int>(e->getSecondsOffset() * 1000);
  return 0;
}

void addSoundToCache(char const*, bool) {}

void pauseAllSounds() {
  if (global_soundPaused) return;
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()})
    for (auto& kv : *m) kv.second->pause();
  global_soundPaused = true;
}

void resumeAllSounds() {
  if (!global_soundPaused) return;
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()})
    for (auto& kv : *m) kv.second->play();
  global_soundPaused = false;
}

void stopAllSounds() {
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()}) {
    for (auto& kv : *m) {
      kv.second->stop();
      delete kv.second;
    }
    m->clear();
  }
  global_audioPlayerDelegate.pendingDelete.clear();
}

void setAllSoundsVolume(float volume) {
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()})
    for (auto& kv : *m) kv.second->setVolume(volume);
}

void setBackgroundSoundsVolume(float volume) {
  for (auto& kv : backgroundPlayers()) kv.second->setVolume(volume);
}

namespace {
void onPlayer(char const* key, int what) {
  if (!key) return;
  for (PlayerMap* m : {&backgroundPlayers(), &effectPlayers()}) {
    auto it = m->find(key);
    if (it == m->end()) continue;
    AVAudioPlayer* p = it->second;
    if (what == 0) {
      p->pause();
    } else if (what == 1) {
      p->play();
    } else {
      p->stop();
      m->erase(it);
      delete p;
    }
    return;
  }
}
}  // namespace

void pauseSound(char const* key) { onPlayer(key, 0); }
void resumeSound(char const* key) { onPlayer(key, 1); }
void stopSound(char const* key) { onPlayer(key, 2); }

namespace zelsound {
int platformPlayerCount() {
  collectFinishedPlayers();
  return static_cast<int>(backgroundPlayers().size() + effectPlayers().size());
}
int entityCount() { return static_cast<int>(global_audioEntities.size()); }
int backgroundEntityCount() { return static_cast<int>(global_backgroundAudioEntities.size()); }
}  // namespace zelsound

namespace zelsound {
std::string handleKey(const void* handle) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRIdPTR, reinterpret_cast<intptr_t>(handle));
  return buf;
}
}  // namespace zelsound
