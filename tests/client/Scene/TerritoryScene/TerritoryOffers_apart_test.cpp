// The territory screens' ingot offers on the screens harness's stage,
// connected to a local game server that only records what it gets; the
// cloud transition on the stage's clock; the upgrade dialog's texts.
#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/AbstractTerritoryScene.h"
#include "client/Scene/TerritoryScene/CastleUpgradePanel.h"
#include "client/Scene/TerritoryScene/CloudAnimation.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/model/CityInfo.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/Toast.h"
#include "server/GameTestServer.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

class OfferScene : public AbstractTerritoryScene {
 public:
  void initUI() override {}
};

std::string utf8(const char* gbk) { return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string(); }

class TerritoryStage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    Toast::clearToast();
  }
  void TearDown() override { Toast::destroyInstance(); }
  screens::Stage stage;
};

class OfferTest : public TerritoryStage {
 protected:
  void SetUp() override {
    TerritoryStage::SetUp();
    state.login();
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
    scene = new OfferScene();
    stage.adopt(scene);
    main = MainModel::sharedModel()->getMainParam();
  }
  void TearDown() override {
    server.stop();
    TerritoryStage::TearDown();
  }
  // The offer or prompt the scene shows last.
  PayStudioDialog* shown() {
    for (int i = scene->getPopComponentsCount() - 1; i >= 0; --i)
      if (auto* d = dynamic_cast<PayStudioDialog*>(scene->getPopComponent(i))) return d;
    return nullptr;
  }
  bool onScene(StudioWindow* d, int map) {
    return static_cast<CABase*>(d->getScene()) == scene->commonProject()->GetObject(map, ATYPE_SCENE);
  }
  // A tap on the dialog's button, as its sprite's click does.
  static void press(PayStudioDialog* d, int id) {
    auto* b = dynamic_cast<CSprite*>(d->getBaseInLayout(1, id));
    ASSERT_NE(b, nullptr) << id;
    d->itemAction(b, d);
  }
  static std::string textOf(PayStudioDialog* d) {
    auto* t = d ? dynamic_cast<TextItem*>(d->getDialog()) : nullptr;
    return t && t->getStringItem() ? utf8(t->getStringItem()->getString()) : std::string();
  }
  // Whether what was sent since `before` is exactly the marker the test
  // sends after the step: nothing else went out.
  ::testing::AssertionResult sentNothingSince(size_t before) {
    TerritoryController::sendGetNowCityCanTaxesReq();
    if (!server.waitForRequests(before + 1)) return ::testing::AssertionFailure() << "no marker";
    // Requests arrive in order: the first one after the step is the marker.
    const int first = server.received()[before].msgId;
    if (first != msg::NowCityCanTaxes::kId) return ::testing::AssertionFailure() << first << " sent";
    return ::testing::AssertionSuccess();
  }

  zeltest::ProtocolState state;
  zeltest::GameTestServer server;
  OfferScene* scene = nullptr;
  TMainParam* main = nullptr;
};

