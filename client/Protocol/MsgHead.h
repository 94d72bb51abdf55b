// The two heads of a packet: the client/server head after the two length
// bytes, and the message head at the start of the (deciphered) rest.
#pragma once
#include <cstdint>

namespace zelframe {

class CBytesReader;

// Bit 0 of the client/server head's flags: the rest of the packet is enciphered.
const int kCSHeadFlagEncrypted = 0x01;
// Size of the client/server head without option, length field included.
const int kCSHeadSize = 16;
const int kCSHeadOptionCapacity = 1024;

class CCSHead {
 public:
  CCSHead();
  // Reads the fields after the length; raises the reader's end-of-data
  // error when the packet is shorter than the fixed fields.
  void Decode(CBytesReader& reader);

  int16_t reserved;
  int32_t sequence;
  int16_t dialogId;
  int32_t uin;
  uint8_t flags;
  uint8_t optionLength;
  unsigned char option[kCSHeadOptionCapacity];
};

class CMsgHead {
 public:
  CMsgHead();
  void Decode(CBytesReader& reader);

  int16_t msgId;
  int16_t svrMsgType;
  int32_t sequence;
  int8_t reserved;
  uint8_t service;
  int16_t reserved2;
  int16_t flag;
};

}  // namespace zelframe
