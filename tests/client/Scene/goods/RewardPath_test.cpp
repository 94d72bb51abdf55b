// The reward path: a reward bag into goods records in the bag's part order,
// the player's data changed only when asked, the toast text of what was
// obtained, and the path reached through its registration point.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/goods/PropsListController.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/goods/StoreWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using namespace zeltest::storeworld;

gs::TUserItemInfo itemOf(int id, int count) {
  gs::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

TShopParaDetail named(const char* name, int count, int kind = kGoodsItem) {
  TShopParaDetail d;
  d.tGoodsBriefInfo.sName = name;
  d.tGoodsBriefInfo.iCount = count;
  d.tGoodsBriefInfo.iGoodsType = kind;
  return d;
}

class RewardPathTest : public zeltest::RequestFixture<zeltest::StoreWorld> {
 protected:
  MainData& main() { return DataCenter::sharedDataCenter()->mainCityDataSource.getData(); }
  std::vector<gs::TUserItemInfo>& items() {
    return DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  }
  int heldCount(int id) {
    for (const gs::TUserItemInfo& i : items())
      if (i.iItemID == id) return i.iCount;
    return 0;
  }
  static std::string utf8(const std::string& gbk) { return ZAduzev::G_CodeConverter::toUtf8(gbk); }
};

TEST_F(RewardPathTest, EveryPartBecomesRecordsInBagOrder) {
  gs::TRewardBag bag;
  bag.mapCurrency = {{4, 3}, {1, 100}};
  bag.vecItem = {itemOf(kOre, 2)};
  gs::TEquipmentInfo piece;
  piece.iID = 9001;
  piece.iEquipId = 500;
  bag.vecEquip = {piece};
  gs::TGameHeroInfo hero;
  hero.iID = 9002;
  hero.iHeroID = 103;
  bag.vecGeneral = {hero};
  gs::TGameSkill skill;
  skill.iID = 9003;
  skill.iSkillID = 40005;  // its group's row gives the quality
  skill.iLevel = 1;
  bag.vecSkill = {skill};
  gs::TUserHeroSoul soul;
  soul.iSoulID = 801;
  soul.iCount = 4;
  bag.vecSoul = {soul};
  gs::TUserEquipDebris shard;
  shard.iDebrisID = 700;
  shard.iCount = 6;
  bag.vecEquipDebris = {shard};

  std::vector<TShopParaDetail> out{named("before", 1)};
  PropsListController::handleItemUsedDropBox(out, bag, false);
  struct Want {
    int kind, id, count;
    const char* name;
    int icon, quality;
  } want[] = {{kGoodsCurrency, 1, 100, "silver", 101, 0}, {kGoodsCurrency, 4, 3, "orders", 104, 0},
              {kGoodsItem, kOre, 2, "ore", kOre / 10, 1}, {kGoodsEquipment, 500, 1, "sword", 50, 2},
              {kGoodsHero, 103, 1, "zhao", 7, 3},         {kGoodsSkill, 40005, 1, "", 45, 3},
              {kGoodsHeroSoul, 801, 4, "", 7, 0},         {kGoodsEquipmentDebris, 700, 6, "", 50, 2}};
  ASSERT_EQ(out.size(), 1u + sizeof(want) / sizeof(want[0]));
  EXPECT_EQ(out[0].tGoodsBriefInfo.sName, "before");  // appended, not replaced
  for (size_t i = 0; i < sizeof(want) / sizeof(want[0]); ++i) {
    SCOPED_TRACE(i);
    const TShopParaDetail& d = out[i + 1];
    EXPECT_EQ(d.tGoodsBriefInfo.iGoodsType, want[i].kind);
    EXPECT_EQ(d.tGoodsBriefInfo.iGoods, want[i].id);
    EXPECT_EQ(d.tGoodsBriefInfo.iCount, want[i].count);
    EXPECT_EQ(d.tGoodsBriefInfo.sName, want[i].name);
    EXPECT_EQ(d.iconID, want[i].icon);
    EXPECT_EQ(d.quality, want[i].quality);
  }
  EXPECT_EQ(out[7].tGoodsBriefInfo.sDesc, "zhao brief");  // a soul describes its general
  // Not applied: nothing of the player's changed.
  EXPECT_EQ(main().iSilverBalance, kSilverHeld);
  EXPECT_EQ(heldCount(kOre), 0);
}

TEST_F(RewardPathTest, AppliedBagChangesThePlayersData) {
  items() = {itemOf(kOre, 1)};
  DataCenter* dc = DataCenter::sharedDataCenter();
  const size_t heroes = dc->heroDataSource.getData().vecGameHerosInfo.size();
  dc->lordDataSource.getData().customHeroInfo.iWashCapsCount = 1;
  main().iPrestigeCount = 5;
  main().tAutoIncreaseGoods.iForage = 1;
  main().tAutoIncreaseGoods.iMilitaryOrders = 2;
  gs::TRewardBag bag;
  bag.mapCurrency = {{1, -500}, {2, 7}, {3, 10}, {4, 20}, {6, 30}, {11, 1}};
  bag.vecItem = {itemOf(kOre, 2), itemOf(kWashCapsItem, 3), itemOf(kKey, 1)};
  gs::TGameHeroInfo hero;
  hero.iID = 9002;
  hero.iHeroID = 103;
  bag.vecGeneral = {hero};
  gs::TUserEquipDebris known, unknownRow;
  known.iDebrisID = 700;
  known.iCount = 6;
  unknownRow.iDebrisID = 701;
  unknownRow.iCount = 9;
  bag.vecEquipDebris = {unknownRow, known};
  std::vector<TShopParaDetail> out;
  PropsListController::handleItemUsedDropBox(out, bag, true);

  EXPECT_EQ(main().iSilverBalance, 0);  // 200 - 500, raised to 0
  EXPECT_EQ(main().iIngotLeftAmount, 17);
  EXPECT_EQ(main().tAutoIncreaseGoods.iForage, 11);
  EXPECT_EQ(main().tAutoIncreaseGoods.iMilitaryOrders, 22);
  EXPECT_EQ(main().iPrestigeCount, 35u);
  EXPECT_EQ(heldCount(kOre), 3);
  EXPECT_EQ(heldCount(kKey), 1);
  EXPECT_EQ(heldCount(kWashCapsItem), 0);  // the washing item is the lord's count
  EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iWashCapsCount, 4);
  EXPECT_EQ(dc->heroDataSource.getData().vecGameHerosInfo.size(), heroes + 1);
  // The fragment without a row gives no record and changes nothing.
  int shardRecords = 0;
  for (const TShopParaDetail& d : out) shardRecords += d.tGoodsBriefInfo.iGoodsType == kGoodsEquipmentDebris;
  EXPECT_EQ(shardRecords, 1);
  bool unknownHeld = false;
  int knownHeld = 0;
  for (const gs::TUserEquipDebris& d : dc->equipDebrisDataSource.getData()) {
    unknownHeld = unknownHeld || d.iDebrisID == 701;
    if (d.iDebrisID == 700) knownHeld = d.iCount;
  }
  EXPECT_FALSE(unknownHeld);
  EXPECT_EQ(knownHeld, 6);
}

