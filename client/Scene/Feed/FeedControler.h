// The territory feed's request (18073) and its reply, stored in the data
// centre's feed source.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FeedControler : public KitComponent<Component> {
 public:
  FeedControler();
  ~FeedControler() override;
  FeedControler(const FeedControler&) = delete;
  FeedControler& operator=(const FeedControler&) = delete;

  static void sendGetTerritoryFeedInfoReq();
  void parseGetTerritoryFeedInfoRsp(const TerritoryClient::TGetExpeditionFeedRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
