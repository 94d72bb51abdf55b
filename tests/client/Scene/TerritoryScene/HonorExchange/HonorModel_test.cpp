// The honour exchange's model and controller without a server: the list's
// expiry on the registry's tick under a set clock (expiry 0 stale at the
// first check, one expiry pending at a time), the honour changed by a
// purchase with the bought mark set before the model tells, the paid
// refresh's gold bars, and a shop reply of another kind left alone.
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeController.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "support/clock/FakeClock.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"

namespace zelframe {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

struct HonourWorld {
  HonourWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~HonourWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

G::TShopGoodsInfo honourGoodsOf(int mall, int kind, int id, int price) {
  G::TShopGoodsInfo g;
  g.iMallID = mall;
  g.iGoodsType = kind;
  g.iGoods = id;
  g.iPrice = price;
  g.iNum = 1;
  return g;
}

S::TTerriShopGoodsListRsp honourList(int expiry, std::vector<int> bought = {}) {
  S::TTerriShopGoodsListRsp rsp;
  rsp.vecShopGoodsInfo = {honourGoodsOf(401, 6, 7, 30), honourGoodsOf(402, 0, 99999, 40)};
  rsp.vecParam2 = std::move(bought);
  rsp.iParam3 = expiry;
  rsp.iParam7 = 1;
  rsp.iParam8 = 9;
  return rsp;
}

class HonourModelTest : public ::testing::Test {
 protected:
  HonourModelTest() : model(HonorModel::sharedModel()) {}
  void SetUp() override { ASSERT_NE(model, nullptr); }
  void arrive(int expiry, std::vector<int> bought = {}) {
    S::TTerriShopGoodsListRsp rsp = honourList(expiry, std::move(bought));
    DataCenter::sharedDataCenter()->honorDataSource.updateData(&rsp);
    model->setListRequested(false);  // as the dialog does when it sends
  }
  zeltest::FakeClock clock{1700000000000ull};
  HonourWorld world;
  HonorModel* model;
};

TEST_F(HonourModelTest, AListGoesStaleOnceItsSecondsHavePassedOnTheRegistrysTick) {
  struct Case {
    int expiry;
    int64_t afterMs;
    bool stale;
  } cases[] = {
      {0, 0, true}, {60, 59000, false}, {60, 59999, false}, {60, 60000, true}, {3600, 3601000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expiry);
    arrive(c.expiry);
    EXPECT_EQ(model->listReceivedAt(), 1700000000);
    model->setFreeRefresh(false);
    clock.advance(c.afterMs);
    ModelManager::sharedInstance()->timeCheckSchedule(1.0f);
    EXPECT_EQ(model->listRequested(), c.stale);
    EXPECT_EQ(model->freeRefresh(), c.stale);
    EXPECT_EQ(model->listReceivedAt(), c.stale ? -1 : 1700000000);
    clock.set(1700000000000ull);
  }
}

TEST_F(HonourModelTest, OnlyOneExpiryIsPendingAndNoneBeforeAList) {
  model->setListRequested(false);
  clock.advance(100000);
  model->honorCheckTime(1.0f);
  EXPECT_FALSE(model->listRequested());  // no list yet
  arrive(0);
  model->honorCheckTime(1.0f);
  ASSERT_TRUE(model->listRequested());
  model->setListRequested(false);  // the dialog asked
  clock.advance(100000);
  model->honorCheckTime(1.0f);
  EXPECT_FALSE(model->listRequested());
}

struct HonourSeen : Observer {
  HonorModel* model = nullptr;
  std::vector<int> ids;
  std::vector<bool> boughtWhenTold;
  void updateSelf(void* p) override {
    ids.push_back(static_cast<ObserverParam*>(p)->id);
    boughtWhenTold.push_back(model->isBoughtMallID(402));
  }
};

TEST_F(HonourModelTest, AListBecomesShopRecordsAndAPurchaseIsMarkedBeforeTheModelTells) {
  DataCenter* d = DataCenter::sharedDataCenter();
  d->territoryDataSource.getData().iHonor = 70;
  d->territoryDataSource.getData().iHonorRefreshPrice = 20;
  HonourSeen seen;
  seen.model = model;
  model->addObserver(&seen);
  arrive(600, {401});
  ASSERT_EQ(model->goods().size(), 2u);
  // A kind without a table keeps a new record's icon and quality; so does a
  // kind whose row is missing.
  for (const TShopPara& p : model->goods()) {
    EXPECT_EQ(p.iconID, 0) << p.shopItemsInfo.iMallID;
    EXPECT_EQ(p.quality, 0) << p.shopItemsInfo.iMallID;
  }
  EXPECT_EQ(model->honour(), 70);
  EXPECT_EQ(model->refreshPrice(), 20);
  EXPECT_EQ(model->refreshTomorrow(), 1);
  EXPECT_EQ(model->refreshHour(), 9);
  EXPECT_TRUE(model->isBoughtMallID(401));
  EXPECT_FALSE(model->isBoughtMallID(402));

  HonorExchangeController controller;
  S::TBuyShopGoodsRsp rsp;
  rsp.iBuyType = HonorExchangeController::kHonourShopKind;
  rsp.iMallID = 402;
  rsp.iLeftCurrency = 30;
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &rsp));
  EXPECT_EQ(model->lastBoughtMallId(), 402);
  EXPECT_EQ(model->honour(), 30);
  EXPECT_EQ(d->territoryDataSource.getData().iHonor, 30);
  EXPECT_EQ(seen.ids, (std::vector<int>{HonorModel::kNotifyList, HonorModel::kNotifyHonour}));
  EXPECT_EQ(seen.boughtWhenTold, (std::vector<bool>{false, true}));
  model->removeObserver(&seen);
}

