// The new-player tutorial through the game system object and the test game
// server: node by node from a fresh login to its end, its progress saved
// with 18029 and taken up again after a restart; refused nodes; failed
// replies that keep the held progress; the opening video ended and skipped;
// the feature unlocks at their levels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "ZEL_Platform/platform/zelVideoPlay.h"
#include "client/AppEntry/GameServices.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/GuideCenter.h"
#include "compat/mediaplayer/MPMoviePlayerController.h"
#include "support/clock/FakeClock.h"
#include "server/ClientSettingsStore.h"
#include "support/gameserver/GameConnection.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/table/TableWriter.h"
#include "support/package/GuidePackage.h"

using namespace zelframe;
using namespace guidetest;
namespace gs = GameSvrClientProto;

namespace {

// The main screen as far as the tutorial sees it.
struct Host : GuideHost {
  bool isMainCityShown() override { return true; }
  bool hasFunctionBar() override { return functionBar; }
  void setFunctionItemSprite(int item, CSprite* sprite) override {
    itemSprites.push_back({item, sprite ? sprite->GetID() : -1});
  }
  Component* getRootScreen() override { return root; }
  CProject* getRootProject() override { return rootProject; }
  void showActivityLogined() override { ++activityLists; }
  void showRootScene() override { ++rootScenes; }

  bool functionBar = false;
  Component* root = nullptr;
  CProject* rootProject = nullptr;
  std::vector<std::pair<int, int>> itemSprites;  // function-bar item, sprite id
  int activityLists = 0, rootScenes = 0;
};

struct Noop : zel_task {
  void run() override {}
};

class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() : store(server) {}
  void SetUp() override {
    clock.realSleep(true);
    state.login();
    ASSERT_TRUE(server.start());
    game.reset(new LumoGameSystem());
    game->setPhysicalWidth(kPageW);
    game->setPhysicalHeight(kPageH);
    game->setSize(kPageW, kPageH);
    game->setResPath(kResPath);
    installGameServices(game.get());
    ASSERT_TRUE(zeltest::connectTo(*game->getCommunicationMgr(), server));
    studiohost::setTouchIndexForTest(0);
    GuidePackage p;
    p.rows = lastPages(0, 69);
    p.rows[17].next = 22;  // the main city's last tutorial page leads to page 22
    writeGuidePackage(dir, kNewerGuidePackage, p);
    ASSERT_TRUE(zeltest::writeFile(zelGetResRoot() + kResPath + "Video/donghua.mp4", zeltest::Bytes(64, 0)));
    // The films here play until the test ends them.
    MPMoviePlayerController::setHoldFilmsForTests(true);
    GameConfig::shareInstance()->onLogout();
    ModelManager::sharedInstance();
    setLordLevel(1);
    GuideCenter::featureHooks().formationHasWeapon = [this] { return weapon; };
    GuideCenter::featureHooks().formationHasHeroAt = [this](int row, int column) {
      return row == 0 && column == 1 && heroAtSecondSlot;
    };
    GuideCenter::featureHooks().mineCityCount = [this] { return cities; };
  }
  void TearDown() override {
    for (GuideScene* g : pagesUp()) g->destroySelf();
    guide.reset();
    GuideCenter::featureHooks() = GuideFeatureHooks();
    MPMoviePlayerController::setHoldFilmsForTests(false);
    GameConfig::shareInstance()->onLogout();
    Toast::destroyInstance();
    ModelManager::destroyInstance();
    DataCenter::destroy();
    SystemManager::gc();
    studiohost::setTouchIndexForTest(-1);
    game.reset();
    server.stop();
  }

