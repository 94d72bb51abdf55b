// The inbox's model and source: ages on the server's clock with their
// borders, one gift of a twice-held mall id received, and the 18091 replies
// each taken by its own requester only, and a currency receipt raising the
// wallet by the gift.
#include <gtest/gtest.h>

#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/goods/Inbox/InboxController.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Scene/goods/PropsListController.h"
#include "support/clock/FakeClock.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/goods/StoreWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace sp = ShopSvrClientProto;

sp::TGiftInboxInfo gift(int mall, int goods, int stamp) {
  sp::TGiftInboxInfo g;
  g.stShopGoodsInfo.iMallID = mall;
  g.stShopGoodsInfo.iGoodsType = kGoodsItem;
  g.stShopGoodsInfo.iGoods = goods;
  g.iGainGiftTimeStamp = stamp;
  return g;
}

// As a reply read from the wire: its optional requester kind received.
sp::TShopWhGoodsDetailRsp readBack(const sp::TShopWhGoodsDetailRsp& r) {
  const std::vector<unsigned char> bytes = zeltest::wyzPayload(r);
  sp::TShopWhGoodsDetailRsp out;
  oyb::WyzReader is(bytes.data(), bytes.size());
  out.readFrom(is);
  return out;
}

class InboxTest : public zeltest::RequestFixture<zeltest::StoreWorld> {
 protected:
  void SetUp() override {
    clock.realSleep(true);
    model = InboxModel::sharedModel();
    ASSERT_NE(model, nullptr);
  }
  InboxDataSource<InboxData>& source() { return DataCenter::sharedDataCenter()->inboxDataSource; }
  zeltest::FakeClock clock{1767607200000ull};
  InboxModel* model = nullptr;
};

TEST_F(InboxTest, AgeTextsAtTheirBorders) {
  struct Case {
    int age;
    const char* text;
  } cases[] = {{0, "0分钟前"},    {59, "0分钟前"},     {80, "1分钟前"},  {3599, "59分钟前"},
               {3600, "1小时前"}, {86399, "23小时前"}, {86400, "1天前"}, {90050, "1天前"},
               {-1, "0分钟前"},   {-100000, "0分钟前"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(InboxModel::ageText(c.age), c.text);
  }
}

TEST_F(InboxTest, AgesCountOnTheServersClockFromTheListsArrival) {
  source().updateData({gift(1, 60100, 99950), gift(2, 60101, 100010)}, 100000);
  clock.advance(30000);
  EXPECT_EQ(model->getInboxTimeDifference(1), 80);
  EXPECT_EQ(InboxModel::ageText(model->getInboxTimeDifference(1)), "1分钟前");
  // Stamped after the server's time: just arrived, not days ago.
  EXPECT_EQ(InboxModel::ageText(model->getInboxTimeDifference(2)), "0分钟前");
  clock.advance(3570000);
  EXPECT_EQ(InboxModel::ageText(model->getInboxTimeDifference(1)), "1小时前");
  // A removal keeps the moment the list arrived.
  source().removeData(2);
  clock.advance(86400000);
  EXPECT_EQ(model->getInboxTimeDifference(1), 80 + 3570 + 86400);
  EXPECT_EQ(InboxModel::ageText(model->getInboxTimeDifference(1)), "1天前");
}

TEST_F(InboxTest, RemovingTakesOneGiftOfTheMallId) {
  source().updateData({gift(7, 60100, 1), gift(8, 60101, 2), gift(7, 60100, 3)}, 10);
  source().removeData(7);
  ASSERT_EQ(source().getData().vecInboxInfo.size(), 2u);
  EXPECT_EQ(source().getData().vecInboxInfo[0].stShopGoodsInfo.iMallID, 8);
  EXPECT_EQ(source().getData().vecInboxInfo[1].iGainGiftTimeStamp, 3);
  EXPECT_EQ(model->getInboxParamList()->size(), 2u);
  source().removeData(99);  // none of that mall id: nothing goes
  EXPECT_EQ(source().getData().vecInboxInfo.size(), 2u);
}

TEST_F(InboxTest, ContentsRepliesReachOnlyTheirRequester) {
  PropsListController items(nullptr);
  InboxController inbox;
  struct Case {
    bool tagged;
    int kind;
    bool byItems, byInbox;
  } cases[] = {{false, 0, true, false},
               {true, 0, true, false},
               {true, 1, false, true},
               {true, 2, false, false},
               {true, 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    sp::TShopWhGoodsDetailRsp rsp;
    rsp.iGoodsID = 424242;
    rsp.iReturn = 0;
    rsp.iDetailExtra = c.kind;
    if (c.tagged) rsp = readBack(rsp);
    ASSERT_EQ(rsp.received(3), c.tagged);
    EXPECT_EQ(items.execute(msg::WarehouseGoodsDetail::kId, &rsp), c.byItems);
    EXPECT_EQ(inbox.execute(msg::WarehouseGoodsDetail::kId, &rsp), c.byInbox);
  }
  // Receipts are the inbox's kind only, given by the purchase router.
  for (int kind : {0, 1, 3}) {
    sp::TBuyShopGoodsRsp buy;
    buy.iBuyType = kind;
    buy.iReturn = 0;
    EXPECT_FALSE(inbox.execute(msg::ShopGoodsBuy::kId, &buy)) << kind;
    EXPECT_NE(PurchaseRouter::shared().ownerOf(kind), "the inbox") << kind;
  }
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(InboxController::kReceiveKind), "the inbox");
}

// A receipt pays nothing: whatever its balance field holds (a real server
// may leave it 0), the wallet rises by the gift's own count, from the
// inbox's record and not from the receipt's count.
TEST_F(InboxTest, ACurrencyReceiptRaisesTheWalletByTheGiftsCount) {
  InboxController inbox;
  int& silver = DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance;
  const int kGiven = 1000, kHeld = 200;
  for (int balanceField : {0, 5, -1, kHeld + kGiven + 7}) {
    SCOPED_TRACE(balanceField);
    sp::TGiftInboxInfo g = gift(31, kCurrencySilver, 1);
    g.stShopGoodsInfo.iGoodsType = kGoodsCurrency;
    g.stShopGoodsInfo.iNum = kGiven;
    source().updateData({g}, 10);
    silver = kHeld;
    sp::TBuyShopGoodsRsp receipt;
    receipt.iMallID = 31;
    receipt.iBuyType = InboxController::kReceiveKind;
    receipt.iReturn = 0;
    receipt.iLeftCurrency = balanceField;
    receipt.iNum = 0;  // the request's count
    EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &receipt));
    EXPECT_EQ(silver, kHeld + kGiven);
    EXPECT_TRUE(source().getData().vecInboxInfo.empty());
  }
}

}  // namespace
}  // namespace zelframe
