#include "client/Scene/Feed/FeedControler.h"

#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {}  // namespace

FeedControler::FeedControler() : KitComponent(m_kit) {
  m_kit.onReply<msg::ExpeditionFeed>(this, &FeedControler::parseGetTerritoryFeedInfoRsp);
}

FeedControler::~FeedControler() {}

void FeedControler::sendGetTerritoryFeedInfoReq() {
  WaitingAnimation::notifyShow();
  MsgEncoder e;
  e.encodeGetTerritoryFeedInfoReq();
  ScreenKit::send<msg::ExpeditionFeed>(e);
}

void FeedControler::parseGetTerritoryFeedInfoRsp(const TerritoryClient::TGetExpeditionFeedRsp* rsp) {
  if (rsp) {
    if (rsp->iReturn == GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL) {
      MainModel::handleTokenInvalid();
    } else if (rsp->iReturn != 0) {
      screenkit::toastError(rsp->iReturn, screenkit::kUnknownCodeText);
    } else {
      DataCenter::sharedDataCenter()->feedDataSource.updateTerritoryFeed(*rsp);
    }
  }
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
