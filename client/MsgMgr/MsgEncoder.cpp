#include "client/MsgMgr/MsgEncoder.h"

#include "base/util/CCrypt.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "base/system/zelTime.h"
#include "client/MsgMgr/Common.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/DirSvrClientReq.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/MsgHead.h"
#include "client/Protocol/ShopSvrClientReq.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kGameVersionText = "917";
const char* const kChannelText = "10002";

uint16_t MsgEncoder::iSeqNo = 0xFFFF;

namespace {

const char* const kEncoderLogTag = "MsgEncoder";
// The message head's reserved word and the flag of non-game packets.
const int16_t kAllOnes16 = -1;
const int16_t kGameMsgFlag = 1;
const int kLoginType = 1;
// The length field is 16 bits: no packet is longer.
const int kMaxPacketLength = 0xFFFF;

LoginInfo& loginInfo() { return TicketsProtocol::getInstance()->getLoginInfo(); }

// Whether the described request of `id` starts the reply timer; an id the
// description lacks does, as most requests do.
bool timedRequest(int id) {
  const msg::Info* row = msg::find(id);
  return !row || row->timed;
}

// The number the next packet carries; taken only once the packet is made.
int32_t nextSequence() { return int32_t(int16_t(uint16_t(MsgEncoder::iSeqNo + 1))); }

}  // namespace

bool hasSessionKey() { return TicketsProtocol::tickets.sessionKey.size() >= size_t(kSessionKeyLength); }

bool MsgEncoder::encrypt(const CBytesWriter& body, CBytesWriter& packet) {
  if (!hasSessionKey()) return false;
  // Checked before enciphering, so the output area is never overrun.
  if (packet.getCount() + CCrypt::encryptedLength(body.getCount()) > kMaxPacketLength) return false;
  CCrypt crypt;
  crypt.SetArith(0, 0);
  crypt.SetKey(reinterpret_cast<const unsigned char*>(TicketsProtocol::tickets.sessionKey.data()),
               kSessionKeyLength);
  std::vector<unsigned char> out(kEncryptOutputSize);
  int outLength = kEncryptOutputSize;
  if (crypt.Encrypt(body.data(), body.getCount(), out.data(), outLength) != 0) return false;
  packet.write(out.data(), outLength);
  return true;
}

void MsgEncoder::frame(int id, const unsigned char* payload, int payloadLength, bool encipher,
                       int16_t dialogId, uint32_t uin, int svrMsgType, int service, int16_t flag) {
  m_packet.clear();
  m_id = id;
  m_timed = timedRequest(id);
  // A refused request takes no sequence number.
  if (encipher && !hasSessionKey()) {
    log(kEncoderLogTag, "request %d not sent: no 16-byte session key to encipher it", id);
    return;
  }
  CCSHead cs;
  cs.reserved = 0;
  cs.sequence = nextSequence();
  cs.dialogId = dialogId;
  cs.uin = int32_t(uin);
  if (encipher) {
    cs.flags = kCSHeadFlagsEncryptedWithOption;
    cs.setOption(TicketsProtocol::tickets.packetOption);
  } else {
    cs.flags = 0;
  }
  cs.totalLength = uint16_t(kCSHeadSize + cs.optionLength);
  CBytesWriter packet;
  cs.Encode(packet);

  CMsgHead mh;
  mh.msgId = int16_t(id);
  mh.svrMsgType = int16_t(svrMsgType);
  mh.sequence = cs.sequence;
  mh.reserved = 0;
  mh.service = uint8_t(service);
  mh.reserved2 = kAllOnes16;
  mh.flag = flag;
  CBytesWriter body;
  mh.Encode(body);
  body.write(payload, payloadLength);
  body.fillSizeFlag(true);

  // One rule on both sides: bit 0 of the flags means an enciphered body.
  bool fits;
  if (cs.flags & kCSHeadFlagEncrypted) {
    fits = encrypt(body, packet);
  } else {
    packet.writeBytesWriter(body);
    fits = packet.getCount() <= kMaxPacketLength;
  }
  if (!fits) {
    log(kEncoderLogTag, "request %d not sent: a body of %d bytes does not fit a packet", id, body.getCount());
    return;
  }
  ++iSeqNo;
  m_packet = packet.toSocketMsgByteArray();
}

