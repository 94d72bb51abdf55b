// The ladder's result model and dialog over a fight window: the model from
// the ladder's record of a fixture battle, the win's rewards and ranks, the
// loss's rewards, return by tap and by the back key, and the replay of the
// stored ladder fight, skippable at once; the share button by the start
// platform, and a tap on it with and without the share action; the
// tutorial's stories switched with the guides.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/Util/ImageNumber.h"
#include "tests/client/Scene/FightResult/ResultWorld.h"

using namespace zelframe;

namespace {

class LadderResultTest : public resulttest::FightWindowTest {
 protected:
  void TearDown() override {
    PVPFightResultScene::setShareAction(nullptr);
    AbstractFightResultScene::setStorySwitch(nullptr);
    sys->setAppStartPlatform(0);
    FightWindowTest::TearDown();
  }
  // The fixture's battle as the ladder stores it.
  void takeLadder(const std::string& fixture) {
    zeltest::LadderFight l;
    std::string why;
    ASSERT_TRUE(zeltest::ladderFixtureReply(fixture, l, &why)) << why;
    PVPFightResultModel::storeBattle(l.reply, l.lastRank, l.currentRank);
  }
  // The dialog of the stored battle on a fight window, as the fight scene
  // opens it by the ladder's fight type.
  PVPFightResultScene* open(const std::string& fixture) {
    takeLadder(fixture);
    openFight();
    auto* r = dynamic_cast<PVPFightResultScene*>(FightRegistry::makeResultDialog(PVP_FIGHT_TYPE, nullptr));
    EXPECT_NE(r, nullptr);
    if (!r) return nullptr;
    r->show(fight);
    r->setBackUI(window);
    return r;
  }
  static CSprite* button(StudioWindow* w, int id) {
    return dynamic_cast<CSprite*>(w->getBaseInLayout(PVPFightResultScene::kButtonLayer, id));
  }
  void tapButton(PVPFightResultScene* r, int id) {
    CSprite* b = button(r, id);
    ASSERT_NE(b, nullptr) << id;
    tap(r->getX() + b->getX() + b->getWidth() / 2, r->getY() + b->getY() + b->getHeight() / 2);
  }
  static std::vector<int> numbersOn(Component* holder) {
    std::vector<int> out;
    for (int i = 0; holder && i < holder->getComponentsCount(); ++i)
      if (auto* n = dynamic_cast<ImageNumber*>(holder->getComponent(i)))
        if (n->getDigitCount() > 0) out.push_back(n->getNumber());
    return out;
  }
};

TEST_F(LadderResultTest, TheModelTakesTheLaddersRecordOfTheBattle) {
  EXPECT_EQ(PVPFightResultModel::lastFightSequence(), nullptr);
  struct Case {
    const char* fixture;
    bool win;
    int rewardA, rewardB, last, current;
  };
  const Case cases[] = {{"basic", true, 1200, 30, 58, 41}, {"melee-lost", false, 300, 5, 58, 58}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    takeLadder(c.fixture);
    PVPFightResultModel m;  // converts at once
    EXPECT_EQ(m.isWin, c.win);
    EXPECT_EQ(m.rewardA, c.rewardA);
    EXPECT_EQ(m.rewardB, c.rewardB);
    EXPECT_EQ(m.lastRank, c.last);
    EXPECT_EQ(m.currentRank, c.current);
    ASSERT_NE(PVPFightResultModel::lastFightSequence(), nullptr);
    EXPECT_EQ(PVPFightResultModel::lastFightSequence()->iWin, c.win ? 0 : 1);
  }
  // Converting again follows the record.
  PVPFightResultModel m;
  DataCenter::sharedDataCenter()->pvpDataSource.getData().currentRank = 7;
  m.convertWyz2UiData(nullptr);
  EXPECT_EQ(m.currentRank, 7);
}

TEST_F(LadderResultTest, TheWinAnimatesRewardsAndRanksAndItsReturnGoesBack) {
  PVPFightResultScene* r = open("basic");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->getIsWin());
  EXPECT_EQ(r->getFightType(), PVP_FIGHT_TYPE);
  EXPECT_TRUE(endsWith(musicPath(), "Music/win.mp3")) << musicPath();
  frames(3);
  std::vector<int> shown = numbersOn(r->getWinHolder());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{30, 41, 41, 58, 1200}));
  EXPECT_EQ(r->getRewardsHolder(), nullptr);
  EXPECT_NE(button(r, PVPFightResultScene::kWinReplay), nullptr);
  tapButton(r, PVPFightResultScene::kWinHide);
  expectReturned();
}

