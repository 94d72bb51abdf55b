#include "server/HerosService.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kTeachCommon = 1, kTeachAdvanced = 2;
const int kChartMet = 1;
const int kChartOwned = 2;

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

G::TGameLoginUserInfo heroLogin(const HerosService::Player& player) {
  G::TGameLoginUserInfo u;
  u.vecGameHerosInfo = player.heroes;
  u.vecSoul = player.souls;
  u.vecGameSkill = player.skills;
  u.vecEquipmentInfo = player.equipment;
  return u;
}

}  // namespace

HerosService::HerosService(const Player& player) : HerosService(player, Options()) {}

HerosService::HerosService(const Player& player, const Options& options)
    : m_options(options), m_own(new PlayerWorld(heroLogin(player))), m_world(m_own.get()) {}

HerosService::HerosService(PlayerWorld& world) : HerosService(world, Options()) {}

HerosService::HerosService(PlayerWorld& world, const Options& options)
    : m_options(options), m_world(&world) {}

HerosService::~HerosService() = default;

HerosService::Player HerosService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.heroes = login.vecGameHerosInfo;
  p.souls = login.vecSoul;
  p.skills = login.vecGameSkill;
  p.equipment = login.vecEquipmentInfo;
  return p;
}

HerosService::Purse HerosService::purseOf(const G::TGameLoginUserInfo& login) {
  Purse p;
  p.items = login.vecItemInfo;
  p.ingots = login.iIngotLeftAmount;
  return p;
}

void HerosService::setPurse(const Purse& purse) {
  m_world->change([&purse](G::TGameLoginUserInfo& u) {
    u.vecItemInfo = purse.items;
    u.iIngotLeftAmount = purse.ingots;
  });
}

HerosService::Purse HerosService::purse() const { return purseOf(m_world->player()); }

HerosService::Player HerosService::player() const { return playerOf(m_world->player()); }

G::THeroEvolutionRsp HerosService::evolveHero(int heroId, const std::vector<int>& materials) {
  return m_world->change([&](Login& u) { return evolveHero(u, heroId, materials); });
}

G::THeroRecruitRsp HerosService::recruit(int soulId) {
  return m_world->change([&](Login& u) { return recruit(u, soulId); });
}

G::TGetGeneralChartRsp HerosService::chart() const { return chart(m_world->player()); }

G::TGeneralTrainedRsp HerosService::train(int heroId, int kind, int count) {
  return m_world->change([&](Login& u) { return train(u, heroId, kind, count); });
}

G::TGeneralTeachRsp HerosService::teach(int teacherId, int heirId, int type) {
  return m_world->change([&](Login& u) { return teach(u, teacherId, heirId, type); });
}

G::THeroEvolutionRsp HerosService::evolveHero(Login& u, int heroId, const std::vector<int>& materials) const {
  G::THeroEvolutionRsp rsp;
  G::TGameHeroInfo* hero = findById(u.vecGameHerosInfo, heroId);
  if (!hero) {
    rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
    return rsp;
  }
  bool same = validMaterials(u.vecGameHerosInfo, heroId, materials);
  int points = 0;
  for (int id : materials) {
    const G::TGameHeroInfo* m = same ? findById(u.vecGameHerosInfo, id) : nullptr;
    same = same && m && m->iHeroID == hero->iHeroID;
    if (same) points += m->iEvolutionLevel + 1;
  }
  if (!same) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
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
  removeIds(u.vecGameHerosInfo, materials);
  return rsp;
}

G::THeroRecruitRsp HerosService::recruit(Login& u, int soulId) const {
  G::THeroRecruitRsp rsp;
  auto soul = std::find_if(u.vecSoul.begin(), u.vecSoul.end(),
                           [&](const G::TUserHeroSoul& s) { return s.iSoulID == soulId; });
  if (soul == u.vecSoul.end()) {
    rsp.iReturn = G::E_SVR_RET_NOT_EXIST_SOUL;
    return rsp;
  }
  if (soul->iCount < m_options.soulsPerRecruit) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_SOUL;
    return rsp;
  }
  soul->iCount -= m_options.soulsPerRecruit;
  int next = 0;
  for (const G::TGameHeroInfo& h : u.vecGameHerosInfo) next = std::max(next, h.iID);
  G::TGameHeroInfo hero;
  hero.iID = next + 1;
  auto named = m_options.soulGeneral.find(soulId);
  hero.iHeroID = named != m_options.soulGeneral.end() ? named->second : soulId;
  hero.iLevel = 1;
  hero.stBattlePos.nRow = -1;
  hero.stBattlePos.nCol = -1;
  u.vecGameHerosInfo.push_back(hero);
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = hero;
  rsp.stUserHeroSoul = *soul;
  if (soul->iCount == 0) u.vecSoul.erase(soul);
  return rsp;
}

