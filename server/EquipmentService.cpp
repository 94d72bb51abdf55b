#include "server/EquipmentService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/FormulaScripts.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/HeroTables.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const int kNoPlace = -1;

G::TEquipmentInfo* pieceOf(std::vector<G::TEquipmentInfo>& list, int id) {
  for (G::TEquipmentInfo& e : list)
    if (e.iID == id) return &e;
  return nullptr;
}

bool worn(const G::TEquipmentInfo& e) {
  return e.stBattlePos.nRow != kNoPlace && e.stBattlePos.nCol != kNoPlace;
}

G::TGameLoginUserInfo equipLogin(const EquipmentService::Player& player) {
  G::TGameLoginUserInfo u;
  u.vecEquipmentInfo = player.equipment;
  u.vecEquipDebris = player.debris;
  u.iSilverBalance = player.silver;
  u.iIngotLeftAmount = player.ingots;
  u.iLevel = player.level;
  return u;
}

}  // namespace

EquipmentService::EquipmentService(const Player& player) : EquipmentService(player, Options()) {}

EquipmentService::EquipmentService(const Player& player, const Options& options)
    : m_options(options), m_own(new PlayerWorld(equipLogin(player))), m_world(m_own.get()) {}

EquipmentService::EquipmentService(PlayerWorld& world) : EquipmentService(world, Options()) {}

EquipmentService::EquipmentService(PlayerWorld& world, const Options& options)
    : m_options(options), m_world(&world) {}

EquipmentService::~EquipmentService() = default;

long long EquipmentService::demoUpgradeCost(int equipId, int level) {
  const std::map<int, int>& money = herotables::equipBaseMoney();
  auto it = money.find(equipId);
  return it == money.end() ? -1 : static_cast<long long>(it->second) * (static_cast<long long>(level) + 1);
}

EquipmentService::Player EquipmentService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.equipment = login.vecEquipmentInfo;
  p.debris = login.vecEquipDebris;
  p.silver = login.iSilverBalance;
  p.ingots = login.iIngotLeftAmount;
  p.level = login.iLevel;
  return p;
}

EquipmentService::Player EquipmentService::player() const { return playerOf(m_world->player()); }

G::TEquipUpLevelRsp EquipmentService::upgrade(const std::map<int, int>& levels) {
  return m_world->change([&](Login& u) { return upgrade(u, levels); });
}

G::TEquipEvolutionRsp EquipmentService::evolve(int pieceId, const std::vector<int>& materials) {
  return m_world->change([&](Login& u) { return evolve(u, pieceId, materials); });
}

G::TEquipDebrisComposeRsp EquipmentService::compose(int debrisId) {
  return m_world->change([&](Login& u) { return compose(u, debrisId); });
}

S::TShopEquipSellRsp EquipmentService::sell(const std::vector<int>& pieces) {
  return m_world->change([&](Login& u) { return sell(u, pieces); });
}

int EquipmentService::upgradeOne(Login& u, G::TEquipmentInfo& piece, int count) const {
  int gained = 0;
  while (gained < count && piece.iEquipLevel <= u.iLevel) {
    const long long cost = m_options.upgradeCost(piece.iEquipId, piece.iEquipLevel);
    if (cost < 0) return G::E_SVR_RET_TABLECFG_ERROR;
    if (cost > u.iSilverBalance) break;
    u.iSilverBalance -= static_cast<int>(cost);
    ++piece.iEquipLevel;
    ++gained;
  }
  if (gained == 0)
    return piece.iEquipLevel > u.iLevel ? G::E_SVR_RET_EQUIP_TOP_LEVEL : G::E_SVR_RET_NOT_ENOUGH_COIN;
  piece.iLastUpgradeLevel = gained;
  return 0;
}

