#include "server/LordService.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "client/Protocol/GameEnum.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kLordLockOp = 1, kLordUnlockOp = 2;

bool lordHasFate(const G::TCustomHeroInfo& lord, int fateId) {
  const std::string& ids = lord.sFateId;
  size_t start = 0;
  while (start <= ids.size()) {
    const size_t bar = ids.find('|', start);
    const std::string one = ids.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!one.empty() && one.find_first_not_of("0123456789") == std::string::npos && std::stoi(one) == fateId)
      return true;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return false;
}

G::TUserItemInfo* lockItems(G::TGameLoginUserInfo& u) {
  for (G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == LordService::kFateLockItem) return &i;
  return nullptr;
}

std::vector<int> lordFateIds(const std::string& ids) {
  std::vector<int> out;
  size_t start = 0;
  while (start < ids.size()) {
    size_t bar = ids.find('|', start);
    if (bar == std::string::npos) bar = ids.size();
    const std::string one = ids.substr(start, bar - start);
    if (!one.empty() && one.find_first_not_of("0123456789") == std::string::npos)
      out.push_back(std::stoi(one));
    start = bar + 1;
  }
  return out;
}

long lordWashDay(std::time_t t) { return static_cast<long>(t / 86400); }

}  // namespace

constexpr int LordService::kFatePool[6];

void LordService::ingotWashState(G::TGameLoginUserInfo& u, std::time_t now) {
  G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  if (lordWashDay(lord.iLastWashUsedIngotTime) != lordWashDay(now)) lord.iWashUsedIngotTimes = 0;
  u.stExInfo.iNowLeftIngotWashTimes = std::max(0, kIngotWashesPerDay - lord.iWashUsedIngotTimes);
  u.stExInfo.iNowIngotWashAmount = kFirstIngotPrice + kPriceStep * lord.iWashUsedIngotTimes;
}

G::TWashPropRsp LordService::wash(G::TGameLoginUserInfo& u, int type, std::time_t now) {
  G::TWashPropRsp rsp;
  G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  ingotWashState(u, now);
  auto refuse = [&](int code) {
    rsp.iReturn = code;
    return rsp;
  };
  if (type == G::E_WASH_CAPS) {
    if (lord.iWashCapsCount < 1) return refuse(G::E_SVR_RET_NOT_ENOUGH_WASH_CAPS);
    --lord.iWashCapsCount;
  } else if (type == G::E_WASH_INGOT) {
    if (u.stExInfo.iNowLeftIngotWashTimes < 1) return refuse(G::E_SVR_RET_OVER_BUY_WASH_CAPS_TIMES_PERDAY);
    if (u.iIngotLeftAmount < u.stExInfo.iNowIngotWashAmount) return refuse(G::E_SVR_RET_NOT_ENOUGH_INGOT);
    u.iIngotLeftAmount -= u.stExInfo.iNowIngotWashAmount;
    ++lord.iWashUsedIngotTimes;
    lord.iLastWashUsedIngotTime = static_cast<int>(now);
    ingotWashState(u, now);
  } else {
    return refuse(G::E_SVR_RET_PARA_ERROR);
  }
  ++lord.iTotalWashTimes;
  std::mt19937 roll(static_cast<unsigned>(lord.iTotalWashTimes));
  std::uniform_int_distribution<int> delta(-8, 16);
  for (int* v : {&lord.iAttackValue, &lord.iDefenseValue, &lord.iLeadTroopsValue})
    *v = std::max(1, *v + delta(roll));
  const std::vector<int> held = lordFateIds(lord.sFateId);
  const std::vector<int>& locked = lord.vecLockedFateId;
  std::vector<int> fates;
  for (int id : held)
    if (std::find(locked.begin(), locked.end(), id) != locked.end()) fates.push_back(id);
  const size_t wanted = std::max(held.size(), static_cast<size_t>(kLordFates));
  const int pool = static_cast<int>(sizeof kFatePool / sizeof kFatePool[0]);
  for (int i = 0; fates.size() < wanted && i < pool; ++i) {
    const int id = kFatePool[(i + lord.iTotalWashTimes) % pool];
    if (std::find(fates.begin(), fates.end(), id) == fates.end()) fates.push_back(id);
  }
  std::string ids;
  for (int id : fates) ids += (ids.empty() ? "" : "|") + std::to_string(id);
  lord.sFateId = ids;
  rsp.iReturn = 0;
  rsp.iWashValue = lord.iTotalWashTimes;
  rsp.iIngotLeftAmount = u.iIngotLeftAmount;
  rsp.stCustomHeroInfo = lord;
  rsp.nWashUsedType = static_cast<int16_t>(type);
  rsp.iNowLeftIngotWashTimes = u.stExInfo.iNowLeftIngotWashTimes;
  rsp.iNowIngotWashAmount = u.stExInfo.iNowIngotWashAmount;
  return rsp;
}

G::TSetCustHeroSkillRsp LordService::setSkill(G::TGameLoginUserInfo& u, int key) {
  G::TSetCustHeroSkillRsp rsp;
  G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  auto skill = lord.mapCustSkill.find(key);
  if (skill == lord.mapCustSkill.end()) {
    rsp.iReturn = G::E_SVR_RET_SKILL_NOT_EXIST;
  } else if (skill->second.iCustSkillFlag != 1) {
    rsp.iReturn = G::E_SVR_RET_CUST_SKILL_NOT_OPEN;
  } else {
    lord.iSkillSlot = key;
    rsp.iReturn = 0;
  }
  return rsp;
}

