#include "client/Scene/MainScene/MainCityController.h"
#include "client/Protocol/Messages.h"

#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

MainCityController::MainCityController() {
  m_replies.on<msg::GiftInboxList>(&MainCityController::parseGiftInboxListInfoReq);
  m_kit.listenMessages(this);
}

MainCityController::~MainCityController() {}

void MainCityController::sendGiftInboxListInfoReq() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys) return;
  MsgEncoder e;
  e.encodeGiftInboxListInfo();
  if (e.getLength() > 0) sys->sendSocketMsg(e.getBuffer(), e.getLength(), true);
}

bool MainCityController::execute(int msgId, void* msg) { return m_replies.dispatch(msgId, msg); }

void MainCityController::parseGiftInboxListInfoReq(const ShopSvrClientProto::TGiftInboxListInfoRsp* rsp) {
  if (!rsp || rsp->iReturn != 0) return;
  DataCenter::sharedDataCenter()->inboxDataSource.updateData(rsp->vecGiftInboxInfo,
                                                             static_cast<unsigned int>(rsp->iParam2));
}

}  // namespace zelframe
