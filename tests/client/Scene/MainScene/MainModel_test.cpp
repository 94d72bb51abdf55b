// The main model: the display record taken from the main record, the growth
// of military orders and forage over a set clock, spending and adding, the
// session-key renewal and the balance query, the growth and friend replies.
#include "client/Protocol/Messages.h"
#include "client/Scene/MainScene/model/MainModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/ShopSvrClientReq.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Script/LuaController.h"
#include "support/gameserver/GameConnection.h"
#include "tests/client/Scene/MainScene/MainModelFixture.h"

using namespace zelframe;

namespace {

const int kQueryUserCoin = msg::QueryUserCoin::kId;
const int kFriendFightNotify = msg::FriendFight::kId;

struct Recorder : Observer {
  std::vector<int> ids;                   // 0 for a notification without a parameter
  std::vector<unsigned> fightingFriends;  // the friend of each fight notice
  void updateSelf(void* p) override {
    ids.push_back(static_cast<ObserverParam*>(p)->id);
    if (const auto* fight = noticeData<FriendFightTold>(p)) fightingFriends.push_back(fight->iFriendUin);
  }
};

class MainModelTest : public maintest::LoggedInTest {
 protected:
  void SetUp() override {
    maintest::LoggedInTest::SetUp();
    ASSERT_TRUE(maintest::writeTable<ClientDataTable::TDLevel>(
        dirs, "level.d", {{5, maintest::levelRow(5, 100, 40, 25)}, {6, maintest::levelRow(6, 200, 45, 30)}}));
    model.reset(new MainModel());
    model->addObserver(&seen);
  }
  void TearDown() override {
    MainModel::setLoginHooks(MainLoginHooks());
    model.reset();
    maintest::LoggedInTest::TearDown();
  }
  TMainParam& param() { return *model->getMainParam(); }
  GameSvrClientProto::TAutoIncreaseGoods& goods() { return mainRecord().tAutoIncreaseGoods; }
  uint64_t nowSecs() const { return clock.now() / 1000; }

