// The OpenAL device and context, the shared streams, the queue of playing
// entities and the feeder thread that refills them every 100 ms.
#pragma once
#include <atomic>
#include <list>
#include <map>
#include <string>
#include <thread>

#include "ZEL_Platform/platform/zelTask.h"

namespace ZAduzev {

class G_ABaseAudioStream;
class G_AudioEntity;

class G_AudioManager {
 public:
  static G_AudioManager* mInstance;
  static G_AudioManager* getInstance();
  // Setting: the OpenAL devices to try, in order, comma separated
  // ("default" is the system's default device; that alone by default).
  // When none opens, the manager goes on without sound.
  static const char kDevicesKey[];

  G_AudioManager();
  ~G_AudioManager();
  G_AudioManager(const G_AudioManager&) = delete;
  G_AudioManager& operator=(const G_AudioManager&) = delete;

  void initOpenALEnv(bool startFeeder);
  void releaseOpenALEnv();
  bool hasOpenALEnv() const { return device && context; }
  void stop();
  void release();
  void addAudioStream(std::string path, G_ABaseAudioStream* stream);
  G_ABaseAudioStream* getAudioStream(std::string path);
  void pushAudioEntityToQueue(G_AudioEntity* entity, bool owned);
  void playAudioEntity(G_AudioEntity* entity, bool owned);
  void removeAudioEntity(G_AudioEntity* entity);
  bool isAudioEntityInQueue(G_AudioEntity* entity);
  void pause();
  void resume();
  bool hasPaused() const { return paused; }
  void setGlobalVolume(float v);
  void applyGlobalVolume();
  float getGlobalVolume() const { return globalVolume; }
  // One feeder step; also callable directly (tests run without the thread).
  void process();
  bool isFeederRunning() const { return !stopRequested; }
  int queueSize();

 private:
  struct Record {
    G_AudioEntity* entity;
    bool owned;
  };
  void feederLoop();
  void stopFeeder();
  void releaseAudioStream();

  void* device = nullptr;
  void* context = nullptr;
  zelframe::CThreadSync streamsLock;
  std::map<std::string, G_ABaseAudioStream*> streams;
  zelframe::CThreadSync queueLock;
  std::list<Record> queue;
  std::thread feederThread;
  zelframe::CThreadSync pauseSignal;
  std::atomic<bool> stopRequested{true};
  std::atomic<bool> paused{false};
  int feedIntervalMs = 100;
  std::atomic<float> globalVolume{1.0f};
};

}  // namespace ZAduzev