TEST_F(OfferTest, APricedOfferBuysOnlyWithEnoughIngotsAndPurchasesLeft) {
  struct Case {
    const char* what;
    int kind;
    int left, price, ingots;
    int sent;  // message id, 0 none
    int next;  // the dialog that follows: -1 none, else its map scene
  } cases[] = {
      {"taxes, enough", AbstractTerritoryScene::kOfferPayTaxes, 1, 20, 20, msg::PayTaxes::kId, -1},
      {"taxes, one ingot short", AbstractTerritoryScene::kOfferPayTaxes, 1, 20, 19, 0, -1},
      {"taxes, none left", AbstractTerritoryScene::kOfferPayTaxes, 0, 20, 100, 0, 0},
      {"forage, none left", AbstractTerritoryScene::kOfferForage, 0, 10, 100, 0, 8},
      {"forage, enough", AbstractTerritoryScene::kOfferForage, 2, 10, 10, msg::CommonBuy::kId, -1},
      {"orders, none left", AbstractTerritoryScene::kOfferMilitary, 0, 10, 100, 0, 8},
      {"orders, enough", AbstractTerritoryScene::kOfferMilitary, 1, 30, 31, msg::CommonBuy::kId, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->iNowLeftIngotBuyOtherTimes = main->iNowLeftIngotBuyForageTimes =
        main->iNowLeftIngotBuyMOrdersTimes = c.left;
    main->iNowIngotOtherAmount = main->iNowIngotForageAmount = main->iNowIngotMOrdersAmount = c.price;
    main->ingotLeftAmount = c.ingots;
    if (c.kind == AbstractTerritoryScene::kOfferPayTaxes) scene->showBuyPayTaxesMsgBox();
    if (c.kind == AbstractTerritoryScene::kOfferForage) scene->showBuyForageMsgBox();
    if (c.kind == AbstractTerritoryScene::kOfferMilitary) scene->showBuyMilitaryMsgBox();
    EXPECT_EQ(scene->dialogKind(), c.kind);
    PayStudioDialog* offer = shown();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(onScene(offer, 6));
    const size_t before = server.receivedCount();
    press(offer, 0);
    EXPECT_FALSE(scene->hasPopComponent(offer));  // the offer closes in every case
    if (c.sent) {
      EXPECT_TRUE(server.waitForRequest(c.sent));
    } else {
      EXPECT_TRUE(sentNothingSince(before));
    }
    PayStudioDialog* next = shown();
    if (c.next == 8) {
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(onScene(next, 8));
      press(next, 1);
      EXPECT_FALSE(scene->hasPopComponent(next));
    } else {
      EXPECT_EQ(next, nullptr);
    }
    // The last taxes' answer is the plain confirmation on the system root.
    if (c.next == 0) {
      SystemManager* root = SystemManager::getSystemInstance();
      StudioWindow* confirm = nullptr;
      for (int i = 0; root && i < root->getPopComponentsCount(); ++i)
        if (auto* d = dynamic_cast<StudioDialog*>(root->getPopComponent(i))) confirm = d;
      EXPECT_NE(confirm, nullptr);
    }
    stage.frames(1);
  }
}

TEST_F(OfferTest, AnOfferShowsItsPriceInThePackagesFormat) {
  main->iNowIngotOtherAmount = 20;
  main->iNowIngotMOrdersAmount = 0;
  scene->showBuyPayTaxesMsgBox();
  EXPECT_EQ(textOf(shown()), "是否花费20金条征收一次税银？");
  shown()->dispose();
  scene->showBuyMilitaryMsgBox();
  ASSERT_NE(shown(), nullptr);
  EXPECT_TRUE(onScene(shown(), 0));
  EXPECT_EQ(textOf(shown()), "军令不足，是否购买军令？");
}

TEST_F(OfferTest, AFreeOfferBuysWithoutCheckingAndItsThirdButtonDoesNothing) {
  main->iNowIngotForageAmount = 0;
  main->iNowLeftIngotBuyForageTimes = 0;
  main->ingotLeftAmount = 0;
  scene->showBuyForageMsgBox();
  PayStudioDialog* plain = shown();
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(onScene(plain, 0));
  // Button 2: neither sent nor closed (the layout has no such button: a
  // sprite of that id stands in).
  CSprite third(scene->commonProject());
  third.SetID(2);
  const size_t before = server.receivedCount();
  scene->itemAction(&third, plain);
  EXPECT_TRUE(scene->hasPopComponent(plain));
  EXPECT_TRUE(sentNothingSince(before));
  press(plain, 0);
  EXPECT_TRUE(server.waitForRequest(msg::CommonBuy::kId));
  EXPECT_FALSE(scene->hasPopComponent(plain));
}

// What a cloud transition calls back.
struct CloudWatcher : Component {
  int opened = 0, closed = 0;
  void onOpen() { ++opened; }
  void onClose() { ++closed; }
};

TEST_F(TerritoryStage, CloudsOpenAfterAMomentAndGoAfterTheirTime) {
  SystemManager* root = SystemManager::getSystemInstance();
  struct Case {
    bool withCallbacks;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withCallbacks);
    CloudWatcher watcher;
    auto* clouds = new CloudAnimation();
    if (c.withCallbacks) {
      clouds->setOpenCallBack(&watcher, static_cast<CloudAnimation::Callback>(&CloudWatcher::onOpen));
      clouds->setCloseCallBack(&watcher, static_cast<CloudAnimation::Callback>(&CloudWatcher::onClose));
    }
    ASSERT_NE(clouds->getCloud(), nullptr);
    EXPECT_EQ(clouds->getWidth(), root->getWidth());
    clouds->show(root);
    stage.frames(20);  // 0.66 s
    EXPECT_EQ(watcher.opened, 0);
    stage.frames(10);  // 0.99 s
    EXPECT_EQ(watcher.opened, c.withCallbacks ? 1 : 0);
    EXPECT_TRUE(root->hasPopComponent(clouds));
    stage.frames(36);  // 2.18 s
    EXPECT_TRUE(root->hasPopComponent(clouds));
    EXPECT_EQ(watcher.closed, 0);
    stage.frames(6);  // 2.38 s
    EXPECT_FALSE(root->hasPopComponent(clouds));
    EXPECT_EQ(watcher.closed, c.withCallbacks ? 1 : 0);
    EXPECT_EQ(watcher.opened, c.withCallbacks ? 1 : 0);
    stage.frames(2);
  }
}