  // A start of the client: a new controller, the settings the server holds
  // handed over at login as the login flow does.
  void login() {
    guide.reset(new GuideCenter());
    guide->setHost(&host);
    GameConfig::shareInstance()->initGameConfig(store.stored());
  }
  void restart() {
    for (GuideScene* g : pagesUp()) g->destroySelf();
    guide.reset();
    GameConfig::shareInstance()->onLogout();
    SystemManager::gc();
    login();
  }
  void setLordLevel(int level) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->mainCityDataSource.getData().iLevel = level;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  void setCampaignRecords(int records) {
    std::map<int, gs::TBigGapPVEInfo>& chapters =
        DataCenter::sharedDataCenter()->pveDataSource.getData().pveProgress;
    chapters.clear();
    gs::TBigGapPVEInfo chapter;
    for (int i = 0; i < records; ++i) chapter.mapPVEMonsterInfo[100 + i] = gs::TPVEMonsterInfo();
    chapters[0] = chapter;
  }
  // One frame as the platform runs it: one queued main-thread task, then
  // the system object's update.
  void frame() {
    mainThreadTasks().execute();
    clock.advance(kFrameMs);
    game->handle(0);
  }
  // Ends a film left playing, so that no end reaches a later controller:
  // its end waits in the main-thread queue behind whatever else is there.
  void endFilm() {
    zelVideoHandle h = guide->getVideoHandle();
    if (h) zelVideoStop(h);
    EXPECT_TRUE(pumpUntil([] { return zelVideoLiveCount() == 0; }));
    guide->destroyVideoComponent();
    settleSaves();
  }
  // Waits until the server holds the progress the client last sent: a save
  // still on its way would land over the next case's stored progress.
  void settleSaves() {
    EXPECT_TRUE(pumpUntil([&] {
      return store.stored().stNewerGuideData.iKeyNodeId ==
             GameConfig::shareInstance()->settings().stNewerGuideData.iKeyNodeId;
    }));
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return zeltest::waitFor([&] {
      frame();
      return done();
    });
  }
  // The server holds this tutorial index.
  void expectStored(int index) {
    EXPECT_TRUE(pumpUntil([&] { return store.stored().stNewerGuideData.iKeyNodeId == index; }))
        << "stored " << store.stored().stNewerGuideData.iKeyNodeId << ", expected " << index;
  }
  std::vector<GuideScene*> pagesUp() {
    std::vector<GuideScene*> v;
    for (Component* c : game->getChildren())
      if (GuideScene* g = dynamic_cast<GuideScene*>(c)) v.push_back(g);
    return v;
  }
  // The tutorial page up now, -1 for none.
  int pageUp() {
    std::vector<GuideScene*> v = pagesUp();
    return v.empty() ? -1 : v.back()->getPageIndex();
  }
  void tapHole() {
    game->touchEventDown(kHoleX + 5, kHoleY + 5);
    game->touchEventUp(kHoleX + 5, kHoleY + 5);
    SystemManager::gc();
  }
  MPMoviePlayerController* film() {
    MyMoviePlayerViewController* p = zelVideoFindPlayer(guide->getVideoHandle());
    return p ? p->moviePlayer() : nullptr;
  }

  static constexpr int kFrameMs = 16;
  zeltest::FakeClock clock;
  zeltest::ProtocolState state;
  zeltest::GameTestServer server;
  zeltest::ClientSettingsStore store;
  std::unique_ptr<LumoGameSystem> game;
  zeltest::PackageDir dir;
  Host host;
  std::unique_ptr<GuideCenter> guide;
  bool weapon = false, heroAtSecondSlot = true;
  int cities = 0;
};

