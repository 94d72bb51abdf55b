// One playing instance of a stream: an OpenAL source fed from eight buffers.
#pragma once
#include <atomic>
#include <cstdint>

#include "ZEL_Platform/platform/zelTask.h"

namespace ZAduzev {

class G_ABaseAudioStream;
class G_AudioManager;

enum G_AudioState { AUDIO_STATE_PLAYING = 0, AUDIO_STATE_STOPPED = 1, AUDIO_STATE_PAUSED = 2 };
enum G_AudioPlayMode { AUDIO_PLAY_ONCE = 0, AUDIO_PLAY_LOOP = 1 };

class G_AudioEntity {
 public:
  static const int kBufferCount = 8;
  static const int kBufferBytes = 32768;
  static G_AudioManager* mAudioManager;

  explicit G_AudioEntity(G_ABaseAudioStream* stream);
  virtual ~G_AudioEntity();
  G_AudioEntity(const G_AudioEntity&) = delete;
  G_AudioEntity& operator=(const G_AudioEntity&) = delete;

  // Each returns the OpenAL error check of its calls (true: an error).
  bool play();
  bool pause();
  bool resume();
  bool stop();
  // One feeder step.
  void apply();
  void setPlayMode(int mode) { playMode = mode; }
  int getPlayMode() const { return playMode; }
  int getAudioState() const { return state; }
  G_ABaseAudioStream* getAudioStream() const { return stream; }
  void setAudioVolume(float v);
  float getAudioVolume() const { return volume; }
  void blendVolume(float global);
  float getGain() const { return gain; }
  float getSecondsOffset() const;
  bool hasALError();

  // For tests and diagnostics.
  int getBytesFed() const { return bytesFed; }
  bool isEndReached() const { return endReached; }
  int getBuffersPlayed() const { return buffersPlayed; }
  int queuedBufferCount();

 private:
  int fillBuffers();
  void updateALBuffer();
  bool hasSource() const { return sourceMade; }

  int bytesFed = 0;
  char pcm[kBufferBytes];
  bool endReached = false;
  unsigned int buffers[kBufferCount];
  bool buffersMade = false;
  int buffersPlayed = 0;
  float totalSeconds = 0;
  uint64_t totalBytes = 0;
  unsigned int source = 0;
  bool sourceMade = false;
  float rolloff = 0.0f;
  int sourceRelative = 1;
  // Written by callers, read by the feeder thread.
  std::atomic<int> state{AUDIO_STATE_STOPPED};
  std::atomic<int> playMode{AUDIO_PLAY_ONCE};
  G_ABaseAudioStream* stream;
  std::atomic<float> volume{1.0f};
  std::atomic<float> gain{1.0f};
  zelframe::CThreadSync lock;
};

}  // namespace ZAduzev
