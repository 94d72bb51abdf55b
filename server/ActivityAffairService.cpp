#include "server/ActivityAffairService.h"

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"

namespace zeltest {

namespace G = GameSvrClientProto;

namespace {

// Slot states as the scripts compare them.
enum AffairSlotStatus { kAffairUsed = 0, kAffairValid = 1, kAffairCanUnlock = 2, kAffairCannotUnlock = 3 };

struct AffairKind {
  int id, currency, amount;
};
const AffairKind kAffairKinds[] = {
    {1, rewardbag::kCoins, 500}, {2, rewardbag::kIngots, 5}, {3, rewardbag::kForage, 3}};

const AffairKind* affairKind(int id) {
  for (const AffairKind& k : kAffairKinds)
    if (k.id == id) return &k;
  return nullptr;
}

bool affairHeroHeld(const G::TGameLoginUserInfo& u, int generalId) {
  for (const G::TGameHeroInfo& h : u.vecGameHerosInfo)
    if (h.iID == generalId) return true;
  return false;
}

}  // namespace

ActivityAffairService::ActivityAffairService(PlayerWorld& world, Clock clock)
    : m_world(world), m_clock(std::move(clock)) {
  m_slots = {{kAffairValid}, {kAffairValid}, {kAffairCanUnlock}, {kAffairCannotUnlock}};
}

std::vector<G::TGovAffairDispatchSlotInfo> ActivityAffairService::slots() {
  std::vector<G::TGovAffairDispatchSlotInfo> out;
  const std::time_t now = m_clock();
  for (const Slot& s : m_slots) {
    G::TGovAffairDispatchSlotInfo i;
    i.iSlotStatus = s.status;
    i.iLeftTime = s.status == kAffairUsed && s.done > now ? static_cast<int>(s.done - now) : 0;
    i.iAffairID = s.affairId;
    i.iGeneralID = s.generalId;
    i.iLevel = 1;
    i.iGoldBarCount = s.status == kAffairCanUnlock ? kUnlockIngots : 0;
    out.push_back(i);
  }
  return out;
}

G::TGetGovAffairDispatchRsp ActivityAffairService::info(const G::TGameLoginUserInfo& u) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGetGovAffairDispatchRsp rsp;
  rsp.iReturn = 0;
  rsp.iUin = u.iUin;
  for (const AffairKind& k : kAffairKinds) {
    G::TGovAffairDispatchInfo a;
    a.iID = k.id;
    a.iCurrencyID = k.currency;
    a.iIsValid = 1;
    a.iRealCDTime = kAffairSeconds;
    rsp.vecAffairInfo.push_back(a);
  }
  rsp.vecAffairSlotInfo = slots();
  return rsp;
}

G::TSendGeneralToGovAffairDispatchRsp ActivityAffairService::send(int generalId, int affairId, int slotId,
                                                                  const G::TGameLoginUserInfo& u) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TSendGeneralToGovAffairDispatchRsp rsp;
  rsp.iReturn = 0;
  if (slotId < 0 || slotId >= kSlots || m_slots[slotId].status != kAffairValid) {
    rsp.iReturn = G::E_SVR_RET_GOV_AFFAIR_NO_VALID_SLOT;
  } else if (!affairKind(affairId)) {
    rsp.iReturn = G::E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY;
  } else if (!affairHeroHeld(u, generalId)) {
    rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
  } else {
    for (const Slot& s : m_slots)
      if (s.status == kAffairUsed && s.generalId == generalId)
        rsp.iReturn = G::E_SVR_RET_GENERAL_ALREADY_IN_SLOT;
  }
  if (rsp.iReturn == 0) m_slots[slotId] = {kAffairUsed, affairId, generalId, m_clock() + kAffairSeconds};
  rsp.vecAffairSlotInfo = slots();
  return rsp;
}