TEST_F(TutorialTest, TheTutorialRunsNodeByNodeAndResumesAfterARestart) {
  login();
  // The login screen, the lord choice and the login end.
  EXPECT_EQ(guide->getKeyNodeId(), 1);
  EXPECT_TRUE(guide->enterNewerGuideNode(1, -1));
  EXPECT_TRUE(guide->enterNewerGuideNode(2, -1));
  expectStored(2);
  EXPECT_TRUE(guide->enterNewerGuideNode(3, -1));
  ASSERT_NE(film(), nullptr);
  expectStored(3);
  EXPECT_TRUE(film()->isPlaying());
  film()->finish(MPMovieFinishReasonPlaybackEnded);
  ASSERT_TRUE(pumpUntil([&] { return host.rootScenes == 1; }));
  EXPECT_EQ(pageUp(), 0);  // node 4's page
  expectStored(4);
  tapHole();
  EXPECT_EQ(pageUp(), -1);

  // The campaign: stage 101 with its dialog, fight and result pages.
  guide->onPVESceneShowed();
  EXPECT_EQ(pageUp(), 2);
  expectStored(5);
  tapHole();
  guide->onStageDialogShowed(101);
  EXPECT_EQ(pageUp(), 3);
  tapHole();
  guide->onFightShowed(PVE_FIGHT_TYPE, 101, true);
  expectStored(6);
  guide->onFightResultShowed(PVE_FIGHT_TYPE, 101, -1, true);
  EXPECT_EQ(pageUp(), 4);
  tapHole();
  setCampaignRecords(1);
  guide->onPVESceneShowed();
  EXPECT_EQ(pageUp(), 5);
  tapHole();
  guide->onStageDialogShowed(102);
  EXPECT_EQ(pageUp(), 6);
  tapHole();
  guide->onFightShowed(PVE_FIGHT_TYPE, 102, true);
  expectStored(7);
  guide->onFightResultShowed(PVE_FIGHT_TYPE, 102, -1, true);
  EXPECT_EQ(pageUp(), 7);
  tapHole();

  // Back on the main city: the formation.
  guide->onMainSceneShowed();
  EXPECT_EQ(pageUp(), 8);
  tapHole();
  guide->onGroupUpdated();
  expectStored(8);

  // The player leaves and comes back: the tutorial goes on from node 8.
  restart();
  EXPECT_EQ(guide->getKeyNodeId(), 8);
  setCampaignRecords(2);
  weapon = true;
  guide->onPVESceneShowed();
  EXPECT_EQ(pageUp(), 13);
  tapHole();
  guide->onFightShowed(PVE_FIGHT_TYPE, 103, true);
  expectStored(9);
  setCampaignRecords(3);
  heroAtSecondSlot = false;
  guide->onPVESceneShowed();
  EXPECT_EQ(pageUp(), 14);
  tapHole();

  // The shop's recruit page and its animation.
  guide->onShopHireShowed();
  EXPECT_EQ(pageUp(), 15);
  tapHole();
  guide->onHireAnimationShowed();
  expectStored(10);
  guide->onShopHireShowed();
  EXPECT_EQ(pageUp(), 16);
  tapHole();

  // The main city's last page leads to page 22, whose end finishes it.
  guide->onMainSceneShowed();
  EXPECT_EQ(pageUp(), 17);
  tapHole();
  EXPECT_EQ(pageUp(), 22);
  EXPECT_EQ(host.activityLists, 0);
  tapHole();
  EXPECT_EQ(pageUp(), -1);
  EXPECT_EQ(guide->getKeyNodeId(), GuideCenter::kIndexFinished);
  EXPECT_EQ(host.activityLists, 1);
  expectStored(GuideCenter::kIndexFinished);

  // Every node reached was reported once, with its statistics value.
  // Node 6 and the six later entries (7, 8, 9 twice, 10 twice) report "6".
  ASSERT_TRUE(pumpUntil([&] { return store.statTexts().size() >= 12; }));
  EXPECT_EQ(store.statTexts(),
            (std::vector<std::string>{"2", "3", "4", "5", "6", "6", "6", "6", "6", "6", "6", "7"}));
  // Finished for good, also after another restart.
  restart();
  EXPECT_EQ(guide->getKeyNodeId(), GuideCenter::kIndexFinished);
  guide->onMainSceneShowed();
  EXPECT_EQ(pageUp(), -1);
}

TEST_F(TutorialTest, NodesAreAdmittedOnlyFromTheirIndices) {
  struct Case {
    int index, node;
    bool admitted;
  };
  const Case cases[] = {
      {1, 1, true},  {1, 2, true},   {2, 1, false},  {1, 3, true},   {3, 3, true},   {4, 3, false},
      {3, 4, true},  {4, 5, true},   {6, 5, false},  {5, 6, true},   {6, 7, false},  {7, 7, true},
      {7, 9, false}, {8, 8, true},   {9, 9, true},   {10, 10, true}, {11, 11, true}, {10, 11, false},
      {5, 0, false}, {5, 12, false}, {-1, 4, false},
  };
  login();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " -> " + std::to_string(c.node));
    gs::TGameConfig cfg;
    cfg.stNewerGuideData.iKeyNodeId = c.index;
    store.setStored(cfg);
    restart();
    // Node 3 starts the film: it is not the point here.
    EXPECT_EQ(guide->enterNewerGuideNode(c.node, -1), c.admitted);
    endFilm();
  }
  // A lord above level 5 has left the tutorial behind at load.
  setLordLevel(6);
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 4;
  store.setStored(cfg);
  restart();
  EXPECT_EQ(guide->getKeyNodeId(), GuideCenter::kIndexFinished);
  EXPECT_FALSE(guide->enterNewerGuideNode(4, 0));
}

