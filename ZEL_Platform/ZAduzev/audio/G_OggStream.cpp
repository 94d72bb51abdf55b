#include "ZEL_Platform/ZAduzev/audio/G_OggStream.h"

#include <AL/al.h>
#include <tremor/ivorbisfile.h>

#include <cstring>
#include <vector>

#include "ZEL_Platform/platform/zelTask.h"

namespace ZAduzev {

struct G_OggDecoderState {
  OggVorbis_File vf;
  int bitstream = 0;
};

namespace {
size_t readFn(void* ptr, size_t size, size_t n, void* src) {
  return std::fread(ptr, size, n, static_cast<FILE*>(src));
}
int seekFn(void* src, ogg_int64_t off, int whence) {
  return std::fseek(static_cast<FILE*>(src), static_cast<long>(off), whence);
}
long tellFn(void* src) { return std::ftell(static_cast<FILE*>(src)); }
// The stream closes its file itself.
const ov_callbacks kCallbacks = {readFn, seekFn, nullptr, tellFn};
const int kCacheReserve = 256 * 1024;
}  // namespace

G_OggStream::G_OggStream(const std::string& p, bool c) : path(p), caching(c) {
  if (openStream()) closeStream();
}

G_OggStream::~G_OggStream() { closeStream(); }

bool G_OggStream::openStream() {
  std::lock_guard<std::recursive_mutex> g(readLock);
  if (file) return true;
  file = zelframe::CPCUtils::getFile(path.c_str(), "rb");
  if (!file) return false;
  decoder = new G_OggDecoderState();
  if (ov_open_callbacks(file, &decoder->vf, nullptr, 0, kCallbacks) != 0) {
    delete decoder;
    decoder = nullptr;
    std::fclose(file);
    file = nullptr;
    return false;
  }
  vorbis_info* info = ov_info(&decoder->vf, -1);
  channels = info ? info->channels : 0;
  samplesPerSec = info ? static_cast<int>(info->rate) : 0;
  ogg_int64_t samples = ov_pcm_total(&decoder->vf, -1);
  totalBytes = samples > 0 ? static_cast<uint64_t>(samples) * channels * 2 : 0;
  ogg_int64_t ms = ov_time_total(&decoder->vf, -1);
  totalSeconds = ms > 0 ? static_cast<float>(ms) / 1000.0f : 0;
  format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  if (channels < 1 || channels > 2 || samplesPerSec <= 0) {
    closeStream();
    return false;
  }
  return true;
}

void G_OggStream::closeStream() {
  std::lock_guard<std::recursive_mutex> g(readLock);
  if (decoder) {
    ov_clear(&decoder->vf);
    delete decoder;
    decoder = nullptr;
  }
  if (file) {
    std::fclose(file);
    file = nullptr;
  }
}

// Decodes up to length bytes from decodePosition; the count, or -1 on error.
int G_OggStream::decodeInto(char* out, unsigned int length) {
  if (!openStream()) return -1;
  // Sequential reads are already in place; a seek would search the file.
  if (ov_pcm_tell(&decoder->vf) != decodePosition && ov_pcm_seek(&decoder->vf, decodePosition) != 0) {
    decodePosition = 0;
    closeStream();
    return -1;
  }
  unsigned int got = 0;
  while (got < length) {
    long n = ov_read(&decoder->vf, out + got, static_cast<int>(length - got), &decoder->bitstream);
    if (n <= 0) {
      decodePosition = 0;
      closeStream();
      if (n < 0) return -1;
      break;
    }
    got += static_cast<unsigned int>(n);
    decodePosition = ov_pcm_tell(&decoder->vf);
  }
  return static_cast<int>(got);
}

int G_OggStream::getStreamBuffer(char* out, unsigned int length, unsigned int offset) {
  std::lock_guard<std::recursive_mutex> g(readLock);
  if (!out || length == 0) return 0;
  if (offset >= totalBytes) return 0;
  const int frame = channels > 0 ? channels * 2 : 2;
  if (caching) {
    // The cache holds the stream from its start; decode on behind its end
    // until the request is covered or the stream ends.
    std::vector<char> chunk;
    while (static_cast<uint64_t>(cache.getLength()) < static_cast<uint64_t>(offset) + length &&
           static_cast<uint64_t>(cache.getLength()) < totalBytes) {
      chunk.resize(length);
      decodePosition = cache.getLength() / frame;
      int n = decodeInto(chunk.data(), length);
      if (n < 0) return -1;
      if (n == 0) break;
      cache.attachBack(chunk.data(), n, kCacheReserve);
      if (decodePosition == 0) break;  // ended
    }
    long have = static_cast<long>(cache.getLength()) - static_cast<long>(offset);
    if (have <= 0) return 0;
    unsigned int n = have < static_cast<long>(length) ? static_cast<unsigned int>(have) : length;
    std::memcpy(out, cache.getBuffer() + offset, n);
    return static_cast<int>(n);
  }
  decodePosition = offset / frame;
  return decodeInto(out, length);
}

}  // namespace ZAduzev