G::TEquipUpLevelRsp EquipmentService::upgrade(Login& u, const std::map<int, int>& levels) {
  G::TEquipUpLevelRsp rsp;
  rsp.iReturn = levels.empty() ? G::E_SVR_RET_PARA_ERROR : 0;
  rsp.iCritFlag = 0;
  for (const auto& asked : levels) {
    if (!pieceOf(u.vecEquipmentInfo, asked.first)) rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
  }
  // Nothing changes unless every piece can rise.
  std::vector<G::TEquipmentInfo> before = u.vecEquipmentInfo;
  int silverBefore = u.iSilverBalance;
  for (const auto& asked : levels) {
    if (rsp.iReturn != 0) break;
    G::TEquipmentInfo& piece = *pieceOf(u.vecEquipmentInfo, asked.first);
    rsp.iReturn = upgradeOne(u, piece, std::max(asked.second, 0));
    if (rsp.iReturn != 0) break;
    ++m_upgrades;
    if (m_options.critEvery > 0 && m_upgrades % m_options.critEvery == 0 && piece.iEquipLevel < u.iLevel) {
      ++piece.iEquipLevel;
      ++piece.iLastUpgradeLevel;
      rsp.iCritFlag = 1;
    }
    rsp.vecEquipmentInfo.push_back(piece);
  }
  if (rsp.iReturn != 0) {
    u.vecEquipmentInfo = before;
    u.iSilverBalance = silverBefore;
    rsp.vecEquipmentInfo.clear();
    rsp.iCritFlag = 0;
  }
  rsp.iSilverBalance = u.iSilverBalance;
  return rsp;
}

G::TEquipEvolutionRsp EquipmentService::evolve(Login& u, int pieceId,
                                               const std::vector<int>& materials) const {
  G::TEquipEvolutionRsp rsp;
  G::TEquipmentInfo* piece = pieceOf(u.vecEquipmentInfo, pieceId);
  if (!piece) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
    return rsp;
  }
  std::set<int> seen;
  for (int id : materials) {
    const G::TEquipmentInfo* m = pieceOf(u.vecEquipmentInfo, id);
    if (id == pieceId || !seen.insert(id).second || !m || m->iEquipId != piece->iEquipId) {
      rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
      return rsp;
    }
    if (worn(*m)) {
      rsp.iReturn = G::E_SVR_RET_AT_BATTLES_EQUIP;
      return rsp;
    }
  }
  if (materials.empty()) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  // What the evolution screen previews, from the same script.
  const formulas::Climb c = formulas::equipEvolution(u.vecEquipmentInfo, pieceId, materials);
  if (!c.ok) {
    rsp.iReturn = G::E_SVR_RET_TABLECFG_ERROR;
    return rsp;
  }
  if (c.top) {
    rsp.iReturn = G::E_SVR_RET_EQUIP_TOP_RANK;
    return rsp;
  }
  piece->iEvolutionLevel = c.reached;
  piece->iEvolution = c.progress;
  rsp.iReturn = 0;
  rsp.stEquipmentInfo = *piece;
  rsp.vecCostEquipID = materials;
  auto& list = u.vecEquipmentInfo;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TEquipmentInfo& e) { return seen.count(e.iID) != 0; }),
             list.end());
  return rsp;
}