TEST_F(TutorialTest, AFailedProgressReplyKeepsTheHeldProgress) {
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 5;
  cfg.stNewerGuideData.iGuidedBits = 2;
  store.setStored(cfg);
  login();
  // A refused save: the controller keeps what it holds, the server its own.
  store.setSaveResult(5);
  guide->setGuidedAndSave(TRIGGER_GUIDE_LORD);
  ASSERT_TRUE(pumpUntil([&] { return store.saves() == 1; }));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(guide->getGuidedBits(), 3);
  EXPECT_EQ(guide->getKeyNodeId(), 5);
  EXPECT_FALSE(GameConfig::shareInstance()->hasLastSavedSucceed());
  // A failed query reply changes nothing.
  store.setStored(gs::TGameConfig());
  ASSERT_TRUE(store.pushQuery(5));
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(guide->getKeyNodeId(), 5);
  EXPECT_EQ(guide->getGuidedBits(), 3);
  EXPECT_EQ(GameConfig::shareInstance()->getNewerGuideData().iKeyNodeId, 5);
  // A second successful query in the same login is refused by the controller.
  ASSERT_TRUE(store.pushQuery(0));
  ASSERT_TRUE(pumpUntil([&] { return GameConfig::shareInstance()->getNewerGuideData().iKeyNodeId == 0; }));
  EXPECT_EQ(guide->getKeyNodeId(), 5);
  EXPECT_EQ(guide->getGuidedBits(), 3);
  // The next accepted save carries the held progress whole.
  store.setSaveResult(0);
  guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  ASSERT_TRUE(pumpUntil([&] { return store.stored().stNewerGuideData.iGuidedBits == 7; }));
  EXPECT_EQ(store.stored().stNewerGuideData.iKeyNodeId, 5);
}

// Until the formation screens fill their hooks, the campaign's progress
// alone moves the tutorial on: no weapon, and a hero in every slot.
TEST_F(TutorialTest, WithoutTheFormationsHooksTheCampaignStepGoesOn) {
  GuideCenter::featureHooks().formationHasWeapon = nullptr;
  GuideCenter::featureHooks().formationHasHeroAt = nullptr;
  struct Case {
    int records;
    int index;
  };
  const Case cases[] = {{2, 7}, {3, GuideCenter::kIndexFinished}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    gs::TGameConfig cfg;
    cfg.stNewerGuideData.iKeyNodeId = 7;
    store.setStored(cfg);
    restart();
    setCampaignRecords(c.records);
    guide->onPVESceneShowed();
    EXPECT_EQ(guide->getKeyNodeId(), c.index);
    for (GuideScene* g : pagesUp()) g->destroySelf();
    SystemManager::gc();
  }
}

TEST_F(TutorialTest, ARefusedStatisticsReportShowsItsErrorText) {
  login();
  store.setStatResult(5);
  ASSERT_TRUE(guide->enterNewerGuideNode(2, -1));
  ASSERT_TRUE(pumpUntil([] {
    StringItem* t = Toast::getInstance()->getTextItem();
    return t && t->getString() && std::string(t->getString()) == serverErrorText(5);
  }));
  // The reply is the controller's: nothing else sees it as unhandled.
  GameSvrClientProto::TActionStatRsp ok;
  EXPECT_TRUE(guide->execute(msg::ActionStat::kId, &ok));
  EXPECT_FALSE(guide->execute(msg::GameLogin::kId, &ok));
}

TEST_F(TutorialTest, ProgressComesBackWithTheSettingsQueryReply) {
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 8;
  cfg.stNewerGuideData.iGuidedBits = 4;
  cfg.stNewerGuideData.vecExtraGuideNode = {2};
  store.setStored(cfg);
  guide.reset(new GuideCenter());
  guide->setHost(&host);
  EXPECT_FALSE(guide->isLoaded());
  ASSERT_TRUE(store.pushQuery(0));
  ASSERT_TRUE(pumpUntil([&] { return guide->isLoaded(); }));
  EXPECT_EQ(guide->getKeyNodeId(), 8);
  EXPECT_TRUE(guide->hasGuided(TRIGGER_GUIDE_LORD_POSITION));
  EXPECT_EQ(guide->getNodeValue(NODE_INDEX_TERRITORY), 2);
  EXPECT_EQ(guide->getNodeValue(5), 0);  // beyond the list
}

TEST_F(TutorialTest, LogoutResetsWhatTheRunBuiltButKeepsTheData) {
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 7;
  store.setStored(cfg);
  login();
  host.functionBar = true;
  guide->updateShopButtonEnabled();  // lord level 1: locked
  EXPECT_FALSE(guide->isShopEnabled());
  guide->onFightResultLevelGuide(PVE_FIGHT_TYPE, 2, true);
  EXPECT_EQ(guide->getPendingLevel(), 2);
  guide->setGuideEnabled(false);
  GuideScene* page = guide->showPage(3, nullptr, nullptr, nullptr, true);
  uint32_t serial = page->getSerial();
  guide->onLogout();
  EXPECT_TRUE(guide->isGuideEnabled());
  EXPECT_TRUE(guide->isShopEnabled());
  EXPECT_FALSE(guide->isLoaded());
  EXPECT_EQ(guide->getPendingLevel(), GuideCenter::kNoPendingLevel);
  EXPECT_EQ(GuideScene::findLive(serial), nullptr);
  EXPECT_EQ(guide->getKeyNodeId(), 7);
  // The next login's settings are taken over again.
  cfg.stNewerGuideData.iKeyNodeId = 9;
  GameConfig::shareInstance()->onLogout();
  GameConfig::shareInstance()->initGameConfig(cfg);
  EXPECT_EQ(guide->getKeyNodeId(), 9);
}

