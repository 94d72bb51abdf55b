// The root scene as the shown scene of a system object connected to the
// game test server: the two garrison pushes and the cross-day refresh that
// midnight asks for on a set clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Protocol/TerritoryClient.h"
#include "support/clock/FakeClock.h"
#include "support/gameserver/GameConnection.h"
#include "server/GameTestServer.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"

namespace roottest {
namespace {

using zeltest::GamePacket;
namespace G = GameSvrClientProto;
namespace T = TerritoryClient;
using GameFriendSvrComm::TGarrisonCityInfo;

// 2023-11-15 00:00:00 UTC.
constexpr long kMidnight = 1700006400;

// Records the notifications of one source: their kinds, and the pushed
// records they carry.
struct Recorder : Observer {
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    kinds.push_back(param ? param->id : -1);
    if (!param || !param->updateData || !territory) return;
    if (param->id == 5) garrison.push_back(*static_cast<TGarrisonCityInfo*>(param->updateData));
    if (param->id == 11) cancel.push_back(*static_cast<T::TCancelGarrisonCityPushRsp*>(param->updateData));
  }
  std::vector<int> kinds;
  bool territory = false;
  std::vector<TGarrisonCityInfo> garrison;
  std::vector<T::TCancelGarrisonCityPushRsp> cancel;
};

TGarrisonCityInfo garrisonCity(int city, int state) {
  TGarrisonCityInfo g;
  g.iParam0 = city;
  g.iParam1 = state;
  g.iParam2 = 12;
  g.iParam3 = 34;
  g.iParam4 = 56;
  g.sParam5 = "friend";
  g.sParam6 = "note";
  g.iParam7 = 78;
  return g;
}

class RootPushTest : public RootSceneTest {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    if (tz) savedTz_ = tz, hadTz_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
    clock_.realSleep(true);
    state_.login("10001", 2);
    ASSERT_TRUE(server_.start());
    ASSERT_TRUE(zeltest::connectTo(*sys_->getCommunicationMgr(), server_));
  }
  void TearDown() override {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->territoryDataSource.removeObserver(&territory_);
    dc->mainCityDataSource.removeObserver(&main_);
    dc->dailyTaskDataSource.removeObserver(&daily_);
    dc->giftBagDataSource.removeObserver(&gifts_);
    destroyRoot();
    server_.stop();
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  void showRoot() {
    makeRoot();
    SystemManager::show(root_);
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->territoryDataSource.addObserver(&territory_);
    dc->mainCityDataSource.addObserver(&main_);
    dc->dailyTaskDataSource.addObserver(&daily_);
    dc->giftBagDataSource.addObserver(&gifts_);
  }
  // A push the territory source always tells of, sent after the push under
  // test so that the test knows the client has taken both.
  void pushMarker(int kind) {
    if (kind == 11) {
      T::TCancelGarrisonCityPushRsp m;
      m.iOpType = 2;
      ASSERT_TRUE(server_.push(server_.reply(msg::CancelGarrisonCityPush::kId, zeltest::wyzPayload(m))));
    } else {
      T::TGarrisonFriendCityPushRsp m;
      m.stGarrisonCityInfo = garrisonCity(0, 1);
      ASSERT_TRUE(server_.push(server_.reply(msg::GarrisonFriendCityPush::kId, zeltest::wyzPayload(m))));
    }
  }
  bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 2000) {
    return zeltest::waitFor(
        [&] {
          sys_->getCommunicationMgr()->handle();
          return cond();
        },
        timeoutMs);
  }
  std::vector<TGarrisonCityInfo>& heldGarrison() {
    return DataCenter::sharedDataCenter()->territoryDataSource.getData().vecGarrisonCity;
  }

  zeltest::FakeClock clock_{1700000000000ull};
  zeltest::GameTestServer server_;
  Recorder territory_, main_, daily_, gifts_;
  bool hadTz_ = false;
  std::string savedTz_;
};

struct GarrisonCase {
  const char* name;
  int iReturn;
  int state;
  int city;
  bool changes;
  std::vector<int> kinds;
};

