// The two heads of a packet: the client/server head after the two length
// bytes, and the message head at the start of the (deciphered) rest.
#pragma once
#include <cstdint>
#include <string>

namespace zelframe {

class CBytesReader;
class CBytesWriter;

// Bit 0 of the client/server head's flags: the rest of the packet is enciphered.
const int kCSHeadFlagEncrypted = 0x01;
// What an enciphered request carries: enciphered, with the option.
const int kCSHeadFlagsEncryptedWithOption = 0x11;
// Only the low byte of an option's length is stored.
const int kCSHeadMaxOption = 255;
// Size of the client/server head without option, length field included.
const int kCSHeadSize = 16;
const int kCSHeadOptionCapacity = 1024;

class CCSHead {
 public:
  CCSHead();
  // Reads the fields after the length; raises the reader's end-of-data
  // error when the packet is shorter than the fixed fields.
  void Decode(CBytesReader& reader);
  // Marks the body start in the writer and writes every field; the total
  // length is patched when the packet is finished.
  void Encode(CBytesWriter& writer) const;
  void setOption(const std::string& text);

  uint16_t totalLength;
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
  // Writes the seven fields and reserves the size field.
  void Encode(CBytesWriter& writer) const;

  int16_t msgId;
  int16_t svrMsgType;
  int32_t sequence;
  int8_t reserved;
  uint8_t service;
  int16_t reserved2;
  int16_t flag;
};

// The router booking's fixed-layout payload.
class BookRouterReq {
 public:
  static const int kPayloadSize = 18;
  void encode(CBytesWriter& writer) const;

  uint32_t uin = 0;
  uint32_t time = 0;  // seconds since 1970
  uint16_t zoneId = 0;
};

}  // namespace zelframe
