// The enemy territory as the player plays it, against the local server's
// territory and enemy territory over the demo login: "出征" on the territory
// page opens the enemy under the clouds with the message pump held until
// they open; a guarded city's fight starts after the encounter, its result
// returns to the enemy, the retreat shows the summary, and closing it
// leaves for the territory page. Also the screen's rules on their own: the
// city dialog's refusals, the change-enemy button, the end of the attack,
// the pump given back, the reconnection refresh; the rolling numbers and
// the city looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/TerritoryScene/CloudAnimation.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EncounterEnemyAnimation.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyCityDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyFightRewardDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryFightResultScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainSceneHeader.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMap.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/RollImageText.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/Util/Toast.h"
#include "server/EnemyTerritoryService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/TerritoryService.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"
#include "support/screens/FramesUntil.h"
#include "support/screens/PromiseLines.h"

using namespace zelframe;
using zeltest::EnemyTerritoryService;
using zeltest::TerritoryService;

namespace {

const int kEnemyFightMs = 120000;
// Enemy 0: 1008 borders row 0 (outside) and is guarded; 1009 borders it
// too, unguarded; 1013 borders only the enemy's cities.
const int kGuardedCity = 1008, kOpenCity = 1009, kInnerCity = 1013;

template <typename D>
D* foundOver(Component* c) {
  if (!c) return nullptr;
  for (int i = c->getPopComponentsCount() - 1; i >= 0; --i) {
    Component* top = c->getPopComponent(i);
    if (auto* d = dynamic_cast<D*>(top)) return d;
    if (D* d = foundOver<D>(top)) return d;
  }
  for (int i = 0; i < c->getComponentsCount(); ++i)
    if (D* d = foundOver<D>(c->getComponent(i))) return d;
  return nullptr;
}

std::string toastUtf8() {
  Toast* t = Toast::getInstance();
  if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
  return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
}

class EnemyPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    Toast::clearToast();
    state.login("10001");
    GameSvrClientProto::TGameLoginUserInfo* me = DataCenter::sharedDataCenter()->getGameLoginUserInfo();
    ASSERT_NE(me, nullptr);
    me->stAutoIncreaseGoods.iMilitaryOrders = 20;
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iMilitaryOrders = 20;
    run.reset(new zeltest::RunServices(
        *me, zeltest::RunPart().add<TerritoryService>().add<EnemyTerritoryService>()));
    player = &run->world();
    territory = &run->territory();
    enemy = &run->get<EnemyTerritoryService>();
    ASSERT_TRUE(run->install(server, ""));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*stage.system().getCommunicationMgr(), server));
  }
  void TearDown() override {
    server.stop();
    stage.system().setMessagePumpOn(true);
    Settings::unset("territory.pump_hold_seconds");
    Toast::destroyInstance();
  }
  bool framesUntil(const std::function<bool()>& done, int stageMs = 10000) {
    return zeltest::framesUntil(stage, done, stageMs);
  }
  template <typename D>
  D* shown() {
    if (D* d = foundOver<D>(&stage.system())) return d;
    return foundOver<D>(SystemManager::getRoot());
  }
  EnemyTerritoryMainScene* screenShown() {
    return dynamic_cast<EnemyTerritoryMainScene*>(stage.system().getComponent(0));
  }
  static bool matched() {
    EnemyTerritoryModel* m = EnemyTerritoryModel::existingInstance();
    return m && m->getMineCityCount() > 0;
  }
  // An enemy screen made as the territory page makes it, up to the match.
  EnemyTerritoryMainScene* openMatched() {
    auto* screen = new EnemyTerritoryMainScene();
    SystemManager::show(screen);
    EXPECT_TRUE(framesUntil([&] { return matched() && !screen->pumpHeld(); }));
    return screen;
  }
  void closeScreen(EnemyTerritoryMainScene* screen) {
    stage.system().remove(screen);
    delete screen;
  }

  zeltest::ProtocolState state;
  screens::Stage stage;
  zeltest::GameTestServer server;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  TerritoryService* territory = nullptr;
  EnemyTerritoryService* enemy = nullptr;
};

