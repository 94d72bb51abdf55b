// Turns the byte stream of the game connection into decoded replies:
// reassembles packets, deciphers them with the session key, reads the heads
// and decodes the Wyz body selected by the message id.
#pragma once
#include <utility>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/WyzStream.h"

namespace zelframe {

class CBytesReader;

// Smallest packet: the client/server head without option, length included.
const int kMinPacketLength = 16;
// Deciphered text never exceeds this: packet lengths are 16-bit.
const int kDecipherScratchSize = 65536;
// The receive buffer's cap by default; the setting below overrides it.
const int kDefaultRecvBufferCap = 1024 * 1024;
extern const char* const kRecvBufferCapSetting;  // "protocol.recvBufferCap"

using DecodedReply = std::pair<int, oyb::WyzStructBase*>;

class MsgDecoder {
 public:
  enum State {
    kOk = 0,
    // A packet length below 16: the stream cannot be resynchronised; the
    // owner closes and re-establishes the connection (clear() resets).
    kFramingError = 1,
    // More bytes arrived than the receive buffer may hold.
    kBufferOverflow = 2,
  };

  MsgDecoder();
  ~MsgDecoder();
  MsgDecoder(const MsgDecoder&) = delete;
  MsgDecoder& operator=(const MsgDecoder&) = delete;

  // Appends received bytes; false (and the overflow state) when they would
  // take the buffer past its cap.
  bool input(const unsigned char* bytes, int length);
  // Decodes the complete packets as the bytes arrive and keeps only the
  // start of the next one, so a burst of any size never fills the buffer.
  // The caller owns the structures appended. Returns the state.
  State receive(const unsigned char* bytes, int length, std::vector<DecodedReply>& output);
  void clear();
  // Decodes every complete packet buffered and keeps the incomplete rest.
  // The caller owns the structures appended. Returns the state.
  State decode(std::vector<DecodedReply>& output);
  // The packet loop over the given bytes: how many it consumed (whole packets).
  int decode(const unsigned char* bytes, int length, std::vector<DecodedReply>& output);
  // One packet without its length field; appends at most one pair and never
  // lets an exception out.
  void decodePackages(const unsigned char* bytes, int length, std::vector<DecodedReply>& output);

  State state() const { return m_state; }
  size_t buffered() const { return m_buffer.size(); }
  size_t capacityCap() const { return m_cap; }

 private:
  std::vector<unsigned char> m_buffer;
  std::vector<unsigned char> m_scratch;
  size_t m_cap;
  State m_state = kOk;
};

}  // namespace zelframe
