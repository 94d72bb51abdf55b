// The hero and soul selection screens under the rules of their callers:
// kind filter, left-out and ticked ids, the maximum, single choice,
// refused deployed heroes, the empty text, the orders, and OK handing the
// ticked ids over in list order.
#include <gtest/gtest.h>

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

class Caller : public Component {
 public:
  void onOk(std::vector<int>& ids) {
    ++calls;
    got = ids;
  }
  int calls = 0;
  std::vector<int> got;
};

class Selection : public HeroStage {
 protected:
  static std::string countShown(ImageText* t) { return t ? std::string(t->getString()) : "none"; }
  template <typename Row>
  static Row* rowOf(const std::vector<Row*>& rows, int id) {
    for (Row* r : rows)
      if ((r->getHero() ? r->getHero()->gHeroID : -1) == id) return r;
    return nullptr;
  }
  static bool tick(HeroSelectItem* row) {
    return row->selectCallback(row->getEmptyMark(), nullptr), row->isChecked();
  }
};

TEST_F(Selection, TheMaximumStopsTheSixthTick) {
  HeroSelectScene s(-1, {}, {}, 5, E_HERO_COMPARATOR_2, false, true, nullptr);
  std::vector<HeroSelectItem*> free;
  for (HeroSelectItem* r : s.getRows())
    if (!r->getHero()->hasBattlePos()) free.push_back(r);
  ASSERT_GE(free.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(tick(free[i]));
  EXPECT_EQ(countShown(s.getCountDisplay()), "(5/5)");
  EXPECT_FALSE(tick(free[5]));
  EXPECT_EQ(toastText(), "英雄选择数量已经达到最大值");
  EXPECT_EQ(s.getCount(), 5);
  EXPECT_EQ(countShown(s.getCountDisplay()), "(5/5)");
}

TEST_F(Selection, DeployedHeroesAreRefusedWhenTheCallerSaysSo) {
  HeroSelectScene refusing(-1, {}, {}, 6, E_HERO_COMPARATOR_2, false, true, nullptr);
  HeroSelectItem* deployed = rowOf(refusing.getRows(), kDeployedRank0);
  ASSERT_NE(deployed, nullptr);
  EXPECT_FALSE(tick(deployed));
  EXPECT_EQ(toastText(), "主公请注意，不能选择上阵的英雄");
  EXPECT_EQ(refusing.getCount(), 0);
  HeroSelectScene allowing(-1, {}, {}, 1, E_HERO_COMPARATOR_1, true, false, nullptr);
  EXPECT_TRUE(tick(rowOf(allowing.getRows(), kDeployedRank0)));
}

TEST_F(Selection, SingleChoiceMovesTheTick) {
  Caller caller;
  HeroSelectScene s(-1, {}, {}, 1, E_HERO_COMPARATOR_1, true, false, "未上阵而且经验大于0的英雄才能被消耗");
  s.setOkNotify(&caller, static_cast<SelectOkHandler>(&Caller::onOk));
  HeroSelectItem* a = rowOf(s.getRows(), kRank2);
  HeroSelectItem* b = rowOf(s.getRows(), kLoneGeneral);
  EXPECT_TRUE(tick(a));
  EXPECT_TRUE(tick(b));
  EXPECT_FALSE(a->isChecked());
  EXPECT_FALSE(a->getCheckMark()->isVisible());
  EXPECT_EQ(countShown(s.getCountDisplay()), "(1/1)");
  s.okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(caller.calls, 1);
  EXPECT_EQ(caller.got, (std::vector<int>{kLoneGeneral}));
}

TEST_F(Selection, TheKindFilterListsOneGeneralAndTickedIdsCountFromTheStart) {
  // 1001 and 1017 are general 101; 1004 is ticked but of another general.
  HeroSelectScene s(101, {kSecond101, kLoneGeneral}, {}, 5, E_HERO_COMPARATOR_2, false, true, nullptr);
  ASSERT_EQ(s.getRows().size(), 2u);
  for (HeroSelectItem* r : s.getRows()) EXPECT_EQ(r->getHero()->heroID, 101);
  EXPECT_EQ(s.getCount(), 2);
  EXPECT_EQ(countShown(s.getCountDisplay()), "(2/5)");
  EXPECT_TRUE(rowOf(s.getRows(), kSecond101)->isChecked());
  EXPECT_FALSE(rowOf(s.getRows(), kDeployedRank0)->isChecked());
  // Order 2 is ascending: the level-3 hero before the level-5 one.
  EXPECT_EQ(s.getRows()[0]->getHero()->gHeroID, kSecond101);
}

TEST_F(Selection, AnEmptyListShowsTheEmptyTextAndPanel) {
  HeroSelectScene withText(101, {}, {kDeployedRank0, kSecond101}, 1, E_HERO_COMPARATOR_1, true, false,
                           "没有英雄");
  EXPECT_TRUE(withText.getRows().empty());
  ASSERT_NE(withText.getEmptyText(), nullptr);
  EXPECT_GE(withText.getComponentIndexOf(withText.getEmptyText()), 0);
  EXPECT_TRUE(withText.getScene()->GetSprite(HeroSelectScene::kEmptyPanelSprite)->isVisible());
  HeroSelectScene blank(101, {}, {kDeployedRank0, kSecond101}, 1, E_HERO_COMPARATOR_1, true, false, nullptr);
  EXPECT_EQ(blank.getEmptyText(), nullptr);
  EXPECT_FALSE(blank.getScene()->GetSprite(HeroSelectScene::kEmptyPanelSprite)->isVisible());
  EXPECT_LT(blank.getComponentIndexOf(blank.getList()), 0);
}

TEST_F(Selection, OkWithNothingTickedHandsOverAnEmptyList) {
  Caller caller;
  HeroSelectScene s(-1, {}, {}, 6, E_HERO_COMPARATOR_2, false, true, nullptr);
  s.setOkNotify(&caller, static_cast<SelectOkHandler>(&Caller::onOk));
  s.okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(caller.calls, 1);
  EXPECT_TRUE(caller.got.empty());
  s.cancelSelItemAction(nullptr, nullptr);
  EXPECT_EQ(caller.calls, 1);
}

TEST_F(Selection, AReconnectionRebuildsFromTheOpeningsTicks) {
  HeroSelectScene s(-1, {kRank2}, {}, 5, E_HERO_COMPARATOR_2, false, true, nullptr);
  EXPECT_TRUE(tick(rowOf(s.getRows(), kLoneGeneral)));
  EXPECT_EQ(s.getCount(), 2);
  s.replaySuccess();
  EXPECT_EQ(s.getCount(), 1);
  EXPECT_TRUE(rowOf(s.getRows(), kRank2)->isChecked());
  EXPECT_FALSE(rowOf(s.getRows(), kLoneGeneral)->isChecked());
}

TEST_F(Selection, TheOrdersSortByQualityRankLevelExperienceGeneral) {
  std::vector<THeroParam> heroes(5);
  // quality, rank, level, experience, general
  const int keys[5][5] = {
      {1, 0, 5, 0, 9}, {2, 0, 1, 0, 1}, {1, 1, 1, 0, 1}, {1, 0, 5, 10, 1}, {1, 0, 5, 0, 3}};
  std::vector<THeroParam*> list;
  for (int i = 0; i < 5; ++i) {
    heroes[i].category = keys[i][0];
    heroes[i].rank = keys[i][1];
    heroes[i].level = keys[i][2];
    heroes[i].experience = keys[i][3];
    heroes[i].heroID = keys[i][4];
    heroes[i].gHeroID = i;
    list.push_back(&heroes[i]);
  }
  auto ids = [&]() {
    std::vector<int> out;
    for (THeroParam* h : list) out.push_back(h->gHeroID);
    return out;
  };
  sortHeroes(list, E_HERO_COMPARATOR_1);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 0, 4}));
  sortHeroes(list, E_HERO_COMPARATOR_2);
  EXPECT_EQ(ids(), (std::vector<int>{4, 0, 3, 2, 1}));
  sortHeroes(list, 7);
  EXPECT_EQ(ids(), (std::vector<int>{4, 0, 3, 2, 1}));
}

TEST_F(Selection, SoulTicksNeverPassTheMaximumAndUntickingAlwaysWorks) {
  Caller caller;
  SoulSelectScene s(-1, {}, {}, 2);
  s.setOkNotify(&caller, static_cast<SelectOkHandler>(&Caller::onOk));
  ASSERT_GE(s.getRows().size(), 3u);
  auto tickSoul = [](SoulSelectItem* r) {
    r->selectCallback(r->getEmptyMark(), nullptr);
    return r->isChecked();
  };
  EXPECT_TRUE(tickSoul(s.getRows()[0]));
  EXPECT_TRUE(tickSoul(s.getRows()[2]));
  EXPECT_FALSE(tickSoul(s.getRows()[1]));
  EXPECT_EQ(toastText(), "英雄选择数量已经达到最大值");
  EXPECT_EQ(countShown(s.getCountDisplay()), "(2/2)");
  SoulSelectItem* first = s.getRows()[0];
  first->selectCallback(first->getCheckMark(), nullptr);
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(countShown(s.getCountDisplay()), "(1/2)");
  s.okSelItemAction(nullptr, nullptr);
  EXPECT_EQ(caller.got, (std::vector<int>{s.getRows()[2]->getSoul()->soulID}));
}

}  // namespace