bool MsgEncoder::unframe(const unsigned char* bytes, int length, FramedRequest& out) {
  if (!bytes || length < kCSHeadSize) return false;
  try {
    CBytesReader reader(bytes, length);
    if (reader.readUnsignedShort() != length) return false;
    CCSHead cs;
    cs.Decode(reader);
    std::vector<unsigned char> plain;
    const bool enciphered = (cs.flags & kCSHeadFlagEncrypted) != 0;
    if (enciphered) {
      if (!hasSessionKey()) return false;
      CCrypt crypt;
      crypt.SetArith(0, 0);
      crypt.SetKey(reinterpret_cast<const unsigned char*>(TicketsProtocol::tickets.sessionKey.data()),
                   kSessionKeyLength);
      int plainLength = reader.available();
      plain.resize(size_t(plainLength > 0 ? plainLength : 1));
      if (!crypt.Decrypt(reader.data + reader.position, reader.available(), plain.data(), plainLength))
        return false;
      plain.resize(size_t(plainLength));
      reader.reSetReaderData(plain.data(), plainLength);
    }
    CMsgHead mh;
    mh.Decode(reader);
    const int size = reader.readUnsignedShort();
    if (size != reader.available() + 2) return false;
    out.id = uint16_t(mh.msgId);
    out.svrMsgType = mh.svrMsgType;
    out.service = mh.service;
    out.flag = mh.flag;
    out.dialogId = cs.dialogId;
    out.uin = uint32_t(cs.uin);
    out.encipher = enciphered;
    out.payload.assign(reader.data + reader.position, reader.data + reader.size);
    return true;
  } catch (...) {
    // The reader's end-of-data error: a packet cut short.
    return false;
  }
}

void MsgEncoder::reframe(const FramedRequest& r) {
  const int16_t dialogId = r.service == kServiceGame ? Common::sDialogID : r.dialogId;
  frame(r.id, r.payload.data(), int(r.payload.size()), r.encipher, dialogId, r.uin, r.svrMsgType, r.service,
        r.flag);
}

void MsgEncoder::encodeMsg(int id, const oyb::WyzWriter& payload, bool encipher, eumSVRMSGTYPE type) {
  frame(id, payload.getBuffer(), int(payload.getLength()), encipher, Common::sDialogID,
        loginInfo().getUinValue(), type, kServiceGame, kGameMsgFlag);
}

void MsgEncoder::encodeDirMsg(int id, const oyb::WyzWriter& payload, bool encipher,
                              const std::string& uinText) {
  uint32_t uin = kDirDefaultUin;
  if (!uinText.empty()) {
    LoginInfo given;
    given.setUin(uinText);
    uin = given.getUinValue();
  } else if (loginInfo().hasLoginInfo()) {
    uin = loginInfo().getUinValue();
  }
  frame(id, payload.getBuffer(), int(payload.getLength()), encipher, kDirDialogID, uin, SVR_MSG_TYPE_NORMAL,
        kServiceDirectory, kAllOnes16);
}

void MsgEncoder::encodeBookRouterMsg() {
  BookRouterReq req;
  req.uin = loginInfo().getUinValue();
  req.time = uint32_t(zelGetCurTime() / 1000);
  req.zoneId = uint16_t(loginInfo().getSelectZoneID());
  CBytesWriter payload;
  req.encode(payload);
  frame(msg::BookRouter::kId, payload.data(), payload.getCount(), true, kBookRouterDialogID, req.uin,
        SVR_MSG_TYPE_ECHO, kServiceRouter, kAllOnes16);
}

void MsgEncoder::encodeHttpMsg(int cmd, const oyb::WyzWriter& payload) {
  m_id = cmd;
  m_timed = timedRequest(cmd);
  HttpProto::THttpComm env;
  env.stHead.iCmd = cmd;
  env.stHead.iUin = loginInfo().getUinValue();
  env.stHead.sTicket = TicketsProtocol::tickets.httpTicket;
  env.stBody.vecBytes.assign(payload.getBuffer(), payload.getBuffer() + payload.getLength());
  oyb::WyzWriter os;
  env.writeTo(os);
  m_packet.assign(os.getBuffer(), os.getBuffer() + os.getLength());
}

