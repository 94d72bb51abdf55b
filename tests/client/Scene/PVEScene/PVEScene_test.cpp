// The campaign screen on the screens harness's stage over the demo set,
// opened from the main screen's 战役 and connected to the local server's
// campaign service over the demo quests (chapter 0: stages 1, 2, the boss 3,
// the reward stage 4, the special boss 5; chapter 1 opens from 3). The set
// clock moves 33 ms a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVEScene/ChapterScene.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEScene.h"
#include "client/Scene/PVEScene/StageDialog.h"
#include "client/Scene/PVEScene/StageIcon.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Util/Page.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/PVEService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace zelframe {
namespace pve {
namespace screentest {
namespace {

namespace gs = GameSvrClientProto;

const int kFrameCap = 300;

gs::TGameLoginUserInfo campaignLord() {
  gs::TGameLoginUserInfo u;
  u.iLevel = 10;
  u.iSilverBalance = 1000;
  u.stAutoIncreaseGoods.iForage = 100;
  return u;
}

gs::TPVEMonsterInfo record(int chapter, int stage, int stars) {
  gs::TPVEMonsterInfo m;
  m.iChapterID = chapter;
  m.iStageID = stage;
  m.iWinResultValue = stars;
  m.iPassTimes = 1;
  return m;
}

class CampaignScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    state.login();
    run.reset(new zeltest::RunServices(campaignLord(), zeltest::RunPart().add<zeltest::PVEService>()));
    campaign = &run->get<zeltest::PVEService>();
    std::string why;
    ASSERT_TRUE(run->install(server, "basic", &why)) << why;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(zeltest::connectTo(*harness.system().getCommunicationMgr(), server));
    // No story is due: the stories' own tests play them.
    gs::TGameConfig cfg;
    cfg.stPVEStoryData.questIdStart = 99;
    cfg.stPVEStoryData.questIdOver = 99;
    GameConfig::setSaveSender([](const gs::TGameConfig&) {});
    StoryCenter::shareInstance()->reset();
    GameConfig::shareInstance()->initGameConfig(cfg);
  }
  void TearDown() override {
    harness.frames(1);
    server.stop();
    GameConfig::setSaveSender(nullptr);
    StoryCenter::shareInstance()->reset();
    WaitingAnimation::destroyInstance();
  }
  // 战役 on the main screen, until its screen is built.
  PVEScene* open() {
    root = screens::showRootScene(harness);
    root->gotoBattle();
    page = dynamic_cast<PVEScene*>(root->getPreparedPage());
    if (!page) return nullptr;
    if (!until([&] { return page->isLoaded(); })) return nullptr;
    return page;
  }
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < kFrameCap; ++i) {
      if (done()) return true;
      harness.frames(1);
    }
    return done();
  }
  size_t progressRequests() const {
    size_t n = 0;
    for (const zeltest::GamePacket& p : server.received())
      if (p.msgId == msg::PveProgress::kId) ++n;
    return n;
  }
  PVEModel* model() { return page->getController()->getPVEModel(); }
  StageModel* stage(int id) { return model()->searchStageById(id); }
  // The fight's reply as the data centre takes it: the stage's new record.
  void won(int id, int stars) {
    StageModel* s = stage(id);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(StoryCenter::shareInstance()->playPVEStoryStart(s));
    gs::TPVERsp r;
    r.stPVEMonsterInfo = record(s->chapter_ptr->number, s->number, stars);
    DataCenter::sharedDataCenter()->pveFightDataSource.getData().questId = id;
    DataCenter::sharedDataCenter()->updatePVEFightInfo(r);
  }
  StudioDialog* bossDialog() {
    for (int i = 0; i < root->getPopComponentsCount(); ++i)
      if (auto* d = dynamic_cast<SpecialBossStageDialog*>(root->getPopComponent(i))) return d;
    return nullptr;
  }

  screens::Stage harness;
  zeltest::ProtocolState state;
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PVEService* campaign = nullptr;
  zeltest::GameTestServer server;
  RootScene* root = nullptr;
  PVEScene* page = nullptr;
};

TEST_F(CampaignScreenTest, OpensOnTheFirstChapterOfANewPlayer) {
  ASSERT_NE(open(), nullptr);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  ASSERT_EQ(page->getChapterScenes().size(), 1u);
  EXPECT_EQ(page->getPage()->getCurPageIndex(), 0);
  EXPECT_EQ(page->getPriorButton()->GetSubIndex(), PVEScene::kButtonOff);
  EXPECT_EQ(page->getNextButton()->GetSubIndex(), PVEScene::kButtonOff);
  EXPECT_EQ(page->getTitleSprite()->GetSubIndex(), 0);
  EXPECT_FALSE(stage(1)->isLock);
  EXPECT_TRUE(stage(2)->isLock);
  EXPECT_EQ(progressRequests(), 1u);
}

