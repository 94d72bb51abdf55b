#include "server/LordPositionService.h"

#include <iterator>
#include <vector>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

G::TGameHeroInfo* positionHero(G::TGameLoginUserInfo& u, int id) {
  for (G::TGameHeroInfo& h : u.vecGameHerosInfo)
    if (h.iID == id) return &h;
  return nullptr;
}

void givePositionBuffs(G::TGameLoginUserInfo& u, const G::TOfficialPositionInfo& p) {
  G::TGameHeroInfo* hero = positionHero(u, p.iGHeroID);
  if (!hero) return;
  std::vector<int>& group = hero->mapBuff[LordPositionService::kBuffGroup];
  group.clear();
  for (int id : {p.iBuffID1, p.iBuffID2, p.iBuffID3})
    if (id >= 0) group.push_back(id);
}

void takePositionBuffs(G::TGameLoginUserInfo& u, int heroId) {
  if (G::TGameHeroInfo* hero = positionHero(u, heroId)) hero->mapBuff.erase(LordPositionService::kBuffGroup);
}

}  // namespace

LordPositionService::LordPositionService(PlayerWorld& world, const Options& options) : m_world(world) {
  m_world.change([&](G::TGameLoginUserInfo& u) {
    for (const auto& h : options.holders) {
      if (h.first < 1 || h.first > kPositionCount || !positionHero(u, h.second)) continue;
      m_holders[h.first] = h.second;
      givePositionBuffs(u, position(h.first));
    }
    return 0;
  });
}

G::TOfficialPositionInfo LordPositionService::position(int positionId) const {
  G::TOfficialPositionInfo p;
  auto held = m_holders.find(positionId);
  p.iState = held == m_holders.end() ? kEmptyState : kHeldState;
  p.iGHeroID = held == m_holders.end() ? -1 : held->second;
  p.iNeedPrestige = kPrestigeStep * (positionId - 1);
  p.iBuffID1 = kFirstBuff + positionId;
  p.iBuffID2 = positionId % 2 == 0 ? kSecondBuff + positionId : -1;
  p.iBuffID3 = -1;
  return p;
}

void LordPositionService::forgetGoneHolders(const G::TGameLoginUserInfo& u) {
  for (auto it = m_holders.begin(); it != m_holders.end();) {
    bool owned = false;
    for (const G::TGameHeroInfo& h : u.vecGameHerosInfo) owned = owned || h.iID == it->second;
    it = owned ? std::next(it) : m_holders.erase(it);
  }
}

G::TOfficialPositionShowMsgRsp LordPositionService::show(const G::TGameLoginUserInfo& u) {
  forgetGoneHolders(u);
  G::TOfficialPositionShowMsgRsp rsp;
  rsp.iReturn = 0;
  for (int p = 1; p <= kPositionCount; ++p) rsp.mapPosition[p] = position(p);
  // The prestige the lord holds, as every other reply carries it.
  rsp.iPrestige = static_cast<int>(u.iPrestigeCount);
  return rsp;
}

G::TOfficialPositionDesignatedRsp LordPositionService::designate(G::TGameLoginUserInfo& u, int positionId,
                                                                 int heroId) {
  G::TOfficialPositionDesignatedRsp rsp;
  rsp.iReleasedGHeroID = -1;
  if (positionId < 1 || positionId > kPositionCount) {
    rsp.iReturn = G::E_SVR_RET_INVALID_OFFICE_POSITION;
    return rsp;
  }
  forgetGoneHolders(u);
  auto holder = m_holders.find(positionId);
  const int former = holder == m_holders.end() ? -1 : holder->second;
  if (heroId == -1) {
    if (former < 0) {
      rsp.iReturn = G::E_SVR_RET_INVALID_OFFICE_POSITION;
      return rsp;
    }
    m_holders.erase(positionId);
    takePositionBuffs(u, former);
    rsp.iReturn = 0;
    rsp.iReleasedGHeroID = former;
    rsp.mapPosition[positionId] = position(positionId);
    return rsp;
  }
  if (static_cast<long long>(u.iPrestigeCount) < position(positionId).iNeedPrestige) {
    rsp.iReturn = G::E_SVR_RET_POPULARITY_NOT_ENOUGH;
    return rsp;
  }
  if (!positionHero(u, heroId)) {
    rsp.iReturn = G::E_SVR_RET_NOT_HAVE_THE_GENERAL;
    return rsp;
  }
  if (former == heroId) {
    rsp.iReturn = G::E_SVR_RET_ONCE_MORE_DESIGNATE;
    return rsp;
  }
  // A hero holds one position: the one it leaves is emptied.
  for (auto it = m_holders.begin(); it != m_holders.end(); ++it) {
    if (it->second != heroId) continue;
    const int left = it->first;
    m_holders.erase(it);
    rsp.mapPosition[left] = position(left);
    break;
  }
  if (former > 0) takePositionBuffs(u, former);
  m_holders[positionId] = heroId;
  const G::TOfficialPositionInfo set = position(positionId);
  givePositionBuffs(u, set);
  rsp.iReturn = 0;
  rsp.iReleasedGHeroID = former;
  rsp.mapPosition[positionId] = set;
  return rsp;
}

msg::OfficialPositions::Reply LordPositionService::officialPositions(
    const msg::OfficialPositions::Request&, GameSvrClientProto::TGameLoginUserInfo& u) {
  return show(u);
}

msg::OfficialPositionDesignate::Reply LordPositionService::officialPositionDesignate(
    const msg::OfficialPositionDesignate::Request& req, GameSvrClientProto::TGameLoginUserInfo& u) {
  return designate(u, req.iPositionID, req.iHeroID);
}

void LordPositionService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::OfficialPositions>(&LordPositionService::officialPositions);
  rules.serve<msg::OfficialPositionDesignate>(&LordPositionService::officialPositionDesignate);
}

namespace {

LordPositionService::Options runHolders() {
  LordPositionService::Options o;
  o.holders[1] = 1002;
  return o;
}

}  // namespace

LordPositionService::LordPositionService(RunServices& run) : LordPositionService(run.world(), runHolders()) {}

ZEL_RUN_SERVICE(LordPositionService)

}  // namespace zeltest
