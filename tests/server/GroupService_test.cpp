// The local server's formation: a save places the lord, the heroes and what
// they carry, and a save that breaks a rule is refused with the formation
// kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kGroupAccount = 31;

G::TUserBattle place(int row, int col, int hero, int army = 0, int skill = 0) {
  G::TUserBattle b;
  b.stPos.nRow = static_cast<int16_t>(row);
  b.stPos.nCol = static_cast<int16_t>(col);
  b.iUserHeroID = hero;
  b.iUserArmyID = army;
  b.iUserSkillID = skill;
  return b;
}

// Hero 5 and skill 10 loose, piece 20 in the bag; the lord (1) alone at (0, 0).
G::TGameLoginUserInfo groupPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kGroupAccount;
  G::TGameHeroInfo h;
  h.iID = 5;
  h.stBattlePos.nRow = h.stBattlePos.nCol = -1;
  u.vecGameHerosInfo = {h};
  G::TGameSkill s;
  s.iID = 10;
  s.stBattlePos.nRow = s.stBattlePos.nCol = -1;
  u.vecGameSkill = {s};
  G::TEquipmentInfo e;
  e.iID = 20;
  e.stBattlePos.nRow = e.stBattlePos.nCol = -1;
  u.vecEquipmentInfo = {e};
  u.vecUserBattle = {place(0, 0, 1)};
  return u;
}

struct Formation : ::testing::Test {
  Formation() : services(groupPlayer(), RunPart().add<GroupService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TUpdateBattleRsp save(const std::vector<G::TUserBattle>& entries) {
    LocalWire wire(server, kGroupAccount);
    G::TUpdateBattleReq req;
    req.iUin = kGroupAccount;
    req.vecUserBattle = entries;
    G::TUpdateBattleRsp rsp;
    EXPECT_TRUE(wire.ask(msg::UpdateBattle::kId, req, rsp));
    return rsp;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Formation, ASavePlacesTheHeroAndWhatItCarries) {
  const G::TUpdateBattleRsp rsp = save({place(0, 0, 1), place(1, 3, 5, 20, 10)});
  EXPECT_EQ(rsp.iReturn, 0);
  // What moved comes back: the hero, its piece and its skill at (1, 3).
  ASSERT_EQ(rsp.vecGameHerosInfo.size(), 1u);
  EXPECT_EQ(rsp.vecGameHerosInfo[0].stBattlePos.nRow, 1);
  EXPECT_EQ(rsp.vecGameHerosInfo[0].stBattlePos.nCol, 3);
  ASSERT_EQ(rsp.vecEquipmentInfo.size(), 1u);
  EXPECT_EQ(rsp.vecEquipmentInfo[0].stBattlePos.nCol, 3);
  ASSERT_EQ(rsp.vecGameSkill.size(), 1u);
  EXPECT_EQ(rsp.vecGameSkill[0].stBattlePos.nCol, 3);
  const G::TGameLoginUserInfo u = services.world().player();
  ASSERT_EQ(u.vecUserBattle.size(), 2u);
  EXPECT_EQ(u.vecUserBattle[1].iUserHeroID, 5);
  EXPECT_EQ(u.vecGameHerosInfo[0].stBattlePos.nRow, 1);
  EXPECT_EQ(services.get<GroupService>().formation().size(), 2u);
}

TEST_F(Formation, ABrokenRuleIsRefusedAndTheFormationKept) {
  const struct {
    const char* name;
    std::vector<G::TUserBattle> entries;
    int code;
  } refused[] = {
      {"no lord", {place(0, 1, 5)}, GameSvrClientProto::E_SVR_RET_MASTER_NOT_AT_BATTLE},
      {"off the grid", {place(0, 0, 1), place(2, 0, 5)}, GameSvrClientProto::E_SVR_RET_BATTLEPOS_NOT_OPEN},
      {"one place twice", {place(0, 0, 1), place(0, 0, 5)}, GameSvrClientProto::E_SVR_RET_BATTLE_POS_REPLEAT},
      {"a hero not held",
       {place(0, 0, 1), place(0, 1, 6)},
       GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
      {"a piece not held", {place(0, 0, 1, 21)}, GameSvrClientProto::E_SVR_RET_ARMY_NOT_EXIST},
      {"one piece twice",
       {place(0, 0, 1, 20), place(0, 1, 5, 20)},
       GameSvrClientProto::E_SVR_RET_ARMY_REPEAT},
      {"a skill not held", {place(0, 0, 1, 0, 11)}, GameSvrClientProto::E_SVR_RET_SKILL_NOT_EXIST},
      {"one hero twice",
       {place(0, 0, 1), place(0, 1, 5), place(1, 1, 5)},
       GameSvrClientProto::E_SVR_RET_GENERAL_REPEAT},
      {"one skill twice",
       {place(0, 0, 1, 0, 10), place(0, 1, 5, 0, 10)},
       GameSvrClientProto::E_SVR_RET_SKILL_REPEAT},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    const G::TUpdateBattleRsp rsp = save(r.entries);
    EXPECT_EQ(rsp.iReturn, r.code);
    // The reply carries the formation as it stands, which is unchanged.
    ASSERT_EQ(rsp.vecUserBattle.size(), 1u);
    EXPECT_EQ(rsp.vecUserBattle[0].iUserHeroID, 1);
    const G::TGameLoginUserInfo u = services.world().player();
    ASSERT_EQ(u.vecUserBattle.size(), 1u);
    EXPECT_EQ(u.vecGameHerosInfo[0].stBattlePos.nRow, -1);
  }
}

}  // namespace
}  // namespace zeltest