TEST_F(EnemyPlay, FromTheTerritoryPageAGuardedCityIsTakenAndTheRetreatEndsInTheSummary) {
  RootScene* root = screens::showRootScene(stage);
  ASSERT_TRUE(root->gotoTerritory());
  TerritoryScene* page = nullptr;
  ASSERT_TRUE(framesUntil(
      [&] { return (page = dynamic_cast<TerritoryScene*>(root->getMainUI())) && page->isLoaded(); }));
  // "出征" names what it takes before the tap, and the tap promises it.
  ASSERT_NE(page->costText(), nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(page->costText()->getString()),
            "消耗军令" + std::to_string(EnemyTerritoryService::kMatchOrders));
  const std::vector<Component*>& onButton = page->attackButton()->getChildren();
  EXPECT_NE(std::find(onButton.begin(), onButton.end(), page->costText()), onButton.end());
  zeltest::PromiseLines promises;
  page->callBackAttack(nullptr, nullptr);
  EXPECT_EQ(promises.lines(), std::vector<std::string>{"enemy-matched orders=-" +
                                                       std::to_string(EnemyTerritoryService::kMatchOrders)});
  EnemyTerritoryMainScene* screen = screenShown();
  ASSERT_NE(screen, nullptr);
  // The match's reply waits under the clouds until they open.
  EXPECT_TRUE(screen->pumpHeld());
  EXPECT_FALSE(stage.system().messagePumpOn());
  ASSERT_TRUE(server.waitForRequest(msg::GetMatcher::kId));
  stage.frames(10);  // 0.33 s: still closed
  EXPECT_FALSE(matched());
  ASSERT_TRUE(framesUntil([&] { return matched(); }));
  EXPECT_TRUE(stage.system().messagePumpOn());
  EXPECT_EQ(player->player().stAutoIncreaseGoods.iMilitaryOrders, 20 - EnemyTerritoryService::kMatchOrders);

  screen->showEnemyCityDialog(kGuardedCity);
  ASSERT_NE(screen->cityDialog(), nullptr);
  screen->cityDialog()->startFight(nullptr, nullptr);
  EXPECT_EQ(screen->cityDialog(), nullptr);
  // Guarded: the encounter first, then the fight to its result.
  ASSERT_TRUE(framesUntil([&] { return shown<EncounterEnemyAnimation>() != nullptr; }));
  EXPECT_GT(shown<EncounterEnemyAnimation>()->headsMade(), 0);
  ASSERT_TRUE(framesUntil([&] { return shown<EnemyTerritoryFightResultScene>() != nullptr; }, kEnemyFightMs));
  EnemyTerritoryFightResultScene* result = shown<EnemyTerritoryFightResultScene>();
  EXPECT_TRUE(result->getIsWin());
  EXPECT_EQ(result->silverShown(), std::to_string(EnemyTerritoryService::kSilverPerLevel *
                                                  EnemyTerritoryService::levelOf(0, kGuardedCity)));
  result->callBackHide(nullptr, nullptr);
  ASSERT_TRUE(framesUntil([&] { return screenShown() == screen; }));
  stage.frames(5);
  // Won with troops left: the attack goes on, the city lies in ruins.
  EXPECT_EQ(shown<EnemyFightRewardDialog>(), nullptr);
  EXPECT_EQ(EnemyTerritoryModel::existingInstance()->searchCityInfoById(kGuardedCity)->enemyState,
            E_ENEMY_TAKEN);
  EXPECT_EQ(screen->changeButton()->GetSubIndex(), 2);

  screen->callBackRetreat(nullptr, nullptr);
  EnemyFightRewardDialog* summary = shown<EnemyFightRewardDialog>();
  ASSERT_NE(summary, nullptr);
  EXPECT_STREQ(summary->countText()->getString(), "1");
  summary->dispose();
  // Back on the territory page, which plays its clouds.
  ASSERT_TRUE(framesUntil([&] { return stage.system().getComponent(0) == root; }));
  EXPECT_NE(shown<CloudAnimation>(), nullptr);
  ASSERT_TRUE(framesUntil([&] { return EnemyTerritoryModel::existingInstance() == nullptr; }));

  // A second attack is a new match, charged, with nothing of the first.
  page->callBackAttack(nullptr, nullptr);
  screen = screenShown();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(framesUntil([&] { return matched() && !screen->pumpHeld(); }));
  EXPECT_EQ(player->player().stAutoIncreaseGoods.iMilitaryOrders,
            20 - 2 * EnemyTerritoryService::kMatchOrders);
  EXPECT_EQ(DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().tMatcherInfo.iParam0,
            EnemyTerritoryService::uinOf(1));
  EXPECT_FALSE(EnemyTerritoryModel::hasOccupiedCity());
  EXPECT_EQ(EnemyTerritoryModel::existingInstance()->capturedHonour(), 0);
  screen->callBackRetreat(nullptr, nullptr);
  EXPECT_EQ(shown<EnemyFightRewardDialog>(), nullptr);
  ASSERT_TRUE(framesUntil([&] { return EnemyTerritoryModel::existingInstance() == nullptr; }));
}