TEST_F(TutorialTest, OneTimeGuidesShowOnceAndAreRemembered) {
  struct Case {
    const char* name;
    std::function<void(GuideCenter&)> hook;
    int bit;
    int page;  // -1: none
  };
  const Case cases[] = {
      {"lord screen", [](GuideCenter& g) { g.onLordSceneShowed(); }, TRIGGER_GUIDE_LORD, 24},
      {"lord position", [](GuideCenter& g) { g.onLordPositionShowed(); }, TRIGGER_GUIDE_LORD_POSITION, 43},
      {"lord palace", [](GuideCenter& g) { g.onLordPalaceShowed(); }, GuideCenter::TRIGGER_GUIDE_LORD_PALACE,
       -1},
      {"a script's guide", [](GuideCenter& g) { g.startSimpleGuide(TRIGGER_GUIDE_HORSE_RACE, 40, nullptr); },
       TRIGGER_GUIDE_HORSE_RACE, 40},
  };
  login();
  int saves = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hook(*guide);
    EXPECT_EQ(pageUp(), c.page);
    EXPECT_TRUE(guide->hasGuided(c.bit));
    ASSERT_TRUE(pumpUntil([&] { return store.saves() == saves + 1; }));
    ++saves;
    for (GuideScene* g : pagesUp()) g->destroySelf();
    SystemManager::gc();
    c.hook(*guide);  // remembered: nothing again
    EXPECT_EQ(pageUp(), -1);
  }
  // The equipment page's guide waits for the equipment entry.
  guide->onEquipSceneShowed();
  EXPECT_EQ(pageUp(), -1);
  EXPECT_FALSE(guide->hasGuided(TRIGGER_GUIDE_EQUIP_UPGRADE));
  // A disabled guide shows none.
  guide->setGuideEnabled(false);
  guide->startSimpleGuide(TRIGGER_GUIDE_TERRITORY, 41, nullptr);
  EXPECT_EQ(pageUp(), -1);
  EXPECT_FALSE(guide->hasGuided(TRIGGER_GUIDE_TERRITORY));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(store.stored().stNewerGuideData.iGuidedBits, TRIGGER_GUIDE_LORD | TRIGGER_GUIDE_LORD_POSITION |
                                                             GuideCenter::TRIGGER_GUIDE_LORD_PALACE |
                                                             TRIGGER_GUIDE_HORSE_RACE);
}

TEST_F(TutorialTest, SavesBeforeTheSettingsArriveAreSkipped) {
  guide.reset(new GuideCenter());
  guide->setHost(&host);
  EXPECT_TRUE(guide->enterNewerGuideNode(1, -1));
  guide->setGuidedAndSave(TRIGGER_GUIDE_LORD);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(store.saves(), 0);
  EXPECT_EQ(guide->getKeyNodeId(), 1);
}

TEST_F(TutorialTest, TheActivityListWaitsForTheTutorialsCityPages) {
  struct Case {
    int index;
    int bits;
    int lordLevel;
    bool show;
  };
  const Case cases[] = {
      {1, 0, 1, true}, {4, 0, 1, false},  {7, 0, 1, false},   {10, 0, 1, false},
      {9, 0, 1, true}, {-1, 0, 12, true}, {-1, 0, 13, false}, {-1, 1, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    setLordLevel(c.index < 0 ? c.lordLevel : 1);
    gs::TGameConfig cfg;
    cfg.stNewerGuideData.iKeyNodeId = c.index;
    cfg.stNewerGuideData.iGuidedBits = c.bits;
    store.setStored(cfg);
    restart();
    EXPECT_EQ(guide->shouldShowActivity(), c.show);
  }
  guide->setGuideEnabled(false);
  EXPECT_FALSE(guide->shouldShowActivity());
}

TEST_F(TutorialTest, TheTerritoryTutorialFollowsTheOwnedCities) {
  login();
  struct Step {
    int cities;
    int node;  // after the hook
    int page;  // up after the hook, -1 none
  };
  const Step steps[] = {{0, 1, 47}, {1, 2, 55}, {2, 3, 62}, {3, -1, -1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.cities);
    cities = s.cities;
    guide->onTerritorySceneShowed();
    EXPECT_EQ(guide->getNodeValue(NODE_INDEX_TERRITORY), s.node);
    EXPECT_EQ(pageUp(), s.page);
    for (GuideScene* g : pagesUp()) g->destroySelf();
    SystemManager::gc();
  }
  ASSERT_TRUE(pumpUntil([&] {
    const std::vector<int>& v = store.stored().stNewerGuideData.vecExtraGuideNode;
    return !v.empty() && v[0] == -1;
  }));
}

// The territory screen does not report its end: the map is scrolled only
// while that screen is on screen.
TEST_F(TutorialTest, TheTerritoryMapScrollsOnlyWhileItsScreenIsShown) {
  login();
  std::vector<std::pair<int, int>> scrolls;
  GuideCenter::featureHooks().setTerritoryMapPosition = [&](StudioWindow*, int x, int y) {
    scrolls.push_back({x, y});
  };
  StudioWindow territory;
  territory.setSize(kPageW, kPageH);
  guide->setTerritoryScene(&territory);
  guide->onTerritorySceneShowed();  // not on screen
  EXPECT_TRUE(scrolls.empty());
  EXPECT_EQ(guide->getTerritoryScene(), nullptr);
  for (GuideScene* g : pagesUp()) g->destroySelf();
  SystemManager::gc();
  SystemManager::show(&territory);
  guide->setTerritoryScene(&territory);
  guide->onTerritorySceneShowed();
  EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{260, 391}}));
  game->remove(&territory);
}

