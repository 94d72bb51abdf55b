// Equipment records, wearers, prices, upgrade costs and the stats of pieces
// not owned, over the small hero world (tests/client/Scene/Heros/HeroWorld.h).
#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "support/heros/HeroWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;

class EquipModelTest : public ::testing::Test {
 protected:
  EquipModel* equips() { return EquipModel::sharedModel(); }
  zeltest::HeroWorld world;
};

TEST_F(EquipModelTest, RecordsCarryStatsFromTheFormulasAndTheirWearers) {
  ASSERT_NE(equips(), nullptr);
  ASSERT_EQ(equips()->getEquipParaInfoList()->size(), 3u);
  _TEquipmentPara* sword = equips()->searchEquipParaById(61);
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->equipId, 500);
  EXPECT_EQ(sword->equipName, "sword");
  EXPECT_EQ(sword->getAttack(), 12);  // 12.9 cut
  EXPECT_EQ(sword->getHP(), 30);
  EXPECT_EQ(sword->equipUser, "guan");
  EXPECT_EQ(sword->ownerHeroIconId, 5);
  _TEquipmentPara* lords = equips()->searchEquipParaById(62);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(lords->equipUser), "主公");
  EXPECT_EQ(lords->ownerHeroIconId, 9);
  _TEquipmentPara* spare = equips()->searchEquipParaById(63);
  EXPECT_TRUE(spare->equipUser.empty());
  EXPECT_EQ(spare->ownerHeroIconId, -1);
  EXPECT_TRUE(equips()->checkEquipCanBeEvolved(500));
  EXPECT_FALSE(equips()->checkEquipCanBeEvolved(501));
  EXPECT_TRUE(equips()->containEquipByEquipID(501));
  EXPECT_FALSE(equips()->containEquipByEquipID(502));
}

// 10 (base price) x 1.5 (level 1) x 0.86 (rank 0) = 12.9, shown as 12.
TEST_F(EquipModelTest, SellPrices) {
  _TEquipmentPara* sword = equips()->searchEquipParaById(61);
  EXPECT_NEAR(EquipModel::calculateEquipSellPrice(sword), 12.9f, 1e-4f);
  EXPECT_EQ(int(EquipModel::calculateEquipSellPrice(sword)), 12);
  EXPECT_EQ(EquipModel::calculateEquipSellPrice(nullptr), 0.0f);
  _TEquipmentPara ranked = *sword;
  ranked.iEvolutionLevel = 7;  // no rank row
  EXPECT_EQ(EquipModel::calculateEquipSellPrice(&ranked), 0.0f);
}

// Levels 1 to 5 cost 100 x the level each; the player has 250 silver.
TEST_F(EquipModelTest, UpgradeCostWalks) {
  struct Case {
    const char* name;
    int silver, start, cap;
    bool toTop;
    int result;
    float cost;
    int reached;
  };
  for (const Case& c : {Case{"one step", 250, 1, 10, false, 0, 100, 2},
                        Case{"one step over the silver", 50, 1, 10, false, 2, 100, 2},
                        Case{"second step too dear", 250, 1, 10, true, 0, 100, 2},
                        Case{"first step over the cap", 250, 1, 0, true, 1, 100, 2},
                        Case{"first step over the silver", 50, 1, 10, true, 2, 100, 2},
                        Case{"exactly enough", 300, 1, 10, true, 0, 300, 3},
                        Case{"to the top", 100000, 1, 10, true, 0, 1000, 5},
                        Case{"at the top", 250, 5, 10, true, 0, -1, -1}}) {
    SCOPED_TRACE(c.name);
    world.setSilver(c.silver);
    float cost = c.reached < 0 ? -1.0f : 0.0f;
    int reached = -1;
    EXPECT_EQ(equips()->getEquipUpgradeToTopCostMoney(c.start, c.cap, c.toTop, cost, reached), c.result);
    EXPECT_EQ(cost, c.cost);
    EXPECT_EQ(reached, c.reached);
  }
}

TEST_F(EquipModelTest, UpgradeBonusByMaterialCount) {
  for (int count : {-3, 0}) EXPECT_EQ(EquipModel::getEquipUpgradeBonus(count), 7);
  for (int count : {20, 25}) EXPECT_EQ(EquipModel::getEquipUpgradeBonus(count), 9);
  EXPECT_EQ(EquipModel::getEquipUpgradeBonus(5), 0);  // variable 225 has no row
}

// Sword at level 3, rank 1: 10 + 2 x (3 - 1) + 4 x 2 x 0.5 = 18.
TEST_F(EquipModelTest, PiecesNotOwnedAndFragments) {
  _TEquipmentPara p;
  ASSERT_TRUE(EquipModel::searchEquipDetailById(p, 500, 3, 1));
  EXPECT_EQ(p.equipAttack, 18);
  EXPECT_EQ(p.equipLevel, 3);
  EXPECT_EQ(p.iEvolutionLevel, 0);
  EXPECT_EQ(p.equipId, 500);
  _TEquipmentPara untouched;
  untouched.equipLevel = 42;
  EXPECT_FALSE(EquipModel::searchEquipDetailById(untouched, 500, 3, 9));
  EXPECT_EQ(untouched.equipLevel, 42);
  _TEquipmentPara shard;
  ASSERT_TRUE(EquipModel::getEquipParaByDebrisId(shard, 700));
  EXPECT_EQ(shard.iID, 500);
  EXPECT_EQ(shard.equipId, -1);
  EXPECT_EQ(shard.equipLevel, -1);
  EXPECT_EQ(shard.equipAttack, 10);
  EXPECT_FALSE(EquipModel::getEquipParaByDebrisId(shard, 701));
}

TEST_F(EquipModelTest, NoticesOfTheEquipmentSource) {
  struct Counter : Observer {
    void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
    std::vector<int> ids;
  } watch;
  equips()->addObserver(&watch);
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->equipDataSource.notifyLordLvlUpgrade(true);
  // An upgrade notice changes the listed piece in place.
  _TEquipmentPara* before = equips()->searchEquipParaById(63);
  EquipUpgradeNotice notice;
  gs::TEquipmentInfo up = dc->equipDataSource.getData().vecEquipSimpleInfo[2];
  up.iEquipLevel = 4;
  notice.list = {up};
  notice.critFlag = 2;
  notifyWithId(dc->equipDataSource, EquipModel::kNotifyUpgraded, nullptr, &notice);
  EXPECT_EQ(equips()->searchEquipParaById(63), before);
  EXPECT_EQ(before->equipLevel, 4);
  EXPECT_EQ(before->iIsCrit, 2);
  // A new piece rebuilds the list.
  gs::TEquipmentInfo fresh = up;
  fresh.iID = 64;
  dc->equipDataSource.addData({fresh}, true);
  EXPECT_NE(equips()->searchEquipParaById(64), nullptr);
  EXPECT_EQ(watch.ids, (std::vector<int>{EquipModel::kNotifyLordLevel, EquipModel::kNotifyUpgraded, 0}));
  equips()->removeObserver(&watch);
}

}  // namespace
}  // namespace zelframe
