#include "server/LordHaremService.h"

#include <algorithm>

#include "client/Protocol/HaremReq.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kHaremBeautyCount =
    static_cast<int>(sizeof(LordHaremService::kBeauties) / sizeof(LordHaremService::kBeauties[0]));

const LordHaremService::Jewel* haremJewel(int itemId) {
  for (const LordHaremService::Jewel& j : LordHaremService::kJewels)
    if (j.itemId == itemId) return &j;
  return nullptr;
}

int haremHeld(const G::TGameLoginUserInfo& u, int itemId) {
  int n = 0;
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == itemId) n += i.iCount;
  return n;
}

}  // namespace

constexpr LordHaremService::Beauty LordHaremService::kBeauties[];
constexpr LordHaremService::Jewel LordHaremService::kJewels[];

LordHaremService::LordHaremService(PlayerWorld& world, Clock clock)
    : m_world(world), m_clock(std::move(clock)), m_intimacy(kHaremBeautyCount, kStartIntimacy) {}

Harem::TBeautyInfo LordHaremService::record(int index) const {
  Harem::TBeautyInfo b;
  b.iBeautyID = kBeauties[index].id;
  b.iHaremID = kBeauties[index].haremRow;
  b.iIntimacy = m_intimacy[index];
  return b;
}

int LordHaremService::chosen(std::time_t now) {
  if (m_chosen >= 0 && now >= m_termEnd) m_chosen = -1;
  return m_chosen;
}

Harem::TGetHaremsRsp LordHaremService::harems(std::time_t now) {
  Harem::TGetHaremsRsp rsp;
  rsp.iReturn = 0;
  for (int i = 0; i < kHaremBeautyCount; ++i) rsp.vecBeauty.push_back(record(i));
  const int c = chosen(now);
  rsp.iChosenBeautyID = c >= 0 ? kBeauties[c].id : 0;
  rsp.iLeftSeconds = c >= 0 ? static_cast<int>(m_termEnd - now) : 0;
  rsp.iChangeCost = kChangeCost;
  return rsp;
}

Harem::TChangeHaremRsp LordHaremService::change(G::TGameLoginUserInfo& u, int flag, std::time_t now) {
  Harem::TChangeHaremRsp rsp;
  rsp.iCurrencyLeft = u.iIngotLeftAmount;
  const int c = chosen(now);
  if (flag == kPick) {
    if (c >= 0) {
      rsp.iReturn = G::E_SVR_RET_ONLY_PRENSET_PICKED_BEAUTY;
      return rsp;
    }
    m_chosen = 0;
  } else if (flag == kChange) {
    if (c < 0) {
      rsp.iReturn = G::E_SVR_RET_HAREM_PRENSET_EMPTY;
      return rsp;
    }
    if (u.iIngotLeftAmount < kChangeCost) {
      rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
      return rsp;
    }
    u.iIngotLeftAmount -= kChangeCost;
    m_chosen = (c + 1) % kHaremBeautyCount;
    rsp.iCurrencyType = kIngots;
    rsp.iCurrencyLeft = u.iIngotLeftAmount;
  } else {
    rsp.iReturn = G::E_SVR_RET_CHANGE_BEAUTY_REQ_TYPE_ERROR;
    return rsp;
  }
  m_termEnd = now + kTermSeconds;
  rsp.iReturn = 0;
  return rsp;
}

Harem::TPresentJewelryRsp LordHaremService::present(G::TGameLoginUserInfo& u, int beautyId,
                                                    const std::vector<G::TUserItemInfo>& items,
                                                    std::time_t now) {
  Harem::TPresentJewelryRsp rsp;
  const int c = chosen(now);
  if (c < 0 || kBeauties[c].id != beautyId) {
    rsp.iReturn = c < 0 ? G::E_SVR_RET_HAREM_PRENSET_EMPTY : G::E_SVR_RET_ONLY_PRENSET_PICKED_BEAUTY;
    return rsp;
  }
  // Each kind once, with all its pieces.
  std::map<int, int> given;
  for (const G::TUserItemInfo& i : items) {
    if (i.iCount < 1) continue;
    given[i.iItemID] += i.iCount;
  }
  if (given.empty()) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  int gain = 0;
  for (const auto& g : given) {
    const Jewel* jewel = haremJewel(g.first);
    if (!jewel) {
      rsp.iReturn = G::E_SVR_RET_ITEM_NOT_JEWELRY;
      return rsp;
    }
    if (haremHeld(u, g.first) < g.second) {
      rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
      return rsp;
    }
    gain += jewel->intimacy * g.second;
  }
  if (m_intimacy[c] >= kMaxIntimacy) {
    rsp.iReturn = results::kIntimacyFull;
    return rsp;
  }
  m_intimacy[c] = std::min(kMaxIntimacy, m_intimacy[c] + gain);
  for (const auto& g : given) {
    int toTake = g.second;
    for (G::TUserItemInfo& i : u.vecItemInfo) {
      if (i.iItemID != g.first || toTake == 0) continue;
      const int taken = std::min(toTake, i.iCount);
      i.iCount -= taken;
      toTake -= taken;
    }
    u.vecItemInfo.erase(std::remove_if(u.vecItemInfo.begin(), u.vecItemInfo.end(),
                                       [](const G::TUserItemInfo& i) { return i.iCount < 1; }),
                        u.vecItemInfo.end());
    G::TUserItemInfo left;
    left.iItemID = g.first;
    left.iCount = haremHeld(u, g.first);
    rsp.vecItem.push_back(left);
  }
  rsp.iReturn = 0;
  rsp.stBeauty = record(c);
  return rsp;
}

msg::GetHarems::Reply LordHaremService::getHarems(const msg::GetHarems::Request&) {
  return harems(m_clock());
}

msg::ChangeHarem::Reply LordHaremService::changeHarem(const msg::ChangeHarem::Request& req,
                                                      GameSvrClientProto::TGameLoginUserInfo& u) {
  return change(u, req.iChangeType, m_clock());
}

msg::PresentJewelry::Reply LordHaremService::presentJewelry(const msg::PresentJewelry::Request& req,
                                                            GameSvrClientProto::TGameLoginUserInfo& u) {
  return present(u, req.iBeautyID, req.vecItem, m_clock());
}

void LordHaremService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::GetHarems>(&LordHaremService::getHarems);
  rules.serve<msg::ChangeHarem>(&LordHaremService::changeHarem);
  rules.serve<msg::PresentJewelry>(&LordHaremService::presentJewelry);
}

ZEL_RUN_SERVICE(LordHaremService)

}  // namespace zeltest