TEST_F(EnemyPlay, TheCityDialogRefusesWhatTheStateForbidsWithoutARequest) {
  EnemyTerritoryMainScene* screen = openMatched();
  const size_t before = server.receivedCount();
  // Outside the enemy's territory: no dialog, and a word for it.
  screen->showEnemyCityDialog(1001);
  EXPECT_EQ(screen->cityDialog(), nullptr);
  EXPECT_EQ(toastUtf8(), "主公，只能攻打对方疆域内的城池");
  screen->showEnemyCityDialog(kInnerCity);
  ASSERT_NE(screen->cityDialog(), nullptr);
  CSprite* attack = screenkit::sceneSprite(screen->cityDialog(), 0);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->GetSubIndex(), 2);
  screen->cityDialog()->startFight(nullptr, nullptr);
  EXPECT_EQ(toastUtf8(), "主公，只能攻打已攻下城池的相邻城池");
  // With no troops an attackable city answers so.
  DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().iParam6 = 0;
  EnemyTerritoryModel::existingInstance()->initFromSrvMsg(nullptr);
  screen->showEnemyCityDialog(kOpenCity);
  ASSERT_NE(screen->cityDialog(), nullptr);
  screen->cityDialog()->startFight(nullptr, nullptr);
  EXPECT_EQ(toastUtf8(), "主公，兵力不足");
  stage.frames(3);
  EXPECT_EQ(server.receivedCount(), before);
  closeScreen(screen);
}

TEST_F(EnemyPlay, ATakenCityRefusesAndTheEnemyCanNoLongerBeChanged) {
  EnemyTerritoryMainScene* screen = openMatched();
  // A won fight on the city is stored (the fight itself is the first test's).
  gs::TMatcherTerritoryFightRsp won;
  won.stCity.iCityID = kOpenCity;
  won.iParam6 = 1800;
  DataCenter::sharedDataCenter()->enemyTerritoryDataSource.updateData(&won);
  EXPECT_EQ(screen->changeButton()->GetSubIndex(), 2);
  screen->showEnemyCityDialog(kOpenCity);
  ASSERT_NE(screen->cityDialog(), nullptr);
  screen->cityDialog()->startFight(nullptr, nullptr);
  EXPECT_EQ(toastUtf8(), "主公，该城池已攻下");
  const size_t before = server.receivedCount();
  screen->callBackshowCloud(nullptr, nullptr);
  EXPECT_EQ(toastUtf8(), "开始进攻后不能换人");
  EXPECT_EQ(server.receivedCount(), before);
  EXPECT_TRUE(stage.system().messagePumpOn());
  // A notification closes an open dialog: its record is rebuilt.
  screen->showEnemyCityDialog(kInnerCity);
  ASSERT_NE(screen->cityDialog(), nullptr);
  DataCenter::sharedDataCenter()->enemyTerritoryDataSource.notifyObservers(nullptr);
  EXPECT_EQ(screen->cityDialog(), nullptr);
  closeScreen(screen);
}

