// The loading dialog: a given fight is preloaded and opens the fight scene;
// only an awaited reply is taken; an error reply and a reconnection close
// the dialog without a fight, the worker joined and the packages given back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/Protocol/Messages.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/FightFixtures.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

const int kLoadFrames = 200;
const int kLoadWaitMs = 10000;

class GaugeTest : public fighttest::FightTest {
 protected:
  void TearDown() override {
    // A fight scene the dialog opened is the shown screen: it goes first.
    if (FightScene* s = shownScene()) {
      SystemManager::show(window);
      delete s;
    }
    frames(2);
    Toast::destroyInstance();
    WaitingAnimation::destroyInstance();
    FightTest::TearDown();
  }
  FightScene* shownScene() { return dynamic_cast<FightScene*>(sys->getComponent(0)); }
  static gs::TPVERsp reply(const std::string& name) {
    gs::TPVERsp r;
    EXPECT_TRUE(zeltest::fightFixtureReply(name, r));
    return r;
  }
  FightGaugeScene* show(FightGaugeScene* g) {
    g->setBackUI(window);
    g->show(sys.get());
    return g;
  }
  // The worker reads files in real time: frames go on until it is done.
  bool loadUntilShown() {
    for (int i = 0; i < kLoadWaitMs && !shownScene(); ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return shownScene() != nullptr;
  }
};

TEST_F(GaugeTest, EffectIdsAreSortedOnce) {
  gs::TPVERsp r = reply("skills");
  EXPECT_EQ(FightGaugeScene::getIdsFromWyzData(r.stFightSequence), (std::vector<int>{2, 3, 4, 100, 101}));
  EXPECT_TRUE(FightGaugeScene::getIdsFromWyzData(reply("empty").stFightSequence).empty());
}

// A fight without turns still loads the shared tables and opens the scene,
// which takes the dialog's way back.
TEST_F(GaugeTest, AGivenFightIsPreloadedAndOpensTheFightScene) {
  gs::TPVERsp r = reply("empty");
  FightGaugeScene* g = show(new FightGaugeScene(nullptr, &r.stFightSequence, PVP_FIGHT_TYPE, false, true));
  EXPECT_FALSE(g->isAwaitingReply());
  // As on a shown screen: the wait animation goes up over the dialog (and
  // must come down with it).
  g->showNotify();
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  ASSERT_TRUE(loadUntilShown());
  EXPECT_EQ(shownScene()->getBackUI(), window);
  EXPECT_EQ(shownScene()->getFightType(), PVP_FIGHT_TYPE);
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
}

// The mend: a fight arriving while another loads is not taken (it travels
// on) and never touches the fight being loaded.
TEST_F(GaugeTest, OnlyAnAwaitedReplyIsTaken) {
  gs::TPVERsp given = reply("basic");
  gs::TPVERsp stray = reply("skills");
  FightGaugeScene* loading =
      show(new FightGaugeScene(nullptr, &given.stFightSequence, PVP_FIGHT_TYPE, false, false));
  EXPECT_FALSE(loading->execute(msg::PveFight::kId, &stray));
  EXPECT_FALSE(loading->execute(msg::TerritoryFight::kId, nullptr));
  EXPECT_EQ(loading->getFight().vecRounds.size(), given.stFightSequence.vecRounds.size());
  ASSERT_TRUE(loadUntilShown());
  FightScene* played = shownScene();
  SystemManager::show(window);
  delete played;

  StageModel stage;
  stage.id = 1;
  FightGaugeScene* waiting = show(new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, false, false));
  EXPECT_TRUE(waiting->isAwaitingReply());
  EXPECT_FALSE(waiting->execute(msg::EquipUpgrade::kId, &stray));
  EXPECT_TRUE(waiting->execute(msg::PveFight::kId, &given));
  EXPECT_FALSE(waiting->isAwaitingReply());
  EXPECT_FALSE(waiting->execute(msg::PveFight::kId, &stray));
  EXPECT_EQ(waiting->getFight().vecRounds.size(), given.stFightSequence.vecRounds.size());
  ASSERT_TRUE(loadUntilShown());
}

TEST_F(GaugeTest, AnErrorReplyClosesTheDialogWithoutAFight) {
  StageModel stage;
  FightGaugeScene* g = show(new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, false, false));
  gs::TPVERsp r = reply("error");
  EXPECT_TRUE(g->execute(msg::PveFight::kId, &r));
  frames(kLoadFrames / 4);
  EXPECT_EQ(shownScene(), nullptr);
  EXPECT_FALSE(sys->hasPopComponent(g));
}

