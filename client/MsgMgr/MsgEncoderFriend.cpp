// Requests of the friends: the friend service's list, additions, removals
// and notice flags (HTTP envelope), and garrisoning a friend's city.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "client/Protocol/VKFriendBeanReq.h"

namespace zelframe {

namespace {

namespace V = VKFriendBean;
namespace T = TerritoryClient;
using request::playerInZone;
using request::uin;
using request::zoneId;

}  // namespace

void MsgEncoder::encodeGetFriendReq() {
  V::TGetFriendReq req = playerInZone<V::TGetFriendReq>();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  send<msg::GetFriend>(req);
}

void MsgEncoder::encodeAddFriendReq(const char* name) {
  V::TAddFriendReq req = playerInZone<V::TAddFriendReq>();
  req.sFriendName = name ? name : "";
  send<msg::AddFriend>(req);
}

void MsgEncoder::encodeDeleteFriendReq(uint32_t friendUin) {
  V::TDelFriendReq req = playerInZone<V::TDelFriendReq>();
  req.iFriendUin = friendUin;
  send<msg::DeleteFriend>(req);
}

void MsgEncoder::encodeFriendNotifyReq() { send<msg::FriendNotify>(playerInZone<V::TFriendNotifyReq>()); }

void MsgEncoder::encodeGarrisonReq(unsigned int friendUin) {
  T::TGarrisonFriendCityReq req;
  req.iUin = uin();
  req.iFriendUin = friendUin;
  req.iZoneID = request::zoneId();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  send<msg::GarrisonFriendCity>(req);
}

}  // namespace zelframe