TEST_F(HonourModelTest, RepliesOfAnotherShopAreLeftAndOnlyAPaidListReplacesTheGoldBars) {
  HonorExchangeController controller;
  S::TBuyShopGoodsRsp prestige;
  prestige.iBuyType = 3;
  prestige.iMallID = 402;
  prestige.iLeftCurrency = 1;
  WaitingAnimation::notifyShow();
  // Purchases come through their router: the ladder's kind is not this one's.
  EXPECT_EQ(PurchaseRouter::shared().ownerOf(HonorExchangeController::kHonourShopKind),
            "the honour exchange");
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &prestige));
  EXPECT_FALSE(controller.execute(msg::ShopGoodsBuy::kId, &prestige));
  EXPECT_EQ(model->lastBoughtMallId(), -1);
  EXPECT_TRUE(DataCenter::sharedDataCenter()->honorDataSource.getData().vecIds.empty());

  MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  main.iIngotLeftAmount = 100;
  struct Case {
    int paid, left, ingots;
  } cases[] = {{0, 5, 100}, {1, 80, 80}};
  for (const Case& c : cases) {
    S::TTerriShopGoodsListRsp rsp = honourList(60);
    rsp.iParam5 = c.paid;
    rsp.iParam6 = c.left;
    EXPECT_TRUE(controller.execute(msg::TerriShopGoodsList::kId, &rsp));
    EXPECT_EQ(main.iIngotLeftAmount, c.ingots) << c.paid;
  }
  WaitingAnimation::destroyInstance();
}

// 78 on either reply ends the login once and changes nothing; a purchase's
// is the router's, before any owner sees it.
TEST_F(HonourModelTest, AnExpiredLoginOnEitherReplyChangesNothing) {
  DataCenter* d = DataCenter::sharedDataCenter();
  d->territoryDataSource.getData().iHonor = 70;
  arrive(600);
  int expired = 0;
  MainLoginHooks hooks;
  hooks.handleTokenInvalid = [&] { ++expired; };
  MainModel::setLoginHooks(hooks);
  HonorExchangeController controller;
  S::TBuyShopGoodsRsp buy;
  buy.iBuyType = HonorExchangeController::kHonourShopKind;
  buy.iMallID = 402;
  buy.iLeftCurrency = 0;
  buy.iReturn = GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL;
  EXPECT_TRUE(PurchaseRouter::shared().execute(msg::ShopGoodsBuy::kId, &buy));
  S::TTerriShopGoodsListRsp list = honourList(5);
  list.iReturn = GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL;
  EXPECT_TRUE(controller.execute(msg::TerriShopGoodsList::kId, &list));
  MainModel::setLoginHooks(MainLoginHooks());
  EXPECT_EQ(expired, 2);
  EXPECT_EQ(model->honour(), 70);
  EXPECT_EQ(model->expirySeconds(), 600);
  EXPECT_EQ(model->lastBoughtMallId(), -1);
  EXPECT_FALSE(model->isBoughtMallID(402));
  EXPECT_EQ(d->territoryDataSource.getData().iHonor, 70);
}

}  // namespace
}  // namespace zelframe