TEST(CastleUpgradeTexts, ThePeriodTakesItsUnitAtTheBorders) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, ""},
               {59, ""},
               {60, "[每1分钟]"},
               {90, "[每1分钟]"},
               {3599, "[每59分钟]"},
               {3600, "[每1小时]"},
               {7200, "[每2小时]"},
               {86399, "[每23小时]"},
               {86400, "[每天]"},
               {900000, "[每天]"}};
  for (const Case& c : cases) EXPECT_EQ(CastleUpgradePanel::periodText(c.seconds), c.text) << c.seconds;
}

TEST(CastleUpgradeTexts, TheDurationIsHoursMinutesSeconds) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {7200, "02:00:00"}, {360000, "100:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(CastleUpgradePanel::durationText(c.seconds), c.text) << c.seconds;
}

TEST(CastleUpgradeTexts, LevelValuesStopAtTheLastEntry) {
  const std::vector<int> values = {10, 20, 30};
  struct Case {
    int level, now, next;
  } cases[] = {{-1, 10, 10}, {0, 10, 10}, {1, 10, 20}, {2, 20, 30}, {3, 30, 30}, {7, 30, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(CastleUpgradePanel::currentLevelValue(values, c.level), c.now) << c.level;
    EXPECT_EQ(CastleUpgradePanel::nextLevelValue(values, c.level), c.next) << c.level;
  }
  EXPECT_EQ(CastleUpgradePanel::currentLevelValue({}, 1), 0);
  EXPECT_EQ(CastleUpgradePanel::nextLevelValue({}, 1), 0);
}

TEST_F(TerritoryStage, TheUpgradeDialogShowsTheCitysKindAndItsNextLevel) {
  CityInfo city;
  city.cityId = 1;
  city.level = 1;
  city.productionPeriod = 7200;
  city.silverOutputs = {500, 1000};
  city.storageCaps = {5, 10};
  city.troopValues = {100, 200};
  city.defenceValues = {10, 20};
  struct Case {
    int kind;
    const char* label;
    const char* now;
    const char* next;
    const char* period;
    bool storage;
  } cases[] = {{E_CITY_KIND_SILVER, "银两产出：", "500", "1000", "[每2小时]", true},
               {E_CITY_KIND_TROOP, "出征兵力：", "100", "200", "[每天]", false},
               {E_CITY_KIND_DEFENCE, "防御强度：", "10", "20", "[每2小时]", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    city.cityKind = c.kind;
    CastleUpgradePanel panel(&city);
    auto text = [&](int id) {
      return panel.textAt(id) ? utf8(panel.textAt(id)->getString()) : std::string("-");
    };
    EXPECT_EQ(text(19), "是否升级当前城池");
    EXPECT_EQ(text(22), c.label);
    EXPECT_EQ(text(23), c.now);
    EXPECT_EQ(text(24), c.next);
    EXPECT_EQ(text(28), c.period);
    EXPECT_EQ(text(26), c.storage ? "5" : "-");
    EXPECT_EQ(text(27), c.storage ? "10" : "-");
  }
  city.cityKind = 9;  // no page for another kind
  CastleUpgradePanel none(&city);
  EXPECT_EQ(none.textAt(19), nullptr);
}

}  // namespace
}  // namespace zelframe