G::TCustHeroSkillUpLevelRsp LordService::upgradeSkill(G::TGameLoginUserInfo& u, int key,
                                                      const std::vector<G::TUserHeroSoul>& souls) {
  G::TCustHeroSkillUpLevelRsp rsp;
  auto skill = u.stCustomHeroInfo.mapCustSkill.find(key);
  if (skill == u.stCustomHeroInfo.mapCustSkill.end()) {
    rsp.iReturn = G::E_SVR_RET_SKILL_NOT_EXIST;
    return rsp;
  }
  if (souls.empty()) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  int exp = 0;
  for (size_t i = 0; i < souls.size(); ++i) {
    const G::TUserHeroSoul& offered = souls[i];
    bool repeated = offered.iCount < 1;
    for (size_t j = 0; j < i; ++j) repeated = repeated || souls[j].iSoulID == offered.iSoulID;
    auto held = std::find_if(u.vecSoul.begin(), u.vecSoul.end(),
                             [&](const G::TUserHeroSoul& s) { return s.iSoulID == offered.iSoulID; });
    if (repeated || held == u.vecSoul.end() || held->iCount < offered.iCount) {
      rsp.iReturn = repeated                  ? G::E_SVR_RET_PARA_ERROR
                    : held == u.vecSoul.end() ? G::E_SVR_RET_NOT_EXIST_SOUL
                                              : G::E_SVR_RET_NOT_ENOUGH_SOUL;
      return rsp;
    }
    exp += offered.iCount * kSoulExp;
  }
  for (const G::TUserHeroSoul& offered : souls)
    for (G::TUserHeroSoul& s : u.vecSoul)
      if (s.iSoulID == offered.iSoulID) s.iCount -= offered.iCount;
  u.vecSoul.erase(std::remove_if(u.vecSoul.begin(), u.vecSoul.end(),
                                 [](const G::TUserHeroSoul& s) { return s.iCount < 1; }),
                  u.vecSoul.end());
  G::TCustSkill& cs = skill->second;
  cs.iCustSkillSlot = key;
  cs.iCustSkillLevel = std::max(cs.iCustSkillLevel, 1);
  cs.iCustSkillProgress += exp;
  while (cs.iCustSkillLevel < kMaxSkillLevel && cs.iCustSkillProgress >= kNeedPerLevel * cs.iCustSkillLevel) {
    cs.iCustSkillProgress -= kNeedPerLevel * cs.iCustSkillLevel;
    ++cs.iCustSkillLevel;
  }
  rsp.iReturn = 0;
  rsp.stCustSkill = cs;
  rsp.vecUserHeroSoul = souls;
  return rsp;
}

G::TOperateFateRsp LordService::operateFate(G::TGameLoginUserInfo& u, int op, int fateId) {
  G::TOperateFateRsp rsp;
  G::TCustomHeroInfo& lord = u.stCustomHeroInfo;
  std::vector<int>& locked = lord.vecLockedFateId;
  G::TUserItemInfo* items = lockItems(u);
  const bool isLocked = std::find(locked.begin(), locked.end(), fateId) != locked.end();
  auto refuse = [&](int code) {
    rsp.iReturn = static_cast<uint32_t>(code);
    return rsp;
  };
  if (op != kLordLockOp && op != kLordUnlockOp) return refuse(G::E_SVR_RET_PARA_ERROR);
  if (!lordHasFate(lord, fateId)) return refuse(G::E_SVR_RET_THE_FATE_NOT_EXIST);
  if (op == kLordLockOp) {
    if (isLocked) return refuse(G::E_SVR_RET_THE_FATE_LOCKED);
    if (!items || items->iCount < 1) return refuse(G::E_SVR_RET_NOT_ENOUGH_FATE_LOCK);
    if (static_cast<int>(locked.size()) >= kLockCap) return refuse(G::E_SVR_RET_OVER_LOCK_FATE_MAX_LIMIT);
    locked.push_back(fateId);
    --items->iCount;
  } else {
    if (!isLocked) return refuse(G::E_SVR_RET_PARA_ERROR);
    locked.erase(std::remove(locked.begin(), locked.end(), fateId), locked.end());
  }
  rsp.iFateLockValue = items ? items->iCount : 0;
  if (items && items->iCount < 1)
    u.vecItemInfo.erase(std::remove_if(u.vecItemInfo.begin(), u.vecItemInfo.end(),
                                       [](const G::TUserItemInfo& i) { return i.iItemID == kFateLockItem; }),
                        u.vecItemInfo.end());
  rsp.iReturn = 0;
  rsp.vecFateID = locked;
  return rsp;
}

msg::WashProp::Reply LordService::washProp(const msg::WashProp::Request& req,
                                           GameSvrClientProto::TGameLoginUserInfo& u) {
  return wash(u, req.nWashUsedType, m_clock());
}

msg::SetLordSkill::Reply LordService::setLordSkill(const msg::SetLordSkill::Request& req,
                                                   GameSvrClientProto::TGameLoginUserInfo& u) {
  return setSkill(u, req.iSkillID);
}

msg::UpgradeLordSkill::Reply LordService::upgradeLordSkill(const msg::UpgradeLordSkill::Request& req,
                                                           GameSvrClientProto::TGameLoginUserInfo& u) {
  return upgradeSkill(u, req.iSkillID, req.vecCostSoul);
}

msg::OperateFate::Reply LordService::operateFateRule(const msg::OperateFate::Request& req,
                                                     GameSvrClientProto::TGameLoginUserInfo& u) {
  return operateFate(u, req.iOperateType, req.iFateID);
}

void LordService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::WashProp>(&LordService::washProp);
  rules.serve<msg::SetLordSkill>(&LordService::setLordSkill);
  rules.serve<msg::UpgradeLordSkill>(&LordService::upgradeLordSkill);
  rules.serve<msg::OperateFate>(&LordService::operateFateRule);
}

ZEL_RUN_SERVICE(LordService)

}  // namespace zeltest
