// The enemy fight's result and the attack's summary on the screens
// harness's stage over the demo set: the pages by outcome, the city and the
// amounts of a won fight, the summary's count and lines, and its closing,
// by a tap or the back key, leaving the enemy territory.
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryFightResultScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyFightRewardDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"

namespace zelframe {
namespace {

std::string enemyUtf8(const char* gbk) { return gbk ? ZAduzev::G_CodeConverter::toUtf8(gbk) : std::string(); }

class EnemyResultStage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  void TearDown() override { EnemyTerritoryModel::destroyInstance(); }
  static gs::TMatcherTerritoryFightRsp& stored() {
    return DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().tLastFightRsp;
  }
  static void fight(bool won, int silver, int honour) {
    gs::TMatcherTerritoryFightRsp& rsp = stored();
    rsp = gs::TMatcherTerritoryFightRsp();
    rsp.stFightSequence.iWin = won ? 0 : 1;
    rsp.stCity.iCityID = 1008;  // 濮阳
    if (silver >= 0) rsp.stRewardBag.mapCurrency[1] = silver;
    if (honour >= 0) rsp.stRewardBag.mapCurrency[12] = honour;
  }
  static bool onScene(StudioWindow* w, int scene) {
    return static_cast<CABase*>(w->getScene()) == w->getProject()->GetObject(scene, ATYPE_SCENE);
  }
  screens::Stage stage;
};

TEST_F(EnemyResultStage, EachOutcomeHasItsPageWithItsReplayAndCloseButtons) {
  struct Case {
    bool won;
    int scene, replay, hide;
  } cases[] = {{true, 25, 6, 8}, {false, 13, 5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    fight(c.won, 450, 5);
    StudioDialog* d = FightRegistry::makeResultDialog(ENEMY_TERRITORY_FIGHT_TYPE, nullptr);
    auto* r = dynamic_cast<EnemyTerritoryFightResultScene*>(d);
    ASSERT_NE(r, nullptr);
    stage.adopt(r);
    EXPECT_EQ(r->getFightType(), ENEMY_TERRITORY_FIGHT_TYPE);
    EXPECT_EQ(r->getIsWin(), c.won);
    EXPECT_TRUE(onScene(r, c.scene));
    for (int id : {c.replay, c.hide}) ASSERT_NE(screenkit::sceneSprite(r, id), nullptr) << id;
    EXPECT_EQ(r->cityName() != nullptr, c.won);
  }
}

TEST_F(EnemyResultStage, AWonFightShowsTheCityAndTheAmountsAMissingCurrencyAsZero) {
  fight(true, 450, -1);
  auto* r = new EnemyTerritoryFightResultScene();
  stage.adopt(r);
  ASSERT_NE(r->cityName(), nullptr);
  EXPECT_EQ(enemyUtf8(r->cityName()->getString()), "濮阳");
  EXPECT_EQ(r->silverShown(), "450");
  EXPECT_EQ(r->honourShown(), "0");
  // A city the table does not know shows no name; the amounts still show.
  fight(true, 10, 5);
  stored().stCity.iCityID = 99;
  auto* unknown = new EnemyTerritoryFightResultScene();
  stage.adopt(unknown);
  EXPECT_EQ(unknown->cityName(), nullptr);
  EXPECT_EQ(unknown->honourShown(), "5");
}

// The store of a fight waits 1 s (3 s when guarded); a replay that ends
// sooner still shows this fight, not the one before it.
TEST_F(EnemyResultStage, AReplayEndingBeforeTheDelayedStoreShowsItsOwnFight) {
  struct NoView : EnemyMatchView {
    void centreEnemyMap() override {}
    void checkCastleIsFriendGuard(gs::TFightSequence*, bool, gs::TGuardFriendInfo&) override {}
  } view;
  fight(false, -1, -1);  // the previous fight, lost
  EnemyTerritoryController controller(&view);
  gs::TMatcherTerritoryFightRsp reply;
  reply.stFightSequence.iWin = 0;
  reply.stCity.iCityID = 1008;
  reply.bFriendGuard = true;
  reply.stRewardBag.mapCurrency[1] = 70;
  controller.execute(msg::MatcherTerritoryFight::kId, &reply);
  ASSERT_TRUE(controller.fightPending());
  auto* r = dynamic_cast<EnemyTerritoryFightResultScene*>(
      FightRegistry::makeResultDialog(ENEMY_TERRITORY_FIGHT_TYPE, nullptr));
  ASSERT_NE(r, nullptr);
  stage.adopt(r);
  EXPECT_TRUE(r->getIsWin());
  EXPECT_EQ(r->silverShown(), "70");
  EXPECT_FALSE(controller.fightPending());
}

class SummaryStage : public EnemyResultStage {
 protected:
  void SetUp() override {
    EnemyResultStage::SetUp();
    EnemyTerritoryData& d = DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData();
    d.vecTakenCityIds = {1007, 1008, 1013};
    d.tLastFightRsp.stCaptureSumInfo.iParam0 = 1350;
    d.tLastFightRsp.stCaptureSumInfo.iParam1 = 15;
    EnemyTerritoryModel::sharedInstance()->initFromSrvMsg(nullptr);
  }
  EnemyFightRewardDialog* open() {
    auto* d = new EnemyFightRewardDialog([this] { ++left; });
    d->show(SystemManager::getSystemInstance());
    return d;
  }
  int left = 0;
};

TEST_F(SummaryStage, TheSummaryShowsTheCitiesCentredAndTheSilverAndHonourTaken) {
  EnemyFightRewardDialog* d = open();
  ASSERT_NE(d->countText(), nullptr);
  EXPECT_STREQ(d->countText()->getString(), "3");
  const orect box = screenkit::layoutRect(d, EnemyFightRewardDialog::kCountItem);
  EXPECT_EQ(d->countText()->getX(), box.iax + (box.getw() - d->countText()->getWidth()) / 2);
  EXPECT_EQ(enemyUtf8(d->silverLine()->getString()), "银两：1350");
  EXPECT_EQ(enemyUtf8(d->honourLine()->getString()), "荣誉：15");
  EXPECT_TRUE(d->animated());
  stage.frames(10);
  d->dispose();
  stage.frames(1);
  EXPECT_EQ(left, 1);
}

// Each figure reads on its own at every frame of the animation: a rising
// copy, once shown, stands clear of its line's text ("银两：1350" read
// "13501350" while the copy rose from the line's own number).
TEST_F(SummaryStage, TheRisingCopiesNeverCoverTheFiguresTheyAddTo) {
  EnemyFightRewardDialog* d = open();
  ASSERT_TRUE(d->animated());
  struct Case {
    const char* name;
    StringItem* line;
    int first;
  } cases[] = {{"silver", d->silverLine(), 0}, {"honour", d->honourLine(), 2}};
  int shownCopies = 0;
  const int frames = 120;  // past the combiner's 1.3 s
  for (int f = 0; f < frames; ++f) {
    stage.frames(1);
    for (const Case& c : cases) {
      const int textEnd =
          c.line->getX() + StringItem::getGBKStringWidth(c.line->getString(), c.line->getFontHeight());
      const int top = c.line->getY(), bottom = c.line->getY() + c.line->getFontHeight();
      for (int i = c.first; i < c.first + 2; ++i) {
        StringItem* copy = d->risingCopy(i);
        ASSERT_NE(copy, nullptr);
        Component* in = d->rewardHolder();
        const std::vector<Component*> placed = in->getChildren();
        if (std::find(placed.begin(), placed.end(), copy) == placed.end()) continue;
        if (!copy->isVisible() || copy->getAlpha() <= 0) continue;
        ++shownCopies;
        // The copies centre their text in their box.
        const int copyText = StringItem::getGBKStringWidth(copy->getString(), copy->getFontHeight());
        const int x = in->getX() + copy->getX() + (copy->getWidth() - copyText) / 2;
        const int y = in->getY() + copy->getY();
        const bool apart = x >= textEnd || y + copy->getFontHeight() <= top || y >= bottom;
        EXPECT_TRUE(apart) << c.name << " copy " << i << " at frame " << f << ": (" << x << ", " << y
                           << ") over the line's text up to x " << textEnd << " on y " << top << ".."
                           << bottom;
      }
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(shownCopies, 0) << "no copy ever rose";
  d->dispose();
  stage.frames(1);
}

TEST_F(SummaryStage, TheBackKeyLeavesTheEnemyTerritoryOnceLikeATap) {
  EnemyFightRewardDialog* d = open();
  stage.frames(2);
  d->keyPressed(4);
  stage.frames(2);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(SystemManager::getSystemInstance()->hasPopComponent(d));
}

}  // namespace
}  // namespace zelframe