TEST_F(EnemyPlay, TheAttackEndsOnTheScreensReturnAfterALostFightOrTheLastTroops) {
  struct Case {
    int win, troops;
    bool guide, summary;
  } cases[] = {{1, 800, false, true}, {0, 0, true, false}, {0, 800, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.win << " " << k.troops);
    EnemyTerritoryMainScene* screen = openMatched();
    gs::TMatcherTerritoryFightRsp rsp;
    rsp.stFightSequence.iWin = k.win;
    rsp.stCity.iCityID = kOpenCity;
    rsp.iParam6 = k.troops;
    DataCenter::sharedDataCenter()->enemyTerritoryDataSource.updateData(&rsp);
    EXPECT_EQ(screen->attackOver(), k.guide || k.summary);
    screen->showNotify();
    GuideScene* guide = dynamic_cast<GuideScene*>(stage.system().getLastComponent());
    EXPECT_EQ(guide != nullptr && guide->getPageIndex() == EnemyTerritoryMainScene::kTroopsGuidePage,
              k.guide);
    EXPECT_EQ(shown<EnemyFightRewardDialog>() != nullptr, k.summary);
    if (k.guide) {
      guide->touchEventUp(10, 10);
      ASSERT_TRUE(framesUntil([&] { return shown<EnemyFightRewardDialog>() != nullptr; }));
    }
    // Taken down without its dispose, which would leave the screen.
    if (EnemyFightRewardDialog* d = shown<EnemyFightRewardDialog>()) {
      screen->removePopComponent(d);
      delete d;
    }
    closeScreen(screen);
  }
}

TEST_F(EnemyPlay, ARetreatBeforeAnyCaptureLeavesAtOnce) {
  struct Back : RetreatListener {
    void onRetreat() override { ++retreats; }
    int retreats = 0;
  } back;
  RootScene* root = screens::showRootScene(stage);
  EnemyTerritoryMainScene* screen = openMatched();
  screen->setRetreatListener(&back);
  screen->setBackUI(root);
  screen->callBackRetreat(nullptr, nullptr);
  EXPECT_EQ(shown<EnemyFightRewardDialog>(), nullptr);
  EXPECT_EQ(back.retreats, 1);
  EXPECT_EQ(stage.system().getComponent(0), root);
  stage.frames(2);
}

// "点击任意处离开": the summary leaves on the first tap wherever it lands,
// on its lines, on its bare ground or beside it.
TEST_F(EnemyPlay, TheSummaryLeavesOnTheFirstTapAnywhere) {
  struct Back : RetreatListener {
    void onRetreat() override { ++retreats; }
    int retreats = 0;
  };
  struct Case {
    const char* name;
    int x, y;  // in the summary, from its top-left
  } cases[] = {
      {"the silver line", 120, 205},
      {"the bare ground under the lines", 260, 320},
      {"the leave text", 260, 380},
      {"beside the summary", -10, -10},
  };
  studiohost::setTouchIndexForTest(0);
  RootScene* root = screens::showRootScene(stage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Back back;
    EnemyTerritoryMainScene* screen = openMatched();
    screen->setRetreatListener(&back);
    screen->setBackUI(root);
    screen->showFightRewardDialog();
    EnemyFightRewardDialog* summary = shown<EnemyFightRewardDialog>();
    ASSERT_NE(summary, nullptr);
    const int x = screen->getX() + summary->getX() + c.x, y = screen->getY() + summary->getY() + c.y;
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    ASSERT_TRUE(framesUntil([&] { return back.retreats == 1; }, 2000));
    EXPECT_EQ(stage.system().getComponent(0), root);
    ASSERT_TRUE(framesUntil([&] { return EnemyTerritoryModel::existingInstance() == nullptr; }));
  }
  studiohost::setTouchIndexForTest(-1);
}

TEST_F(EnemyPlay, ThePumpComesBackWhenTheScreenGoesOrTheCloudsNeverOpen) {
  // Gone before the clouds open.
  auto* screen = new EnemyTerritoryMainScene();
  SystemManager::show(screen);
  EXPECT_FALSE(stage.system().messagePumpOn());
  closeScreen(screen);
  EXPECT_TRUE(stage.system().messagePumpOn());
  // Its clouds went with it: past their time nothing calls into it.
  stage.frames(80);
  EXPECT_EQ(foundOver<CloudAnimation>(&stage.system()), nullptr);
  // Clouds taken down before they open: the pump comes back after its time.
  Settings::set("territory.pump_hold_seconds", "1");
  screen = new EnemyTerritoryMainScene();
  SystemManager::show(screen);
  CloudAnimation* clouds = foundOver<CloudAnimation>(screen);
  ASSERT_NE(clouds, nullptr);
  clouds->setOpenCallBack(nullptr, nullptr);
  stage.frames(20);  // 0.66 s
  EXPECT_FALSE(stage.system().messagePumpOn());
  ASSERT_TRUE(framesUntil([&] { return stage.system().messagePumpOn(); }));
  EXPECT_TRUE(framesUntil([&] { return matched(); }));
  closeScreen(screen);
}

