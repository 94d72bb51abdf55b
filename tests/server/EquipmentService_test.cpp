// The price of an equipment upgrade: what the client's tables and formula
// script show (a piece's base money x (its level + 1)), charged by the
// equipment screen's upgrade and the formation screen's strengthening alike
// (both the one upgrade request, the equipment service's).
#include "server/EquipmentService.h"

#include <gtest/gtest.h>

#include "server/PlayerWorld.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const int kSilver = 58000;

G::TGameLoginUserInfo onePiece(int equipId, int level) {
  G::TGameLoginUserInfo u;
  u.iLevel = 20;
  u.iSilverBalance = kSilver;
  G::TEquipmentInfo e;
  e.iID = 7;
  e.iEquipId = equipId;
  e.iEquipLevel = level;
  e.stBattlePos.nRow = e.stBattlePos.nCol = -1;
  u.vecEquipmentInfo.push_back(e);
  return u;
}

// Worked by hand from the demo hero tables: 青铜剑 (500) and 白银剑 (503)
// have a base money of 100 and 200, 神兵甲 (510) 400.
struct PriceCase {
  const char* name;
  int equipId, level, cost;
} const kPrices[] = {
    {"青铜剑 from level 1", 500, 1, 200},
    {"白银剑 from level 7, as the upgrade screen shows", 503, 7, 1600},
    {"神兵甲 from level 3", 510, 3, 1600},
};

TEST(EquipPrices, OneUpgradeCostsWhatTheClientShows) {
  for (const PriceCase& c : kPrices) {
    SCOPED_TRACE(c.name);
    EquipmentService::Options once;
    once.critEvery = 0;
    PlayerWorld world(onePiece(c.equipId, c.level));
    EquipmentService equipment(world, once);
    const G::TEquipUpLevelRsp rsp = equipment.upgrade({{7, 1}});
    EXPECT_EQ(rsp.iReturn, 0);
    EXPECT_EQ(rsp.iSilverBalance, kSilver - c.cost);
    EXPECT_EQ(world.player().vecEquipmentInfo[0].iEquipLevel, c.level + 1);
  }
}

// Two steps from level 7 of 白银剑: 1600 + 1800.
TEST(EquipPrices, StepsAddUpAndAPieceWithoutAPriceIsNotRaised) {
  EquipmentService::Options once;
  once.critEvery = 0;
  PlayerWorld world(onePiece(503, 7));
  EquipmentService equipment(world, once);
  EXPECT_EQ(equipment.upgrade({{7, 2}}).iSilverBalance, kSilver - 3400);
  PlayerWorld unknown(onePiece(999, 1));
  EquipmentService none(unknown, once);
  EXPECT_EQ(none.upgrade({{7, 1}}).iReturn, EquipmentService::kNoSuchPiece);
  EXPECT_EQ(unknown.player().iSilverBalance, kSilver);
  EXPECT_EQ(unknown.player().vecEquipmentInfo[0].iEquipLevel, 1);
}

// The upgrade screen lets a step start from any level up to the lord's, so
// a piece may end one level above it: 白银剑 at 8 under a level-12 lord
// shows 一键升级 +5 for 1800 + 2000 + 2200 + 2400 + 2600.
struct CapCase {
  const char* name;
  int from, count, reached, cost, result;
} const kCaps[] = {
    {"to the top from 8, as the screen previews", 8, 99, 13, 11000, 0},
    {"one step from the lord's own level", 12, 1, 13, 2600, 0},
    {"a piece above the lord's level", 13, 1, 13, 0, EquipmentService::kOverPlayerLevel},
};

TEST(EquipPrices, ALordLevelCapsAStepAsTheScreenDoes) {
  for (const CapCase& c : kCaps) {
    SCOPED_TRACE(c.name);
    EquipmentService::Options once;
    once.critEvery = 0;
    G::TGameLoginUserInfo u = onePiece(503, c.from);
    u.iLevel = 12;
    PlayerWorld world(u);
    EquipmentService equipment(world, once);
    EXPECT_EQ(equipment.upgrade({{7, c.count}}).iReturn, c.result);
    EXPECT_EQ(world.player().vecEquipmentInfo[0].iEquipLevel, c.reached);
    EXPECT_EQ(world.player().iSilverBalance, kSilver - c.cost);
  }
}

}  // namespace
}  // namespace zeltest
