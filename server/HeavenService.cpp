#include "server/HeavenService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

const int kHeavenSilver = 1;

bool inFormation(const G::TGameLoginUserInfo& u, const G::TGameHeroInfo& hero) {
  for (const G::TUserBattle& b : u.vecUserBattle)
    if (b.iUserHeroID == hero.iID) return true;
  return hero.stBattlePos.nRow != -1 && hero.stBattlePos.nCol != -1;
}

}  // namespace

G::TOfferingRsp HeavenService::offer(G::TGameLoginUserInfo& u, const std::vector<int>& ids) {
  G::TOfferingRsp rsp;
  const std::set<int> distinct(ids.begin(), ids.end());
  if (ids.empty() || static_cast<int>(ids.size()) > kMaxOffered) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  if (distinct.size() != ids.size()) {
    rsp.iReturn = G::E_SVR_RET_GENERAL_REPEAT;
    return rsp;
  }
  int levels = 0;
  for (int id : ids) {
    auto it = std::find_if(u.vecGameHerosInfo.begin(), u.vecGameHerosInfo.end(),
                           [id](const G::TGameHeroInfo& h) { return h.iID == id; });
    if (it == u.vecGameHerosInfo.end()) {
      rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
      return rsp;
    }
    if (inFormation(u, *it)) {
      rsp.iReturn = G::E_SVR_RET_AT_BATTLES;
      return rsp;
    }
    levels += std::max(it->iLevel, 1);
  }
  u.vecGameHerosInfo.erase(
      std::remove_if(u.vecGameHerosInfo.begin(), u.vecGameHerosInfo.end(),
                     [&](const G::TGameHeroInfo& h) { return distinct.count(h.iID) > 0; }),
      u.vecGameHerosInfo.end());
  const int silver = levels * kSilverPerLevel;
  u.iSilverBalance += silver;
  rsp.stRewardBag.mapCurrency[kHeavenSilver] = silver;
  const int count = static_cast<int>(ids.size());
  bool held = false;
  for (G::TUserItemInfo& i : u.vecItemInfo) {
    if (i.iItemID != kOfferingItem) continue;
    i.iCount += count;
    held = true;
  }
  if (!held) {
    G::TUserItemInfo item;
    item.iItemID = kOfferingItem;
    item.iCount = count;
    u.vecItemInfo.push_back(item);
  }
  G::TUserItemInfo given;
  given.iItemID = kOfferingItem;
  given.iCount = count;
  rsp.stRewardBag.vecItem.push_back(given);
  rsp.iReturn = 0;
  rsp.vecHeroID = ids;
  return rsp;
}

msg::Offering::Reply HeavenService::offering(const msg::Offering::Request& req,
                                             GameSvrClientProto::TGameLoginUserInfo& u) {
  return offer(u, req.vecOfferingID);
}

void HeavenService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::Offering>(&HeavenService::offering);
}

ZEL_RUN_SERVICE(HeavenService)

}  // namespace zeltest