  std::unique_ptr<MainModel> model;
  Recorder seen;
};

TEST_F(MainModelTest, TheDisplayRecordFollowsTheMainRecord) {
  struct Case {
    int level;
    int interval;
    int maxOrders, maxForage, intervalShown;
  } cases[] = {
      {5, 900, 40, 25, 900},
      {6, -5, 45, 30, kDefaultSkeyRefreshIntervalSecs},
      {99, 0, kDefaultMaxOrders, kDefaultMaxForage, kDefaultSkeyRefreshIntervalSecs},  // no level row
  };
  for (const Case& c : cases) {
    fillMainRecord(c.level, 7, 3);
    mainRecord().iSkeyRefreshIntervalSecs = c.interval;
    mainRecord().tAutoIncreaseGoods.iForageUpdateTime = -2;
    param().updateData();
    EXPECT_EQ(param().level, c.level);
    EXPECT_EQ(param().maxOrders, c.maxOrders) << c.level;
    EXPECT_EQ(param().maxForage, c.maxForage) << c.level;
    EXPECT_EQ(param().iSkeyRefreshIntervalSecs, c.intervalShown) << c.interval;
    EXPECT_EQ(param().ingotLeftAmount, 500);
    EXPECT_EQ(param().vipLevel, 2);
    EXPECT_EQ(param().silverBalance, 7000);
    EXPECT_EQ(param().initOrdersTime, static_cast<uint64_t>(kServerStart));
    EXPECT_EQ(param().initForageTime, static_cast<uint64_t>(-2));  // sign-extended
    // The goods are the data centre's own, not a copy.
    EXPECT_EQ(param().tAutoIncreaseGoods, &goods());
  }
}

TEST_F(MainModelTest, TheRecordIsTakenAndPassedOnAtEveryNotification) {
  EXPECT_EQ(param().vipLevel, -1);  // nothing received yet
  EXPECT_EQ(param().ingotLeftAmount, -1);
  fillMainRecord(5, 7, 3);  // the source notifies without a parameter
  EXPECT_EQ(param().level, 5);
  EXPECT_EQ(param().startTime, nowSecs());
  EXPECT_EQ(param().skeyStartTime, nowSecs());
  EXPECT_EQ(seen.ids, std::vector<int>{0});
  // The session-key interval starts once, at the first refresh; the
  // server-time estimate restarts only with a new server stamp.
  clock.advance(5000);
  notifyWithId(DataCenter::sharedDataCenter()->mainCityDataSource, 2);
  EXPECT_EQ(param().startTime, nowSecs() - 5);
  EXPECT_EQ(param().skeyStartTime, nowSecs() - 5);
  EXPECT_EQ(seen.ids, (std::vector<int>{0, 2}));
  mainRecord().tAutoIncreaseGoods.iServerTimeStamp = kServerStart + 5;
  notifyWithId(DataCenter::sharedDataCenter()->mainCityDataSource, 3);
  EXPECT_EQ(param().startTime, nowSecs());
}

// A refresh of the record (a fight's reply taking the orders it spent) must
// not make growth due: the estimated server time runs on through it and a
// local growth is stamped in server time, whatever the clocks' offset.
// Else the orders and forage ran to their caps one unit a check.
TEST_F(MainModelTest, ARefreshOfTheRecordMakesNoGrowthDue) {
  struct Case {
    const char* name;
    int64_t serverAhead;  // seconds the server clock is ahead of the local one
  } cases[] = {
      {"clocks agree", 0},
      {"server a year behind", -358LL * 86400},
      {"server an hour ahead", 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int stamp = static_cast<int>(static_cast<int64_t>(nowSecs()) + c.serverAhead);
    MainData d;
    d.iLevel = 5;
    d.tAutoIncreaseGoods.iMilitaryOrders = 28;
    d.tAutoIncreaseGoods.iMilitaryOrdersUpdateTime = stamp;
    d.tAutoIncreaseGoods.iMilitaryOrderAddTime = 600;
    d.tAutoIncreaseGoods.iForage = 20;
    d.tAutoIncreaseGoods.iForageUpdateTime = stamp;
    d.tAutoIncreaseGoods.iForageAddTime = 600;
    d.tAutoIncreaseGoods.iServerTimeStamp = stamp;
    DataCenter::sharedDataCenter()->mainCityDataSource.setData(d);
    game->sent.clear();
    auto seconds = [&](int n) {
      for (int i = 0; i < n; ++i) {
        clock.advance(1000);
        model->mainCheckSchedule(1.0f);
      }
    };
    seconds(60);
    // The fight spent one order; its reply refreshes the record.
    MainData after = mainRecord();
    after.tAutoIncreaseGoods.iMilitaryOrders = 27;
    DataCenter::sharedDataCenter()->mainCityDataSource.setData(after);
    seconds(30);
    EXPECT_EQ(goods().iMilitaryOrders, 27);
    EXPECT_EQ(goods().iForage, 20);
    EXPECT_EQ(game->count(msg::GoodsAutoIncrease::kId), 0);
    // A full growth time on, one unit each and one request.
    seconds(600);
    EXPECT_EQ(goods().iMilitaryOrders, 28);
    EXPECT_EQ(goods().iForage, 21);
    EXPECT_EQ(game->count(msg::GoodsAutoIncrease::kId), 1);
    // The record's growth times are server times.
    EXPECT_EQ(goods().iMilitaryOrdersUpdateTime, stamp + 690);
    EXPECT_EQ(goods().iForageUpdateTime, stamp + 690);
  }
}

TEST_F(MainModelTest, OrdersAndForageGrowOneUnitPerCheckWithOneRequest) {
  struct Case {
    const char* name;
    int level, orders, forage;
    int forageUpdateTime;  // 0: the server has not started the forage timer
    int elapsed;
    int ordersAfter, forageAfter, requests;
    int forageUpdateAfter;  // relative to the start; -1 for 0
  } cases[] = {
      {"both due", 5, 10, 5, kServerStart, 601, 11, 6, 1, 601},
      {"long overdue, still one unit", 5, 10, 5, kServerStart, 100000, 11, 6, 1, 100000},
      {"forage only", 5, 10, 5, kServerStart, 301, 10, 6, 1, 301},
      {"not yet", 5, 10, 5, kServerStart, 300, 10, 5, 0, 300},
      {"forage at its cap", 5, 10, 25, kServerStart, 601, 11, 25, 1, 0},
      {"forage timer not started", 5, 10, 5, 0, 601, 11, 5, 1, -1},
      {"orders at the default cap", 99, 30, 19, kServerStart, 601, 30, 20, 1, 601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fillMainRecord(c.level, c.orders, c.forage);
    goods().iForageUpdateTime = c.forageUpdateTime;
    game->sent.clear();
    uint64_t start = nowSecs();
    model->checkGoods(start + c.elapsed);
    EXPECT_EQ(goods().iMilitaryOrders, c.ordersAfter);
    EXPECT_EQ(goods().iForage, c.forageAfter);
    EXPECT_EQ(game->count(msg::GoodsAutoIncrease::kId), c.requests);
    EXPECT_EQ(goods().iForageUpdateTime,
              c.forageUpdateAfter < 0 ? 0 : static_cast<int>(start) + c.forageUpdateAfter);
    for (const auto& s : game->sent) EXPECT_FALSE(s.startTimer);  // the refresh has no reply timer
  }
}

TEST_F(MainModelTest, TheScheduledCheckGrowsOnTheSetClock) {
  fillMainRecord(5, 10, 5);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(goods().iForage, 5);
  clock.advance(301 * 1000);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(goods().iForage, 6);
  EXPECT_EQ(goods().iMilitaryOrders, 10);
  // The next unit counts from the local growth.
  clock.advance(300 * 1000);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(goods().iForage, 6);
  EXPECT_EQ(goods().iMilitaryOrders, 11);
  clock.advance(1000);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(goods().iForage, 7);
  EXPECT_EQ(game->count(msg::GoodsAutoIncrease::kId), 3);
  // Growth itself notifies nobody: the server's reply refreshes the record.
  EXPECT_EQ(seen.ids, std::vector<int>{0});
  // No friend poll before the main city made the first one.
  EXPECT_TRUE(game->posted.empty());
}

TEST_F(MainModelTest, SpendingAndAddingChangeTheDataCentresAmounts) {
  fillMainRecord(5, 10, 4);
  seen.ids.clear();
  EXPECT_FALSE(model->consumeForage(5));
  EXPECT_EQ(goods().iForage, 4);
  EXPECT_TRUE(seen.ids.empty());
  EXPECT_TRUE(model->hasEnoughForage(4));
  EXPECT_TRUE(model->consumeForage(4));
  EXPECT_EQ(goods().iForage, 0);
  EXPECT_TRUE(model->consumeMilitaryOrder(3));
  EXPECT_EQ(goods().iMilitaryOrders, 7);
  EXPECT_FALSE(model->hasEnoughMilitaryOrder(8));
  EXPECT_TRUE(model->addMilitaryOrder(2));
  EXPECT_TRUE(model->addForage(6));
  EXPECT_EQ(goods().iMilitaryOrders, 9);
  EXPECT_EQ(goods().iForage, 6);
  EXPECT_EQ(seen.ids, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(param().tAutoIncreaseGoods->iForage, 6);
}

TEST_F(MainModelTest, AFailedGrowthReplyKeepsTheHeldGoods) {
  fillMainRecord(5, 10, 4);
  seen.ids.clear();
  GameSvrClientProto::TGoodsAutoIncreaseRsp rsp;
  rsp.iReturn = 3;
  rsp.stAutoIncreaseGoods.iMilitaryOrders = 0;
  rsp.stAutoIncreaseGoods.iForage = 0;
  EXPECT_TRUE(model->execute(msg::GoodsAutoIncrease::kId, &rsp));
  EXPECT_EQ(goods().iMilitaryOrders, 10);
  EXPECT_EQ(goods().iForage, 4);
  EXPECT_TRUE(seen.ids.empty());
  rsp.iReturn = 0;
  rsp.stAutoIncreaseGoods.iMilitaryOrders = 12;
  rsp.stAutoIncreaseGoods.iForage = 8;
  EXPECT_TRUE(model->execute(msg::GoodsAutoIncrease::kId, &rsp));
  EXPECT_EQ(goods().iMilitaryOrders, 12);
  EXPECT_EQ(goods().iForage, 8);
  EXPECT_EQ(seen.ids, std::vector<int>{0});
  EXPECT_FALSE(model->execute(msg::GameLogin::kId, &rsp));
}

TEST_F(MainModelTest, EverySuccessfulKeyRenewalQueriesTheBalance) {
  ShopSvrClientProto::TUserNewSkeyInfoRsp ok;
  ok.iReturn = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(model->execute(msg::UserNewSkey::kId, &ok));
    EXPECT_EQ(game->count(kQueryUserCoin), i);
  }
  EXPECT_EQ(model->getSkeyRenewalSuccesses(), 3);
  EXPECT_EQ(toastText(), "");
  for (const auto& s : game->sent) EXPECT_TRUE(s.startTimer);
}

TEST_F(MainModelTest, AFailedKeyRenewalAsksToLogInAgainOrRetriesAReplay) {
  ShopSvrClientProto::TUserNewSkeyInfoRsp bad;
  bad.iReturn = 4;
  WaitingAnimation::notifyShow();
  EXPECT_TRUE(model->execute(msg::UserNewSkey::kId, &bad));
  EXPECT_EQ(toastText(), "主公，数据总是出错！请重新登录试试!");
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(game->count(kQueryUserCoin), 0);

  // During a replayed login the first failure tries once more.
  Toast::destroyInstance();
  bool replaying = true;
  MainLoginHooks hooks;
  hooks.isReplayLogin = [&] { return replaying; };
  MainModel::setLoginHooks(hooks);
  ShopSvrClientProto::TUserNewSkeyInfoRsp ok;
  ok.iReturn = 0;
  model->execute(msg::UserNewSkey::kId, &ok);  // failures in a row start again
  CommunicationMgr* comm = game->getCommunicationMgr();
  comm->setReconnectionEnabled(true);
  comm->setReconnectionAttempts(1);
  std::string dialog;
  comm->hooks().showReconnectDialog = [&](const std::string& text, std::function<void()>) { dialog = text; };
  model->execute(msg::UserNewSkey::kId, &bad);
  EXPECT_EQ(dialog, "主公，数据总是出错！请重试一下!");
  EXPECT_EQ(toastText(), "");
  dialog.clear();
  model->execute(msg::UserNewSkey::kId, &bad);
  EXPECT_EQ(dialog, "");
  EXPECT_EQ(toastText(), "主公，数据总是出错！请重新登录试试!");
  EXPECT_EQ(model->getSkeyRenewalFailures(), 2);
}

TEST_F(MainModelTest, TheTestFlagSkipsOneRenewalReply) {
  ShopSvrClientProto::TUserNewSkeyInfoRsp ok;
  ok.iReturn = 0;
  model->setSkeyTestFlag(true);
  model->execute(msg::UserNewSkey::kId, &ok);
  EXPECT_FALSE(model->hasSkeyTestFlag());
  EXPECT_EQ(game->count(kQueryUserCoin), 0);
  model->execute(msg::UserNewSkey::kId, nullptr);
  EXPECT_EQ(game->count(kQueryUserCoin), 0);
  model->execute(msg::UserNewSkey::kId, &ok);
  EXPECT_EQ(game->count(kQueryUserCoin), 1);
}

TEST_F(MainModelTest, NewTicketsRenewTheKeyWithTheHttpTicket) {
  tickets_t t;
  model->notifyTicketsInfo(t);
  ASSERT_EQ(game->count(msg::UserNewSkey::kId), 1);
  ShopSvrClientProto::TUserNewSkeyInfoReq req;
  oyb::WyzReader is(game->sent[0].payload.data(), game->sent[0].payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.sSkey, zeltest::ProtocolState::kHttpTicket);
  model->notifyFailInfo(3, "x");
  EXPECT_EQ(toastText(), "主公，数据好像出错了！请重新登录试试!");
}

TEST_F(MainModelTest, TheBalanceIsQueriedAMinuteAfterTheKeyInterval) {
  fillMainRecord(5, 10, 4);
  mainRecord().iSkeyRefreshIntervalSecs = 900;
  param().updateData();
  uint64_t start = nowSecs();
  model->checkTickets(start + 899);
  model->checkTickets(start + 900);
  EXPECT_EQ(param().skeyStartTime, start + 900);
  ZCScheduler* s = ZelNode::sharedScheduler();
  s->update(0.016f);  // the frame that schedules it
  s->update(59.0f);
  EXPECT_EQ(game->count(kQueryUserCoin), 0);
  s->update(1.5f);
  EXPECT_EQ(game->count(kQueryUserCoin), 1);
  s->update(120.0f);
  EXPECT_EQ(game->count(kQueryUserCoin), 1);  // once only
  // Not while a login is replayed.
  MainLoginHooks hooks;
  hooks.isReplayLogin = [] { return true; };
  MainModel::setLoginHooks(hooks);
  model->queryUserCoinCallback(0);
  EXPECT_EQ(game->count(kQueryUserCoin), 1);
}

TEST_F(MainModelTest, ABalanceReplyUpdatesTheRecordsOnlyWhenSomethingChanged) {
  fillMainRecord(5, 10, 4);
  Recorder main, lord;
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.addObserver(&main);
  dc->lordDataSource.addObserver(&lord);
  int ended = 0;
  MainLoginHooks hooks;
  hooks.isReplayLogin = [] { return true; };
  hooks.loginEnd = [&] { ++ended; };
  MainModel::setLoginHooks(hooks);

  ShopSvrClientProto::TQueryeUserCoinAcountRsp rsp;
  rsp.iReturn = 0;
  rsp.iIngotLeftAmount = 500;
  rsp.iVIPLevel = 2;
  rsp.iVIPProgress = 120;
  rsp.stVipDynamicInfo = param().stVipDynamicInfo;
  EXPECT_TRUE(model->execute(kQueryUserCoin, &rsp));
  EXPECT_TRUE(main.ids.empty());
  EXPECT_EQ(ended, 1);

  rsp.iIngotLeftAmount = 320;
  rsp.iIngotRecharge = 1;
  rsp.stVipDynamicInfo.iNowLeftIngotWashTimes = 3;
  rsp.stVipDynamicInfo.iNowIngotWashAmount = 15;
  rsp.stVipDynamicInfo.iNowLeftIngotBuyForageTimes = 2;
  rsp.stVipDynamicInfo.iNowIngotOtherAmount = 9;
  model->execute(kQueryUserCoin, &rsp);
  EXPECT_EQ(main.ids, std::vector<int>{0});
  EXPECT_EQ(lord.ids, std::vector<int>{0});
  EXPECT_EQ(mainRecord().iIngotLeftAmount, 320);
  EXPECT_EQ(mainRecord().iIngotRechargeState, 1);
  EXPECT_EQ(mainRecord().iNowLeftIngotBuyForageTimes, 2);
  EXPECT_EQ(mainRecord().iNowIngotOtherAmount, 9);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowLeftIngotWashTimes, 3);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowIngotWashAmount, 15);
  EXPECT_EQ(param().ingotLeftAmount, 320);  // the model took it again
  dc->mainCityDataSource.removeObserver(&main);
  dc->lordDataSource.removeObserver(&lord);
}

TEST_F(MainModelTest, AFailedBalanceReplyIsShownAndChangesNothing) {
  fillMainRecord(5, 10, 4);
  ASSERT_TRUE((maintest::writeTable<ClientDataTable::TDErrorInfo>(
      dirs, "errorinfo/0_99.d", {{15, [] {
                                    GameDBConfigProto::TErrorInfo r;
                                    r.iID = 15;
                                    r.sErrorDesc = ZAduzev::G_CodeConverter::toGbk("金条不足");
                                    return r;
                                  }()}})));
  int invalid = 0;
  MainLoginHooks hooks;
  hooks.handleTokenInvalid = [&] { ++invalid; };
  MainModel::setLoginHooks(hooks);
  struct Case {
    int code;
    const char* toast;
  } cases[] = {{15, "金条不足"}, {16, "拉取金条失败，请查错误码"}};
  for (const Case& c : cases) {
    WaitingAnimation::notifyShow();
    ShopSvrClientProto::TQueryeUserCoinAcountRsp rsp;
    rsp.iReturn = c.code;
    rsp.iIngotLeftAmount = 1;
    model->execute(kQueryUserCoin, &rsp);
    EXPECT_EQ(toastText(), c.toast);
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
    EXPECT_EQ(mainRecord().iIngotLeftAmount, 500);
  }
  ShopSvrClientProto::TQueryeUserCoinAcountRsp expired;
  expired.iReturn = kResultLoginInvalid;
  model->execute(kQueryUserCoin, &expired);
  EXPECT_EQ(invalid, 1);
  EXPECT_TRUE(model->execute(kQueryUserCoin, nullptr));
}

TEST_F(MainModelTest, FriendNoticesReachTheFriendSource) {
  Recorder friends;
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->friendDataSource.addObserver(&friends);
  model->sendFriendStateMsg();
  ASSERT_EQ(game->posted.size(), 1u);
  EXPECT_EQ(game->posted[0].callback, model.get());
  EXPECT_EQ(game->posted[0].url, friendServiceUrl());
  EXPECT_EQ(model->getLastFriendStatePoll(), static_cast<int64_t>(nowSecs()));
  // The next poll is due after ten minutes.
  clock.advance(600 * 1000);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(game->posted.size(), 1u);
  clock.advance(1000);
  model->mainCheckSchedule(1.0f);
  EXPECT_EQ(game->posted.size(), 2u);

  // A reply with a failed result still carries the two states.
  VKFriendBean::TFriendNotifyRsp body;
  body.iReturn = 5;
  body.iNotifyState = 1;
  body.iFightNotifyState = 2;
  HttpProto::THttpComm envelope;
  envelope.stHead.iCmd = msg::FriendNotify::kId;
  std::vector<unsigned char> bytes = zeltest::wyzPayload(body);
  envelope.stBody.vecBytes.assign(bytes.begin(), bytes.end());
  model->handleMessage(&envelope);
  EXPECT_EQ(dc->friendDataSource.getData().friendNotifyFlag, 1);
  EXPECT_EQ(dc->friendDataSource.getData().fightNotifyFlag, 2);
  EXPECT_EQ(friends.ids, std::vector<int>{kFriendNotifyStateKind});
  // Other commands, broken bodies and nothing at all are dropped.
  envelope.stHead.iCmd = msg::GetPvpFeedFlag::kId;
  model->handleMessage(&envelope);
  envelope.stHead.iCmd = msg::FriendNotify::kId;
  envelope.stBody.vecBytes.assign(3, '\x7f');
  model->handleMessage(&envelope);
  model->handleMessage(nullptr);
  EXPECT_EQ(friends.ids.size(), 1u);

  GameSvrClientProto::TFriendFightNotify fight;
  fight.iFriendUin = 77;
  fight.iFriendStatus = 1;
  fight.iMyStatus = 2;
  EXPECT_TRUE(model->execute(kFriendFightNotify, &fight));
  EXPECT_EQ(friends.ids.back(), kFriendFightNotifyKind);
  EXPECT_EQ(friends.fightingFriends, std::vector<unsigned>{77u});
  EXPECT_EQ(model->getFriendFightNotify().iFriendUin, 77u);
  EXPECT_TRUE(model->execute(kFriendFightNotify, nullptr));
  EXPECT_EQ(friends.ids.size(), 2u);
  dc->friendDataSource.removeObserver(&friends);
}

TEST_F(MainModelTest, TheRegistryMakesTheModelThroughItsFactory) {
  model.reset();
  // Registered by the layer itself at start-up.
  ModelManager* mm = ModelManager::sharedInstance();
  ASSERT_NE(MainModel::sharedModel(), nullptr);
  EXPECT_EQ(static_cast<Model*>(MainModel::sharedModel()), mm->getMainModel());
  fillMainRecord(6, 1, 1);
  EXPECT_EQ(MainModel::sharedModel()->getMainParam()->maxOrders, 45);
  ModelManager::destroyInstance();
  EXPECT_EQ(MainModel::sharedModel(), nullptr);
}

TEST_F(MainModelTest, LoginRewardsAreCleared) {
  fillMainRecord(5, 1, 1);
  mainRecord().tLoginReward.iFirstDayReward = 3;
  mainRecord().tLoginOthersReward.iSecondDayRewardIngot = 4;
  param().updateData();
  EXPECT_EQ(param().stLoginReward.iFirstDayReward, 3);
  model->clearLoginRewardData();
  EXPECT_EQ(mainRecord().tLoginReward.iFirstDayReward, 0);
  EXPECT_EQ(mainRecord().tLoginOthersReward.iSecondDayRewardIngot, 0);
  EXPECT_EQ(param().stLoginReward.iFirstDayReward, 0);
  EXPECT_EQ(param().stLoginOthersReward.iSecondDayRewardIngot, 0);
}

}  // namespace

