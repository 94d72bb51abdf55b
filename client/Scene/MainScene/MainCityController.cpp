#include "client/Scene/MainScene/MainCityController.h"

#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

MainCityController::MainCityController() {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->registerMsgListener(this);
}

MainCityController::~MainCityController() {
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->unregisterMsgListener(this);
}

void MainCityController::sendGiftInboxListInfoReq() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys) return;
  MsgEncoder e;
  e.encodeGiftInboxListInfo();
  if (e.getLength() > 0) sys->sendSocketMsg(e.getBuffer(), e.getLength(), true);
}

bool MainCityController::execute(int id, void* msg) {
  if (id != kMsgIdGiftInboxListInfo) return false;
  parseGiftInboxListInfoReq(msg);
  return true;
}

void MainCityController::parseGiftInboxListInfoReq(void* msg) {
  auto* rsp = static_cast<ShopSvrClientProto::TGiftInboxListInfoRsp*>(msg);
  if (!rsp || rsp->iReturn != 0) return;
  DataCenter::sharedDataCenter()->inboxDataSource.updateData(rsp->vecGiftInboxInfo,
                                                             static_cast<unsigned int>(rsp->iParam2));
}

}  // namespace zelframe