TEST_F(LadderResultTest, TheLossShowsBothRewardsAndTheBackKeyReturns) {
  PVPFightResultScene* r = open("melee-lost");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->getIsWin());
  EXPECT_TRUE(endsWith(musicPath(), "Music/lose.mp3")) << musicPath();
  EXPECT_EQ(r->getWinHolder(), nullptr);
  Component* rewards = r->getRewardsHolder();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(numbersOn(rewards), (std::vector<int>{300, 5}));
  // Each at its layout item: reward A at item 6, B at item 5.
  const int items[] = {PVPFightResultScene::kLoseRewardAItem, PVPFightResultScene::kLoseRewardBItem};
  for (int i = 0; i < 2; ++i) {
    CABase* at = r->getBaseInLayout(0, items[i]);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(rewards->getComponent(i)->getX(), at->getX());
    EXPECT_EQ(rewards->getComponent(i)->getY(), at->getY());
  }
  EXPECT_NE(button(r, PVPFightResultScene::kLoseReplay), nullptr);
  EXPECT_TRUE(r->keyPressed(AbstractFightResultScene::kBackKey));
  expectReturned();
}

TEST_F(LadderResultTest, ReplayingTheLadderFightLetsThePlayerSkipAtOnce) {
  PVPFightResultScene* r = open("basic");
  ASSERT_NE(r, nullptr);
  // The first showing was not skippable.
  GameSvrClientProto::TFightSequence& stored =
      DataCenter::sharedDataCenter()->pvpDataSource.getData().fightSequence;
  stored.iIsSkippable = 0;
  stored.iSkipTime = 9;
  tapButton(r, PVPFightResultScene::kWinReplay);
  FightGaugeScene* g = gaugeOnTop();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getBackUI(), window);
  EXPECT_EQ(g->getFight().iIsSkippable, 1);
  EXPECT_EQ(g->getFight().iSkipTime, 0);
  EXPECT_EQ(g->getFight().vecRounds.size(), stored.vecRounds.size());
  // The ladder's replay goes on over the screen the fight came from.
  EXPECT_EQ(sys->getComponent(0), window);
  fight = nullptr;  // handed to deferred deletion
  awaitReplay();
}

struct ShareCase {
  const char* name;
  int platform;
  int share;   // -1 no share action, else what it answers
  bool shown;  // the share button instead of its stand-in
  int calls;
  bool toast;
};

TEST_F(LadderResultTest, TheShareButtonShowsForLumoAndATapSharesOrAsksForLumo) {
  const ShareCase cases[] = {
      {"not started through Lumo", kAppPlatformTavvi, -1, false, 0, false},
      {"nothing to share with", kAppPlatformLumo, -1, true, 0, true},
      {"the share action cannot", kAppPlatformLumo, 0, true, 1, true},
      {"the share action shares", kAppPlatformLumo, 1, true, 1, false},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Toast::destroyInstance();  // the last case's toast is still up
    sys->setAppStartPlatform(c.platform);
    int calls = 0;
    PVPFightResultScene* with = nullptr;
    if (c.share < 0)
      PVPFightResultScene::setShareAction(nullptr);
    else
      PVPFightResultScene::setShareAction([&calls, &with, &c](PVPFightResultScene& d) {
        ++calls;
        with = &d;
        return c.share == 1;
      });
    PVPFightResultScene* r = open("basic");
    ASSERT_NE(r, nullptr);
    CSprite* share = button(r, PVPFightResultScene::kShareButton);
    CSprite* standIn = button(r, PVPFightResultScene::kShareStandIn);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(share->isVisible(), c.shown);
    EXPECT_EQ(standIn->isVisible(), !c.shown);
    tapButton(r, PVPFightResultScene::kShareButton);
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_EQ(with, r);
    }
    EXPECT_EQ(toastText(), c.toast ? gbk("请安装最新版本手机Lumo") : "");
    // The dialog stays up whatever the share did.
    EXPECT_TRUE(fight->hasPopComponent(r));
    closeFight();
  }
}

// The stories follow the guides: on with the dialog and at its return,
// off for the replay (which the fight runs without them).
TEST_F(LadderResultTest, TheStoriesGoOnWithTheDialogAndOffForTheReplay) {
  std::vector<bool> switched;
  AbstractFightResultScene::setStorySwitch([&switched](bool on) { switched.push_back(on); });
  PVPFightResultScene* r = open("melee-lost");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(switched, (std::vector<bool>{true}));
  tapButton(r, PVPFightResultScene::kLoseHide);
  expectReturned();
  EXPECT_EQ(switched, (std::vector<bool>{true, true}));

  switched.clear();
  r = open("melee-lost");
  ASSERT_NE(r, nullptr);
  tapButton(r, PVPFightResultScene::kLoseReplay);
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
  fight = nullptr;
  ASSERT_NE(gaugeOnTop(), nullptr);
  awaitReplay();
}

}  // namespace
