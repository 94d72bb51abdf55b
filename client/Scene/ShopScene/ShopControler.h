// The shop's network side: the goods list, a gift pack's contents and the
// purchase, with the balance and VIP checks before a purchase; replies go
// into the data centre and the shop model, whose notifications refresh the
// shop screens.
#pragma once
#include <cstdint>
#include <functional>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

struct TShopPara;

// A purchase refused for want of ingots: the good and the price asked.
struct IngotsShortage {
  int mallId = 0;
  int price = 0;
};

class ShopControler : public KitComponent<Component> {
 public:
  // The shop data source's notices that carry a datum (the shop model
  // passes them on): a VIP gift whose contents arrived, a VIP gift bought,
  // a purchase the balance does not cover.
  struct VipContents {
    static constexpr int kId = 1001;
    using Data = TShopPara;
  };
  struct VipBought {
    static constexpr int kId = 1002;
    using Data = TShopPara;
  };
  struct IngotsShort {
    static constexpr int kId = 1005;
    using Data = IngotsShortage;
  };
  // Notification ids of the shop data source and the shop model.
  static constexpr int kNotifyVipContents = VipContents::kId;
  static constexpr int kNotifyVipBought = VipBought::kId;
  static constexpr int kNotifyListArrived = 1004;
  static constexpr int kNotifyIngotsShort = IngotsShort::kId;
  // Purchase kinds of 18088.
  static constexpr int kBuyGoods = 0;
  static constexpr int kBuyVipGift = 1;
  // A goods list asked for and not answered within this is asked again.
  static constexpr uint64_t kListReplyWaitMs = 15000;

  // How a gift pack's contents are shown; the dialog fills it in.
  using GiftPackOpener = std::function<void(ShopControler& controler, TShopPara& record)>;
  static void setGiftPackOpener(const GiftPackOpener& opener);
  static GiftPackOpener currentGiftPackOpener();

  ShopControler();
  ~ShopControler() override;
  ShopControler(const ShopControler&) = delete;
  ShopControler& operator=(const ShopControler&) = delete;

  void requestShopGoodsInfo();
  void requestBuyShopGoods(int mallId, int count);
  void requestBuyShopGoodsVIP(int mallId, int count);
  void requestBuyShopGoodsItem(int mallId, int count);
  void requestGoodsDetailInfo(int mallId);
  void requestGoodsDetailInfoVIP(int mallId);
  void requestGoodsDetailInfoItem(int mallId);
  bool onBuyGoodCallback(int mallId);
  // Whether a goods list was asked for and its reply is awaited.
  bool isListAwaited() const;
  // The gift-pack dialogs this controller opened and are still open.
  GiftDialogs& dialogs() { return m_dialogs; }

  void parseShopGoodsInfo(const ShopSvrClientProto::TShopGoodsListRsp* rsp);
  void parseGoodsDetailInfo(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp);
  // A purchase of the shop's kinds, as the purchase router hands it over.
  void parseBuyShopGoods(const ShopSvrClientProto::TBuyShopGoodsRsp& rsp);
  void parseGoodsDetailInfoVIP(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp);
  void parseGoodsDetailInfoItem(const ShopSvrClientProto::TQueryGoodsDetailRsp* rsp);
  void parseBuyShopGoodsVIP(const ShopSvrClientProto::TBuyShopGoodsRsp* rsp);
  void parseBuyShopGoodsItem(const ShopSvrClientProto::TBuyShopGoodsRsp* rsp);

 private:
  void openGiftPack(TShopPara& record);
  ScreenKit m_kit;             // first: it goes last
  uint64_t m_listAskedAt = 0;  // 0: no goods list awaited
  GiftDialogs m_dialogs;
};

}  // namespace zelframe