TEST_F(RootPushTest, FriendGarrisonPush) {
  const GarrisonCase cases[] = {
      {"state 2 of a held city", 0, 2, 5, true, {5}},
      {"state 2 of a city not held", 0, 2, 9, false, {}},
      {"state 1 of a held city", 0, 1, 5, false, {5}},
      {"state 1 of a city not held", 0, 1, 9, false, {5}},
      {"failed push", 3, 2, 5, false, {}},
  };
  showRoot();
  territory_.territory = true;
  for (const GarrisonCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGarrisonCityInfo held = garrisonCity(5, 1);
    held.iParam2 = 1;
    held.sParam5 = "old";
    heldGarrison() = {garrisonCity(4, 1), held};
    territory_.kinds.clear();
    territory_.garrison.clear();
    T::TGarrisonFriendCityPushRsp p;
    p.iReturn = c.iReturn;
    p.stGarrisonCityInfo = garrisonCity(c.city, c.state);
    ASSERT_TRUE(server_.push(server_.reply(msg::GarrisonFriendCityPush::kId, zeltest::wyzPayload(p))));
    pushMarker(11);
    ASSERT_TRUE(pumpUntil([&] { return !territory_.cancel.empty(); }));
    std::vector<int> kinds = c.kinds;
    kinds.push_back(11);
    EXPECT_EQ(territory_.kinds, kinds);
    ASSERT_EQ(heldGarrison().size(), 2u);
    EXPECT_EQ(heldGarrison()[0], garrisonCity(4, 1));
    EXPECT_EQ(heldGarrison()[1], c.changes ? p.stGarrisonCityInfo : held);
    if (!c.kinds.empty()) {
      ASSERT_EQ(territory_.garrison.size(), 1u);
      EXPECT_EQ(territory_.garrison[0], p.stGarrisonCityInfo);
    }
    territory_.cancel.clear();
  }
}

struct CancelCase {
  const char* name;
  int iReturn;
  int opType;
  int city;
  bool resets;
  std::vector<int> kinds;
};

TEST_F(RootPushTest, CancelGarrisonPush) {
  const CancelCase cases[] = {
      {"operation 1 on a held city", 0, 1, 5, true, {11}},
      {"operation 1 on a city not held", 0, 1, 9, false, {}},
      {"operation 2", 0, 2, 5, false, {11}},
      {"failed push", 3, 1, 5, false, {}},
  };
  showRoot();
  territory_.territory = true;
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    heldGarrison() = {garrisonCity(5, 2)};
    territory_.kinds.clear();
    territory_.cancel.clear();
    T::TCancelGarrisonCityPushRsp p;
    p.iReturn = c.iReturn;
    p.iCityID = c.city;
    p.iOpType = c.opType;
    p.sPushInfo = "gone";
    ASSERT_TRUE(server_.push(server_.reply(msg::CancelGarrisonCityPush::kId, zeltest::wyzPayload(p))));
    pushMarker(5);
    ASSERT_TRUE(pumpUntil([&] { return !territory_.garrison.empty(); }));
    std::vector<int> kinds = c.kinds;
    kinds.push_back(5);
    EXPECT_EQ(territory_.kinds, kinds);
    TGarrisonCityInfo expected = garrisonCity(5, 2);
    if (c.resets) {
      expected.iParam1 = 1;
      expected.iParam2 = expected.iParam3 = 0;
      expected.iParam4 = 0;
      expected.sParam5.clear();
      expected.sParam6.clear();
      expected.iParam7 = 0;
    }
    ASSERT_EQ(heldGarrison().size(), 1u);
    EXPECT_EQ(heldGarrison()[0], expected);
    territory_.garrison.clear();
    if (!c.kinds.empty()) {
      ASSERT_EQ(territory_.cancel.size(), 1u);
      EXPECT_EQ(territory_.cancel[0], p);
    }
  }
}

G::TTwentyFourRefreshInfoRsp refreshReply() {
  G::TTwentyFourRefreshInfoRsp r;
  r.iReturn = 0;
  G::TLoginReward& reward = r.stConsLoginRewardInfo.stLoginReward;
  reward.iFirstDayReward = 1;
  reward.nFirstDayFlag = 1;
  reward.iSecondDayReward = 2;
  reward.nSecondDayFlag = 0;
  reward.iThirdDayReward = 3;
  reward.nThirdDayFlag = 1;
  r.stConsLoginRewardInfo.stLoginOthersReward.iFirstDayRewardIngot = 10;
  r.stConsLoginRewardInfo.stLoginOthersReward.iSecondDayRewardIngot = 20;
  r.stConsLoginRewardInfo.stLoginOthersReward.iThirdDayRewardIngot = 30;
  r.stDailyQuestInfo.iParam1 = 4;
  r.stDailyQuestInfo.vecTaskInfo.resize(2);
  r.stDailyQuestInfo.vecRewardInfo.resize(1);
  r.stGiftPacksInfo.iParam1 = 7;
  r.stGiftPacksInfo.iParam2 = 8;
  r.stGiftPacksInfo.iParam3 = 9;
  r.stGiftPacksInfo.bParam4 = false;
  r.stGiftPacksInfo.mapGiftPacks2[3] = G::TGiftPacksInfo();
  r.stCrossDayDynamicInfo.iParam0 = 2;
  r.stCrossDayDynamicInfo.iParam1 = 11;
  r.stCrossDayDynamicInfo.iParam2 = 22;
  r.stCrossDayDynamicInfo.iParam4 = 500;
  return r;
}

