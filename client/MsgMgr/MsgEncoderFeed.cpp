// Requests of the feeds: the territory feed, and the ladder feed and its
// flags from the friend service (HTTP envelope).
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "client/Protocol/VKFriendBeanReq.h"

namespace zelframe {

namespace {

namespace V = VKFriendBean;
namespace T = TerritoryClient;
using request::playerInZone;
using request::uin32;

}  // namespace

void MsgEncoder::encodeGetTerritoryFeedInfoReq() {
  T::TGetExpeditionFeedReq req;
  req.iUin = uin32();
  send<msg::ExpeditionFeed>(req);
}

void MsgEncoder::encodeGetPVPFeedFlagReq() {
  send<msg::GetPvpFeedFlag>(playerInZone<V::TGetPVPFeedFlagReq>());
}

void MsgEncoder::encodeGetPVPFeedInfoReq() {
  send<msg::GetPvpFeedInfo>(playerInZone<V::TGetPVPFeedInfoReq>());
}

void MsgEncoder::encodeCancelTopPVPFeedFlagReq() {
  send<msg::CancelTopPvpFeedFlag>(playerInZone<V::TCancelTopPVPFeedFlagReq>());
}

}  // namespace zelframe
