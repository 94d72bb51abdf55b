#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/audio/G_ABaseAudioStream.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"
#include "base/system/zelSettings.h"

namespace ZAduzev {

namespace {

typedef std::lock_guard<zelframe::CThreadSync> Guard;

const ALCint kOutputFrequency = 22050;
const char kDefaultDevice[] = "default";

// OpenAL device names to try in order ("default": the system's default).
std::vector<std::string> deviceList() {
  std::string list = zelframe::Settings::get(G_AudioManager::kDevicesKey, kDefaultDevice);
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(start, comma - start);
    size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
    if (a != std::string::npos) names.push_back(name.substr(a, b - a + 1));
    start = comma + 1;
  }
  return names;
}

// While probing, libasound prints its own errors for every card it cannot
// find; the one line of ours says what matters. Its printer is silenced for
// the probe and given back afterwards.
typedef void (*AlsaErrorPrinter)(const char* file, int line, const char* function, int err, const char* fmt,
                                 ...);
typedef int (*AlsaSetPrinter)(AlsaErrorPrinter);

void silentAlsaPrinter(const char*, int, const char*, int, const char*, ...) {}

struct LibraryCloser {
  void operator()(void* handle) const { dlclose(handle); }
};

class QuietAlsa {
 public:
  QuietAlsa() : lib_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (lib_) set_ = reinterpret_cast<AlsaSetPrinter>(dlsym(lib_.get(), "snd_lib_error_set_handler"));
    if (set_) set_(silentAlsaPrinter);
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);  // the library's own printer again
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  std::unique_ptr<void, LibraryCloser> lib_;
  AlsaSetPrinter set_ = nullptr;
};

}  // namespace

const char G_AudioManager::kDevicesKey[] = "audio.devices";

G_AudioManager* G_AudioManager::mInstance = nullptr;

G_AudioManager* G_AudioManager::getInstance() {
  if (!mInstance) mInstance = new G_AudioManager();
  return mInstance;
}

G_AudioManager::G_AudioManager() { G_AudioEntity::mAudioManager = this; }

G_AudioManager::~G_AudioManager() {
  release();
  releaseOpenALEnv();
  if (mInstance == this) mInstance = nullptr;
  if (G_AudioEntity::mAudioManager == this) G_AudioEntity::mAudioManager = nullptr;
}

void G_AudioManager::initOpenALEnv(bool startFeeder) {
  if (device && context) return;
  stop();
  releaseOpenALEnv();
  // OpenAL Soft's report of each back end it could not open; a setting of
  // the user's own stays.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  const std::vector<std::string> names = deviceList();
  {
    QuietAlsa quiet;
    for (const std::string& name : names) {
      ALCdevice* dev = alcOpenDevice(name == kDefaultDevice ? nullptr : name.c_str());
      if (!dev) continue;
      const ALCint attrs[] = {ALC_FREQUENCY, kOutputFrequency, 0};
      ALCcontext* ctx = alcCreateContext(dev, attrs);
      if (!ctx) {
        alcCloseDevice(dev);
        continue;
      }
      device = dev;
      context = ctx;
      alcMakeContextCurrent(ctx);
      break;
    }
  }
  if (!context) {
    std::string tried;
    for (const std::string& name : names) tried += (tried.empty() ? "" : ", ") + name;
    zelframe::log("Audio", "no audio device opened (tried: %s): going on without sound",
                  tried.empty() ? "none" : tried.c_str());
    return;
  }
  if (startFeeder) {
    // Cleared before the thread starts, so an early stop cannot be missed.
    stopRequested = false;
    feederThread = std::thread([this] { feederLoop(); });
  }
}

void G_AudioManager::feederLoop() {
  while (!stopRequested) {
    {
      Guard guard(pauseSignal);
      while (paused && !stopRequested) pauseSignal.wait();
      if (!stopRequested) pauseSignal.timedWait(feedIntervalMs);
    }
    if (stopRequested) break;
    process();
  }
}

void G_AudioManager::stopFeeder() {
  if (!feederThread.joinable()) return;
  {
    Guard guard(pauseSignal);
    stopRequested = true;
    pauseSignal.signal();
  }
  feederThread.join();
}

void G_AudioManager::releaseOpenALEnv() {
  stopFeeder();
  if (context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    context = nullptr;
  }
  if (device) {
    alcCloseDevice(static_cast<ALCdevice*>(device));
    device = nullptr;
  }
}

void G_AudioManager::stop() {
  Guard guard(queueLock);
  for (Record& r : queue)
    if (r.owned) delete r.entity;
  queue.clear();
}

void G_AudioManager::releaseAudioStream() {
  Guard guard(streamsLock);
  for (auto& s : streams) delete s.second;
  streams.clear();
}

void G_AudioManager::release() {
  stop();
  releaseAudioStream();
}

void G_AudioManager::addAudioStream(std::string path, G_ABaseAudioStream* stream) {
  Guard guard(streamsLock);
  auto it = streams.find(path);
  if (it != streams.end()) {
    if (it->second != stream) delete it->second;
    it->second = stream;
  } else {
    streams[path] = stream;
  }
}

G_ABaseAudioStream* G_AudioManager::getAudioStream(std::string path) {
  Guard guard(streamsLock);
  auto it = streams.find(path);
  return it == streams.end() ? nullptr : it->second;
}

void G_AudioManager::pushAudioEntityToQueue(G_AudioEntity* entity, bool owned) {
  if (!entity) return;
  Guard guard(queueLock);
  queue.push_back({entity, owned});
}

void G_AudioManager::playAudioEntity(G_AudioEntity* entity, bool owned) {
  if (!entity) return;
  entity->play();
  Guard guard(queueLock);
  if (!queue.empty() && queue.back().entity == entity) queue.back().owned = owned;
}

void G_AudioManager::removeAudioEntity(G_AudioEntity* entity) {
  Guard guard(queueLock);
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->entity == entity) {
      if (it->owned)
        delete it->entity;
      else
        it->entity->stop();
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
}

bool G_AudioManager::isAudioEntityInQueue(G_AudioEntity* entity) {
  Guard guard(queueLock);
  for (const Record& r : queue)
    if (r.entity == entity) return true;
  return false;
}

int G_AudioManager::queueSize() {
  Guard guard(queueLock);
  return static_cast<int>(queue.size());
}

void G_AudioManager::pause() {
  {
    Guard guard(queueLock);
    for (Record& r : queue) r.entity->pause();
    paused = true;
  }
  // The context stays current: Linux has no audio session to hand back, and
  // sounds started while paused must still be made (and held paused).
}

void G_AudioManager::resume() {
  if (context) alcMakeContextCurrent(static_cast<ALCcontext*>(context));
  {
    Guard guard(queueLock);
    for (Record& r : queue) r.entity->resume();
    paused = false;
  }
  Guard guard(pauseSignal);
  pauseSignal.signal();
}

void G_AudioManager::setGlobalVolume(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (v - globalVolume > 0.0001f || globalVolume - v > 0.0001f) {
    globalVolume = v;
    applyGlobalVolume();
  }
}

void G_AudioManager::applyGlobalVolume() {
  Guard guard(queueLock);
  for (Record& r : queue) r.entity->blendVolume(globalVolume);
}

void G_AudioManager::process() {
  Guard guard(queueLock);
  for (auto it = queue.begin(); it != queue.end();) {
    it->entity->apply();
    if (it->entity->getAudioState() == AUDIO_STATE_STOPPED && it->owned) {
      delete it->entity;
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ZAduzev
