#include "client/Scene/Feed/FeedControler.h"

#include <string>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {
const char* const kFeedControlErrorFormat = "服务器返回未知错误码 = %d";
const size_t kFeedControlErrorMax = 63;
}  // namespace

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
    if (rsp->iReturn == E_SVR_RET_USER_INDENTITY_FAIL) {
      MainModel::handleTokenInvalid();
    } else if (rsp->iReturn != 0) {
      const std::string fallback = screenkit::gbk(
          screenkit::formatText(kFeedControlErrorFormat, {rsp->iReturn}, kFeedControlErrorMax));
      Toast::show(serverErrorText(rsp->iReturn, fallback), 1.0f, 0.0f);
    } else {
      DataCenter::sharedDataCenter()->feedDataSource.updateTerritoryFeed(*rsp);
    }
  }
  WaitingAnimation::notifyDispose();
}

}  // namespace zelframe
