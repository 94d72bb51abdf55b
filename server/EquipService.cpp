#include "server/EquipService.h"

#include <algorithm>
#include <set>

#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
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

}  // namespace

EquipService::EquipService(const Player& player) : m_player(player) {}

EquipService::EquipService(const Player& player, const Options& options)
    : m_player(player), m_options(options) {}

EquipService::EquipService(PlayerWorld& world) : EquipService(world, Options()) {}

EquipService::EquipService(PlayerWorld& world, const Options& options) : m_options(options), m_world(&world) {
  load(world.player());
}

void EquipService::load(const G::TGameLoginUserInfo& login) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_player = playerOf(login);
}

void EquipService::store(G::TGameLoginUserInfo& login) const {
  std::lock_guard<std::mutex> guard(m_lock);
  login.vecEquipmentInfo = m_player.equipment;
  login.vecEquipDebris = m_player.debris;
  login.iSilverBalance = m_player.silver;
  login.iIngotLeftAmount = m_player.ingots;
}

EquipService::Player EquipService::playerOf(const G::TGameLoginUserInfo& login) {
  Player p;
  p.equipment = login.vecEquipmentInfo;
  p.debris = login.vecEquipDebris;
  p.silver = login.iSilverBalance;
  p.ingots = login.iIngotLeftAmount;
  p.level = login.iLevel;
  return p;
}

EquipService::Player EquipService::player() const {
  if (m_world) return playerOf(m_world->player());
  std::lock_guard<std::mutex> guard(m_lock);
  return m_player;
}

int EquipService::upgradeOne(G::TEquipmentInfo& piece, int count) {
  int gained = 0;
  while (gained < count && piece.iEquipLevel < m_player.level) {
    int cost = piece.iEquipLevel * kSilverPerLevel;
    if (cost > m_player.silver) break;
    m_player.silver -= cost;
    ++piece.iEquipLevel;
    ++gained;
  }
  if (gained == 0) return piece.iEquipLevel >= m_player.level ? kOverPlayerLevel : kNotEnoughSilver;
  piece.iLastUpgradeLevel = gained;
  return 0;
}

G::TEquipUpLevelRsp EquipService::upgrade(const std::map<int, int>& levels) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TEquipUpLevelRsp rsp;
  rsp.iReturn = levels.empty() ? kNoSuchPiece : 0;
  rsp.iCritFlag = 0;
  for (const auto& asked : levels) {
    if (!pieceOf(m_player.equipment, asked.first)) rsp.iReturn = kNoSuchPiece;
  }
  // Nothing changes unless every piece can rise.
  std::vector<G::TEquipmentInfo> before = m_player.equipment;
  int silverBefore = m_player.silver;
  for (const auto& asked : levels) {
    if (rsp.iReturn != 0) break;
    G::TEquipmentInfo& piece = *pieceOf(m_player.equipment, asked.first);
    rsp.iReturn = upgradeOne(piece, std::max(asked.second, 0));
    if (rsp.iReturn != 0) break;
    ++m_upgrades;
    if (m_options.critEvery > 0 && m_upgrades % m_options.critEvery == 0 &&
        piece.iEquipLevel < m_player.level) {
      ++piece.iEquipLevel;
      ++piece.iLastUpgradeLevel;
      rsp.iCritFlag = 1;
    }
    rsp.vecEquipmentInfo.push_back(piece);
  }
  if (rsp.iReturn != 0) {
    m_player.equipment = before;
    m_player.silver = silverBefore;
    rsp.vecEquipmentInfo.clear();
    rsp.iCritFlag = 0;
  }
  rsp.iSilverBalance = m_player.silver;
  return rsp;
}

G::TEquipEvolutionRsp EquipService::evolve(int pieceId, const std::vector<int>& materials) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TEquipEvolutionRsp rsp;
  G::TEquipmentInfo* piece = pieceOf(m_player.equipment, pieceId);
  if (!piece) {
    rsp.iReturn = kNoSuchPiece;
    return rsp;
  }
  if (piece->iEvolutionLevel >= m_options.maxRank) {
    rsp.iReturn = kTopRank;
    return rsp;
  }
  std::set<int> seen;
  int points = 0;
  for (int id : materials) {
    const G::TEquipmentInfo* m = pieceOf(m_player.equipment, id);
    if (id == pieceId || !seen.insert(id).second || !m || worn(*m) || m->iEquipId != piece->iEquipId) {
      rsp.iReturn = kBadMaterial;
      return rsp;
    }
    points += m->iEvolutionLevel + 1;
  }
  if (materials.empty()) {
    rsp.iReturn = kBadMaterial;
    return rsp;
  }
  piece->iEvolution += points;
  while (piece->iEvolutionLevel < m_options.maxRank &&
         piece->iEvolution >= (piece->iEvolutionLevel + 1) * kPointsPerRank) {
    piece->iEvolution -= (piece->iEvolutionLevel + 1) * kPointsPerRank;
    ++piece->iEvolutionLevel;
  }
  if (piece->iEvolutionLevel >= m_options.maxRank) piece->iEvolution = 0;
  rsp.iReturn = 0;
  rsp.stEquipmentInfo = *piece;
  rsp.vecCostEquipID = materials;
  auto& list = m_player.equipment;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TEquipmentInfo& e) { return seen.count(e.iID) != 0; }),
             list.end());
  return rsp;
}

