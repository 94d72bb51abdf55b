#include "server/SkillService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/FormulaScripts.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kSkillNoPlace = -1;

G::TGameSkill* findSkill(std::vector<G::TGameSkill>& list, int id) {
  for (G::TGameSkill& s : list)
    if (s.iID == id) return &s;
  return nullptr;
}

bool skillCarried(const G::TGameSkill& s) {
  return s.stBattlePos.nRow != kSkillNoPlace && s.stBattlePos.nCol != kSkillNoPlace;
}

G::TGameLoginUserInfo skillLogin(const SkillService::Player& player) {
  G::TGameLoginUserInfo u;
  u.vecGameSkill = player.skills;
  return u;
}

}  // namespace

SkillService::SkillService(const Player& player) : SkillService(player, Options()) {}

SkillService::SkillService(const Player& player, const Options& options)
    : m_options(options), m_own(new PlayerWorld(skillLogin(player))), m_world(m_own.get()) {}

SkillService::SkillService(PlayerWorld& world) : SkillService(world, Options()) {}

SkillService::SkillService(PlayerWorld& world, const Options& options)
    : m_options(options), m_world(&world) {}

SkillService::~SkillService() = default;

SkillService::Player SkillService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.skills = login.vecGameSkill;
  return p;
}

SkillService::Player SkillService::player() const { return playerOf(m_world->player()); }

G::TSkillEvolutionRsp SkillService::evolve(int skillId, const std::vector<int>& materials) {
  return m_world->change([&](G::TGameLoginUserInfo& u) { return evolve(u, skillId, materials); });
}

G::TSkillEvolutionRsp SkillService::evolve(G::TGameLoginUserInfo& u, int skillId,
                                           const std::vector<int>& materials) const {
  G::TSkillEvolutionRsp rsp;
  G::TGameSkill* skill = findSkill(u.vecGameSkill, skillId);
  if (!skill) {
    rsp.iReturn = G::E_SVR_RET_SKILL_NOT_EXIST;
    return rsp;
  }
  std::set<int> seen;
  for (int id : materials) {
    const G::TGameSkill* m = findSkill(u.vecGameSkill, id);
    if (id == skillId || !seen.insert(id).second) {
      rsp.iReturn = G::E_SVR_RET_SKILL_REPEAT;
      return rsp;
    }
    if (!m) {
      rsp.iReturn = G::E_SVR_RET_SKILL_NOT_EXIST;
      return rsp;
    }
    if (skillCarried(*m)) {
      rsp.iReturn = G::E_SVR_RET_AT_BATTLES_SKILL;
      return rsp;
    }
  }
  // What the upgrade screen previews, from the same script.
  const formulas::Climb c = formulas::skillEvolution(u.vecGameSkill, skillId, materials, m_options.levelExp);
  if (!c.ok) {
    rsp.iReturn = G::E_SVR_RET_TABLECFG_ERROR;
    return rsp;
  }
  if (c.top) {
    rsp.iReturn = G::E_SVR_RET_SKILL_TOP_LEVEL;
    return rsp;
  }
  if (materials.empty()) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  skill->iLevel = c.reached;
  skill->iEvolution = c.progress;
  rsp.iReturn = 0;
  rsp.stGameSkill = *skill;
  rsp.vecCostSkillID = materials;
  auto& list = u.vecGameSkill;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TGameSkill& s) { return seen.count(s.iID) != 0; }),
             list.end());
  return rsp;
}

msg::SkillEvolution::Reply SkillService::skillEvolution(const msg::SkillEvolution::Request& req,
                                                        GameSvrClientProto::TGameLoginUserInfo& u) {
  return evolve(u, req.iSkillID, req.vecCostSkillID);
}

void SkillService::install(GameTestServer& server) {
  ServiceRules rules(server, m_world, this);
  rules.serve<msg::SkillEvolution>(&SkillService::skillEvolution);
}

ZEL_RUN_SERVICE(SkillService)

}  // namespace zeltest
