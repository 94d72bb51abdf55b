#include "client/Scene/Feed/PVPFeedRequest.h"

#include <string>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

PVPFeedRequest::PVPFeedRequest() {
  m_replies.on<msg::GetPvpFeedInfo>(&PVPFeedRequest::parseGetPVPFeedInfoRsp);
  m_replies.onUnreadable([](int) { WaitingAnimation::notifyDispose(); });
  m_kit.listenHttp(this);
}

PVPFeedRequest::~PVPFeedRequest() = default;

void PVPFeedRequest::sendGetPVPFeedInfoReq() {
  MsgEncoder e;
  e.encodeGetPVPFeedInfoReq();
  ScreenKit::sendHttp<msg::GetPvpFeedInfo>(e, friendServiceUrl(), this, ScreenKit::Wait::Show);
}

void PVPFeedRequest::handleMessage(void* reply) { m_replies.dispatch(reply); }

void PVPFeedRequest::parseGetPVPFeedInfoRsp(const VKFriendBean::TGetPVPFeedInfoRsp& rsp) {
  WaitingAnimation::notifyDispose();
  if (rsp.iReturn != 0) {
    // A failed reply carries no feed: the one shown stays.
    screenkit::toastError(rsp.iReturn, screenkit::kErrorCodeText);
    return;
  }
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  feed.vecMainFight = rsp.vecMainFightInfo;
  feed.tMinorFight = rsp.stMinorFightInfo;
  feed.iTopFeedFlag = rsp.iParam3;
  feed.iFeedFlag = rsp.iParam4;
  feed.iTimeStamp = rsp.iParam5;
  if (FeedModel* model = FeedModel::sharedModel()) notifyWithId(*model, FeedModel::PVP_FEED_INFO_UPDATE);
}

}  // namespace zelframe