void MsgEncoder::encodeZoneListMsg(const std::string& uinText) {
  DirSvrClientProto::TGetZoneListReq req;
  if (uinText.empty()) {
    req.iUin = int(loginInfo().getUinValue());
  } else {
    LoginInfo given;
    given.setUin(uinText);
    req.iUin = int(given.getUinValue());
  }
  req.sDeviceId = zelGetDeviceIMEI();
  req.iClientType = kClientType;
  req.sGameVersion = kGameVersionText;
  req.sChannel = kChannelText;
  sendDir<msg::ZoneList>(req, uinText);
}

void MsgEncoder::encodeGetCfgFileReq(int version) {
  DirSvrClientProto::TGetCfgFileReq req;
  req.iUin = int(loginInfo().getUinValue());
  req.iClientType = kClientType;
  req.iResVersion = version;
  sendDir<msg::ConfigFile>(req, std::string());
}

void MsgEncoder::encodeLoginMsg() {
  TicketsProtocol* tp = TicketsProtocol::getInstance();
  GameSvrClientProto::TUserLoginReq req;
  req.iUin = loginInfo().getUinValue();
  req.iLoginType = kLoginType;
  req.iZoneID = loginInfo().getSelectZoneID();
  req.iParam3 = 0;
  req.sHttpTicket = TicketsProtocol::tickets.httpTicket;
  req.sGameVersion = kGameVersionText;
  req.sParam6 = "0";
  req.sChannel = kChannelText;
  req.iClientType = kClientType;
  req.sDeviceId = zelGetDeviceIMEI();
  req.iAccessType = Common::getAccessType();
  req.sOpenId = tp->getOpenId();
  req.sPayToken = tp->getPayToken();
  req.sPf = tp->getPf();
  req.sPfKey = tp->getPfKey();
  send<msg::GameLogin>(req);
}

void MsgEncoder::encodeCustomHeroInitReq(int iconId, int sex, std::string name) {
  GameSvrClientProto::TCustomHeroInitReq req;
  req.iUin = loginInfo().getUinValue();
  req.iIconID = iconId;
  req.iSex = sex;
  req.sName = std::move(name);
  send<msg::LordCreation>(req);
}

void MsgEncoder::encodeLogout() {
  GameSvrClientProto::TUserLogoutReq req;
  req.iUin = loginInfo().getUinValue();
  send<msg::GameLogout>(req);
}

void MsgEncoder::encodeGoodsAutoIncreaseMsg() {
  GameSvrClientProto::TGoodsAutoIncreaseReq req;
  req.iUin = loginInfo().getUinValue();
  send<msg::GoodsAutoIncrease>(req);
}

void MsgEncoder::encodeSpeedTest(int sec, int usec) {
  GameSvrClientProto::TMsgPushSpeedTest req;
  req.iSec = sec;
  req.iUSec = usec;
  send<msg::SpeedTest>(req, SVR_MSG_TYPE_ECHO);
}

void MsgEncoder::encodeClientDataSaveReq(const GameSvrClientProto::TGameConfig& config) {
  GameSvrClientProto::TClientDataSaveReq req;
  req.iUin = loginInfo().getUinValue();
  req.stGameConfig = config;
  send<msg::ClientDataSave>(req);
}

void MsgEncoder::encodeLuaCommMsg(int type, const std::string& text) {
  GameSvrClientProto::TLuaUniversalReq req;
  req.iUin = loginInfo().getUinValue();
  req.iLuaOperSource = type;
  req.sLuaParam = text;
  send<msg::LuaUniversal>(req);
}

void MsgEncoder::encodeActionStatReq(int type, const std::string& text) {
  DirSvrClientProto::TActionStatReq req;
  req.sDeviceId = zelGetDeviceIMEI();
  req.iStatType = type;
  req.sStatInfo = text;
  send<msg::ActionStat>(req);
}

void MsgEncoder::encodeTTwentyFourRefreshInfoReq() {
  GameSvrClientProto::TTwentyFourRefreshInfoReq req;
  req.iUin = loginInfo().getUinValue();
  send<msg::TwentyFourRefresh>(req);
}

void MsgEncoder::encodeUserNewSkeyInfoReq(const std::string& skey) {
  ShopSvrClientProto::TUserNewSkeyInfoReq req;
  req.iUin = loginInfo().getUinValue();
  req.sSkey = skey;
  send<msg::UserNewSkey>(req);
}

void readHttpEnvelope(const unsigned char* bytes, size_t length, HttpProto::THttpComm& out) {
  oyb::WyzReader is(bytes, length);
  out.readFrom(is);
}

}  // namespace zelframe
