#include "client/MsgMgr/MsgHandle.h"

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ReplyRouter.h"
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
  static const msg::Replies replies = [] {
    msg::Replies r;
    r.on<msg::ServerNotice>(&MsgHandle::parseNotify);
    r.on<msg::Broadcast>(&MsgHandle::parseBroadCast);
    r.on<msg::SpeedTest>(&MsgHandle::parseSpeedTest);
    return r;
  }();
  return replies.dispatch(id, msg) ? 1 : 0;
}

void MsgHandle::parseNotify(const GameSvrClientProto::TNotifySvrMsg* notice) {
  if (!notice || !g_mgr) return;
  if (notice->iNotifyID == E_SVR_NOTIFY_OFFLINE) {
    g_mgr->handleReconnection(nullptr, false);
  } else if (notice->iNotifyID == E_SVR_NOTIFY_MULTILOGIN) {
    g_mgr->closeSocketCommunicatorCenter(false);
    g_mgr->reconnectionTips(ZAduzev::G_CodeConverter::toGbk(kMultiLoginText).c_str());  // engine text is GBK
  }
}

void MsgHandle::parseSpeedTest(const GameSvrClientProto::TMsgPushSpeedTestAck* test) {
  if (!test || !g_mgr) return;
  MsgEncoder e;
  e.encodeSpeedTest(test->iSec, test->iUSec);
  g_mgr->sendSocketMsg(e.getBuffer(), e.getLength(), e.startsReplyTimer());
}

void MsgHandle::parseBroadCast(const GameSvrClientProto::TNotifyBroadCast* b) {
  if (!b) return;
  if (sink()) sink()(b->vecBroadCastMsg);
}

}  // namespace zelframe
