#include "client/MsgMgr/MsgHandle.h"

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

namespace zelframe {

const char* const kMultiLoginText = "您的账号在另一地点登录， 您被迫下线，是否重试？";

namespace {
CommunicationMgr* g_mgr = nullptr;
MsgHandle::BroadcastSink& sink() {
  static MsgHandle::BroadcastSink s;
  return s;
}
}  // namespace

void MsgHandle::setCommunicationMgr(CommunicationMgr* mgr) { g_mgr = mgr; }
void MsgHandle::setBroadcastSink(BroadcastSink s) { sink() = std::move(s); }

int MsgHandle::execute(int id, void* msg) {
  switch (id) {
    case kMsgIdNotifySvrMsg: parseNotify(msg); return 1;
    case kMsgIdNotifyBroadCast: parseBroadCast(msg); return 1;
    case kMsgIdSpeedTest: parseSpeedTest(msg); return 1;
    default: return 0;
  }
}

void MsgHandle::parseNotify(void* msg) {
  if (!msg || !g_mgr) return;
  const auto* notice = static_cast<const GameSvrClientProto::TNotifySvrMsg*>(msg);
  if (notice->iNotifyID == E_SVR_NOTIFY_OFFLINE) {
    g_mgr->handleReconnection(nullptr, false);
  } else if (notice->iNotifyID == E_SVR_NOTIFY_MULTILOGIN) {
    g_mgr->closeSocketCommunicatorCenter(false);
    g_mgr->reconnectionTips(ZAduzev::G_CodeConverter::toGbk(kMultiLoginText).c_str());  // engine text is GBK
  }
}

void MsgHandle::parseSpeedTest(void* msg) {
  if (!msg || !g_mgr) return;
  const auto* test = static_cast<const GameSvrClientProto::TMsgPushSpeedTestAck*>(msg);
  MsgEncoder e;
  e.encodeSpeedTest(test->iSec, test->iUSec);
  g_mgr->sendSocketMsg(e.getBuffer(), e.getLength(), false);
}

void MsgHandle::parseBroadCast(void* msg) {
  if (!msg) return;
  const auto* b = static_cast<const GameSvrClientProto::TNotifyBroadCast*>(msg);
  if (sink()) sink()(b->vecBroadCastMsg);
}

}  // namespace zelframe
