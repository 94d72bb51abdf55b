// Ogg Vorbis sound files as the sound API opens them: the first byte picks
// caching and where a second read seeks to, the rest is the file. The
// stream is read as a playing sound reads it, up to a bound.
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/audio/G_OggStream.h"
#include "fuzz/FuzzTemp.h"

namespace {
// The size of a playing sound's read buffer.
const unsigned int kReadSize = 32768;
// Tiny packets can stand for many samples: stop long before that costs time.
const uint64_t kMaxDecoded = 4u << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static std::string const path = zelfuzz::scratchDir() + "sound.ogg";
  if (!zelfuzz::writeFile(path, data + 1, size - 1)) return 0;
  bool const caching = data[0] & 1;
  ZAduzev::G_OggStream stream(path, caching);
  if (stream.isOpen()) __builtin_trap();  // the constructor closes what it opened
  uint64_t const total = stream.getStreamTotalBytes();
  if (total == 0) return 0;
  if (stream.getStreamSamplesPerSec() <= 0) __builtin_trap();
  std::vector<char> pcm(kReadSize);
  uint64_t offset = 0;
  while (offset < total && offset < kMaxDecoded) {
    int n = stream.getStreamBuffer(pcm.data(), kReadSize, static_cast<unsigned int>(offset));
    if (n < 0) break;
    if (static_cast<unsigned int>(n) > kReadSize) __builtin_trap();
    offset += static_cast<unsigned int>(n);
    if (static_cast<unsigned int>(n) < kReadSize) break;
  }
  // A read somewhere inside, as when a looping sound starts again.
  uint64_t const at = total * (data[0] >> 1) / 128;
  int n = stream.getStreamBuffer(pcm.data(), kReadSize, static_cast<unsigned int>(at));
  if (n > static_cast<int>(kReadSize)) __builtin_trap();
  stream.closeStream();
  return 0;
}