namespace {

// The whole round on the real framing: new tickets renew the key, the
// renewal reply brings the balance query, its reply the new balance.
TEST(MainModelServer, RenewedTicketsBringTheNewBalanceThroughTheTestServer) {
  zeltest::ProtocolState state;
  state.login();
  zeltest::PackageDir dirs;
  std::unique_ptr<LumoGameSystem> game(new LumoGameSystem());
  game->setFirstSceneFactory(nullptr);
  zeltest::GameTestServer server;
  server.on(msg::UserNewSkey::kId, [&server](const zeltest::GamePacket&) {
    ShopSvrClientProto::TUserNewSkeyInfoRsp rsp;
    rsp.iReturn = 0;
    return std::vector<zeltest::GamePacket>{server.reply(msg::UserNewSkey::kId, zeltest::wyzPayload(rsp))};
  });
  server.on(kQueryUserCoin, [&server](const zeltest::GamePacket&) {
    ShopSvrClientProto::TQueryeUserCoinAcountRsp rsp;
    rsp.iUin = 10001;
    rsp.iReturn = 0;
    rsp.iIngotLeftAmount = 777;
    rsp.iVIPLevel = 4;
    rsp.iVIPProgress = 9;
    return std::vector<zeltest::GamePacket>{server.reply(kQueryUserCoin, zeltest::wyzPayload(rsp))};
  });
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(zeltest::connectTo(*game->getCommunicationMgr(), server));
  {
    MainModel model;
    tickets_t t;
    model.notifyTicketsInfo(t);
    MainData& d = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
    ASSERT_TRUE(zeltest::waitFor([&] {
      game->handle(0.016f);
      return d.iIngotLeftAmount == 777;
    }));
    EXPECT_EQ(d.iVIPLevel, 4);
    EXPECT_EQ(model.getMainParam()->ingotLeftAmount, 777);
    zeltest::GamePacket renewal;
    ASSERT_TRUE(server.waitForRequest(msg::UserNewSkey::kId, &renewal));
    ShopSvrClientProto::TUserNewSkeyInfoReq req;
    oyb::WyzReader is(renewal.payload.data(), renewal.payload.size());
    req.readFrom(is);
    EXPECT_EQ(req.sSkey, zeltest::ProtocolState::kHttpTicket);
    EXPECT_TRUE(server.errors().empty());
  }
  Toast::destroyInstance();
  game.reset();
  DataCenter::destroy();
}

}  // namespace
