// Ogg Vorbis stream decoded with Tremor, optionally keeping its PCM in memory.
#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "ZEL_Platform/ZAduzev/audio/G_ABaseAudioStream.h"
#include "base/util/CBuffer.h"

namespace ZAduzev {

struct G_OggDecoderState;

class G_OggStream : public G_ABaseAudioStream {
 public:
  // Opens and closes the file once to learn rate, channels and length.
  G_OggStream(const std::string& path, bool caching);
  ~G_OggStream() override;
  bool openStream() override;
  void closeStream() override;
  int getStreamFormat() override { return format; }
  int getStreamSamplesPerSec() override { return samplesPerSec; }
  int getStreamBuffer(char* out, unsigned int length, unsigned int offset) override;
  uint64_t getStreamTotalBytes() override { return totalBytes; }
  float getStreamTotalSeconds() override { return totalSeconds; }
  const std::string& getPath() const { return path; }
  bool isOpen() const { return file != nullptr; }
  int getCachedLength() const { return cache.getLength(); }

 private:
  int decodeInto(char* out, unsigned int length);

  int64_t decodePosition = 0;
  uint64_t totalBytes = 0;
  float totalSeconds = 0;
  std::string path;
  FILE* file = nullptr;
  G_OggDecoderState* decoder = nullptr;
  int format = 0;
  int samplesPerSec = 0;
  int channels = 0;
  zelframe::CBuffer cache;
  bool caching = false;
  // Entities of the same file share the stream; one decode at a time.
  std::recursive_mutex readLock;
};

}  // namespace ZAduzev
