// The honour exchange's requests: the goods list (18082, free or a paid
// refresh) and a purchase for honour (18088 of shop kind 4), and their
// replies into the data centre. 18088 is shared with the other shops: the
// purchase router hands over the replies of kind 4 alone.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class HonorExchangeController : public KitListener {
 public:
  static constexpr int kHonourShopKind = 4;
  // Reached once a purchase's honour and lot are held.
  static constexpr const char* kBoughtMilestone = "honour-bought";

  // Registers with the game system; the destructor unregisters.
  HonorExchangeController();
  ~HonorExchangeController() override;
  HonorExchangeController(const HonorExchangeController&) = delete;
  HonorExchangeController& operator=(const HonorExchangeController&) = delete;

  static void sendHonorList(bool free);
  static void sendHonorExchange(int mallId, int count);

  void parseHonorList(const ShopSvrClientProto::TTerriShopGoodsListRsp* rsp);
  // False for a reply this exchange does not own.
  // An exchange, as the purchase router hands it over.
  void parseHonorExchange(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
};

}  // namespace zelframe