TEST_F(EnemyPlay, AReconnectionAsksForTheCurrentEnemyOnTheNextFrameWithoutClouds) {
  EnemyTerritoryMainScene* screen = openMatched();
  ASSERT_TRUE(framesUntil([&] { return shown<CloudAnimation>() == nullptr; }));
  const size_t before = server.receivedCount();
  screen->replaySuccess();
  stage.frames(1);
  ASSERT_TRUE(server.waitForRequests(before + 1));
  zeltest::GamePacket p;
  ASSERT_TRUE(server.waitForRequest(msg::GetMatcher::kId, &p));
  TerritoryClient::TGetMatcherReq req;
  oyb::WyzReader is(p.payload.data(), p.payload.size());
  req.readFrom(is);
  EXPECT_EQ(req.iMatchOp, EnemyTerritoryController::kMatchRefresh);
  EXPECT_EQ(shown<CloudAnimation>(), nullptr);
  EXPECT_TRUE(stage.system().messagePumpOn());
  closeScreen(screen);
}

TEST_F(EnemyPlay, CitiesShowTheirSizeAndATakenOneItsRuins) {
  EnemyTerritoryMainScene* screen = openMatched();
  struct Size {
    int level, cls;
  } sizes[] = {{4, 0}, {5, 1}, {7, 1}, {8, 2}};
  for (const Size& s : sizes) EXPECT_EQ(EnemyTerritoryMap::sizeClass(s.level), s.cls) << s.level;
  // 1007 is level 9 (large) on enemy 0; taken, it shows ruins frame 2.
  EnemyTerritoryData& d = DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData();
  d.vecTakenCityIds = {1007};
  DataCenter::sharedDataCenter()->enemyTerritoryDataSource.notifyObservers(nullptr);
  CityUI* ui = screen->getEnemyTerritoryMap()->cityUIById(1007);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->citySprite->GetSubIndex(), 8);
  ASSERT_NE(ui->enemyMark, nullptr);
  EXPECT_EQ(ui->enemyMark->GetSubIndex(), 2);
  EXPECT_EQ(screen->getEnemyTerritoryMap()->cityUIById(1001)->citySprite->GetSubIndex(), 3 + 0);
  closeScreen(screen);
}

TEST(RollImageTextTest, ARollTakesItsTimeMovesAtLeastOneAFrameAndWaitsForPlayAfterItsEnd) {
  struct Calls : Component {
    void started() { ++starts; }
    void ended() { ++ends; }
    int starts = 0, ends = 0;
  } calls;
  std::unique_ptr<RollImageText> n(RollImageText::create("0123456789", nullptr, 0));
  n->setStartRollCallBack(&calls, static_cast<RollImageText::Callback>(&Calls::started));
  n->setEndRollCallBack(&calls, static_cast<RollImageText::Callback>(&Calls::ended));
  EXPECT_STREQ(n->getString(), "0");
  // 0 to 1000 in 0.5 s: 200 a 0.1 s frame.
  n->setNumber(0, 1000);
  n->handle(0.1f);
  EXPECT_EQ(n->shownNumber(), 200);
  for (int i = 0; i < 4; ++i) n->handle(0.1f);
  EXPECT_EQ(n->shownNumber(), 1000);
  EXPECT_FALSE(n->playing());
  EXPECT_EQ(calls.starts, 1);
  EXPECT_EQ(calls.ends, 1);
  // A step below one unit moves exactly one; 5 to 4 ends in one frame.
  n->play();
  n->setNumber(10, 13);
  n->handle(0.01f);
  EXPECT_EQ(n->shownNumber(), 11);
  n->setNumber(5, 4);
  n->handle(0.01f);
  EXPECT_EQ(n->shownNumber(), 4);
  EXPECT_STREQ(n->getString(), "4");
  // Ended: a new end shows the old value and waits for play().
  n->setEndNumber(9);
  EXPECT_STREQ(n->getString(), "4");
  n->handle(0.1f);
  EXPECT_EQ(n->shownNumber(), 4);
  n->play();
  n->handle(0.5f);
  EXPECT_EQ(n->shownNumber(), 9);
}

}  // namespace
