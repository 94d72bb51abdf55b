#include "client/Protocol/MsgHead.h"

#include <cstring>

#include "client/Protocol/CBytesStream.h"

namespace zelframe {

CCSHead::CCSHead() : reserved(0), sequence(0), dialogId(-1), uin(0), flags(0), optionLength(0) {
  std::memset(option, 0, sizeof option);
}

void CCSHead::Decode(CBytesReader& reader) {
  reserved = int16_t(reader.readShort());
  sequence = reader.readInt();
  dialogId = int16_t(reader.readShort());
  uin = reader.readInt();
  flags = uint8_t(reader.readByte());
  optionLength = uint8_t(reader.readByte());
  // Fewer option bytes are copied when the packet ends early.
  if (optionLength) reader.read(option, optionLength);
}

CMsgHead::CMsgHead() : msgId(-1), svrMsgType(-1), sequence(-1), reserved(-1), service(0xFF), reserved2(-1), flag(-1) {}

void CMsgHead::Decode(CBytesReader& reader) {
  msgId = int16_t(reader.readShort());
  svrMsgType = int16_t(reader.readShort());
  sequence = reader.readInt();
  reserved = int8_t(reader.readByte());
  service = uint8_t(reader.readByte());
  reserved2 = int16_t(reader.readShort());
  flag = int16_t(reader.readShort());
}

}  // namespace zelframe
