#include "server/HeroService.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kTeachCommon = 1, kTeachAdvanced = 2;
const int kChartMet = 1;
const int kChartOwned = 2;
const int kSkillPointsPerMaterialLevel = 10;

template <typename V>
auto findById(V& list, int id) -> decltype(&list[0]) {
  for (auto& x : list)
    if (x.iID == id) return &x;
  return nullptr;
}

// Distinct, held and not the target itself.
template <typename V>
bool validMaterials(V& list, int target, const std::vector<int>& materials) {
  std::set<int> seen;
  for (int id : materials) {
    if (id == target || !seen.insert(id).second || !findById(list, id)) return false;
  }
  return !materials.empty();
}

template <typename V>
void removeIds(V& list, const std::vector<int>& ids) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const typename V::value_type& x) {
                              return std::find(ids.begin(), ids.end(), x.iID) != ids.end();
                            }),
             list.end());
}

}  // namespace

HeroService::HeroService(const Player& player) : m_player(player) {}

HeroService::HeroService(const Player& player, const Options& options)
    : m_player(player), m_options(options) {}

HeroService::HeroService(PlayerWorld& world) : HeroService(world, Options()) {}

HeroService::HeroService(PlayerWorld& world, const Options& options) : m_options(options), m_world(&world) {
  load(world.player());
}

void HeroService::load(const G::TGameLoginUserInfo& login) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_player = playerOf(login);
  m_purse = purseOf(login);
}

void HeroService::store(G::TGameLoginUserInfo& login) const {
  std::lock_guard<std::mutex> guard(m_lock);
  login.vecGameHerosInfo = m_player.heroes;
  login.vecSoul = m_player.souls;
  login.vecGameSkill = m_player.skills;
  login.vecEquipmentInfo = m_player.equipment;
  login.vecItemInfo = m_purse.items;
  login.iIngotLeftAmount = m_purse.ingots;
}

HeroService::Player HeroService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.heroes = login.vecGameHerosInfo;
  p.souls = login.vecSoul;
  p.skills = login.vecGameSkill;
  p.equipment = login.vecEquipmentInfo;
  return p;
}

HeroService::Purse HeroService::purseOf(const G::TGameLoginUserInfo& login) {
  Purse p;
  p.items = login.vecItemInfo;
  p.ingots = login.iIngotLeftAmount;
  return p;
}

void HeroService::setPurse(const Purse& purse) {
  if (m_world)
    m_world->change([&purse](G::TGameLoginUserInfo& u) {
      u.vecItemInfo = purse.items;
      u.iIngotLeftAmount = purse.ingots;
    });
  std::lock_guard<std::mutex> guard(m_lock);
  m_purse = purse;
}

HeroService::Purse HeroService::purse() const {
  if (m_world) return purseOf(m_world->player());
  std::lock_guard<std::mutex> guard(m_lock);
  return m_purse;
}

HeroService::Player HeroService::player() const {
  if (m_world) return playerOf(m_world->player());
  std::lock_guard<std::mutex> guard(m_lock);
  return m_player;
}

G::THeroEvolutionRsp HeroService::evolveHero(int heroId, const std::vector<int>& materials) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::THeroEvolutionRsp rsp;
  G::TGameHeroInfo* hero = findById(m_player.heroes, heroId);
  if (!hero) {
    rsp.iReturn = kNoSuchHero;
    return rsp;
  }
  bool same = validMaterials(m_player.heroes, heroId, materials);
  int points = 0;
  for (int id : materials) {
    const G::TGameHeroInfo* m = same ? findById(m_player.heroes, id) : nullptr;
    same = same && m && m->iHeroID == hero->iHeroID;
    if (same) points += m->iEvolutionLevel + 1;
  }
  if (!same) {
    rsp.iReturn = kBadMaterial;
    return rsp;
  }
  hero->iEvolution += points;
  while (hero->iEvolution >= kEvolutionPointsPerRank) {
    hero->iEvolution -= kEvolutionPointsPerRank;
    ++hero->iEvolutionLevel;
  }
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = *hero;
  rsp.vecCostHeroID = materials;
  removeIds(m_player.heroes, materials);
  return rsp;
}