TEST_F(RootPushTest, MidnightAsksForTheDaysDataAndTheReplyFillsTheDataCentre) {
  std::atomic<int> asked{0};
  std::atomic<int> result{0};
  server_.on(msg::TwentyFourRefresh::kId, [&](const GamePacket&) {
    ++asked;
    G::TTwentyFourRefreshInfoRsp r = refreshReply();
    r.iReturn = result;
    return std::vector<GamePacket>{server_.reply(msg::TwentyFourRefresh::kId, zeltest::wyzPayload(r))};
  });
  RefreshTimer::resetStartTime(kMidnight - 90);
  showRoot();
  // As after login; the cross-day refresh is one of the requests without
  // the reply timer.
  sys_->getCommunicationMgr()->setReconnectionEnabled(true);
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->territoryDataSource.getData().vecRewardInspect.resize(3);
  root_->handle(0.0f);
  clock_.advance(60000);
  root_->getRefreshTimer().doCheckTime();
  root_->handle(0.0f);
  EXPECT_FALSE(server_.waitForRequest(msg::TwentyFourRefresh::kId, nullptr, 200));
  clock_.advance(60000);  // past midnight
  root_->getRefreshTimer().doCheckTime();
  // Withheld while the connection is being re-established, not lost.
  sys_->getCommunicationMgr()->setReconnecting(true);
  root_->handle(0.0f);
  EXPECT_TRUE(root_->getRefreshTimer().isDue());
  EXPECT_FALSE(server_.waitForRequest(msg::TwentyFourRefresh::kId, nullptr, 200));
  sys_->getCommunicationMgr()->setReconnecting(false);
  root_->handle(0.0f);
  GamePacket request;
  ASSERT_TRUE(server_.waitForRequest(msg::TwentyFourRefresh::kId, &request));
  EXPECT_FALSE(sys_->getCommunicationMgr()->isReplyTimerRunning());
  ASSERT_TRUE(pumpUntil([&] { return !gifts_.kinds.empty(); }));
  EXPECT_EQ(asked, 1);
  // In order: the main record (a full refresh, kind 0), the daily tasks
  // (the same), the rewards emptied (2), the cross-day counters (10), the
  // main record's two values, the gift bags (0).
  EXPECT_EQ(main_.kinds, (std::vector<int>{0, 0}));
  EXPECT_EQ(daily_.kinds, std::vector<int>{0});
  EXPECT_EQ(territory_.kinds, (std::vector<int>{2, 10}));
  EXPECT_EQ(gifts_.kinds, std::vector<int>{0});
  G::TTwentyFourRefreshInfoRsp sent = refreshReply();
  MainData& main = dc->mainCityDataSource.getData();
  EXPECT_EQ(main.tLoginReward, sent.stConsLoginRewardInfo.stLoginReward);
  EXPECT_EQ(main.tLoginOthersReward, sent.stConsLoginRewardInfo.stLoginOthersReward);
  EXPECT_EQ(main.iNowLeftIngotBuyOtherTimes, 11);
  EXPECT_EQ(main.iNowIngotOtherAmount, 22);
  DailyTaskData& daily = dc->dailyTaskDataSource.getData();
  EXPECT_EQ(daily.iValue, 4);
  EXPECT_EQ(daily.vecTaskInfo.size(), 2u);
  EXPECT_EQ(daily.vecRewardInfo.size(), 1u);
  TerritoryData& territory = dc->territoryDataSource.getData();
  EXPECT_TRUE(territory.vecRewardInspect.empty());
  EXPECT_EQ(territory.iLeftFreePayTaxesCount, 2);
  EXPECT_EQ(territory.iTroops, 500);
  GiftBagData& gifts = dc->giftBagDataSource.getData();
  EXPECT_EQ(gifts.iParam1, 7);
  EXPECT_EQ(gifts.iParam2, 8);
  EXPECT_EQ(gifts.iParam3, 9);
  EXPECT_FALSE(gifts.bParam4);
  EXPECT_EQ(gifts.mapGiftPacks2.size(), 1u);
  // One refresh for one midnight.
  clock_.advance(60000);
  root_->getRefreshTimer().doCheckTime();
  root_->handle(0.0f);
  EXPECT_FALSE(root_->getRefreshTimer().isDue());
  EXPECT_EQ(asked, 1);
}

