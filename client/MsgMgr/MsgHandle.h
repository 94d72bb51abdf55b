// The fallback handler of server pushes that no pop-up or scene took: the
// reconnect and logged-in-elsewhere notices, the speed test and broadcast
// lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace GameSvrClientProto {
struct TNotifySvrMsg;
struct TMsgPushSpeedTestAck;
struct TNotifyBroadCast;
}  // namespace GameSvrClientProto

namespace zelframe {

class CommunicationMgr;

// Values of the notice's iNotifyID.
const int E_SVR_NOTIFY_MULTILOGIN = 1;
const int E_SVR_NOTIFY_OFFLINE = 2;

extern const char* const kMultiLoginText;

class MsgHandle {
 public:
  // 1 for the notice, the speed test and the broadcast (also when the
  // structure is null), 0 for every other id.
  static int execute(int id, void* msg);

  // The system object's manager; null while there is none.
  static void setCommunicationMgr(CommunicationMgr* mgr);
  // Hands broadcast lines to the main screen; false (lines dropped) while
  // there is none. The main screen installs it.
  using BroadcastSink = std::function<bool(const std::vector<std::string>& lines)>;
  static void setBroadcastSink(BroadcastSink sink);

 private:
  static void parseNotify(const GameSvrClientProto::TNotifySvrMsg* notice);
  static void parseSpeedTest(const GameSvrClientProto::TMsgPushSpeedTestAck* test);
  static void parseBroadCast(const GameSvrClientProto::TNotifyBroadCast* broadcast);
};

}  // namespace zelframe
