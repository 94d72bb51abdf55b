// Skill records, wearers, orders and the skill source's updates, over the
// small hero world (tests/client/Scene/Heros/HeroWorld.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Skill/SkillModel.h"
#include "support/heros/HeroWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

class SkillModelTest : public ::testing::Test {
 protected:
  SkillModel* skills() { return SkillModel::sharedModel(); }
  zeltest::HeroWorld world;
};

TEST_F(SkillModelTest, RecordsCarryTheTableRowsPowerAndWearer) {
  ASSERT_NE(skills(), nullptr);
  _TSkillPara* s = skills()->searchSkillParaById(71);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->skillId, 40001);
  EXPECT_EQ(s->skillLevel, 2);
  EXPECT_EQ(s->skillName, "skill40001");
  EXPECT_EQ(s->skillIconID, 1);
  EXPECT_EQ(s->quality, 3);
  EXPECT_EQ(s->iClass, 0);
  EXPECT_EQ(s->getSword(), 142);  // the script's 71 x 2 + 0.9, cut
  EXPECT_EQ(s->skillUser, "guan");
  EXPECT_EQ(s->iSkillHeroID, 5);
  // Carried by the lord: "主公" and the lord's head.
  _TSkillPara* lord = skills()->searchSkillParaById(72);
  ASSERT_NE(lord, nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(lord->skillUser), "主公");
  EXPECT_EQ(lord->iSkillHeroID, 9);
  EXPECT_EQ(lord->quality, 0);  // no skill-item row
  // At hero 12's place, which carries another skill: nobody.
  _TSkillPara* loose = skills()->searchSkillParaById(73);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->skillUser.empty());
  EXPECT_EQ(loose->iSkillHeroID, -1);
  EXPECT_TRUE(skills()->containSkillBySkillID(40002));
  EXPECT_FALSE(skills()->containSkillBySkillID(40003));
}

TEST_F(SkillModelTest, DetailsOfSkillsNotOwned) {
  _TSkillPara p;
  EXPECT_EQ(SkillModel::searchSkillDetailById(p, 40001, 2, 0), 1);
  EXPECT_EQ(p.fSword, 33);
  EXPECT_EQ(p.quality, 3);
  EXPECT_EQ(p.skillLevel, 2);
  _TSkillPara untouched;
  EXPECT_EQ(SkillModel::searchSkillDetailById(untouched, 40002, 1, 0), 0);  // no skill-item row
  EXPECT_EQ(untouched.skillLevel, 0);
  EXPECT_EQ(untouched.iId, -1);
}

TEST_F(SkillModelTest, OrdersOfSkillLists) {
  auto make = [](int id, int quality, int level, int skillId) {
    _TSkillPara* p = new _TSkillPara();
    p->iId = id;
    p->quality = quality;
    p->skillLevel = level;
    p->skillId = skillId;
    return p;
  };
  std::vector<_TSkillPara*> list{make(1, 1, 2, 5), make(2, 2, 1, 5), make(3, 1, 2, 5), make(4, 1, 3, 4),
                                 make(5, 1, 2, 6)};
  std::stable_sort(list.begin(), list.end(), SkillComparator2());
  std::vector<int> ids;
  for (auto* p : list) ids.push_back(p->iId);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 4, 2}));  // equal records keep their order
  std::stable_sort(list.begin(), list.end(), SkillComparator1());
  EXPECT_EQ(list.front()->iId, 2);
  EXPECT_EQ(list[1]->iId, 4);
  EXPECT_EQ(list.back()->skillId, 5);
  for (auto* p : list) delete p;
}

TEST_F(SkillModelTest, SourceUpdatesRebuildAndPassTheEvolutionNotice) {
  struct Counter : Observer {
    void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
    std::vector<int> ids;
  } watch;
  skills()->addObserver(&watch);
  SkillDataSource<SkillData>& source = DataCenter::sharedDataCenter()->skillDataSource;
  source.removeData({73, 99}, false);
  EXPECT_TRUE(watch.ids.empty());
  gs::TGameSkill up = source.getData().vecSkillSimpleInfo[0];
  up.iLevel = 1;
  gs::TGameSkill stranger = up;
  stranger.iID = 500;
  ObserverParam param;
  param.id = SkillModel::kNotifyEvolved;
  source.updateData({up, stranger}, true, &param);
  ASSERT_EQ(watch.ids.size(), 1u);
  EXPECT_EQ(watch.ids[0], SkillModel::kNotifyEvolved);
  EXPECT_EQ(source.getData().vecSkillSimpleInfo.size(), 2u);  // 73 gone, 500 not added
  EXPECT_EQ(skills()->searchSkillParaById(71)->skillLevel, 1);
  EXPECT_EQ(skills()->searchSkillParaById(73), nullptr);
  ObserverParam other;
  other.id = 5;
  source.updateData({}, true, &other);
  EXPECT_EQ(watch.ids.back(), 0);  // any other notice goes on as a full update
  skills()->removeObserver(&watch);
}

TEST_F(SkillModelTest, AnEmptyModelConvertsOnItsFirstRead) {
  skills()->clearSkillData();
  EXPECT_EQ(skills()->searchSkillParaById(71), nullptr);
  EXPECT_EQ(skills()->getSkillParaInfoList().size(), 3u);
  DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo.clear();
  skills()->clearSkillData();
  EXPECT_TRUE(skills()->getSkillParaInfoList().empty());
}

}  // namespace
}  // namespace zelframe
