#include "server/SkillService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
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

}  // namespace

SkillService::SkillService(const Player& player) : m_player(player) {}

SkillService::SkillService(const Player& player, const Options& options)
    : m_player(player), m_options(options) {}

SkillService::SkillService(PlayerWorld& world) : SkillService(world, Options()) {}

SkillService::SkillService(PlayerWorld& world, const Options& options) : m_options(options), m_world(&world) {
  load(world.player());
}

void SkillService::load(const G::TGameLoginUserInfo& login) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_player = playerOf(login);
}

void SkillService::store(G::TGameLoginUserInfo& login) const {
  std::lock_guard<std::mutex> guard(m_lock);
  login.vecGameSkill = m_player.skills;
}

SkillService::Player SkillService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.skills = login.vecGameSkill;
  return p;
}

SkillService::Player SkillService::player() const {
  if (m_world) return playerOf(m_world->player());
  std::lock_guard<std::mutex> guard(m_lock);
  return m_player;
}

int SkillService::needed(int level) const {
  auto it = m_options.levelExp.find(level);
  return it == m_options.levelExp.end() ? 0 : it->second;
}

G::TSkillEvolutionRsp SkillService::evolve(int skillId, const std::vector<int>& materials) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TSkillEvolutionRsp rsp;
  G::TGameSkill* skill = findSkill(m_player.skills, skillId);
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
    const G::TGameSkill* m = findSkill(m_player.skills, id);
    if (id == skillId || !seen.insert(id).second || !m) {
      rsp.iReturn = kBadMaterial;
      return rsp;
    }
    if (skillCarried(*m)) {
      rsp.iReturn = kCarriedMaterial;
      return rsp;
    }
    points += std::max(m->iLevel, 0) * kPointsPerMaterialLevel;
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
  auto& list = m_player.skills;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TGameSkill& s) { return seen.count(s.iID) != 0; }),
             list.end());
  return rsp;
}

void SkillService::install(GameTestServer& server) {
  PlayerServices services(
      server, m_world, [this](const G::TGameLoginUserInfo& u) { load(u); },
      [this](G::TGameLoginUserInfo& u) { store(u); });
  services.serve<msg::SkillEvolution>(
      [this](const G::TSkillEvolutionReq& req) { return evolve(req.iSkillID, req.vecCostSkillID); });
}

}  // namespace zeltest