TEST_F(CampaignScreenTest, AReconnectionAsksOnceAndTheReplyEndsTheWait) {
  ASSERT_NE(open(), nullptr);
  // The reconnection's reply waits for the test (real time, 5 s at most),
  // so the wait is seen before it ends.
  auto release = std::make_shared<std::atomic<bool>>(false);
  server.serve<msg::PveProgress>([release](const gs::TPVEProgressReq&) {
    for (int i = 0; i < 500 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gs::TPVEProgressRsp r;
    r.iProgressValue = 1;
    return r;
  });
  page->replayStart();
  page->replaySuccess();
  EXPECT_TRUE(page->isReplayPending());
  harness.frames(1);
  EXPECT_FALSE(page->isReplayPending());
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  *release = true;
  ASSERT_TRUE(until([&] { return !WaitingAnimation::hasWaitingAnimation(); }));
  harness.frames(5);
  EXPECT_EQ(progressRequests(), 2u);
}

TEST_F(CampaignScreenTest, HourZeroAsksWithoutTheWait) {
  ASSERT_NE(open(), nullptr);
  harness.advance(24 * 3600 * 1000);
  page->getRefreshTimer().doCheckTime();
  ASSERT_TRUE(page->getRefreshTimer().isDue());
  harness.frames(1);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  ASSERT_TRUE(server.waitForRequests(2));
  ASSERT_TRUE(until([&] { return progressRequests() == 2u; }));
  harness.frames(5);
  EXPECT_EQ(progressRequests(), 2u);
}

// What a win opened plays when the screen shows again: the unlock
// animations, a new chapter's map, the clearance, the special boss.
struct AfterWinCase {
  const char* what;
  int normalStars;  // of stages 1 and 2
  int bossStarsBefore, bossStarsWon;
  size_t mapsBefore;
  bool cleared, bossDialog;
  int nextLook;  // the next button's look once shown
  // Frames after the showing: still waiting at the first, over by the second.
  int waiting, over;
};

std::ostream& operator<<(std::ostream& o, const AfterWinCase& c) { return o << c.what; }

class AfterWin : public CampaignScreenTest, public ::testing::WithParamInterface<AfterWinCase> {};

TEST_P(AfterWin, PlaysWhatTheWinOpened) {
  const AfterWinCase& c = GetParam();
  gs::TPVEProgressRsp held;
  gs::TBigGapPVEInfo& ch = held.mapBigGapPVEInfo[0];
  ch.iChapterID = 0;
  ch.mapPVEMonsterInfo[0] = record(0, 0, c.normalStars);
  ch.mapPVEMonsterInfo[1] = record(0, 1, c.normalStars);
  ch.mapPVEMonsterInfo[2] = record(0, 2, c.bossStarsBefore);
  held.iProgressValue = 1;
  server.serve<msg::PveProgress>([held](const gs::TPVEProgressReq&) { return held; });
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(page->getChapterScenes().size(), c.mapsBefore);
  harness.frames(5);  // the first showing's sequence, with nothing to play
  won(3, c.bossStarsWon);
  EXPECT_EQ(page->getClearedChapter() != nullptr, c.cleared);
  page->showNotify();
  // Input waits for the sequence; a new chapter has its map.
  EXPECT_FALSE(root->isFocusable());
  EXPECT_EQ(page->getChapterScenes().size(), 2u);
  EXPECT_EQ(page->getNextButton()->GetSubIndex(), c.nextLook);
  harness.frames(c.waiting);
  EXPECT_EQ(bossDialog(), nullptr);
  EXPECT_FALSE(root->isFocusable());
  harness.frames(c.over - c.waiting);
  EXPECT_EQ(bossDialog() != nullptr, c.bossDialog);
  EXPECT_TRUE(root->isFocusable());
  EXPECT_TRUE(page->getUnlockedStages().empty());
  EXPECT_EQ(page->getClearedChapter(), nullptr);
  if (StudioDialog* d = bossDialog()) d->dispose();
}

// A frame is 33 ms: the boss waits 1.0 s after a clearance, none without.
// Raised to three stars, the player stands on chapter 1 already: the last.
INSTANTIATE_TEST_SUITE_P(Campaign, AfterWin,
                         ::testing::Values(AfterWinCase{"clearedWithThreeStars", 3, 0, 3, 1, true, true,
                                                        PVEScene::kNextNewChapter, 15, 40},
                                           AfterWinCase{"raisedToThreeStars", 3, 1, 3, 2, false, true,
                                                        PVEScene::kButtonOff, 0, 3},
                                           AfterWinCase{"clearedWithOneStar", 1, 0, 1, 1, true, false,
                                                        PVEScene::kNextNewChapter, 15, 40}));

// The guard gives input back after 3 s even when the sequence never ends.
TEST_F(CampaignScreenTest, TheInputGuardEndsAfterThreeSeconds) {
  ASSERT_NE(open(), nullptr);
  won(1, 2);
  page->showNotify();
  EXPECT_FALSE(root->isFocusable());
  page->remvoveAllActions();  // the sequence is gone
  harness.frames(85);         // 2.8 s
  EXPECT_FALSE(root->isFocusable());
  harness.frames(10);  // 3.1 s
  EXPECT_TRUE(root->isFocusable());
}

// A progress that reaches chapter 1: the screen opens on its map.
gs::TPVEProgressRsp secondChapterReached() {
  gs::TPVEProgressRsp r;
  gs::TBigGapPVEInfo& ch = r.mapBigGapPVEInfo[0];
  ch.iChapterID = 0;
  ch.mapPVEMonsterInfo[0] = record(0, 0, 3);
  ch.mapPVEMonsterInfo[1] = record(0, 1, 3);
  ch.mapPVEMonsterInfo[2] = record(0, 2, 1);
  r.iProgressValue = 1;
  return r;
}

// A place on the maps that neither a stage icon, a button nor a bar covers,
// and the colours of the demo maps of chapters 0 and 1 there.
const int kMapX = 600, kMapY = 860;
const screens::Pixel kFirstMap{0x2E, 0x4A, 0x2E, 0xFF}, kSecondMap{0x4A, 0x3A, 0x2A, 0xFF};

bool shows(const screens::Stage& stage, screens::Pixel want) {
  const screens::Pixel p = stage.at(kMapX, kMapY);
  auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
  return near(p.r, want.r) && near(p.g, want.g) && near(p.b, want.b);
}

// The screen opens in the frame of the reply on the chapter reached, with
// that map's images; the other map is built holding its images, which the
// worker decodes after that first paint, and shows them once scrolled to.
TEST_F(CampaignScreenTest, OpensOnTheReachedMapAndTheOthersFollow) {
  server.serve<msg::PveProgress>([](const gs::TPVEProgressReq&) { return secondChapterReached(); });
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(page->getChapterScenes().size(), 2u);
  ChapterScene* first = page->getChapterScenes()[0];
  ChapterScene* second = page->getChapterScenes()[1];
  EXPECT_EQ(page->getPage()->getCurPageIndex(), 1);
  EXPECT_FALSE(second->holdsSceneImages());
  EXPECT_TRUE(shows(harness, kSecondMap)) << "the first frame";
  EXPECT_TRUE(first->holdsSceneImages());
  EXPECT_FALSE(first->isResLoaded());
  ASSERT_TRUE(until([&] { return !page->isLoading() && !first->holdsSceneImages(); }));
  EXPECT_TRUE(first->isResLoaded());
  page->priorChapter(nullptr, nullptr);
  ASSERT_TRUE(until([&] { return page->getPage()->getState() == Page::kIdle; }));
  harness.frames(1);
  EXPECT_EQ(page->getPage()->getCurPageIndex(), 0);
  EXPECT_TRUE(shows(harness, kFirstMap));
  // Nothing the first chapter's stages show went with the wait.
  EXPECT_FALSE(first->getStageIcons().empty());
}

// A screen deleted while the other maps are decoded stops the worker and
// waits for it; nothing of it runs after.
TEST_F(CampaignScreenTest, AScreenDeletedMidLoadCancelsAndJoins) {
  root = screens::showRootScene(harness);
  for (int i = 0; i < 5; ++i) {
    PVEScene* early = new PVEScene();
    SystemManager::getSystemInstance()->append(early);
    gs::TPVEProgressRsp r = secondChapterReached();
    early->getController()->parsePVEProgressMsg(&r);
    EXPECT_TRUE(early->isLoaded());
    harness.frames(1);  // painted: the next handling starts the worker
    early->handle(0);
    EXPECT_TRUE(early->isLoading());
    SystemManager::getSystemInstance()->remove(early);
    delete early;
    harness.frames(2);
  }
}

// The development entry fights its demo stage through the stage dialog.
TEST_F(CampaignScreenTest, TheDemoEntryFightsItsStageFromTheDialog) {
  PVEScene::rearmDemoEntry();
  Settings::set("zel.first_scene", "fight");
  Settings::set(kDemoStageSetting, "1");
  ASSERT_NE(open(), nullptr);
  Settings::unset("zel.first_scene");
  Settings::unset(kDemoStageSetting);
  FightGaugeScene* gauge = nullptr;
  SystemManager* sys = SystemManager::getSystemInstance();
  for (int i = 0; i < sys->getPopComponentsCount(); ++i)
    if (auto* g = dynamic_cast<FightGaugeScene*>(sys->getPopComponent(i))) gauge = g;
  Component* top = sys->getRoot();
  for (int i = 0; !gauge && top && i < top->getPopComponentsCount(); ++i)
    gauge = dynamic_cast<FightGaugeScene*>(top->getPopComponent(i));
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(server.waitForRequest(msg::PveFight::kId));
  EXPECT_EQ(DataCenter::sharedDataCenter()->pveFightDataSource.getData().questId, 1);
}

}  // namespace
}  // namespace screentest
}  // namespace pve
}  // namespace zelframe