G::TSkillEvolutionRsp HeroService::evolveSkill(int skillId, const std::vector<int>& materials) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TSkillEvolutionRsp rsp;
  G::TGameSkill* skill = findById(m_player.skills, skillId);
  if (!skill || !validMaterials(m_player.skills, skillId, materials)) {
    rsp.iReturn = kBadMaterial;
    return rsp;
  }
  for (int id : materials)
    skill->iEvolution += findById(m_player.skills, id)->iLevel * kSkillPointsPerMaterialLevel;
  while (skill->iEvolution >= kSkillPointsPerLevel) {
    skill->iEvolution -= kSkillPointsPerLevel;
    ++skill->iLevel;
  }
  rsp.iReturn = 0;
  rsp.stGameSkill = *skill;
  rsp.vecCostSkillID = materials;
  removeIds(m_player.skills, materials);
  return rsp;
}

G::THeroRecruitRsp HeroService::recruit(int soulId) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::THeroRecruitRsp rsp;
  auto soul = std::find_if(m_player.souls.begin(), m_player.souls.end(),
                           [&](const G::TUserHeroSoul& s) { return s.iSoulID == soulId; });
  if (soul == m_player.souls.end()) {
    rsp.iReturn = kNoSuchSoul;
    return rsp;
  }
  if (soul->iCount < m_options.soulsPerRecruit) {
    rsp.iReturn = kNotEnoughSouls;
    return rsp;
  }
  soul->iCount -= m_options.soulsPerRecruit;
  int next = 0;
  for (const G::TGameHeroInfo& h : m_player.heroes) next = std::max(next, h.iID);
  G::TGameHeroInfo hero;
  hero.iID = next + 1;
  auto named = m_options.soulGeneral.find(soulId);
  hero.iHeroID = named != m_options.soulGeneral.end() ? named->second : soulId;
  hero.iLevel = 1;
  hero.stBattlePos.nRow = -1;
  hero.stBattlePos.nCol = -1;
  m_player.heroes.push_back(hero);
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = hero;
  rsp.stUserHeroSoul = *soul;
  if (soul->iCount == 0) m_player.souls.erase(soul);
  return rsp;
}

G::TGetGeneralChartRsp HeroService::chart() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::map<int, int> states;
  for (const G::TUserHeroSoul& s : m_player.souls) {
    auto named = m_options.soulGeneral.find(s.iSoulID);
    states[named != m_options.soulGeneral.end() ? named->second : s.iSoulID] = kChartMet;
  }
  for (const G::TGameHeroInfo& h : m_player.heroes) states[h.iHeroID] = kChartOwned;
  G::TGetGeneralChartRsp rsp;
  rsp.iReturn = 0;
  for (const auto& e : states) {
    G::TGeneralChartState c;
    c.iGeneralID = e.first;
    c.iState = e.second;
    rsp.vecGeneralChartState.push_back(c);
  }
  return rsp;
}

G::TGeneralTrainedRsp HeroService::train(int heroId, int kind, int count) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGeneralTrainedRsp rsp;
  rsp.iIngotLeftAmount = m_purse.ingots;
  G::TGameHeroInfo* hero = findById(m_player.heroes, heroId);
  auto cost = m_options.trainCosts.find(kind);
  if (!hero) {
    rsp.iReturn = kNoSuchHero;
    return rsp;
  }
  if (cost == m_options.trainCosts.end() || count < 1) {
    rsp.iReturn = kBadTrainKind;
    return rsp;
  }
  G::TUserItemInfo* pills = nullptr;
  for (G::TUserItemInfo& item : m_purse.items)
    if (item.iItemID == cost->second.pillItem) pills = &item;
  rsp.stUserItemInfo.iItemID = cost->second.pillItem;
  rsp.stUserItemInfo.iCount = pills ? pills->iCount : 0;
  const long long pillsNeeded = (long long)cost->second.pills * count;
  const long long ingotsNeeded = (long long)cost->second.ingots * count;
  if (!pills || pills->iCount < pillsNeeded) {
    rsp.iReturn = kNotEnoughPills;
    return rsp;
  }
  if (m_purse.ingots < ingotsNeeded) {
    rsp.iReturn = kNotEnoughIngots;
    return rsp;
  }
  pills->iCount -= (int)pillsNeeded;
  m_purse.ingots -= (int)ingotsNeeded;
  hero->iAttackValue += kind * kTrainAttack * count;
  hero->iDefenseValue += kind * kTrainDefence * count;
  hero->iLeadTroopsValue = std::max(0, hero->iLeadTroopsValue - kind * kTrainTroops * count);
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = *hero;
  rsp.stUserItemInfo = *pills;
  rsp.iIngotLeftAmount = m_purse.ingots;
  return rsp;
}

