#include "client/Sound/SoundEngine.h"

#include <map>
#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/util/zelEnds.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "base/system/zelFileSystem.h"
#include "client/Sound/SoundPlayer.h"

namespace zelframe {

namespace {

const unsigned kFnvPrime = 16777619u;

// Never destroyed; SoundEngine::destroyInstance, run by zelRunEnds, closes
// them while the audio layer is still there.
SoundPlayer& sharedMusic() {
  static SoundPlayer* music = [] {
    zelAddEnd(&SoundEngine::destroyInstance);
    return new SoundPlayer;
  }();
  return *music;
}

std::map<unsigned, std::unique_ptr<SoundPlayer>>& sharedList() {
  static auto* list = [] {
    zelAddEnd(&SoundEngine::destroyInstance);
    return new std::map<unsigned, std::unique_ptr<SoundPlayer>>;
  }();
  return *list;
}

std::string fullPath(const char* path, bool absolute) {
  if (absolute) return path;
  SystemManager* sys = SystemManager::getSystemInstance();
  return zelGetResRoot() + (sys ? sys->getSoundResPath() : std::string()) + path;
}

}  // namespace

SoundEngine* SoundEngine::sharedInstance() {
  static SoundEngine engine;
  return &engine;
}

void SoundEngine::destroyInstance() {
  sharedMusic().close();
  sharedList().clear();
}

unsigned SoundEngine::getIDfromStr(const char* path) {
  unsigned h = 0;
  if (!path) return h;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    unsigned char b = *p;
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    h = (h * kFnvPrime) ^ b;
  }
  return h;
}

SoundPlayer* SoundEngine::musicPlayer() { return &sharedMusic(); }

SoundPlayer* SoundEngine::effectPlayer(unsigned id) {
  auto it = sharedList().find(id);
  return it == sharedList().end() ? nullptr : it->second.get();
}

void SoundEngine::preloadBackgroundMusic(const char* path, bool absolute) {
  if (!path) return;
  sharedMusic().open(fullPath(path, absolute), getIDfromStr(path));
}

void SoundEngine::playBackgroundMusic(const char* path, bool loop, bool absolute) {
  if (!path) return;
  preloadBackgroundMusic(path, absolute);
  sharedMusic().play(loop, true);
}

void SoundEngine::playBackgroundMusic(const char* path) { playBackgroundMusic(path, true, false); }
void SoundEngine::playBackgroundMusic(bool loop) { sharedMusic().play(loop, true); }
void SoundEngine::stopBackgroundMusic() { sharedMusic().stop(); }
void SoundEngine::pauseBackgroundMusic() { sharedMusic().pause(); }
void SoundEngine::resumeBackgroundMusic() { sharedMusic().resume(); }
void SoundEngine::replayBackgroundMusic() { sharedMusic().replay(); }
bool SoundEngine::isBackgroundMusicPlaying() { return sharedMusic().isPlaying(); }

void SoundEngine::setBackgroundMusicVolume(float volume) {
  m_musicVolume = volume;
  sharedMusic().setSoundVolume(volume);
}

void SoundEngine::preloadEffectMusic(const char* path, bool absolute) {
  if (!path) return;
  unsigned id = getIDfromStr(path);
  auto& list = sharedList();
  if (list.count(id)) return;  // kept as first opened
  std::unique_ptr<SoundPlayer> p(new SoundPlayer());
  p->open(fullPath(path, absolute), id);
  list[id] = std::move(p);
}

unsigned SoundEngine::playEffect(const char* path, bool loop, bool absolute) {
  if (!path) return 0;
  preloadEffectMusic(path, absolute);
  unsigned id = getIDfromStr(path);
  if (SoundPlayer* p = effectPlayer(id)) {
    p->setSoundVolume(m_effectVolume);
    p->play(loop, false);
  }
  return id;
}

unsigned SoundEngine::playEffect(const char* path) { return playEffect(path, false, false); }

void SoundEngine::pauseEffect(unsigned id) {
  if (SoundPlayer* p = effectPlayer(id)) p->pause();
}
void SoundEngine::resumeEffect(unsigned id) {
  if (SoundPlayer* p = effectPlayer(id)) p->resume();
}
void SoundEngine::stopEffect(unsigned id) {
  if (SoundPlayer* p = effectPlayer(id)) p->stop();
}
void SoundEngine::pauseAllEffects() {
  for (auto& e : sharedList()) e.second->pause();
}
void SoundEngine::resumeAllEffects() {
  for (auto& e : sharedList()) e.second->resume();
}
void SoundEngine::stopAllEffects() {
  for (auto& e : sharedList()) e.second->stop();
}

void SoundEngine::setEffectMusicVolume(float volume) {
  m_effectVolume = volume;
  for (auto& e : sharedList()) e.second->setSoundVolume(volume);
}

void SoundEngine::addMusicToCache(const char* path) {
  if (!path) return;
  SystemManager* sys = SystemManager::getSystemInstance();
  std::string full = zelGetResRoot() + (sys ? sys->getSoundResPath() : std::string()) + path;
  addSoundToCache(full.c_str(), false);
}

}  // namespace zelframe
