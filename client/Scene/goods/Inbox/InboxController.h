// The inbox's requests: a gift's contents (18091 as requester 1) and
// receiving a gift (18088 of buy kind 2, which the purchase router hands
// over), and their replies.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class InboxController : public KitListener {
 public:
  static constexpr int kDetailForInbox = 1;
  static constexpr int kReceiveKind = 2;

  InboxController();
  virtual ~InboxController();
  InboxController(const InboxController&) = delete;
  InboxController& operator=(const InboxController&) = delete;

  void sendInboxDetailMsg(int goodsId);
  void sendInboxReceivedMsg(int mallId);
  bool onDetail(const ShopSvrClientProto::TShopWhGoodsDetailRsp* rsp);
  // A receipt, as the purchase router hands it over.
  void onReceived(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp);
  void parseInboxDetailMsg(const ShopSvrClientProto::TShopWhGoodsDetailRsp* rsp);
  void parseInboxReceivedMsg(const ShopSvrClientProto::TBuyShopGoodsRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
