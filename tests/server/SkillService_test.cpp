// The local server's skill service: experience from the consumed skills,
// levels by the level table, the top level, and what it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

G::TGameSkill skill(int id, int level, int evolution = 0, int row = -1) {
  G::TGameSkill s;
  s.iID = id;
  s.iSkillID = 40001;
  s.iLevel = level;
  s.iEvolution = evolution;
  s.stBattlePos.nRow = static_cast<int16_t>(row);
  s.stBattlePos.nCol = static_cast<int16_t>(row);
  return s;
}

SkillService::Player player() {
  SkillService::Player p;
  // 10 the target (level 1, 10 of 30); 11 to 13 loose; 14 carried; 15 at the top.
  p.skills = {skill(10, 1, 10), skill(11, 2), skill(12, 3), skill(13, 1), skill(14, 1, 0, 0), skill(15, 5)};
  return p;
}

// The run's skill service alone, over a player holding `p`'s skills.
std::unique_ptr<RunServices> skillRun(const SkillService::Player& p,
                                      const SkillService::Options& options = SkillService::Options()) {
  G::TGameLoginUserInfo u;
  u.vecGameSkill = p.skills;
  return std::make_unique<RunServices>(u, RunPart().add<SkillService>(options));
}

TEST(SkillService, ExperienceRaisesLevelsByTheTableAndConsumesTheMaterial) {
  auto run = skillRun(player());
  SkillService& service = run->get<SkillService>();
  // Each material gives 50 and what it gathered: 11 (level 2) 50 + 30, 12
  // (level 3) 50 + 30 + 60; with 10 held, 230: levels 1 to 3 take 30, 60
  // and 90, and level 4 holds 50 of 120.
  G::TSkillEvolutionRsp rsp = service.evolve(10, {11, 12});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameSkill.iID, 10);
  EXPECT_EQ(rsp.stGameSkill.iLevel, 4);
  EXPECT_EQ(rsp.stGameSkill.iEvolution, 50);
  EXPECT_EQ(rsp.vecCostSkillID, (std::vector<int>{11, 12}));
  std::vector<int> left;
  for (const G::TGameSkill& s : service.player().skills) left.push_back(s.iID);
  EXPECT_EQ(left, (std::vector<int>{10, 13, 14, 15}));
}

// What the upgrade screen previews from the demo formula is what the
// service gives: level 4 needs 120, level 5 is the top.
TEST(SkillService, AFeedGivesTheLevelThePreviewShows) {
  struct Case {
    const char* name;
    int materialLevel, materialProgress;
    int level, progress;
  } cases[] = {
      {"two level-1 skills: 100 of 120", 1, 0, 4, 100},
      {"two level-1 skills with 10 each: 120 of 120, one level", 1, 10, 5, 0},
      {"two level-3 skills: 280, the top with 160 left", 3, 0, 5, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkillService::Player p;
    p.skills = {skill(1, 4), skill(2, c.materialLevel, c.materialProgress),
                skill(3, c.materialLevel, c.materialProgress)};
    auto run = skillRun(p);
    SkillService& service = run->get<SkillService>();
    const G::TSkillEvolutionRsp rsp = service.evolve(1, {2, 3});
    EXPECT_EQ(rsp.iReturn, 0);
    EXPECT_EQ(rsp.stGameSkill.iLevel, c.level);
    EXPECT_EQ(rsp.stGameSkill.iEvolution, c.progress);
    EXPECT_EQ(service.player().skills.size(), 1u);
  }
}

// The experience past the last level stays with the skill (it still counts
// when the skill is consumed), as the formula script previews it.
TEST(SkillService, TheLastLevelKeepsTheExperienceLeft) {
  // 疾风诀 (40004) at level 4 fed 寒冰诀 level 1 (50) and 烈火诀 level 5
  // (50 + 30 + 60 + 90 + 120): 400, 120 of it to level 5, the last.
  SkillService::Player demo;
  demo.skills = {skill(1, 4), skill(2, 1), skill(3, 5)};
  demo.skills[0].iSkillID = 40004;
  demo.skills[1].iSkillID = 40002;
  G::TSkillEvolutionRsp rsp = skillRun(demo)->get<SkillService>().evolve(1, {2, 3});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameSkill.iLevel, 5);
  EXPECT_EQ(rsp.stGameSkill.iEvolution, 280);
  // A table of its own: level 1 needs 10, level 2 is the last; 10 + 60 of 10.
  SkillService::Options options;
  options.levelExp = {{1, 10}};
  rsp = skillRun(player(), options)->get<SkillService>().evolve(10, {12});
  EXPECT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGameSkill.iLevel, 2);
  EXPECT_EQ(rsp.stGameSkill.iEvolution, 60);
}

TEST(SkillService, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    int target;
    std::vector<int> materials;
    int code;
  } cases[] = {
      {"no such target", 99, {11}, GameSvrClientProto::E_SVR_RET_SKILL_NOT_EXIST},
      {"the top level", 15, {11}, GameSvrClientProto::E_SVR_RET_SKILL_TOP_LEVEL},
      {"nothing consumed", 10, {}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
      {"the target itself", 10, {10}, GameSvrClientProto::E_SVR_RET_SKILL_REPEAT},
      {"twice the same", 10, {11, 11}, GameSvrClientProto::E_SVR_RET_SKILL_REPEAT},
      {"a skill not held", 10, {11, 98}, GameSvrClientProto::E_SVR_RET_SKILL_NOT_EXIST},
      {"a carried skill", 10, {11, 14}, GameSvrClientProto::E_SVR_RET_AT_BATTLES_SKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = skillRun(player());
    SkillService& service = run->get<SkillService>();
    EXPECT_EQ(service.evolve(c.target, c.materials).iReturn, c.code);
    const std::vector<G::TGameSkill> after = service.player().skills;
    ASSERT_EQ(after.size(), player().skills.size());
    EXPECT_EQ(after[0].iLevel, 1);
    EXPECT_EQ(after[0].iEvolution, 10);
  }
}

TEST(SkillService, TheLoginsSkillsAreItsPlayer) {
  G::TGameLoginUserInfo login;
  login.vecGameSkill = {skill(3, 2)};
  EXPECT_EQ(SkillService::playerOf(login).skills.size(), 1u);
}

}  // namespace
}  // namespace zeltest
