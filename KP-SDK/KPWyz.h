// The push framing: a 17-byte header (outer 0x50 0x0A, a draw, the total
// length; inner zeros, 1, the command, the result code) before one message.
#pragma once
#include <cstdint>
#include <optional>

#include "compat/foundation/Value.h"

namespace kp {

using fnd::Bytes;

enum KPCommand : uint8_t {
  kCmdRegister = 4,
  kCmdUnregister = 5,
  kCmdReconnect = 6,
  kCmdTokenTag = 15,
  kCmdPushClick = 16,
};

const size_t kFrameHeaderSize = 17;
// The length field counts the header; a frame is never longer than this.
const size_t kMaxFrameSize = 65535;

class KPWyz {
 public:
  // toFullWyzData:cmd: the request frame; nothing when the frame would not
  // fit its length field.
  static std::optional<Bytes> toFullWyzData(const Bytes& message, int cmd);
  // fromFullWyzData: the message of a reply with result 0 (bytes 17 on);
  // nothing for a failed reply or one shorter than the header. Neither the
  // command byte nor the length field is checked.
  static std::optional<Bytes> fromFullWyzData(const Bytes& frame);
};

// Frames out of a byte stream that arrives in pieces: by the length in
// bytes 6-9. A length below the header's or above the largest frame is an
// error that ends the stream.
class KPFrameReader {
 public:
  void append(const Bytes& bytes);
  // The next whole frame, if one has arrived.
  std::optional<Bytes> next();
  bool failed() const { return failed_; }
  size_t pending() const { return buffer_.size(); }

 private:
  Bytes buffer_;
  bool failed_ = false;
};

}  // namespace kp
