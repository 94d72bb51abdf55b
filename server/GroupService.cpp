#include "server/GroupService.h"

#include <set>

#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kLordId = 1;
const int kRows = 2, kColumns = 5;

bool samePos(const G::TBattlePos& a, const G::TBattlePos& b) { return a.nRow == b.nRow && a.nCol == b.nCol; }

G::TBattlePos noPos() {
  G::TBattlePos p;
  p.nRow = p.nCol = -1;
  return p;
}

}  // namespace

const char* const GroupService::kOpponentName = "演武对手";

GroupService::GroupService(const G::TGameLoginUserInfo& login)
    : m_own(new PlayerWorld(login)), m_world(m_own.get()) {}

GroupService::GroupService(PlayerWorld& world) : m_world(&world) {}

GroupService::~GroupService() = default;

std::vector<G::TUserBattle> GroupService::formation() const { return m_world->player().vecUserBattle; }

G::TUpdateBattleRsp GroupService::updateBattle(const std::vector<G::TUserBattle>& entries) {
  return m_world->change([&](Login& u) { return updateBattle(u, entries); });
}

G::TGetPlayerBattlesRsp GroupService::playerBattles(uint32_t uin) const {
  return playerBattles(m_world->player(), uin);
}

int GroupService::checkEntries(const Login& u, const std::vector<G::TUserBattle>& entries) {
  std::set<std::pair<int, int>> places;
  std::set<int> heroes, worn;
  bool lord = false;
  for (const G::TUserBattle& b : entries) {
    if (b.stPos.nRow < 0 || b.stPos.nRow >= kRows || b.stPos.nCol < 0 || b.stPos.nCol >= kColumns)
      return G::E_SVR_RET_BATTLEPOS_NOT_OPEN;
    if (!places.insert({b.stPos.nRow, b.stPos.nCol}).second) return G::E_SVR_RET_BATTLE_POS_REPLEAT;
    if (!heroes.insert(b.iUserHeroID).second) return G::E_SVR_RET_GENERAL_REPEAT;
    if (b.iUserHeroID == kLordId) {
      lord = true;
    } else {
      bool owned = false;
      for (const G::TGameHeroInfo& h : u.vecGameHerosInfo) owned = owned || h.iID == b.iUserHeroID;
      if (!owned) return G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
    }
    // A piece by its slot: what it lacks or repeats.
    const struct {
      int piece, missing, repeated;
    } slots[] = {{b.iUserArmyID, G::E_SVR_RET_ARMY_NOT_EXIST, G::E_SVR_RET_ARMY_REPEAT},
                 {b.iUserDefenceID, G::E_SVR_RET_DEFENSE_NOT_EXIST, G::E_SVR_RET_DEFENSE_REPEAT},
                 {b.iUserSpecialID, G::E_SVR_RET_SPECIAL_NOT_EXIST, G::E_SVR_RET_SPECIAL_REPEAT}};
    for (const auto& slot : slots) {
      if (slot.piece <= 0) continue;
      bool owned = false;
      for (const G::TEquipmentInfo& e : u.vecEquipmentInfo) owned = owned || e.iID == slot.piece;
      if (!owned) return slot.missing;
      if (!worn.insert(slot.piece).second) return slot.repeated;
    }
    if (b.iUserSkillID > 0) {
      bool owned = false;
      for (const G::TGameSkill& s : u.vecGameSkill) owned = owned || s.iID == b.iUserSkillID;
      if (!owned) return G::E_SVR_RET_SKILL_NOT_EXIST;
      if (!worn.insert(-b.iUserSkillID).second) return G::E_SVR_RET_SKILL_REPEAT;
    }
  }
  return lord ? 0 : G::E_SVR_RET_MASTER_NOT_AT_BATTLE;
}