// The mend: a reconnection during the preload stops and joins the worker
// before the dialog goes; no fight opens.
TEST_F(GaugeTest, AReconnectionDuringThePreloadJoinsTheWorkerAndAbandonsTheFight) {
  gs::TPVERsp r = reply("skills");
  FightGaugeScene* g = show(new FightGaugeScene(nullptr, &r.stFightSequence, PVP_FIGHT_TYPE, false, false));
  g->replaySuccess();
  EXPECT_FALSE(g->isLoading());
  frames(kLoadFrames / 4);
  EXPECT_EQ(shownScene(), nullptr);
}

// A dialog deleted while it loads (its worker reading, or its reply still
// due) gives back both packages, the worker stopped and joined before they
// go; no reconnection notice and no frame reaches it after (ASan).
TEST_F(GaugeTest, ADialogDeletedMidLoadLeavesNothingBehind) {
  gs::TPVERsp r = reply("skills");
  StageModel stage;
  struct Case {
    const char* name;
    bool loading;
    std::function<FightGaugeScene*()> make;
  };
  const Case cases[] = {
      {"a given fight", true,
       [&] { return new FightGaugeScene(nullptr, &r.stFightSequence, PVP_FIGHT_TYPE, false, false); }},
      {"awaiting its reply", false,
       [&] { return new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, false, false); }},
      {"its reply taken", true,
       [&] {
         auto* g = new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, false, false);
         EXPECT_TRUE(g->execute(msg::PveFight::kId, &r));
         return g;
       }},
  };
  ResManager* res = ResManager::sharedInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightGaugeScene* g = c.make();
    EXPECT_EQ(g->isLoading(), c.loading);
    EXPECT_EQ(res->countOf("FightEffect.pakx"), 1);
    EXPECT_EQ(res->countOf("FightRes.pakx"), 1);
    delete g;
    EXPECT_EQ(res->countOf("FightEffect.pakx"), 0);
    EXPECT_EQ(res->countOf("FightRes.pakx"), 0);
    sys->getCommunicationMgr()->notifyReplaySuccess();
    frames(3);
    EXPECT_EQ(shownScene(), nullptr);
  }
}

// A replay loads the last fight again, skippable at once.
TEST_F(GaugeTest, AReplayLoadsTheLastFightSkippableAtOnce) {
  StageModel stage;
  FightGaugeScene* first = show(new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, false, false));
  gs::TPVERsp r = reply("basic");
  ASSERT_TRUE(first->execute(msg::PveFight::kId, &r));
  ASSERT_TRUE(loadUntilShown());
  FightScene* played = shownScene();
  SystemManager::show(window);
  delete played;
  FightGaugeScene* again = show(new FightGaugeScene(&stage, nullptr, PVE_FIGHT_TYPE, true, false));
  EXPECT_FALSE(again->isAwaitingReply());
  again->replayFightProgress();
  EXPECT_EQ(again->getFight().iIsSkippable, 1);
  EXPECT_EQ(again->getFight().vecRounds.size(), r.stFightSequence.vecRounds.size());
  ASSERT_TRUE(loadUntilShown());
  EXPECT_TRUE(shownScene()->getCardManager()->isCanSkip());
}

}  // namespace

namespace {

// The development entry's fight: the demo stage of the setting, its loading
// dialog over the system object waiting for the game server's reply.
TEST_F(GaugeTest, TheDemoFightOfTheSetStageWaitsForItsReply) {
  Settings::set(kDemoStageSetting, "7");
  FightGaugeScene* gauge = startCampaignFight(demoStage(), nullptr);
  ASSERT_NE(gauge, nullptr);
  bool shown = false;
  for (int i = 0; i < sys->getPopComponentsCount(); ++i)
    if (sys->getPopComponent(i) == gauge) shown = true;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(gauge->isAwaitingReply());
  EXPECT_EQ(demoStage()->id, 7);
  gs::TPVERsp r = reply("basic");
  EXPECT_TRUE(gauge->execute(msg::PveFight::kId, &r));
  ASSERT_TRUE(loadUntilShown());
  Settings::unset(kDemoStageSetting);
}

}  // namespace
