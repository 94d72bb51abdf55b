// A source of 16-bit PCM for an audio entity.
#pragma once
#include <cstdint>

namespace ZAduzev {

class G_ABaseAudioStream {
 public:
  virtual ~G_ABaseAudioStream() {}
  virtual bool openStream() = 0;
  virtual void closeStream() = 0;
  // OpenAL buffer format (AL_FORMAT_MONO16 or AL_FORMAT_STEREO16).
  virtual int getStreamFormat() = 0;
  virtual int getStreamSamplesPerSec() = 0;
  // Bytes written into out from PCM byte `offset` on; 0 at the end, -1 on error.
  virtual int getStreamBuffer(char* out, unsigned int length, unsigned int offset) = 0;
  virtual uint64_t getStreamTotalBytes() = 0;
  virtual float getStreamTotalSeconds() = 0;
};

}  // namespace ZAduzev
