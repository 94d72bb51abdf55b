// The hero atlas: rows of at most five heads of one quality in the
// server's order, masked heads that do not react, the detail of an
// available general, and the chart asked again once after a reconnection.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/Table.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/Heros/HeroTreeScene.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "tests/client/Scene/Heros/HeroStage.h"

using namespace zelframe;
using namespace herostage;

namespace {

namespace gs = GameSvrClientProto;

class Atlas : public HeroStage {
 protected:
  // A demo general of the quality.
  static int generalOf(int quality) {
    for (int id = 101; id <= 116; ++id) {
      GameDBConfigProto::TGeneral* g = DBSearcher::sharedInstance()->searchHeroGeneral(id);
      if (g && g->iQuality == quality) return id;
    }
    return 0;
  }
  static std::vector<gs::TGeneralChartState> chart(std::vector<std::pair<int, int>> entries) {
    std::vector<gs::TGeneralChartState> out;
    for (auto& e : entries) {
      gs::TGeneralChartState s;
      s.iGeneralID = e.first;
      s.iState = e.second;
      out.push_back(s);
    }
    return out;
  }
  static std::vector<size_t> rowSizes(const HeroTreeScene& t) {
    std::vector<size_t> out;
    for (auto& r : t.getRows()) out.push_back(r.size());
    return out;
  }
};

TEST_F(Atlas, RowsHoldFiveHeadsOfOneQualityAtMost) {
  const int q3 = generalOf(3), q2 = generalOf(2), q1 = generalOf(1);
  ASSERT_TRUE(q3 && q2 && q1);
  struct Case {
    std::vector<std::pair<int, int>> entries;
    std::vector<size_t> rows;
  } cases[] = {
      {{{q3, 1}, {q3, 1}, {q3, 1}, {q3, 1}, {q3, 1}, {q3, 1}, {q3, 1}, {q2, 1}, {q2, 1}}, {5, 2, 2}},
      {{{q1, 1}, {q1, 1}, {q1, 1}, {q1, 1}, {q1, 1}, {q2, 1}}, {5, 1}},
      {{{q1, 1}, {9999, 1}, {q1, 2}}, {2}},
      {{}, {}},
  };
  HeroTreeScene atlas;
  for (Case& c : cases) {
    auto states = chart(c.entries);
    atlas.updateUI(states);
    EXPECT_EQ(rowSizes(atlas), c.rows);
    ASSERT_NE(atlas.getGrid(), nullptr);
    EXPECT_EQ(atlas.getGrid()->getRowCount(), (int)c.rows.size());
  }
}

TEST_F(Atlas, OnlyAvailableHeadsOpenTheirGeneral) {
  const int id = generalOf(1);
  HeroTreeScene atlas;
  auto states = chart({{id, 1}, {id, 0}, {id, 2}, {id, 5}});
  atlas.updateUI(states);
  ASSERT_EQ(rowSizes(atlas), (std::vector<size_t>{4}));
  const auto& heads = atlas.getRows()[0];
  EXPECT_NE(heads[0]->getItemActionCallback(), nullptr);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(heads[i]->getItemActionCallback(), nullptr) << i;
    EXPECT_EQ(heads[i]->getIntValue(0), id);
  }
  EXPECT_EQ(heads[3]->getIconId(), -1);
  EXPECT_EQ(heads[1]->getIconId(), DBSearcher::sharedInstance()->searchHeroGeneral(id)->iIcon);

  SystemManager* root = SystemManager::getSystemInstance();
  const int before = root->getPopComponentsCount();
  EXPECT_TRUE(atlas.heroHeadCallback(heads[0], nullptr));
  ASSERT_EQ(root->getPopComponentsCount(), before + 1);
  auto* d = dynamic_cast<HeroDetailScene*>(root->getPopComponent(before));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getState(), HeroDetailScene::SCENE_STATE_ATLAS);
  EXPECT_EQ(d->getHero()->heroID, id);
  EXPECT_EQ(d->getLevelText(), nullptr);
  root->removePopComponent(d);
  delete d;
}

TEST_F(Atlas, AHeadWithoutAGeneralSaysSo) {
  HeroTreeScene atlas;
  HeroIcon stray;
  stray.setIntValue(0, 9999);
  atlas.heroHeadCallback(&stray, nullptr);
  EXPECT_EQ(toastText(), "英雄谱找不到英雄信息");
}

TEST_F(Atlas, TwoReconnectionsWithoutAChartAskOnceThenSaySo) {
  HeroTreeScene atlas;
  atlas.replaySuccess();
  EXPECT_TRUE(atlas.isRequestRepeated());
  EXPECT_EQ(toastText(), "");
  atlas.replaySuccess();
  EXPECT_FALSE(atlas.isRequestRepeated());
  EXPECT_EQ(toastText(), "主公，获取英雄图鉴信息失败，请重试。");
  // A page that needs no refresh asks nothing.
  atlas.setRefreshNeeded(false);
  atlas.replaySuccess();
  EXPECT_FALSE(atlas.isRequestRepeated());
}

}  // namespace
