// The territory fight's result dialog on the screens harness's stage: its
// pages by outcome, the buttons held for the lord's panel, the amounts of
// the reward bag; the victory picture's touch lock on the stage's clock.
#include "client/Scene/TerritoryScene/TerritoryFightResult.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

const int kLordId = 1;  // the lord among the levelled-up heroes

class ResultStage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  // The territory record of a fight: won or lost, the lord levelled up or not.
  static void fight(bool won, bool lordUp, int exp = 30, int silver = 200) {
    DataCenter* d = DataCenter::sharedDataCenter();
    auto& rsp = d->territoryDataSource.getData().tLastFightRsp;
    rsp = GameSvrClientProto::TTerritoryFightRsp();
    rsp.stFightSequence.iWin = won ? 0 : 1;
    if (exp >= 0) rsp.stRewardBag.mapCurrency[FightResultModel::kCurrencyExp] = exp;
    if (silver >= 0) rsp.stRewardBag.mapCurrency[FightResultModel::kCurrencyCoin] = silver;
    rsp.stCity.iParam7 = 2;
    d->territoryFightDataSource.getData().levelUpHero =
        lordUp ? std::vector<int>{kLordId} : std::vector<int>{};
  }
  // The dialog the fight scene makes; kept by the stage unless the test
  // shows it (a shown dialog goes with its dispose).
  TerritoryFightResultScene* open(bool keep = true) {
    StudioDialog* d = FightRegistry::makeResultDialog(TERRITORY_FIGHT_TYPE, nullptr);
    auto* r = dynamic_cast<TerritoryFightResultScene*>(d);
    EXPECT_NE(r, nullptr);
    if (r && keep) stage.adopt(r);
    return r;
  }
  static bool onScene(StudioWindow* w, int scene) {
    return static_cast<CABase*>(w->getScene()) == w->getProject()->GetObject(scene, ATYPE_SCENE);
  }
  static CSprite* button(StudioWindow* w, int id) {
    return dynamic_cast<CSprite*>(w->getBaseInLayout(1, id));
  }
  screens::Stage stage;
};

TEST_F(ResultStage, EachOutcomeHasItsPageAndReplayButton) {
  struct Case {
    bool won;
    int scene, replay;
  } cases[] = {{true, 24, 4}, {false, 13, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    fight(c.won, false);
    TerritoryFightResultScene* r = open();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getFightType(), TERRITORY_FIGHT_TYPE);
    EXPECT_EQ(r->getIsWin(), c.won);
    EXPECT_TRUE(onScene(r, c.scene));
    EXPECT_EQ(r->replaySprite(), c.replay);
    ASSERT_NE(button(r, c.replay), nullptr);
    EXPECT_TRUE(button(r, c.replay)->isFocusable());
    ASSERT_NE(button(r, 6), nullptr);
  }
}

TEST_F(ResultStage, TheAmountsComeFromTheFirstBagAndAMissingOneIsZero) {
  fight(true, false, 30, -1);
  TerritoryFightResultModel model;
  model.convertWyz2UiData(nullptr);
  EXPECT_TRUE(model.isWin);
  EXPECT_EQ(model.expGained, 30);
  EXPECT_EQ(model.coinGained, 0);
  EXPECT_EQ(model.grade, 2);
  EXPECT_EQ(model.questId, -1);
}

TEST_F(ResultStage, ALostFightWithALordLevelUpGivesItsOwnButtonsBack) {
  fight(false, true);
  TerritoryFightResultScene* r = open(false);
  ASSERT_NE(r, nullptr);
  CSprite* replay = button(r, 5);
  CSprite* hide = button(r, 6);
  ASSERT_NE(replay, nullptr);
  ASSERT_NE(hide, nullptr);
  // Held until the lord's panel is up.
  EXPECT_FALSE(replay->isFocusable());
  EXPECT_FALSE(hide->isFocusable());
  r->show(SystemManager::getSystemInstance());
  EXPECT_NE(r->getLordPanel(), nullptr);
  EXPECT_TRUE(replay->isFocusable());
  EXPECT_TRUE(hide->isFocusable());
  r->dispose();
  stage.frames(1);
}

TEST_F(ResultStage, TheVictoryPictureTakesEveryTouchAndClosesOnlyAfterItsLock) {
  SystemManager* root = SystemManager::getSystemInstance();
  auto* win = new FightWinAnimation();
  win->show(root);
  EXPECT_FALSE(win->isUnlocked());
  stage.frames(3);                           // 0.1 s
  EXPECT_TRUE(win->touchEventDown(10, 10));  // taken, not passed below
  EXPECT_TRUE(root->hasPopComponent(win));
  stage.frames(12);  // 0.5 s
  EXPECT_TRUE(win->touchEventDown(10, 10));
  EXPECT_TRUE(root->hasPopComponent(win)) << "still locked at 0.5 s";
  stage.frames(2);
  EXPECT_TRUE(win->isUnlocked());
  EXPECT_TRUE(win->touchEventDown(10, 10));
  EXPECT_FALSE(root->hasPopComponent(win));
  stage.frames(1);
}

}  // namespace
}  // namespace zelframe
