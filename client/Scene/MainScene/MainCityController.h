// The main city's server-facing partner: fetches the gift inbox.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class MainCityController : public KitListener {
 public:
  MainCityController();
  ~MainCityController() override;

  static void sendGiftInboxListInfoReq();
  // Reply msg::GiftInboxList: a successful list replaces the inbox record.
  static void parseGiftInboxListInfoReq(const ShopSvrClientProto::TGiftInboxListInfoRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
