// The price of an equipment upgrade: what the client's tables and formula
// script show (a piece's base money x (its level + 1)), charged by the
// equipment screen's upgrade and the formation screen's strengthening alike
// (both the one upgrade request, the equipment service's).
#include "client/Protocol/ServerResult.h"
#include "server/EquipmentService.h"

#include <gtest/gtest.h>

#include <vector>

#include "server/PlayerWorld.h"
#include "server/RunServices.h"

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
    RunServices run(onePiece(c.equipId, c.level), RunPart().add<EquipmentService>(once));
    PlayerWorld& world = run.world();
    EquipmentService& equipment = run.get<EquipmentService>();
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
  RunServices run(onePiece(503, 7), RunPart().add<EquipmentService>(once));
  EquipmentService& equipment = run.get<EquipmentService>();
  EXPECT_EQ(equipment.upgrade({{7, 2}}).iSilverBalance, kSilver - 3400);
  RunServices unknownRun(onePiece(999, 1), RunPart().add<EquipmentService>(once));
  PlayerWorld& unknown = unknownRun.world();
  EquipmentService& none = unknownRun.get<EquipmentService>();
  EXPECT_EQ(none.upgrade({{7, 1}}).iReturn, G::E_SVR_RET_TABLECFG_ERROR);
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
    {"a piece above the lord's level", 13, 1, 13, 0, GameSvrClientProto::E_SVR_RET_EQUIP_TOP_LEVEL},
};

TEST(EquipPrices, ALordLevelCapsAStepAsTheScreenDoes) {
  for (const CapCase& c : kCaps) {
    SCOPED_TRACE(c.name);
    EquipmentService::Options once;
    once.critEvery = 0;
    G::TGameLoginUserInfo u = onePiece(503, c.from);
    u.iLevel = 12;
    RunServices run(u, RunPart().add<EquipmentService>(once));
    PlayerWorld& world = run.world();
    EquipmentService& equipment = run.get<EquipmentService>();
    EXPECT_EQ(equipment.upgrade({{7, c.count}}).iReturn, c.result);
    EXPECT_EQ(world.player().vecEquipmentInfo[0].iEquipLevel, c.reached);
    EXPECT_EQ(world.player().iSilverBalance, kSilver - c.cost);
  }
}

// An evolution gives what the evolution screen previews from the demo set's
// formula script: each consumed piece 3 points and what it had gathered (the
// rank rows' iEquipExp below its rank and its progress); rank 0 needs 3,
// rank 1 6, rank 2 9; what is left is the progress into the rank reached.
TEST(EquipEvolution, GivesWhatThePreviewShows) {
  struct Material {
    int rank, progress;
  };
  struct Case {
    const char* name;
    int rank, progress;
    std::vector<Material> materials;
    int reached, left;
  } const cases[] = {
      {"one 青铜剑 to a 青铜剑 at 1 of 3: 4, rank 1 with 1 of 6", 0, 1, {{0, 0}}, 1, 1},
      {"two: 7, rank 1 with 4", 0, 1, {{0, 0}, {0, 0}}, 1, 4},
      {"a ranked one at 2 of 6: 3 + 3 + 2 = 8, rank 1 with 5", 0, 0, {{1, 2}}, 1, 5},
      {"past two ranks: 1 + 3 + 3 + 9 + 1, rank 2 with 8", 0, 1, {{0, 0}, {2, 1}}, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::TGameLoginUserInfo u = onePiece(500, 2);
    u.vecEquipmentInfo[0].iEvolutionLevel = c.rank;
    u.vecEquipmentInfo[0].iEvolution = c.progress;
    std::vector<int> ids;
    for (const Material& m : c.materials) {
      G::TEquipmentInfo e = u.vecEquipmentInfo[0];
      e.iID = 20 + static_cast<int>(ids.size());
      e.iEvolutionLevel = m.rank;
      e.iEvolution = m.progress;
      u.vecEquipmentInfo.push_back(e);
      ids.push_back(e.iID);
    }
    RunServices run(u, RunPart().add<EquipmentService>());
    EquipmentService& service = run.get<EquipmentService>();
    const G::TEquipEvolutionRsp rsp = service.evolve(7, ids);
    EXPECT_EQ(rsp.iReturn, 0);
    EXPECT_EQ(rsp.stEquipmentInfo.iEvolutionLevel, c.reached);
    EXPECT_EQ(rsp.stEquipmentInfo.iEvolution, c.left);
    EXPECT_EQ(rsp.vecCostEquipID, ids);
    ASSERT_EQ(service.player().equipment.size(), 1u);
    EXPECT_EQ(service.player().equipment[0].iEvolutionLevel, c.reached);
    EXPECT_EQ(service.player().equipment[0].iEvolution, c.left);
  }
}

TEST(EquipEvolution, APieceAtTheTopRankOrWithoutARowIsNotEvolved) {
  struct Case {
    const char* name;
    int equipId, rank, code;
  } const cases[] = {
      {"rank 5 needs nothing more", 500, 5, GameSvrClientProto::E_SVR_RET_EQUIP_TOP_RANK},
      {"no equipment row", 999, 0, G::E_SVR_RET_TABLECFG_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::TGameLoginUserInfo u = onePiece(c.equipId, 2);
    u.vecEquipmentInfo[0].iEvolutionLevel = c.rank;
    G::TEquipmentInfo m = u.vecEquipmentInfo[0];
    m.iID = 8;
    m.iEvolutionLevel = 0;
    u.vecEquipmentInfo.push_back(m);
    RunServices run(u, RunPart().add<EquipmentService>());
    EquipmentService& service = run.get<EquipmentService>();
    EXPECT_EQ(service.evolve(7, {8}).iReturn, c.code);
    EXPECT_EQ(service.player().equipment.size(), 2u);
  }
}

}  // namespace
}  // namespace zeltest
