#include "server/SkillService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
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

int SkillService::needed(int level) const {
  auto it = m_options.levelExp.find(level);
  return it == m_options.levelExp.end() ? 0 : it->second;
}

int SkillService::gathered(const G::TGameSkill& s) const {
  int points = s.iEvolution;
  for (int level = 1; level < s.iLevel; ++level) points += std::max(needed(level), 0);
  return points;
}

G::TSkillEvolutionRsp SkillService::evolve(G::TGameLoginUserInfo& u, int skillId,
                                           const std::vector<int>& materials) const {
  G::TSkillEvolutionRsp rsp;
  G::TGameSkill* skill = findSkill(u.vecGameSkill, skillId);
  if (!skill) {
    rsp.iReturn = kNoSuchSkill;
    return rsp;
  }
  if (needed(skill->iLevel) <= 0) {
    rsp.iReturn = kTopLevel;
    return rsp;
  }
  std::set<int> seen;
  int points = 0;
  for (int id : materials) {
    const G::TGameSkill* m = findSkill(u.vecGameSkill, id);
    if (id == skillId || !seen.insert(id).second || !m) {
      rsp.iReturn = kBadMaterial;
      return rsp;
    }
    if (skillCarried(*m)) {
      rsp.iReturn = kCarriedMaterial;
      return rsp;
    }
    points += kBasePoints + gathered(*m);
  }
  if (materials.empty()) {
    rsp.iReturn = kBadMaterial;
    return rsp;
  }
  skill->iEvolution += points;
  for (int need = needed(skill->iLevel); need > 0 && skill->iEvolution >= need;
       need = needed(skill->iLevel)) {
    skill->iEvolution -= need;
    ++skill->iLevel;
  }
  if (needed(skill->iLevel) <= 0) skill->iEvolution = 0;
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