TEST_F(TutorialTest, TheOpeningVideoEndsOrIsSkippedIntoTheMainScreen) {
  struct Case {
    const char* name;
    int reason;  // -1: the skip button; -2: none, the player cannot show the film
  };
  const Case cases[] = {
      {"played to its end", MPMovieFinishReasonPlaybackEnded},
      {"a playback error ends it too", MPMovieFinishReasonPlaybackError},
      {"skipped", -1},
      {"a film the player cannot show ends by itself", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gs::TGameConfig cfg;
    cfg.stNewerGuideData.iKeyNodeId = 2;
    store.setStored(cfg);
    restart();
    host.rootScenes = 0;
    MPMoviePlayerController::setHoldFilmsForTests(c.reason != -2);
    ASSERT_TRUE(guide->enterNewerGuideNode(3, -1));
    MPMoviePlayerController::setHoldFilmsForTests(true);
    Component* window = guide->getVideoWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SystemManager::getRoot(), window);
    EXPECT_EQ(window->getBackColor(), static_cast<int>(0xFF000000u));
    EXPECT_TRUE(window->keyPressed(4));  // the back key does nothing
    ASSERT_NE(film(), nullptr);
    zelVideoHandle handle = guide->getVideoHandle();
    EXPECT_NE(film()->contentPath().find("/res/Varnok/ScreenSize.640x1024/Video/donghua.mp4"),
              std::string::npos);
    std::string skip = guide->getSkipButtonId();
    ASSERT_FALSE(skip.empty());
    if (c.reason < 0) {
      // With another task waiting, the stopped film reports its own end
      // frames after the tap's end has shown the main screen.
      for (int i = 0; i < 3; ++i) zelAddTaskToMainThread(new Noop());
      zelOnButtonAction(skip, BUTTON_CLICK);
    } else if (c.reason >= 0) {
      film()->finish(c.reason);
    }
    ASSERT_TRUE(pumpUntil([&] { return host.rootScenes > 0; }));
    // The stopped film's own end arrives after the skip: still one main screen.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(host.rootScenes, 1);
    EXPECT_EQ(guide->getVideoWindow(), nullptr);
    EXPECT_TRUE(guide->getSkipButtonId().empty());
    EXPECT_EQ(guide->getVideoHandle(), 0);
    EXPECT_EQ(zelVideoFindPlayer(handle), nullptr);
    EXPECT_EQ(pageUp(), 0);
    EXPECT_EQ(guide->getKeyNodeId(), 4);
    settleSaves();
  }
  // A player who left during the film (index 3 stored) sees it again; the
  // first-run resource copy runs meanwhile and reports to the start-up flow.
  static std::vector<std::string> copied;
  copied.clear();
  GuideCenter::featureHooks().resourceCopyDone = [](int type, const char* data, int length) {
    EXPECT_EQ(type, 1);
    copied.push_back(std::string(data, length));
  };
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 3;
  store.setStored(cfg);
  restart();
  EXPECT_TRUE(guide->enterNewerGuideNode(3, -1));
  EXPECT_NE(guide->getVideoWindow(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return !copied.empty(); }));
  EXPECT_EQ(copied.size(), 1u);
  EXPECT_TRUE(copied[0] == "Copy" || copied[0] == "Noth" || copied[0] == "Fail") << copied[0];
  endFilm();
}

