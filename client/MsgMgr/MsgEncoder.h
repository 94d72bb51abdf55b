// Frames every request of the client: game-server, directory-server and
// router-booking packets (client/server head, message head, TEA body) and
// the HTTP envelope; and builds the requests of the login and the account.
// One encoder per request, on the stack; its buffer lives with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace GameSvrClientProto {
struct TGameConfig;
}
namespace HttpProto {
struct THttpComm;
}

namespace zelframe {

class CBytesWriter;

// Server message types of the message head.
enum eumSVRMSGTYPE { SVR_MSG_TYPE_NORMAL = 0, SVR_MSG_TYPE_ECHO = 2 };

// Services of the message head.
const int kServiceGame = 180;
const int kServiceDirectory = 181;
const int kServiceRouter = 47;
// Dialog ids of the directory and booking packets.
const int16_t kDirDialogID = -1000;
const int16_t kBookRouterDialogID = -3;
// The account number of directory packets when nothing better is known.
const uint32_t kDirDefaultUin = 80000;
// Largest enciphering output: packet lengths are 16-bit.
const int kEncryptOutputSize = 65536;

// Request ids of the login path and the account.
const int kMsgIdUserLogin = 18001;
const int kMsgIdUserLogout = 18002;
const int kMsgIdNotifySvrMsg = 18005;
const int kMsgIdGoodsAutoIncrease = 18018;
const int kMsgIdSpeedTest = 18020;
const int kMsgIdClientDataSave = 18029;
const int kMsgIdNotifyBroadCast = 18032;
const int kMsgIdLuaUniversal = 18033;
const int kMsgIdActionStat = 18050;
const int kMsgIdTwentyFourRefresh = 18084;
const int kMsgIdUserNewSkey = 18097;
const int kMsgIdZoneList = 18101;
const int kMsgIdGetCfgFile = 18102;
const int kMsgIdBookRouterReq = 7601;

// Texts and numbers the login-path requests carry.
extern const char* const kGameVersionText;  // "917"
extern const char* const kChannelText;      // "10002"
const int kClientType = 2;

class MsgEncoder {
 public:
  // Shared by every framer of the process; the first packet carries 0.
  static uint16_t iSeqNo;

  MsgEncoder() = default;
  MsgEncoder(const MsgEncoder&) = delete;
  MsgEncoder& operator=(const MsgEncoder&) = delete;

  // Framers. An enciphered packet needs the full 16-byte session key:
  // without one nothing is framed (the buffer stays empty, length 0) and
  // the refusal is logged.
  void encodeMsg(int id, const oyb::WyzWriter& payload, bool encrypt, eumSVRMSGTYPE type);
  void encodeDirMsg(int id, const oyb::WyzWriter& payload, bool encrypt, const std::string& uinText);
  void encodeBookRouterMsg();
  void encodeHttpMsg(int cmd, const oyb::WyzWriter& payload);

  // The login path.
  void encodeZoneListMsg(const std::string& uinText);
  void encodeGetCfgFileReq(int version);
  void encodeLoginMsg();

  // The account.
  void encodeLogout();
  void encodeGoodsAutoIncreaseMsg();
  void encodeSpeedTest(int sec, int usec);
  void encodeClientDataSaveReq(const GameSvrClientProto::TGameConfig& config);
  void encodeLuaCommMsg(int type, const std::string& text);
  void encodeActionStatReq(int type, const std::string& text);
  void encodeTTwentyFourRefreshInfoReq();
  void encodeUserNewSkeyInfoReq(const std::string& skey);

  // The TEA step: false (nothing appended) without a 16-byte session key.
  static bool encrypt(const CBytesWriter& body, CBytesWriter& packet);

  char* getBuffer() { return m_packet.empty() ? nullptr : reinterpret_cast<char*>(m_packet.data()); }
  int getLength() const { return int(m_packet.size()); }
  const std::vector<unsigned char>& bytes() const { return m_packet; }

 private:
  void frame(int id, const unsigned char* payload, int payloadLength, bool encrypt, int16_t dialogId, uint32_t uin,
             int svrMsgType, int service, int16_t flag);

  std::vector<unsigned char> m_packet;
};

// Whether the session key can key the TEA step.
bool hasSessionKey();

// Reads a reply envelope: head at tag 0 and body at tag 1, both required.
// Raises the serialiser's decode errors.
void readHttpEnvelope(const unsigned char* bytes, size_t length, HttpProto::THttpComm& out);

}  // namespace zelframe