TEST_F(RootPushTest, AFailedRefreshReplyChangesNothing) {
  showRoot();
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->territoryDataSource.getData().vecRewardInspect.resize(3);
  G::TTwentyFourRefreshInfoRsp r = refreshReply();
  r.iReturn = 3;
  ASSERT_TRUE(server_.push(server_.reply(msg::TwentyFourRefresh::kId, zeltest::wyzPayload(r))));
  pushMarker(11);
  ASSERT_TRUE(pumpUntil([&] { return !territory_.kinds.empty(); }));
  EXPECT_EQ(territory_.kinds, std::vector<int>{11});  // the marker only
  EXPECT_TRUE(main_.kinds.empty());
  EXPECT_TRUE(daily_.kinds.empty());
  EXPECT_TRUE(gifts_.kinds.empty());
  EXPECT_EQ(dc->territoryDataSource.getData().vecRewardInspect.size(), 3u);
  EXPECT_EQ(dc->mainCityDataSource.getData().iNowLeftIngotBuyOtherTimes, 0);
}

TEST_F(RootPushTest, OtherMessagesGoToTheWindowsOwnHandling) {
  showRoot();
  G::TTwentyFourRefreshInfoRsp r;
  EXPECT_TRUE(root_->execute(msg::TwentyFourRefresh::kId, nullptr));
  EXPECT_TRUE(root_->execute(msg::GarrisonFriendCityPush::kId, nullptr));
  EXPECT_TRUE(root_->execute(msg::CancelGarrisonCityPush::kId, nullptr));
  EXPECT_FALSE(root_->execute(msg::Broadcast::kId, &r));
  EXPECT_TRUE(main_.kinds.empty());
  EXPECT_TRUE(territory_.kinds.empty());
}

}  // namespace
}  // namespace roottest

namespace roottest {
namespace {

// A purchase from request to reply: the request carries the goods and the
// buy type, the waiting animation is up until the reply, which reaches the
// root controller through the system object and updates the main record.
TEST_F(RootPushTest, APurchaseTravelsToTheServerAndItsReplyBack) {
  struct Case {
    const char* name;
    std::function<void(int)> request;
    int buyType;
    int goodsId;
  };
  const Case cases[] = {
      {"orders", &RootController::requestBuyMilitary, RootController::kBuyMilitary,
       RootController::kMilitaryGoodsId},
      {"forage", &RootController::requestBuyForage, RootController::kBuyForage,
       RootController::kForageGoodsId},
  };
  std::atomic<int> count{0};
  server_.on(msg::CommonBuy::kId, [&](const GamePacket& p) {
    ShopSvrClientProto::TCommonBuyReq req;
    oyb::WyzReader r(p.payload.data(), p.payload.size());
    req.readFrom(r);
    ShopSvrClientProto::TCommonBuyRsp rsp;
    rsp.stItem.iItemID = req.iGoodsID;
    rsp.stItem.iCount = 40 + ++count;
    rsp.iLeftBuyTimes = 3;
    rsp.iNextPrice = 9;
    rsp.iReturn = 0;
    rsp.iBuyType = req.iBuyType;
    return std::vector<GamePacket>{server_.reply(msg::CommonBuy::kId, zeltest::wyzPayload(rsp))};
  });
  showRoot();
  // As after login: requests with the reply timer start it.
  sys_->getCommunicationMgr()->setReconnectionEnabled(true);
  MainData& main = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  main.iIngotLeftAmount = 100;
  main.iNowIngotMOrdersAmount = 10;
  main.iNowIngotForageAmount = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = main.iIngotLeftAmount;
    size_t requests = server_.receivedCount();
    c.request(c.goodsId);
    EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
    ASSERT_TRUE(server_.waitForRequests(requests + 1));
    GamePacket sent = server_.received().back();
    EXPECT_EQ(sent.msgId, msg::CommonBuy::kId);
    ShopSvrClientProto::TCommonBuyReq req;
    oyb::WyzReader r(sent.payload.data(), sent.payload.size());
    req.readFrom(r);
    EXPECT_EQ(req.iGoodsID, c.goodsId);
    EXPECT_EQ(req.iBuyType, c.buyType);
    EXPECT_EQ(req.iUin, 10001u);
    EXPECT_TRUE(sys_->getCommunicationMgr()->isReplyTimerRunning());
    ASSERT_TRUE(pumpUntil([&] { return main.iIngotLeftAmount != before; }));
    EXPECT_EQ(main.iIngotLeftAmount, before - 10);
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  }
  EXPECT_EQ(main.tAutoIncreaseGoods.iMilitaryOrders, 41);
  EXPECT_EQ(main.tAutoIncreaseGoods.iForage, 42);
  WaitingAnimation::destroyInstance();
}

}  // namespace
}  // namespace roottest
