// The main screen's controller: purchases of military orders, forage and
// ladder challenges and their results, the purchase-limit warnings, the
// ladder notices, and the feed flags from the friend service over HTTP.
#include "client/Protocol/Messages.h"
#include "client/Scene/MainScene/PurchaseRouter.h"
#include "client/Scene/MainScene/RootController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/GameTestServer.h"
#include "support/gameserver/HttpsServer.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"
#include "support/package/CommonScenePackage.h"

namespace roottest {
namespace {

using zeltest::GamePacket;
namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

std::string gbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// The ladder's model as the controller sees it: challenge times and the
// kinds it is told of; while "showing notices" it marks them seen.
class FakePvpModel : public Model, public PvpChallengeTimes {
 public:
  static FakePvpModel* last;
  FakePvpModel() { last = this; }
  ~FakePvpModel() {
    if (last == this) last = nullptr;
  }
  void updateSelf(void*) override {}
  void* convertWyz2UiData(void* d) override { return d; }
  int getChallengeTime() override { return times; }
  void setChallengeTime(int t) override { times = t; }
  int times = 0;
};
FakePvpModel* FakePvpModel::last = nullptr;

struct PvpObserver : Observer {
  void updateSelf(void* p) override {
    auto* param = static_cast<ObserverParam*>(p);
    kinds.push_back(param->id);
    timesSeen.push_back(FakePvpModel::last ? FakePvpModel::last->times : -1);
    const PvpFeedArrival* feed = noticeData<PvpNewFeed>(param);
    if (feed && feed->taken && showing) *feed->taken = true;
  }
  std::vector<int> kinds;
  std::vector<int> timesSeen;
  bool showing = false;
};

struct CountingObserver : Observer {
  void updateSelf(void*) override { ++count; }
  int count = 0;
};

class RootControllerTest : public RootSceneTest {
 protected:
  void SetUp() override {
    ModelFactory f;
    f.create = []() -> Model* { return new FakePvpModel(); };
    f.destroy = [](Model* m) { delete static_cast<FakePvpModel*>(m); };
    ModelManager::setModelFactory(kModelPvp, f);
    makeRoot();
    controller_ = root_->getRootControler();
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->mainCityDataSource.addObserver(&mainObserver_);
    pvp()->addObserver(&pvpObserver_);
    MainData& main = dc->mainCityDataSource.getData();
    main.iIngotLeftAmount = 100;
    main.iNowIngotForageAmount = 10;
    main.iNowIngotMOrdersAmount = 15;
    main.iNowIngotPvpTimesAmount = 20;
    main.tAutoIncreaseGoods.iForage = 12;
    main.tAutoIncreaseGoods.iMilitaryOrders = 5;
    Toast::clearToast();
  }
  void TearDown() override {
    pvp()->removeObserver(&pvpObserver_);
    DataCenter::sharedDataCenter()->mainCityDataSource.removeObserver(&mainObserver_);
    destroyRoot();
    ModelManager::destroyInstance();
    ModelManager::setModelFactory(kModelPvp, ModelFactory());
    WaitingAnimation::destroyInstance();
  }
  FakePvpModel* pvp() { return FakePvpModel::last; }
  MainData& main() { return DataCenter::sharedDataCenter()->mainCityDataSource.getData(); }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    const char* s = t && t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? s : "";
  }
  static S::TCommonBuyRsp buy(int type, int goods, int count, int left, int price, int result) {
    S::TCommonBuyRsp r;
    r.stItem.iItemID = goods;
    r.stItem.iCount = count;
    r.iLeftBuyTimes = left;
    r.iNextPrice = price;
    r.iReturn = result;
    r.iBuyType = type;
    return received(r);
  }
  // As the client holds a reply: read from its bytes, so that the optional
  // buy type counts as received.
  template <typename T>
  static T received(const T& sent) {
    std::vector<unsigned char> bytes = zeltest::wyzPayload(sent);
    oyb::WyzReader r(bytes.data(), bytes.size());
    T got;
    got.readFrom(r);
    return got;
  }

  // The common purchases reach the controller through their one router.
  static bool route(S::TCommonBuyRsp* r) { return CommonBuyRouter::shared().execute(msg::CommonBuy::kId, r); }