G::TEquipDebrisComposeRsp EquipmentService::compose(Login& u, int debrisId) const {
  G::TEquipDebrisComposeRsp rsp;
  rsp.stUserEquipDebris.iDebrisID = debrisId;
  auto held = std::find_if(u.vecEquipDebris.begin(), u.vecEquipDebris.end(),
                           [&](const G::TUserEquipDebris& d) { return d.iDebrisID == debrisId; });
  if (held == u.vecEquipDebris.end()) {
    rsp.iReturn = G::E_SVR_RET_EQUIP_DEBRIS_ID_NOT_EXIST;
    return rsp;
  }
  if (held->iCount < m_options.debrisPerPiece) {
    rsp.iReturn = G::E_SVR_RET_EQUIP_DEBRIS_COUNT_NOT_ENOUGH;
    return rsp;
  }
  held->iCount -= m_options.debrisPerPiece;
  int next = 0;
  for (const G::TEquipmentInfo& e : u.vecEquipmentInfo) next = std::max(next, e.iID);
  G::TEquipmentInfo piece;
  piece.iID = next + 1;
  auto named = m_options.debrisEquip.find(debrisId);
  piece.iEquipId = named != m_options.debrisEquip.end() ? named->second : debrisId;
  piece.iEquipLevel = 1;
  piece.stBattlePos.nRow = kNoPlace;
  piece.stBattlePos.nCol = kNoPlace;
  u.vecEquipmentInfo.push_back(piece);
  rsp.iReturn = 0;
  rsp.stUserEquipDebris = *held;
  rsp.stEquipmentInfo = piece;
  if (held->iCount == 0) u.vecEquipDebris.erase(held);
  return rsp;
}

S::TShopEquipSellRsp EquipmentService::sell(Login& u, const std::vector<int>& pieces) const {
  S::TShopEquipSellRsp rsp;
  rsp.iReturn = pieces.empty() ? G::E_SVR_RET_PARA_ERROR : 0;
  std::set<int> seen;
  int silver = 0, ingots = 0;
  for (int id : pieces) {
    const G::TEquipmentInfo* p = pieceOf(u.vecEquipmentInfo, id);
    if (!p || !seen.insert(id).second) {
      rsp.iReturn = G::E_SVR_RET_SELLED_EQUIP_NOTFOUND;
    } else if (worn(*p)) {
      rsp.iReturn = G::E_SVR_RET_AT_BATTLES_EQUIP;
    } else {
      silver += (p->iEquipLevel + 1) * kSilverPerSoldLevel;
      ingots += p->iEvolutionLevel;
    }
    if (rsp.iReturn != 0) return rsp;
  }
  u.iSilverBalance += silver;
  u.iIngotLeftAmount += ingots;
  auto& list = u.vecEquipmentInfo;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TEquipmentInfo& e) { return seen.count(e.iID) != 0; }),
             list.end());
  rsp.vecEquipID = pieces;
  S::TUserCurrencyInfo paid;
  paid.iCurryType = kSilver;
  paid.iGainedCurryCount = silver;
  paid.iLeftCurryCount = u.iSilverBalance;
  rsp.vecUserCurrencyInfo.push_back(paid);
  if (ingots > 0) {
    paid.iCurryType = kIngot;
    paid.iGainedCurryCount = ingots;
    paid.iLeftCurryCount = u.iIngotLeftAmount;
    rsp.vecUserCurrencyInfo.push_back(paid);
  }
  return rsp;
}

G::TEquipUpLevelRsp EquipmentService::upgradeRule(const G::TEquipUpLevelReq& req, Login& u) {
  return upgrade(u, req.mapEquipUpLevel);
}

G::TEquipEvolutionRsp EquipmentService::evolveRule(const G::TEquipEvolutionReq& req, Login& u) {
  return evolve(u, req.iDstEquipID, req.vecCostEquipID);
}

G::TEquipDebrisComposeRsp EquipmentService::composeRule(const G::TEquipDebrisComposeReq& req, Login& u) {
  return compose(u, req.iDebrisID);
}

S::TShopEquipSellRsp EquipmentService::sellRule(const S::TShopEquipSellReq& req, Login& u) {
  return sell(u, req.vecEquipID);
}

void EquipmentService::install(GameTestServer& server) {
  ServiceRules rules(server, m_world, this);
  rules.serve<msg::EquipUpgrade>(&EquipmentService::upgradeRule);
  rules.serve<msg::EquipEvolution>(&EquipmentService::evolveRule);
  rules.serve<msg::EquipDebrisCompose>(&EquipmentService::composeRule);
  rules.serve<msg::EquipSell>(&EquipmentService::sellRule);
}

ZEL_RUN_SERVICE(EquipmentService)

}  // namespace zeltest