G::TGetGeneralChartRsp HerosService::chart(const Login& u) const {
  std::map<int, int> states;
  for (const G::TUserHeroSoul& s : u.vecSoul) {
    auto named = m_options.soulGeneral.find(s.iSoulID);
    states[named != m_options.soulGeneral.end() ? named->second : s.iSoulID] = kChartMet;
  }
  for (const G::TGameHeroInfo& h : u.vecGameHerosInfo) states[h.iHeroID] = kChartOwned;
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

G::TGeneralTrainedRsp HerosService::train(Login& u, int heroId, int kind, int count) const {
  G::TGeneralTrainedRsp rsp;
  rsp.iIngotLeftAmount = u.iIngotLeftAmount;
  G::TGameHeroInfo* hero = findById(u.vecGameHerosInfo, heroId);
  auto cost = m_options.trainCosts.find(kind);
  if (!hero) {
    rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
    return rsp;
  }
  if (cost == m_options.trainCosts.end() || count < 1) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  G::TUserItemInfo* pills = nullptr;
  for (G::TUserItemInfo& item : u.vecItemInfo)
    if (item.iItemID == cost->second.pillItem) pills = &item;
  rsp.stUserItemInfo.iItemID = cost->second.pillItem;
  rsp.stUserItemInfo.iCount = pills ? pills->iCount : 0;
  const long long pillsNeeded = (long long)cost->second.pills * count;
  const long long ingotsNeeded = (long long)cost->second.ingots * count;
  if (!pills || pills->iCount < pillsNeeded) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_TRAIN_CARD;
    return rsp;
  }
  if (u.iIngotLeftAmount < ingotsNeeded) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
    return rsp;
  }
  pills->iCount -= (int)pillsNeeded;
  u.iIngotLeftAmount -= (int)ingotsNeeded;
  hero->iAttackValue += kind * kTrainAttack * count;
  hero->iDefenseValue += kind * kTrainDefence * count;
  hero->iLeadTroopsValue = std::max(0, hero->iLeadTroopsValue - kind * kTrainTroops * count);
  rsp.iReturn = 0;
  rsp.stGameHeroInfo = *hero;
  rsp.stUserItemInfo = *pills;
  rsp.iIngotLeftAmount = u.iIngotLeftAmount;
  return rsp;
}

G::TGeneralTeachRsp HerosService::teach(Login& u, int teacherId, int heirId, int type) const {
  G::TGeneralTeachRsp rsp;
  if (type != kTeachCommon && type != kTeachAdvanced) {
    rsp.iReturn = G::E_SVR_RET_ERROR_TEACH_TYPE;
    return rsp;
  }
  G::TGameHeroInfo* teacher = findById(u.vecGameHerosInfo, teacherId);
  G::TGameHeroInfo* heir = findById(u.vecGameHerosInfo, heirId);
  if (!teacher || !heir || teacherId == heirId) {
    rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
    return rsp;
  }
  if (teacher->stBattlePos.nRow != -1 && teacher->stBattlePos.nCol != -1) {
    rsp.iReturn = G::E_SVR_RET_AT_BATTLES;
    return rsp;
  }
  const int64_t given =
      int64_t(std::max(teacher->iLevel - 1, 0)) * kTeachExpPerLevel + std::max(teacher->iExperienceValue, 0);
  if (given <= 0) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  const int pillId = type == kTeachAdvanced ? kAdvancedPill : kCommonPill;
  G::TUserItemInfo* pill = nullptr;
  for (G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == pillId) pill = &i;
  if (type == kTeachAdvanced && (!pill || pill->iCount < 1)) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_ADVANCE_TEACH_MARTIALARTS;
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
  removeIds(u.vecGameHerosInfo, {teacherId});
  return rsp;
}

G::THeroEvolutionRsp HerosService::evolveRule(const G::THeroEvolutionReq& req, Login& u) {
  return evolveHero(u, req.iHeroID, req.vecCostHeroID);
}

G::THeroRecruitRsp HerosService::recruitRule(const G::THeroRecruitReq& req, Login& u) {
  return recruit(u, req.iSoulID);
}

G::TGetGeneralChartRsp HerosService::chartRule(const G::TGetGeneralChartReq&, Login& u) { return chart(u); }

G::TGeneralTrainedRsp HerosService::trainRule(const G::TGeneralTrainedReq& req, Login& u) {
  return train(u, req.iHeroID, req.iTrainType, req.iTrainCount);
}

G::TGeneralTeachRsp HerosService::teachRule(const G::TGeneralTeachReq& req, Login& u) {
  return teach(u, req.iTeacherHeroID, req.iStudentHeroID, req.iTeachType);
}

void HerosService::install(GameTestServer& server) {
  ServiceRules rules(server, m_world, this);
  rules.serve<msg::HeroEvolution>(&HerosService::evolveRule);
  rules.serve<msg::HeroRecruit>(&HerosService::recruitRule);
  rules.serve<msg::GeneralChart>(&HerosService::chartRule);
  rules.serve<msg::GeneralTrain>(&HerosService::trainRule);
  rules.serve<msg::Teach>(&HerosService::teachRule);
}

ZEL_RUN_SERVICE(HerosService)

}  // namespace zeltest