// Every good is named with its amount; a loss reads as a loss.
TEST_F(RewardPathTest, TipsNameEveryGoodAndALossAsALoss) {
  struct Case {
    std::vector<TShopParaDetail> goods;
    const char* text;
  } cases[] = {
      {{named("silver", 100, kGoodsCurrency), named("ore", 2)}, "获得silverx100,orex2"},
      {{named("ore", 2)}, "获得orex2"},
      {{named("silver", 100, kGoodsCurrency), named("ore", 2), named("key", 1)},
       "获得silverx100,orex2,keyx1"},
      // A pouch's fine, its pill and its fragments.
      {{named("silver", -500, kGoodsCurrency), named("wash", 1), named("shard", 2, kGoodsEquipmentDebris)},
       "获得washx1,shardx2，失去silverx500"},
      {{named("silver", -500, kGoodsCurrency)}, "失去silverx500"},
      {{}, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(PropsListController::tipsText(c.goods)), c.text);
  }
  std::vector<TShopParaDetail> goods = cases[3].goods;
  PropsListController::showTips(goods, false);
  EXPECT_EQ(toastText(), "获得washx1,shardx2，失去silverx500");
  Toast::destroyInstance();
  std::vector<TShopParaDetail> none;
  PropsListController::showTips(none, false);
  EXPECT_EQ(toastText(), "");
}

TEST_F(RewardPathTest, RegisteredPathIsTheControllers) {
  gs::TRewardBag bag;
  bag.mapCurrency = {{1, 100}};
  bag.vecItem = {itemOf(kOre, 2)};
  std::vector<TShopParaDetail> out;
  rewardHandleBag(out, bag, true);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(main().iSilverBalance, kSilverHeld + 100);
  rewardShowTips(out, false);
  EXPECT_EQ(toastText(), "获得silverx100,orex2");
}

}  // namespace
}  // namespace zelframe