  RootController* controller_ = nullptr;
  CountingObserver mainObserver_;
  PvpObserver pvpObserver_;
};

TEST_F(RootControllerTest, ForageBoughtAtItsPriceWithTheGainInTheToast) {
  WaitingAnimation::notifyShow();
  S::TCommonBuyRsp r = buy(RootController::kBuyForage, RootController::kForageGoodsId, 42, 4, 15, 0);
  EXPECT_TRUE(route(&r));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(main().iIngotLeftAmount, 90);
  EXPECT_EQ(main().tAutoIncreaseGoods.iForage, 42);
  EXPECT_EQ(main().iNowLeftIngotBuyForageTimes, 4);
  EXPECT_EQ(main().iNowIngotForageAmount, 15);
  EXPECT_EQ(mainObserver_.count, 1);
  EXPECT_EQ(toastText(), gbk("成功购买粮草数量30"));
}

TEST_F(RootControllerTest, MilitaryOrdersBought) {
  S::TCommonBuyRsp r = buy(RootController::kBuyMilitary, RootController::kMilitaryGoodsId, 25, 2, 30, 0);
  EXPECT_TRUE(route(&r));
  EXPECT_EQ(main().iIngotLeftAmount, 85);
  EXPECT_EQ(main().tAutoIncreaseGoods.iMilitaryOrders, 25);
  EXPECT_EQ(main().iNowLeftIngotBuyMOrdersTimes, 2);
  EXPECT_EQ(main().iNowIngotMOrdersAmount, 30);
  EXPECT_EQ(toastText(), gbk("成功购买军令数量20"));
}

TEST_F(RootControllerTest, LadderTimesAddToTheModelAndTellItsObservers) {
  pvp()->times = 3;
  S::TCommonBuyRsp r = buy(RootController::kBuyPvpTimes, RootController::kPvpTimesGoodsId, 5, 1, 40, 0);
  EXPECT_TRUE(route(&r));
  EXPECT_EQ(pvp()->times, 8);
  EXPECT_EQ(main().iIngotLeftAmount, 80);
  EXPECT_EQ(main().iNowLeftIngotBuyPvpTimes, 1);
  EXPECT_EQ(main().iNowIngotPvpTimesAmount, 40);
  EXPECT_EQ(pvpObserver_.kinds, std::vector<int>{RootController::kPvpNotifyBuy});
  EXPECT_EQ(pvpObserver_.timesSeen, std::vector<int>{8});
  EXPECT_EQ(toastText(), gbk("成功购买挑战次数 5 次!"));
}

TEST_F(RootControllerTest, RepliesOfAnotherKindOrGoodsAreTakenOnlyByTheirHandler) {
  struct Case {
    const char* name;
    int type;
    bool typed;
    int goods;
    bool taken;
  };
  const Case cases[] = {
      {"forage type with the orders' goods", RootController::kBuyForage, true,
       RootController::kMilitaryGoodsId, true},
      {"orders type with the forage goods", RootController::kBuyMilitary, true,
       RootController::kForageGoodsId, true},
      {"ladder type with other goods", RootController::kBuyPvpTimes, true, 1, true},
      {"buy type 5", 5, true, RootController::kForageGoodsId, false},
      {"no buy type", 0, false, RootController::kMilitaryGoodsId, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingAnimation::notifyShow();
    S::TCommonBuyRsp r = buy(c.type, c.goods, 99, 9, 99, 0);
    if (!c.typed) r = S::TCommonBuyRsp(), r.stItem.iItemID = c.goods;
    EXPECT_TRUE(route(&r));
    EXPECT_EQ(CommonBuyRouter::shared().ownerOf(c.typed ? c.type : CommonBuyRouter::kNoKind) != "", c.taken);
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
    EXPECT_EQ(main().iIngotLeftAmount, 100);
    EXPECT_EQ(main().tAutoIncreaseGoods.iForage, 12);
    EXPECT_EQ(main().tAutoIncreaseGoods.iMilitaryOrders, 5);
    EXPECT_EQ(mainObserver_.count, 0);
    EXPECT_EQ(toastText(), "");
  }
}

TEST_F(RootControllerTest, NoMorePurchasesTodayOnlyRecordsWhatIsLeft) {
  main().iNowLeftIngotBuyPvpTimes = 3;
  S::TCommonBuyRsp r = buy(RootController::kBuyPvpTimes, RootController::kPvpTimesGoodsId, 5, 0, 40,
                           RootController::kResultNoMoreToday);
  EXPECT_TRUE(route(&r));
  EXPECT_EQ(main().iNowLeftIngotBuyPvpTimes, 0);
  EXPECT_EQ(main().iNowIngotPvpTimesAmount, 20);
  EXPECT_EQ(main().iIngotLeftAmount, 100);
  EXPECT_EQ(mainObserver_.count, 0);
  EXPECT_TRUE(pvpObserver_.kinds.empty());
  EXPECT_EQ(toastText(), "");
}

TEST_F(RootControllerTest, OtherFailuresShowTheirErrorText) {
  S::TCommonBuyRsp r = buy(RootController::kBuyForage, RootController::kForageGoodsId, 42, 4, 15, 512);
  EXPECT_TRUE(route(&r));
  // No error table here: the code itself.
  EXPECT_EQ(toastText(), gbk("服务器返回错误码 = 512"));
  EXPECT_EQ(main().tAutoIncreaseGoods.iForage, 12);
  EXPECT_EQ(main().iIngotLeftAmount, 100);
}

TEST_F(RootControllerTest, OtherMessagesAreNotTaken) {
  G::TGoodsFullWarning w;
  EXPECT_FALSE(controller_->execute(msg::GiftInboxList::kId, &w));
  EXPECT_TRUE(controller_->execute(msg::GoodsFullWarning::kId, nullptr));
  EXPECT_TRUE(controller_->execute(msg::PvpNotice::kId, nullptr));
  EXPECT_FALSE(controller_->execute(msg::CommonBuy::kId, nullptr));
}

struct WarningCase {
  const char* name;
  int checkType;
  std::vector<int> types;
  const char* toast;  // UTF-8
};

TEST_F(RootControllerTest, WarningsOutsideTheirTableAreReportedAsSuch) {
  const WarningCase cases[] = {
      {"empty list", 0, {}, "服务器返回的iType或者iCheckType不正确"},
      {"type 0", 0, {0}, "服务器返回的iType或者iCheckType不正确"},
      {"type 5", 1, {5}, "服务器返回的iType或者iCheckType不正确"},
      {"check type 2", 2, {1}, "服务器返回的iType或者iCheckType不正确"},
      // The package here has no texts for rows 16-23.
      {"no text", 1, {3}, "未找到提示字符串，CommonScene不是最新资源"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::clearToast();
    G::TGoodsFullWarning w;
    w.iType = c.checkType;  // tag 0: the check type
    for (int t : c.types) {
      G::TWarningGoods g;
      g.iCheckType = t;  // tag 0: the goods type
      w.vecWarningGoods.push_back(g);
    }
    EXPECT_TRUE(controller_->execute(msg::GoodsFullWarning::kId, &w));
    EXPECT_EQ(toastText(), gbk(c.toast));
  }
}

TEST_F(RootControllerTest, ALadderNoticeIsRecordedAndMarksTheLadderUnlessItIsShowingThem) {
  struct Case {
    const char* name;
    bool showing;
    bool marked;
  };
  const Case cases[] = {{"ladder not showing", false, true}, {"ladder showing its notices", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
    feed = FeedData();
    pvpObserver_.kinds.clear();
    pvpObserver_.showing = c.showing;
    FuncSelScene* bar = root_->getFuncSelScene();
    bar->setFunctionItemNewFlag(RootController::kPvpFuncItem, false);
    G::TPVPNotifyInfo n;
    n.iParam0 = 4000000000u;
    n.iParam1 = 2;
    n.sName = "rival";
    n.iParam3 = 7;
    n.iParam4 = 8;
    n.iParam5 = 0;
    EXPECT_TRUE(controller_->execute(msg::PvpNotice::kId, &n));
    EXPECT_EQ(feed.tNotify, n);
    EXPECT_EQ(feed.iFeedFlag, 1);
    EXPECT_EQ(feed.iTopFeedFlag, 1);
    EXPECT_EQ(pvpObserver_.kinds, std::vector<int>{RootController::kPvpNotifyNotice});
    FunctionItem* item = bar->getFunctionItem(RootController::kPvpFuncItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNewFlag(), c.marked);
  }
  // A notice whose tag 5 is not 0 changes nothing.
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  feed = FeedData();
  G::TPVPNotifyInfo other;
  other.iParam5 = 1;
  EXPECT_TRUE(controller_->execute(msg::PvpNotice::kId, &other));
  EXPECT_EQ(feed.iFeedFlag, 0);
}

// The friend service on loopback answers the feed-flag queries.
class RootFeedTest : public RootControllerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.error();
    Settings::set(kFriendServiceUrlSetting, server_.plainUrl());
    RootControllerTest::SetUp();
  }
  void TearDown() override { RootControllerTest::TearDown(); }
  template <typename T>
  void reply(int cmd, const T& rsp) {
    oyb::WyzWriter body;
    rsp.writeTo(body);
    MsgEncoder e;
    e.encodeHttpMsg(cmd, body);
    ASSERT_TRUE(server_.setReply(e.bytes()));
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return zeltest::waitFor(
        [&] {
          sys_->getCommunicationMgr()->handle();
          return done();
        },
        10000);
  }
  FeedData& feed() { return DataCenter::sharedDataCenter()->feedDataSource.getData(); }
  // The friend-service requests of one command; others (the main model's
  // polls) may travel too.
  size_t requestsOf(int cmd) {
    size_t n = 0;
    for (const std::vector<unsigned char>& body : server_.requestBodies()) {
      HttpProto::THttpComm envelope;
      try {
        oyb::WyzReader r(body.data(), body.size());
        envelope.readFrom(r);
      } catch (...) {
        continue;
      }
      n += envelope.stHead.iCmd == cmd;
    }
    return n;
  }

  zeltest::TempDir dir_;
  zeltest::HttpsServer server_{dir_.path()};
};

TEST_F(RootFeedTest, TheFeedFlagQueryMarksTheLadderAsNew) {
  VKFriendBean::TGetPVPFeedFlagRsp rsp;
  rsp.iReturn = 0;
  rsp.iFlag = 1;
  rsp.iTopFlag = 1;
  reply(msg::GetPvpFeedFlag::kId, rsp);
  controller_->sendGetPVPFeedFlagReq();
  ASSERT_TRUE(pumpUntil([&] { return feed().iFeedFlag == 1; }));
  EXPECT_EQ(feed().iTopFeedFlag, 1);
  FunctionItem* item = root_->getFuncSelScene()->getFunctionItem(RootController::kPvpFuncItem);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->getNewFlag());
  EXPECT_TRUE(zeltest::waitFor([&] { return requestsOf(msg::GetPvpFeedFlag::kId) == 1; }));
}

TEST_F(RootFeedTest, GoingToTheLadderWithTheFlagSetCancelsTheTopFeed) {
  VKFriendBean::TCancelTopPVPFeedFlagRsp rsp;
  rsp.iReturn = 0;
  rsp.iFlag = 5;
  reply(msg::CancelTopPvpFeedFlag::kId, rsp);
  feed().iFeedFlag = 1;
  FuncSelScene* bar = root_->getFuncSelScene();
  bar->setFunctionItemNewFlag(RootController::kPvpFuncItem, true);
  bar->updateScrollBar(0);
  ASSERT_TRUE(root_->gotoAlliance());
  EXPECT_EQ(feed().iFeedFlag, 0);
  FunctionItem* item = bar->getFunctionItem(RootController::kPvpFuncItem);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->getNewFlag());
  // The cancel's reply brings the flag the service keeps.
  ASSERT_TRUE(pumpUntil([&] { return feed().iFeedFlag == 5; }));
  EXPECT_TRUE(zeltest::waitFor([&] { return requestsOf(msg::CancelTopPvpFeedFlag::kId) == 1; }));
  EXPECT_EQ(requestsOf(msg::GetPvpFeedFlag::kId), 0u);
}

