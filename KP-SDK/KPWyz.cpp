#include "KP-SDK/KPWyz.h"

#include "base/util/zelLog.h"
#include "compat/foundation/Crypto.h"

namespace kp {

namespace {

uint32_t frameLength(const Bytes& f) {
  return (uint32_t(f[6]) << 24) | (uint32_t(f[7]) << 16) | (uint32_t(f[8]) << 8) | uint32_t(f[9]);
}

}  // namespace

std::optional<Bytes> KPWyz::toFullWyzData(const Bytes& message, int cmd) {
  size_t total = kFrameHeaderSize + message.size();
  if (total > kMaxFrameSize) {
    zelframe::log("KPPush", "package Size %u is over %u", unsigned(total), unsigned(kMaxFrameSize));
    return std::nullopt;
  }
  uint32_t draw = 0;
  fnd::randomBytes(&draw, sizeof draw);
  draw %= 5;
  Bytes f;
  f.reserve(total);
  f.push_back(0x50);
  f.push_back(0x0A);
  for (int i = 0; i < 4; ++i) f.push_back(uint8_t(draw >> (8 * i)));
  for (int i = 3; i >= 0; --i) f.push_back(uint8_t(total >> (8 * i)));
  f.insert(f.end(), {0, 0, 0, 0, 1, uint8_t(cmd & 0x7F), 0});
  f.insert(f.end(), message.begin(), message.end());
  zelframe::log("KPPush", "package Size is %d", int(total));
  return f;
}

std::optional<Bytes> KPWyz::fromFullWyzData(const Bytes& frame) {
  // Only the result code is read: the caller knows which reply it waits
  // for (the command byte), and the frame is whole as given (the length
  // field). Shorter than the header holds no result code.
  if (frame.size() < kFrameHeaderSize) {
    zelframe::log("KPPush", "[kppush warning!]malformed reply of %u bytes", unsigned(frame.size()));
    return std::nullopt;
  }
  int code = frame[16];
  if (code != 0) {
    zelframe::log("KPPush", "[kppush warning!]rspCode is %d", code);
    return std::nullopt;
  }
  zelframe::log("KPPush", "[kppush success]rspCode is 0");
  return Bytes(frame.begin() + long(kFrameHeaderSize), frame.end());
}

void KPFrameReader::append(const Bytes& bytes) {
  if (!failed_) buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Bytes> KPFrameReader::next() {
  if (failed_ || buffer_.size() < 10) return std::nullopt;
  uint32_t length = frameLength(buffer_);
  if (length < kFrameHeaderSize || length > kMaxFrameSize) {
    failed_ = true;
    buffer_.clear();
    return std::nullopt;
  }
  if (buffer_.size() < length) return std::nullopt;
  Bytes frame(buffer_.begin(), buffer_.begin() + long(length));
  buffer_.erase(buffer_.begin(), buffer_.begin() + long(length));
  return frame;
}

}  // namespace kp