// The function bar's four features at their lord levels.
class UnlockTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    GuidePackage rootPack;
    rootPack.pages = 1;
    rootPack.sprites = 92;
    writeGuidePackage(dir, "Mainscene.pakx", rootPack);
    rootProject = ResManager::sharedInstance()->loadRes("Mainscene.pakx");
    rootScreen.setSize(kPageW, kPageH);
    host.functionBar = true;
    host.root = &rootScreen;
    host.rootProject = rootProject;
    login();
  }
  void TearDown() override {
    SystemManager::gc();
    ResManager::sharedInstance()->releaseRes("Mainscene.pakx");
    TutorialTest::TearDown();
  }
  void run(int ms) {
    for (int t = 0; t < ms; t += kFrameMs) frame();
  }
  CProject* rootProject = nullptr;
  Component rootScreen;
};

TEST_F(UnlockTest, FeaturesOpenWithTheirAnimationAtTheirLevels) {
  // Below every level: all four locked, in the main city's order.
  guide->onMainSceneShowed();
  EXPECT_EQ(host.itemSprites, (std::vector<std::pair<int, int>>{{3, 31}, {4, 29}, {5, 33}, {2, 91}}));
  EXPECT_FALSE(guide->isShopEnabled());
  EXPECT_FALSE(guide->isPVPEnabled());
  struct Step {
    int level;
    std::vector<std::pair<int, int>> opened;  // unlocked sprites put on their items
  };
  const Step steps[] = {
      {4, {{4, 28}, {5, 32}}},
      {9, {{3, 30}}},
      {21, {{2, 27}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    setLordLevel(s.level);
    host.itemSprites.clear();
    guide->updatePVPButtonEnabled();
    guide->updateAdventureButtonEnabled();
    guide->updateShopButtonEnabled();
    guide->updateTerritoryButtonEnabled();
    // The animation plays on the root screen; its start puts the open image.
    run(16);
    EXPECT_GT(rootScreen.getComponentsCount(), 0);
    std::vector<std::pair<int, int>> opened;
    for (const auto& i : host.itemSprites)
      if (i.second != 31 && i.second != 29 && i.second != 33 && i.second != 91) opened.push_back(i);
    EXPECT_TRUE(opened.empty());
    run(300);
    opened.clear();
    for (const auto& i : host.itemSprites)
      if (i.second != 31 && i.second != 29 && i.second != 33 && i.second != 91) opened.push_back(i);
    EXPECT_EQ(opened, s.opened);
    run(600);
    EXPECT_EQ(rootScreen.getComponentsCount(), 0);
  }
  EXPECT_TRUE(guide->isShopEnabled() && guide->isPVPEnabled() && guide->isAdventureEnabled() &&
              guide->isTerritoryEnabled());
  // Open features stay as they are: no second animation.
  host.itemSprites.clear();
  guide->onMainSceneShowed();
  EXPECT_TRUE(host.itemSprites.empty());
  EXPECT_EQ(rootScreen.getComponentsCount(), 0);
  // The package taken for the animation is given back.
  SystemManager::gc();
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kNewerGuidePackage), 1);
}

TEST_F(UnlockTest, AFeatureOpenAtLoginShowsNoAnimation) {
  setLordLevel(30);
  guide->onMainSceneShowed();
  EXPECT_TRUE(host.itemSprites.empty());
  EXPECT_EQ(rootScreen.getComponentsCount(), 0);
  // Without a function bar nothing changes.
  host.functionBar = false;
  setLordLevel(1);
  guide->onMainSceneShowed();
  EXPECT_TRUE(guide->isShopEnabled());
}

// The mend: without the animation sprite the item opens at once instead of
// keeping its locked image.
TEST_F(UnlockTest, WithoutTheAnimationTheItemOpensAtOnce) {
  ResManager::sharedInstance()->removeRes(kNewerGuidePackage);
  GuidePackage noAnimation;
  noAnimation.sprites = kUnlockSprite;
  writeGuidePackage(dir, kNewerGuidePackage, noAnimation);
  guide->updateShopButtonEnabled();
  EXPECT_EQ(host.itemSprites, (std::vector<std::pair<int, int>>{{5, 33}}));
  setLordLevel(4);
  guide->updateShopButtonEnabled();
  EXPECT_EQ(host.itemSprites, (std::vector<std::pair<int, int>>{{5, 33}, {5, 32}}));
  EXPECT_TRUE(guide->isShopEnabled());
  EXPECT_EQ(rootScreen.getComponentsCount(), 0);
}