G::TGovAffairDispatchUnlockRsp ActivityAffairService::unlock(int slotId, G::TGameLoginUserInfo& u) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGovAffairDispatchUnlockRsp rsp;
  rsp.iReturn = 0;
  if (slotId < 0 || slotId >= kSlots)
    rsp.iReturn = G::E_SVR_RET_GOV_AFFAIR_NO_VALID_SLOT;
  else if (m_slots[slotId].status != kAffairCanUnlock)
    rsp.iReturn = G::E_SVR_RET_GOV_AFFAIR_SLOT_CANNT_UNLOCK;
  else if (u.iIngotLeftAmount < kUnlockIngots)
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
  if (rsp.iReturn == 0) {
    u.iIngotLeftAmount -= kUnlockIngots;
    m_slots[slotId] = {kAffairValid};
  }
  rsp.iLeftGoldBar = u.iIngotLeftAmount;
  rsp.vecAffairSlotInfo = slots();
  return rsp;
}

G::TGovAffairDispatchGainRsp ActivityAffairService::gain(int generalId, int affairId, int slotId,
                                                         G::TGameLoginUserInfo& u) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TGovAffairDispatchGainRsp rsp;
  rsp.iReturn = 0;
  const AffairKind* kind = affairKind(affairId);
  if (slotId < 0 || slotId >= kSlots)
    rsp.iReturn = G::E_SVR_RET_GOV_AFFAIR_NO_VALID_SLOT;
  else if (m_slots[slotId].status != kAffairUsed || m_slots[slotId].generalId != generalId ||
           m_slots[slotId].affairId != affairId || !kind)
    rsp.iReturn = G::E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY;
  else if (m_slots[slotId].done > m_clock())
    rsp.iReturn = G::E_SVR_RET_GOV_AFFAIR_NOT_END;
  if (rsp.iReturn == 0) {
    rsp.stRewardBag.mapCurrency[kind->currency] = kind->amount;
    giveRewardBag(rsp.stRewardBag, u);
    for (const G::TGameHeroInfo& h : u.vecGameHerosInfo)
      if (h.iID == generalId) rsp.stGeneral = h;
    m_slots[slotId] = {kAffairValid};
  }
  rsp.vecAffairSlotInfo = slots();
  return rsp;
}

bool ActivityAffairService::settle(int slotId, int affairId, int generalId) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (slotId < 0 || slotId >= kSlots || m_slots[slotId].status != kAffairValid || !affairKind(affairId))
    return false;
  m_slots[slotId] = {kAffairUsed, affairId, generalId, 0};
  return true;
}

msg::GovAffairInfo::Reply ActivityAffairService::govAffairInfo(const msg::GovAffairInfo::Request&,
                                                               GameSvrClientProto::TGameLoginUserInfo& u) {
  return info(u);
}

msg::GovAffairSetGeneral::Reply ActivityAffairService::govAffairSetGeneral(
    const msg::GovAffairSetGeneral::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return send(req.iGeneralID, req.iAffairID, req.iSlotID, u);
}

msg::GovAffairUnlock::Reply ActivityAffairService::govAffairUnlock(
    const msg::GovAffairUnlock::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return unlock(req.iSlotID, u);
}

msg::GovAffairReward::Reply ActivityAffairService::govAffairReward(
    const msg::GovAffairReward::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return gain(req.iGeneralID, req.iAffairID, req.iSlotID, u);
}

void ActivityAffairService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::GovAffairInfo>(&ActivityAffairService::govAffairInfo);
  rules.serve<msg::GovAffairSetGeneral>(&ActivityAffairService::govAffairSetGeneral);
  rules.serve<msg::GovAffairUnlock>(&ActivityAffairService::govAffairUnlock);
  rules.serve<msg::GovAffairReward>(&ActivityAffairService::govAffairReward);
}

ActivityAffairService::ActivityAffairService(RunServices& run) : ActivityAffairService(run.world()) {
  const G::TGameLoginUserInfo u = run.world().player();
  if (!u.vecGameHerosInfo.empty()) settle(1, 1, u.vecGameHerosInfo[0].iID);
}

ZEL_RUN_SERVICE(ActivityAffairService)

}  // namespace zeltest
