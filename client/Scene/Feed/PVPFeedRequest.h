// The ladder feed from the friends service (HTTP command 10005): sends the
// request and stores the reply in the data centre's feed record, then tells
// the feed model's observers (PVP_FEED_INFO_UPDATE). The ladder's controller
// and the feed dialog send through one of these.
#pragma once
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class PVPFeedRequest : public HttpCallback {
 public:
  PVPFeedRequest();
  ~PVPFeedRequest() override;
  PVPFeedRequest(const PVPFeedRequest&) = delete;
  PVPFeedRequest& operator=(const PVPFeedRequest&) = delete;

  // Shows the waiting animation and posts the request to the friends
  // service's endpoint (the setting comm.friends_url).
  void sendGetPVPFeedInfoReq();
  // Takes an envelope of command 10005; others are logged and dropped.
  void handleMessage(void* reply) override;

  // A result other than 0 is toasted and the feed held stays; otherwise
  // the reply becomes the feed record.
  static void parseGetPVPFeedInfoRsp(const VKFriendBean::TGetPVPFeedInfoRsp& rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  msg::HttpReplies m_replies;
};

}  // namespace zelframe
