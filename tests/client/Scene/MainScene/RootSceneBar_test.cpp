// The root scene and its function bar: each switch highlights the entry's
// button, a refused or repeated switch leaves the bar as it was, and the
// ladder's "new" mark goes when the ladder is visited with the feed flag.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/MainScene/PlayInfoDetailScene.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"

namespace roottest {
namespace {

class RootBarTest : public RootSceneTest {
 protected:
  // The index of the one selected button, -1 for none, -2 for several.
  int selected() {
    int found = -1;
    for (int i = 0; i < kFuncItemCount; ++i) {
      FunctionItem* item = root_->getFuncSelScene()->getFunctionItem(i);
      if (!item || !item->getSprite()) continue;
      if (item->getSprite()->GetSubIndex() != kFunctionItemSelected) continue;
      found = found == -1 ? i : -2;
    }
    return found;
  }
};

TEST_F(RootBarTest, EachSwitchHighlightsItsButtonAndARepeatLeavesTheBar) {
  struct Case {
    const char* name;
    std::function<bool(RootScene*)> go;
    int selected;
  };
  const Case cases[] = {
      {"heroes", [](RootScene* r) { return r->gotoHero(); }, -1},
      {"campaign", [](RootScene* r) { return r->gotoBattle(); }, kFuncBattle},
      {"territory", [](RootScene* r) { return r->gotoTerritory(); }, kFuncTerritory},
      {"ladder", [](RootScene* r) { return r->gotoAlliance(); }, kFuncPvpLadder},
      {"shop", [](RootScene* r) { return r->gotoShop(SHOP_TAB_GOODS); }, kFuncShop},
      {"main city", [](RootScene* r) { return r->gotoMainScene(); }, kFuncMainCity},
  };
  makeRoot();
  ASSERT_NE(root_->getFuncSelScene()->getFunctionItem(0), nullptr);
  EXPECT_EQ(selected(), kFuncMainCity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.go(root_));
    EXPECT_EQ(selected(), c.selected);
    // Something else selected by hand: a repeated switch does not touch it.
    root_->getFuncSelScene()->updateScrollBar(kFuncAdventure);
    EXPECT_FALSE(c.go(root_));
    EXPECT_EQ(selected(), kFuncAdventure);
    root_->getFuncSelScene()->updateScrollBar(c.selected);
  }
}

TEST_F(RootBarTest, ARefusedFeatureGivesTheHighlightBack) {
  lordLevel_ = 0;
  makeRoot();
  ASSERT_TRUE(root_->gotoBattle());  // index 1
  // The tap on the shop's button selected it before the refusal.
  root_->getFuncSelScene()->updateScrollBar(kFuncShop);
  GuideCenter::shareInstance()->updateShopButtonEnabled();
  EXPECT_FALSE(root_->gotoShop(SHOP_TAB_GOODS));
  EXPECT_EQ(selected(), kFuncBattle);
  EXPECT_EQ(root_->getFuncSelIndex(), kFuncBattle);
}

TEST_F(RootBarTest, TheLadderWithTheFeedFlagLosesItsMarkAndTakesTheHighlight) {
  makeRoot();
  FunctionItem* ladder = root_->getFuncSelScene()->getFunctionItem(kFuncPvpLadder);
  FunctionItem* city = root_->getFuncSelScene()->getFunctionItem(kFuncMainCity);
  ASSERT_NE(ladder, nullptr);
  ASSERT_NE(city, nullptr);
  root_->getFuncSelScene()->setFunctionItemNewFlag(kFuncPvpLadder, true);
  DataCenter::sharedDataCenter()->feedDataSource.getData().iFeedFlag = 1;
  // Reached by a jump (a daily task), not by the bar: the main city's
  // button must not stay lit and untappable.
  ASSERT_TRUE(root_->gotoAlliance());
  EXPECT_FALSE(ladder->getNewFlag());
  EXPECT_EQ(DataCenter::sharedDataCenter()->feedDataSource.getData().iFeedFlag, 0);
  EXPECT_EQ(selected(), kFuncPvpLadder);
  EXPECT_TRUE(city->isFocusable());
  EXPECT_TRUE(root_->gotoMainScene());
  EXPECT_EQ(selected(), kFuncMainCity);
}

}  // namespace
}  // namespace roottest

namespace roottest {
namespace {

TEST_F(RootBarTest, ThePlayerDetailOpensCentredOverTheRootScene) {
  makeRoot();
  ASSERT_TRUE(root_->gotoPlayInfoDetail());
  PlayInfoDetailScene* detail = nullptr;
  for (Component* pop : root_->getPopComponents()) {
    if (auto* d = dynamic_cast<PlayInfoDetailScene*>(pop)) detail = d;
  }
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getX(), kRootW / 2 - detail->getWidth() / 2);
  EXPECT_EQ(detail->getY(), kRootH / 2 - detail->getHeight() / 2);
  detail->dispose();
  SystemManager::gc();
}

}  // namespace
}  // namespace roottest