TEST_F(RootFeedTest, ANoticeTheLadderIsShowingCancelsTheTopFeedOnce) {
  VKFriendBean::TCancelTopPVPFeedFlagRsp rsp;
  rsp.iReturn = 0;
  rsp.iFlag = 0;
  reply(msg::CancelTopPvpFeedFlag::kId, rsp);
  pvpObserver_.showing = true;
  G::TPVPNotifyInfo n;
  n.iParam5 = 0;
  EXPECT_TRUE(controller_->execute(msg::PvpNotice::kId, &n));
  EXPECT_EQ(feed().iFeedFlag, 1);
  // The service's answer puts the flag it keeps.
  ASSERT_TRUE(pumpUntil([&] { return feed().iFeedFlag == 0; }));
  // The server logs a request after answering it.
  EXPECT_TRUE(zeltest::waitFor([&] { return requestsOf(msg::CancelTopPvpFeedFlag::kId) == 1; }));
  FunctionItem* item = root_->getFuncSelScene()->getFunctionItem(RootController::kPvpFuncItem);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->getNewFlag());
}

TEST_F(RootFeedTest, FailedOrBrokenFeedRepliesChangeNothing) {
  VKFriendBean::TGetPVPFeedFlagRsp failed;
  failed.iReturn = 1;
  failed.iFlag = 1;
  failed.iTopFlag = 1;
  RootController::parseGetPVPFeedFlagRsp(&failed);
  RootController::parseGetPVPFeedFlagRsp(nullptr);
  EXPECT_EQ(feed().iFeedFlag, 0);
  HttpProto::THttpComm envelope;
  envelope.stHead.iCmd = msg::GetPvpFeedFlag::kId;
  envelope.stBody.vecBytes = {0x7F, 0x01};
  controller_->handleMessage(&envelope);
  controller_->handleMessage(nullptr);
  envelope.stHead.iCmd = msg::GetPvpFeedInfo::kId;
  controller_->handleMessage(&envelope);
  EXPECT_EQ(feed().iFeedFlag, 0);
  EXPECT_EQ(feed().iTopFeedFlag, 0);
}

}  // namespace
}  // namespace roottest