// The film's end, handled between frames, may arrive after the controller
// that played it went: it reaches nothing freed and shows no main screen.
TEST_F(TutorialTest, AFilmEndingAfterItsControllerWentIsDropped) {
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 2;
  store.setStored(cfg);
  restart();
  ASSERT_TRUE(guide->enterNewerGuideNode(3, -1));
  MPMoviePlayerController* playing = film();
  ASSERT_NE(playing, nullptr);
  zelVideoHandle handle = guide->getVideoHandle();
  guide.reset();
  SystemManager::gc();
  playing->finish(MPMovieFinishReasonPlaybackEnded);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(zelVideoFindPlayer(handle), nullptr);
  EXPECT_EQ(host.rootScenes, 0);
  login();
}

// A controller made where a gone one lived (same address) while the gone
// one's film still ends: that end is not taken for the new film's.
TEST_F(TutorialTest, AGoneControllersFilmEndLeavesANewFilmAtTheSameAddressPlaying) {
  gs::TGameConfig cfg;
  cfg.stNewerGuideData.iKeyNodeId = 2;
  store.setStored(cfg);
  alignas(GuideCenter) unsigned char room[sizeof(GuideCenter)];
  GuideCenter* first = new (room) GuideCenter();
  first->setHost(&host);
  GameConfig::shareInstance()->initGameConfig(store.stored());
  ASSERT_TRUE(first->enterNewerGuideNode(3, -1));
  MPMoviePlayerController* gone = zelVideoFindPlayer(first->getVideoHandle())->moviePlayer();
  first->~GuideCenter();
  SystemManager::gc();
  GameConfig::shareInstance()->onLogout();
  GuideCenter* second = new (room) GuideCenter();
  second->setHost(&host);
  GameConfig::shareInstance()->initGameConfig(store.stored());
  ASSERT_TRUE(second->enterNewerGuideNode(3, -1));
  zelVideoHandle playing = second->getVideoHandle();
  gone->finish(MPMovieFinishReasonPlaybackEnded);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(host.rootScenes, 0);
  EXPECT_NE(second->getVideoWindow(), nullptr);
  EXPECT_EQ(second->getVideoHandle(), playing);
  if (playing) zelVideoStop(playing);
  EXPECT_TRUE(pumpUntil([&] { return zelVideoLiveCount() == 0; }));
  second->destroyVideoComponent();
  for (GuideScene* g : pagesUp()) g->destroySelf();
  second->~GuideCenter();
  SystemManager::gc();
  settleSaves();
  login();
}

// The controller going (the system object's end) takes the pages that would
// call it back: a tap on one, or the next update of a page missing from its
// package, reaches nothing freed.
TEST_F(TutorialTest, PagesGoWithTheirController) {
  struct Case {
    const char* what;
    int page;
  };
  const Case cases[] = {
      {"a page waiting for its tap", 0},
      {"a page missing from its package", 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login();
    ASSERT_EQ(pageUp(), -1);
    GuideScene* page = guide->showPage(
        c.page, nullptr, static_cast<SEL_ShouldShowNextGuideScene>(&GuideCenter::onNewerGuiding),
        static_cast<SEL_OnGuideSceneEnd>(&GuideCenter::onNewerGuideEnd), true);
    ASSERT_NE(page, nullptr);
    guide.reset();
    SystemManager::gc();
    EXPECT_EQ(pageUp(), -1);
    tapHole();
    frame();
  }
}

}  // namespace

namespace {

// The unlock levels come from the global-variable table; a missing row
// keeps the feature's own default.
TEST(GuideUnlockLevels, ReadFromTheGlobalVariablesAtConstruction) {
  zeltest::TableRoot tables;
  DBSearcher::destroyInstance();
  std::map<int, GameDBConfigProto::TGlobalVariable> rows;
  GameDBConfigProto::TGlobalVariable shop, pvp;
  shop.sParam = "6";
  pvp.sParam = "12";
  rows[21] = shop;
  rows[20] = pvp;
  ASSERT_TRUE(tables.writeFile<ClientDataTable::TDGlobalVariable>("globalvariable.d", rows));
  {
    GuideCenter guide;
    EXPECT_EQ(guide.getShopEnabledLevel(), 6);
    EXPECT_EQ(guide.getPVPEnabledLevel(), 12);
    EXPECT_EQ(guide.getAdventureEnabledLevel(), 4);
    EXPECT_EQ(guide.getTerritoryEnabledLevel(), 21);
  }
  DBSearcher::destroyInstance();
}

}  // namespace
