#include "client/Protocol/MsgHead.h"

#include <cstring>

#include "client/Protocol/CBytesStream.h"

namespace zelframe {

namespace {
// Constant words of the booking payload.
const int kBookWordOne = 1;
const int kBookWordFour = 4;
const int kBookGameService = 180;
const int kBookWordSixteen = 16;
}  // namespace

CCSHead::CCSHead()
    : totalLength(0), reserved(0), sequence(0), dialogId(-1), uin(0), flags(0), optionLength(0) {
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

void CCSHead::setOption(const std::string& text) {
  optionLength = uint8_t(text.size() & 0xFF);
  std::memset(option, 0, sizeof option);
  std::memcpy(option, text.data(), optionLength);
}

void CCSHead::Encode(CBytesWriter& writer) const {
  writer.setBodyStartIndex();
  writer.writeShort(totalLength);
  writer.writeShort(reserved);
  writer.writeInt(sequence);
  writer.writeShort(dialogId);
  writer.writeInt(uin);
  writer.writeByte(flags);
  writer.writeByte(optionLength);
  writer.write(option, optionLength);
}

CMsgHead::CMsgHead()
    : msgId(-1), svrMsgType(-1), sequence(-1), reserved(-1), service(0xFF), reserved2(-1), flag(-1) {}

void CMsgHead::Decode(CBytesReader& reader) {
  msgId = int16_t(reader.readShort());
  svrMsgType = int16_t(reader.readShort());
  sequence = reader.readInt();
  reserved = int8_t(reader.readByte());
  service = uint8_t(reader.readByte());
  reserved2 = int16_t(reader.readShort());
  flag = int16_t(reader.readShort());
}

void CMsgHead::Encode(CBytesWriter& writer) const {
  writer.writeShort(msgId);
  writer.writeShort(svrMsgType);
  writer.writeInt(sequence);
  writer.writeByte(reserved);
  writer.writeByte(service);
  writer.writeShort(reserved2);
  writer.writeShort(flag);
  writer.writeSizeFlag();
}

void BookRouterReq::encode(CBytesWriter& writer) const {
  writer.writeInt(int(uin));
  writer.writeInt(int(time));
  writer.writeShort(kBookWordOne);
  writer.writeShort(kBookWordFour);
  writer.writeShort(kBookGameService);
  writer.writeShort(zoneId);
  writer.writeShort(kBookWordSixteen);
}

}  // namespace zelframe