G::TEquipDebrisComposeRsp EquipService::compose(int debrisId) {
  std::lock_guard<std::mutex> guard(m_lock);
  G::TEquipDebrisComposeRsp rsp;
  rsp.stUserEquipDebris.iDebrisID = debrisId;
  auto held = std::find_if(m_player.debris.begin(), m_player.debris.end(),
                           [&](const G::TUserEquipDebris& d) { return d.iDebrisID == debrisId; });
  if (held == m_player.debris.end()) {
    rsp.iReturn = kNoSuchDebris;
    return rsp;
  }
  if (held->iCount < m_options.debrisPerPiece) {
    rsp.iReturn = kNotEnoughDebris;
    return rsp;
  }
  held->iCount -= m_options.debrisPerPiece;
  int next = 0;
  for (const G::TEquipmentInfo& e : m_player.equipment) next = std::max(next, e.iID);
  G::TEquipmentInfo piece;
  piece.iID = next + 1;
  auto named = m_options.debrisEquip.find(debrisId);
  piece.iEquipId = named != m_options.debrisEquip.end() ? named->second : debrisId;
  piece.iEquipLevel = 1;
  piece.stBattlePos.nRow = kNoPlace;
  piece.stBattlePos.nCol = kNoPlace;
  m_player.equipment.push_back(piece);
  rsp.iReturn = 0;
  rsp.stUserEquipDebris = *held;
  rsp.stEquipmentInfo = piece;
  if (held->iCount == 0) m_player.debris.erase(held);
  return rsp;
}

S::TShopEquipSellRsp EquipService::sell(const std::vector<int>& pieces) {
  std::lock_guard<std::mutex> guard(m_lock);
  S::TShopEquipSellRsp rsp;
  rsp.iReturn = pieces.empty() ? kNothingToSell : 0;
  std::set<int> seen;
  int silver = 0, ingots = 0;
  for (int id : pieces) {
    const G::TEquipmentInfo* p = pieceOf(m_player.equipment, id);
    if (!p || !seen.insert(id).second) {
      rsp.iReturn = kNoSuchPiece;
    } else if (worn(*p)) {
      rsp.iReturn = kWornPiece;
    } else {
      silver += (p->iEquipLevel + 1) * kSilverPerSoldLevel;
      ingots += p->iEvolutionLevel;
    }
    if (rsp.iReturn != 0) return rsp;
  }
  m_player.silver += silver;
  m_player.ingots += ingots;
  auto& list = m_player.equipment;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const G::TEquipmentInfo& e) { return seen.count(e.iID) != 0; }),
             list.end());
  rsp.vecEquipID = pieces;
  S::TUserCurrencyInfo paid;
  paid.iCurryType = kSilver;
  paid.iGainedCurryCount = silver;
  paid.iLeftCurryCount = m_player.silver;
  rsp.vecUserCurrencyInfo.push_back(paid);
  if (ingots > 0) {
    paid.iCurryType = kIngot;
    paid.iGainedCurryCount = ingots;
    paid.iLeftCurryCount = m_player.ingots;
    rsp.vecUserCurrencyInfo.push_back(paid);
  }
  return rsp;
}

void EquipService::install(GameTestServer& server, const std::set<int>& leave) {
  PlayerServices services(
      server, m_world, [this](const G::TGameLoginUserInfo& u) { load(u); },
      [this](G::TGameLoginUserInfo& u) { store(u); });
  if (!leave.count(msg::EquipUpgrade::kId))
    services.serve<msg::EquipUpgrade>(
        [this](const G::TEquipUpLevelReq& req) { return upgrade(req.mapEquipUpLevel); });
  services.serve<msg::EquipEvolution>(
      [this](const G::TEquipEvolutionReq& req) { return evolve(req.iDstEquipID, req.vecCostEquipID); });
  services.serve<msg::EquipDebrisCompose>(
      [this](const G::TEquipDebrisComposeReq& req) { return compose(req.iDebrisID); });
  services.serve<msg::EquipSell>([this](const S::TShopEquipSellReq& req) { return sell(req.vecEquipID); });
}

}  // namespace zeltest
