#include "client/Scene/MainScene/MainCityController.h"
#include "client/Protocol/Messages.h"

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

MainCityController::MainCityController() : KitListener(m_kit) {
  m_kit.onReply<msg::GiftInboxList>(this, &MainCityController::parseGiftInboxListInfoReq);
}

MainCityController::~MainCityController() {}

void MainCityController::sendGiftInboxListInfoReq() {
  MsgEncoder e;
  e.encodeGiftInboxListInfo();
  ScreenKit::send<msg::GiftInboxList>(e);
}

void MainCityController::parseGiftInboxListInfoReq(const ShopSvrClientProto::TGiftInboxListInfoRsp* rsp) {
  if (!rsp || rsp->iReturn != 0) return;
  DataCenter::sharedDataCenter()->inboxDataSource.updateData(rsp->vecGiftInboxInfo,
                                                             static_cast<unsigned int>(rsp->iParam2));
}

}  // namespace zelframe
