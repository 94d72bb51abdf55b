// The purchases' replies (18088 by shop type, 18095 by buy type) through
// their one router: one owner per kind, a second refused, and a login no
// longer valid handled once, whichever controllers are open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeController.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/goods/Inbox/InboxController.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/ShopScene/ShopWorld.h"

namespace zelframe {
namespace {

namespace sp = ShopSvrClientProto;

TEST(PurchaseRouter, AKindHasOneOwnerAndASecondIsRefusedUntilTheFirstGoes) {
  PurchaseRouter& router = PurchaseRouter::shared();
  const int kind = 77;  // no controller's
  std::vector<std::string> heard;
  auto handler = [&heard](const char* who) {
    return [&heard, who](const sp::TBuyShopGoodsRsp&) { heard.push_back(who); };
  };
  sp::TBuyShopGoodsRsp reply;
  reply.iBuyType = kind;
  {
    ScreenKit first;
    ScreenKit second;
    ScreenKit third;
    EXPECT_TRUE(router.own(first, kind, "first", handler("first")));
    EXPECT_FALSE(router.own(second, kind, "second", handler("second")));
    EXPECT_FALSE(router.own(third, kind, "third", handler("third")));
    EXPECT_EQ(router.ownerOf(kind), "first");
    EXPECT_TRUE(router.execute(msg::ShopGoodsBuy::kId, &reply));
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // A refused claim that goes while it waits leaves the owner as it is.
    second.releaseAll();
    EXPECT_EQ(router.ownerOf(kind), "first");
    // The owner gone, the claim that waited takes the kind (a screen made
    // again before the old one's deferred deletion).
    first.releaseAll();
    EXPECT_EQ(router.ownerOf(kind), "third");
    EXPECT_TRUE(router.execute(msg::ShopGoodsBuy::kId, &reply));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    third.releaseAll();
    EXPECT_EQ(router.ownerOf(kind), "");
    // Free again, the kind is had by the next asker.
    EXPECT_TRUE(router.own(second, kind, "second", handler("second")));
    EXPECT_TRUE(router.execute(msg::ShopGoodsBuy::kId, &reply));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "second"}));
  }
  EXPECT_EQ(router.ownerOf(kind), "");
  // No owner: the router listens no more and takes nothing; no one hears it.
  EXPECT_FALSE(router.execute(msg::ShopGoodsBuy::kId, &reply));
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_FALSE(router.execute(msg::ShopGoodsDetail::kId, &reply));
}

// A server that answers every purchase with 78, whatever its kind.
class ExpiredPurchasesTest : public zeltest::RequestFixture<zeltest::ShopWorld> {
 protected:
  void SetUp() override {
    server.serve<msg::ShopGoodsBuy>([](const sp::TBuyShopGoodsReq& req) {
      sp::TBuyShopGoodsRsp rsp;
      rsp.iUin = req.iUin;
      rsp.iMallID = req.iMallID;
      rsp.iBuyType = req.iBuyType;
      rsp.iLeftCurrency = -1;
      rsp.iReturn = kExpired;
      return rsp;
    });
    server.serve<msg::CommonBuy>([](const sp::TCommonBuyReq& req) {
      sp::TCommonBuyRsp rsp;
      rsp.iBuyType = req.iBuyType;
      rsp.stItem.iItemID = req.iGoodsID;
      rsp.iReturn = kExpired;
      return rsp;
    });
    connect();
    saved = MainModel::loginHooks();
    MainLoginHooks hooks = saved;
    hooks.handleTokenInvalid = [this] { ++expired; };
    MainModel::setLoginHooks(hooks);
  }
  void TearDown() override {
    MainModel::setLoginHooks(saved);
    RequestFixture::TearDown();
  }
  void send(MsgEncoder& e) { game->sendSocketMsg(e.getBuffer(), e.getLength(), true); }
  static constexpr int kExpired = 78;
  MainLoginHooks saved;
  int expired = 0;
};

TEST_F(ExpiredPurchasesTest, AnExpiredLoginIsHandledOnceWhateverTheKindAndWhoeverIsOpen) {
  // Every owner of a kind open at once, the ladder's first, as the listener
  // order once made it the first to see every purchase.
  PVPControler ladder;
  ShopControler shop;
  HonorExchangeController honour;
  InboxController inbox;
  RootController root;
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(0), "the shop");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(1), "the shop");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(2), "the inbox");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(3), "the ladder");
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(4), "the honour exchange");
  for (int kind = 0; kind <= 2; ++kind) EXPECT_EQ(CommonBuyRouter::shared().ownerOf(kind), "the main screen");
  // The battle feed's controller only asks: the ladder keeps the exchange.
  {
    PVPControler feed(PVPControler::kFeedOnly);
    EXPECT_EQ(PurchaseRouter::shared().ownerOf(3), "the ladder");
  }
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(3), "the ladder");

  int replies = 0;
  for (int kind = 0; kind <= 4; ++kind, ++replies) {
    MsgEncoder e;
    e.encodeBuyShopGoods(1000 + kind, 1, kind);
    send(e);
  }
  for (int kind = 0; kind <= 2; ++kind, ++replies) {
    MsgEncoder e;
    e.encodeBuyHiddenItem(RootController::kForageGoodsId, kind);
    send(e);
  }
  // One login-expired handling a reply, none twice.
  ASSERT_TRUE(pumpUntil([&] { return expired >= replies; }));
  for (int i = 0; i < 5; ++i) game->handle(0.016f);
  EXPECT_EQ(expired, replies);
  EXPECT_EQ(toastText(), "");
}

}  // namespace
}  // namespace zelframe