G::TGeneralTeachRsp HeroService::teach(int teacherId, int heirId, int type) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGeneralTeachRsp rsp;
  if (type != kTeachCommon && type != kTeachAdvanced) {
    rsp.iReturn = kBadTeachType;
    return rsp;
  }
  G::TGameHeroInfo* teacher = findById(m_player.heroes, teacherId);
  G::TGameHeroInfo* heir = findById(m_player.heroes, heirId);
  if (!teacher || !heir || teacherId == heirId) {
    rsp.iReturn = kNoSuchHero;
    return rsp;
  }
  if (teacher->stBattlePos.nRow != -1 && teacher->stBattlePos.nCol != -1) {
    rsp.iReturn = kTeacherInFormation;
    return rsp;
  }
  const int64_t given =
      int64_t(std::max(teacher->iLevel - 1, 0)) * kTeachExpPerLevel + std::max(teacher->iExperienceValue, 0);
  if (given <= 0) {
    rsp.iReturn = kBadMaterial;
    return rsp;
  }
  const int pillId = type == kTeachAdvanced ? kAdvancedPill : kCommonPill;
  G::TUserItemInfo* pill = nullptr;
  for (G::TUserItemInfo& i : m_purse.items)
    if (i.iItemID == pillId) pill = &i;
  if (type == kTeachAdvanced && (!pill || pill->iCount < 1)) {
    rsp.iReturn = kNotEnoughAdvancedPills;
    return rsp;
  }
  if (type == kTeachAdvanced) --pill->iCount;
  const int64_t passed = type == kTeachAdvanced ? given : given * kCommonTeachPercent / 100;
  const int64_t total = int64_t(std::max(heir->iLevel - 1, 0)) * kTeachExpPerLevel +
                        std::max(heir->iExperienceValue, 0) + passed;
  heir->iLevel = int(std::min<int64_t>(total / kTeachExpPerLevel + 1, INT32_MAX));
  heir->iExperienceValue = int(total % kTeachExpPerLevel);
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = *heir;
  if (pill) {
    rsp.stUserItemInfo = *pill;
  } else {
    rsp.stUserItemInfo.iItemID = pillId;
    rsp.stUserItemInfo.iCount = 0;
  }
  removeIds(m_player.heroes, {teacherId});
  return rsp;
}

void HeroService::install(GameTestServer& server, const std::set<int>& leave) {
  PlayerServices services(
      server, m_world, [this](const G::TGameLoginUserInfo& u) { load(u); },
      [this](G::TGameLoginUserInfo& u) { store(u); });
  services.serve<msg::HeroEvolution>(
      [this](const G::THeroEvolutionReq& req) { return evolveHero(req.iHeroID, req.vecCostHeroID); });
  if (!leave.count(msg::SkillEvolution::kId))
    services.serve<msg::SkillEvolution>(
        [this](const G::TSkillEvolutionReq& req) { return evolveSkill(req.iSkillID, req.vecCostSkillID); });
  services.serve<msg::HeroRecruit>([this](const G::THeroRecruitReq& req) { return recruit(req.iSoulID); });
  services.serve<msg::GeneralChart>([this](const G::TGetGeneralChartReq&) { return chart(); });
  services.serve<msg::GeneralTrain>([this](const G::TGeneralTrainedReq& req) {
    return train(req.iHeroID, req.iTrainType, req.iTrainCount);
  });
  services.serve<msg::Teach>([this](const G::TGeneralTeachReq& req) {
    return teach(req.iTeacherHeroID, req.iStudentHeroID, req.iTeachType);
  });
}

}  // namespace zeltest