G::TUpdateBattleRsp GroupService::updateBattle(Login& u, const std::vector<G::TUserBattle>& entries) {
  G::TUpdateBattleRsp rsp;
  rsp.iReturn = checkEntries(u, entries);
  if (rsp.iReturn != 0) {
    rsp.vecUserBattle = u.vecUserBattle;
    return rsp;
  }
  u.vecUserBattle = entries;
  auto placeOf = [&](auto match) {
    for (const G::TUserBattle& b : entries)
      if (match(b)) return b.stPos;
    return noPos();
  };
  for (G::TGameHeroInfo& h : u.vecGameHerosInfo) {
    G::TBattlePos p = placeOf([&](const G::TUserBattle& b) { return b.iUserHeroID == h.iID; });
    if (samePos(p, h.stBattlePos)) continue;
    h.stBattlePos = p;
    rsp.vecGameHerosInfo.push_back(h);
  }
  for (G::TGameSkill& s : u.vecGameSkill) {
    G::TBattlePos p = placeOf([&](const G::TUserBattle& b) { return b.iUserSkillID == s.iID; });
    if (samePos(p, s.stBattlePos)) continue;
    s.stBattlePos = p;
    rsp.vecGameSkill.push_back(s);
  }
  for (G::TEquipmentInfo& e : u.vecEquipmentInfo) {
    G::TBattlePos p = placeOf([&](const G::TUserBattle& b) {
      return b.iUserArmyID == e.iID || b.iUserDefenceID == e.iID || b.iUserSpecialID == e.iID;
    });
    if (samePos(p, e.stBattlePos)) continue;
    e.stBattlePos = p;
    rsp.vecEquipmentInfo.push_back(e);
  }
  rsp.vecUserBattle = u.vecUserBattle;
  return rsp;
}

G::TGetPlayerBattlesRsp GroupService::playerBattles(const Login& u, uint32_t uin) {
  G::TGetPlayerBattlesRsp rsp;
  if (uin == 0) {
    rsp.iReturn = G::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK;
    return rsp;
  }
  const G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  G::TPVPCustomHeroInfo& l = rsp.stCustomHeroInfo;
  l.iIconID = lord.iIconID;
  l.sName = wireText(kOpponentName);
  l.iLevel = u.iLevel;
  l.iSex = lord.iSex;
  l.iProfession = lord.iProfession;
  l.iCategory = lord.iCategory;
  l.iAttackValue = lord.iAttackValue;
  l.iLeadTroopsValue = lord.iLeadTroopsValue;
  l.iDefenseValue = lord.iDefenseValue;
  l.stBattlePos = noPos();
  l.iMasterRank = lord.iRank;
  for (const G::TUserBattle& b : u.vecUserBattle) {
    if (b.iUserHeroID == kLordId) {
      l.stBattlePos = b.stPos;
    } else {
      for (const G::TGameHeroInfo& h : u.vecGameHerosInfo) {
        if (h.iID != b.iUserHeroID) continue;
        G::TPVPGameHeroInfo p;
        p.iHeroID = h.iHeroID;
        p.iLevel = h.iLevel;
        p.iEvolutionLevel = h.iEvolutionLevel;
        p.iAttackValue = h.iAttackValue;
        p.iLeadTroopsValue = h.iLeadTroopsValue;
        p.iDefenseValue = h.iDefenseValue;
        p.stBattlePos = b.stPos;
        rsp.vecGameHeroInfo.push_back(p);
      }
    }
    for (const G::TEquipmentInfo& e : u.vecEquipmentInfo) {
      if (e.iID != b.iUserArmyID && e.iID != b.iUserDefenceID && e.iID != b.iUserSpecialID) continue;
      G::TPVPEquipmentInfo p;
      p.iEquipId = e.iEquipId;
      p.iEquipLevel = e.iEquipLevel;
      p.iEvolutionLevel = e.iEvolutionLevel;
      p.stBattlePos = b.stPos;
      rsp.vecEquipmentInfo.push_back(p);
    }
    for (const G::TGameSkill& s : u.vecGameSkill) {
      if (s.iID != b.iUserSkillID) continue;
      G::TPVPGameSkillInfo p;
      p.iSkillID = s.iSkillID;
      p.iLevel = s.iLevel;
      p.stBattlePos = b.stPos;
      rsp.vecGameSkillInfo.push_back(p);
    }
  }
  rsp.iParam5 = kOpponentCombat;
  rsp.iParam6 = kOpponentRank;
  rsp.iParam8 = uin;
  return rsp;
}

G::TUpdateBattleRsp GroupService::saveRule(const G::TUpdateBattleReq& req, Login& u) {
  return updateBattle(u, req.vecUserBattle);
}

void GroupService::install(GameTestServer& server) {
  ServiceRules rules(server, m_world, this);
  rules.serve<msg::UpdateBattle>(&GroupService::saveRule);
}

ZEL_RUN_SERVICE(GroupService)

}  // namespace zeltest
