// Helpers of the audio tests: OpenAL's null device, an in-memory stream,
// and bounded waits for real-time playback.
#pragma once
#include <AL/al.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "ZEL_Platform/ZAduzev/audio/G_ABaseAudioStream.h"

namespace audiotest {

inline void useNullDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }

// Polls `cond` (running `step` before each look) until it holds or
// `timeoutMs` of real time have gone by.
inline bool waitFor(const std::function<bool()>& cond, int timeoutMs,
                    const std::function<void()>& step = {}) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (step) step();
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (step) step();
  return cond();
}

// PCM from memory; a high rate keeps real-time playback short.
class MemoryStream : public ZAduzev::G_ABaseAudioStream {
 public:
  MemoryStream(size_t bytes, int rate = 96000, float seconds = 0)
      : pcm(bytes), rate_(rate), seconds_(seconds) {
    for (size_t i = 0; i < bytes; ++i) pcm[i] = static_cast<char>(i * 31);
    if (seconds_ == 0) seconds_ = static_cast<float>(bytes) / (rate * 4);
  }
  bool openStream() override { return true; }
  void closeStream() override { ++closes; }
  int getStreamFormat() override { return AL_FORMAT_STEREO16; }
  int getStreamSamplesPerSec() override { return rate_; }
  int getStreamBuffer(char* out, unsigned int length, unsigned int offset) override {
    ++reads;
    if (offset == 0) ++readsFromStart;
    if (offset >= pcm.size()) return 0;
    size_t n = std::min<size_t>(length, pcm.size() - offset);
    std::memcpy(out, pcm.data() + offset, n);
    return static_cast<int>(n);
  }
  uint64_t getStreamTotalBytes() override { return pcm.size(); }
  float getStreamTotalSeconds() override { return seconds_; }

  std::vector<char> pcm;
  std::atomic<int> reads{0};
  std::atomic<int> readsFromStart{0};
  std::atomic<int> closes{0};

 private:
  int rate_;
  float seconds_;
};

}  // namespace audiotest