namespace roottest {
namespace {

// "CommonScene.pakx" with a text in every row of table 0.
class RootWarningTest : public RootControllerTest {
 protected:
  void SetUp() override {
    dialogtest::Options o;
    for (int i = 0; i < 24; ++i) o.table0.push_back("limit " + std::to_string(i));
    dialogtest::writeCommonScene(dir_, o);
    RootControllerTest::SetUp();
  }
  void TearDown() override {
    dialogtest::closeAll(*sys_);
    RootControllerTest::TearDown();
  }
  // The text of the spending-tips dialog on the system object.
  std::string dialogText() {
    for (Component* pop : sys_->getPopComponents()) {
      if (dynamic_cast<StudioDialog*>(pop)) return textIn(pop);
    }
    return "";
  }
  static std::string textIn(Component* c) {
    if (auto* s = dynamic_cast<StringItem*>(c)) return s->getString() ? s->getString() : "";
    for (Component* child : c->getChildren()) {
      std::string t = textIn(child);
      if (!t.empty()) return t;
    }
    return "";
  }
};

TEST_F(RootWarningTest, EachCheckTypeAndGoodsTypeReadsItsRow) {
  struct Case {
    int checkType, goodsType, row;
  };
  const Case cases[] = {{0, 1, 16}, {0, 2, 18}, {0, 3, 17}, {0, 4, 19},
                        {1, 1, 20}, {1, 2, 22}, {1, 3, 21}, {1, 4, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    dialogtest::closeAll(*sys_);
    G::TGoodsFullWarning w;
    w.iType = c.checkType;
    G::TWarningGoods g;
    g.iCheckType = c.goodsType;
    w.vecWarningGoods = {g, G::TWarningGoods()};
    EXPECT_TRUE(controller_->execute(msg::GoodsFullWarning::kId, &w));
    EXPECT_EQ(dialogText(), "limit " + std::to_string(c.row));
  }
}

}  // namespace
}  // namespace roottest
