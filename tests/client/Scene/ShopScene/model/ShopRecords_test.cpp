// What a lot of goods moves among the play figures, by its kind, as the
// purchases' promises name it.
#include "client/Scene/ShopScene/model/ShopRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/Scene/DataCenter/DataRecords.h"

namespace zelframe {
namespace {

TEST(GoodsMoves, EachKindMovesItsOwnFigureAndHeroesAndSkillsNone) {
  const struct {
    const char* name;
    int kind, goods;
    long long units;
    std::map<std::string, long long> moves;
  } cases[] = {
      {"an item", kGoodsItem, 60006, 2, {{"item.60006", 2}}},
      {"the washing item", kGoodsItem, kWashCapsItem, 1, {{"pills", 1}}},
      {"silver", kGoodsCurrency, kCurrencySilver, 1000, {{"silver", 1000}}},
      {"honour", kGoodsCurrency, kCurrencyHonour, 5, {{"honour", 5}}},
      {"experience, no figure of a balance", kGoodsCurrency, kCurrencyExperience, 10, {}},
      {"a soul lot", kGoodsHeroSoul, 101, 5, {{"soul.101", 5}}},
      {"an equipment", kGoodsEquipment, 500, 1, {{"piece.500", 1}}},
      {"fragments", kGoodsEquipmentDebris, 503, 3, {{"debris.503", 3}}},
      {"a hero", kGoodsHero, 101, 1, {}},
      {"a skill", kGoodsSkill, 40001, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, long long> moves{{"honour", -60}};
    addGoodsMoves(moves, c.kind, c.goods, c.units);
    std::map<std::string, long long> want = c.moves;
    want["honour"] += -60;
    EXPECT_EQ(moves, want);
  }
}

}  // namespace
}  // namespace zelframe
