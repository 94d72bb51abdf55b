#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "ZEL_Platform/ZAduzev/audio/G_ABaseAudioStream.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"

namespace ZAduzev {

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
  ALCdevice* dev = alcOpenDevice(nullptr);
  device = dev;
  if (dev) {
    const ALCint attrs[] = {ALC_FREQUENCY, 22050, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    context = ctx;
    if (ctx) alcMakeContextCurrent(ctx);
  }
  if (startFeeder && context) {
    // Cleared before the thread starts, so an early stop cannot be missed.
    stopRequested = false;
    feederThread = std::thread([this] { feederLoop(); });
  }
}

void G_AudioManager::feederLoop() {
  while (!stopRequested) {
    pauseSignal.lock();
    while (paused && !stopRequested) pauseSignal.wait();
    if (!stopRequested) pauseSignal.timedWait(feedIntervalMs);
    pauseSignal.unlock();
    if (stopRequested) break;
    process();
  }
}

void G_AudioManager::stopFeeder() {
  if (!feederThread.joinable()) return;
  pauseSignal.lock();
  stopRequested = true;
  pauseSignal.signal();
  pauseSignal.unlock();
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
  queueLock.lock();
  for (Record& r : queue)
    if (r.owned) delete r.entity;
  queue.clear();
  queueLock.unlock();
}

void G_AudioManager::releaseAudioStream() {
  streamsLock.lock();
  for (auto& s : streams) delete s.second;
  streams.clear();
  streamsLock.unlock();
}

void G_AudioManager::release() {
  stop();
  releaseAudioStream();
}

void G_AudioManager::addAudioStream(std::string path, G_ABaseAudioStream* stream) {
  streamsLock.lock();
  auto it = streams.find(path);
  if (it != streams.end()) {
    if (it->second != stream) delete it->second;
    it->second = stream;
  } else {
    streams[path] = stream;
  }
  streamsLock.unlock();
}

G_ABaseAudioStream* G_AudioManager::getAudioStream(std::string path) {
  streamsLock.lock();
  auto it = streams.find(path);
  G_ABaseAudioStream* s = it == streams.end() ? nullptr : it->second;
  streamsLock.unlock();
  return s;
}

void G_AudioManager::pushAudioEntityToQueue(G_AudioEntity* entity, bool owned) {
  if (!entity) return;
  queueLock.lock();
  queue.push_back({entity, owned});
  queueLock.unlock();
}

void G_AudioManager::playAudioEntity(G_AudioEntity* entity, bool owned) {
  if (!entity) return;
  entity->play();
  queueLock.lock();
  if (!queue.empty() && queue.back().entity == entity) queue.back().owned = owned;
  queueLock.unlock();
}

void G_AudioManager::removeAudioEntity(G_AudioEntity* entity) {
  queueLock.lock();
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
  queueLock.unlock();
}

bool G_AudioManager::isAudioEntityInQueue(G_AudioEntity* entity) {
  queueLock.lock();
  bool found = false;
  for (const Record& r : queue)
    if (r.entity == entity) {
      found = true;
      break;
    }
  queueLock.unlock();
  return found;
}

int G_AudioManager::queueSize() {
  queueLock.lock();
  int n = static_cast<int>(queue.size());
  queueLock.unlock();
  return n;
}

void G_AudioManager::pause() {
  queueLock.lock();
  for (Record& r : queue) r.entity->pause();
  paused = true;
  queueLock.unlock();
  // The context stays current: Linux has no audio session to hand back, and
  // sounds started while paused must still be made (and held paused).
}

void G_AudioManager::resume() {
  if (context) alcMakeContextCurrent(static_cast<ALCcontext*>(context));
  queueLock.lock();
  for (Record& r : queue) r.entity->resume();
  paused = false;
  queueLock.unlock();
  pauseSignal.lock();
  pauseSignal.signal();
  pauseSignal.unlock();
}

void G_AudioManager::setGlobalVolume(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (v - globalVolume > 0.0001f || globalVolume - v > 0.0001f) {
    globalVolume = v;
    applyGlobalVolume();
  }
}

void G_AudioManager::applyGlobalVolume() {
  queueLock.lock();
  for (Record& r : queue) r.entity->blendVolume(globalVolume);
  queueLock.unlock();
}

void G_AudioManager::process() {
  queueLock.lock();
  for (auto it = queue.begin(); it != queue.end();) {
    it->entity->apply();
    if (it->entity->getAudioState() == AUDIO_STATE_STOPPED && it->owned) {
      delete it->entity;
      it = queue.erase(it);
    } else {
      ++it;
    }
  }
  queueLock.unlock();
}

}  // namespace ZAduzev
