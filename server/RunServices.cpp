#include "server/RunServices.h"

#include "server/FightFixtures.h"
#include "server/GameTestServer.h"

namespace zeltest {

const char* const RunServices::kDefaultFight = "basic";

namespace {

// The run's first official position is held by the demo player's second
// hero, when the player has it.
LordPositionService::Options positionHolders() {
  LordPositionService::Options o;
  o.holders[1] = 1002;
  return o;
}

}  // namespace

RunServices::RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login)
    : m_world(player),
      m_heroes(m_world),
      m_forage(m_world),
      m_equipment(m_world),
      m_formations(m_world),
      m_skills(m_world),
      m_campaign(m_world),
      m_login(login, m_world),
      m_ladder(m_world, m_formations, ""),
      m_territory(m_world, "", false),
      m_enemyTerritory(m_world, m_territory, ""),
      m_dragon(m_world),
      m_heaven(m_world),
      m_dailyTasks(m_world),
      m_giftBags(m_world),
      m_lord(m_world),
      m_harem(m_world),
      m_lordPositions(m_world, positionHolders()),
      m_shop(m_world),
      m_friendGarrison(m_world, m_friendBook),
      m_store(m_world),
      m_activities(m_world),
      m_affairs(m_world),
      m_honourShop(m_world, m_territory),
      m_scripts(m_world) {
  // The player comes back to one affair done: the second open slot's
  // reclaim, by the first hero, to collect on the adventure page.
  const GameSvrClientProto::TGameLoginUserInfo u = m_world.player();
  if (!u.vecGameHerosInfo.empty()) m_affairs.settle(1, 1, u.vecGameHerosInfo[0].iID);
}

bool RunServices::install(GameTestServer& server, const std::string& fight, std::string* error) {
  // The ladder fights the fixture itself, on the player's ranks.
  if (!m_campaign.install(server, fight.empty() ? kDefaultFight : fight, error)) return false;
  m_heroes.install(server);
  // Both the equipment screen's upgrade and the formation screen's
  // strengthening are the equipment service's: one price and one rule.
  m_equipment.install(server);
  m_formations.install(server);
  m_skills.install(server);
  m_login.install(server);
  // The growth of orders and forage on the world's clock, and their
  // purchases.
  m_forage.install(server, m_commonBuys);
  m_ladder.setFight(fight);
  // Friend fights and formations are the ladder's, over the run's friends.
  m_ladder.setFriendBook(&m_friendBook);
  m_ladder.install(server, m_purchases, m_commonBuys);
  m_friendGarrison.install(server);
  m_territory.setFight(fight);
  m_territory.install(server);
  m_enemyTerritory.setFight(fight);
  m_enemyTerritory.install(server);
  m_dragon.install(server);
  m_heaven.install(server);
  m_dailyTasks.install(server);
  m_giftBags.install(server);
  m_lord.install(server);
  m_harem.install(server);
  m_lordPositions.install(server);
  m_shop.install(server, m_purchases);
  m_store.install(server, m_purchases);
  // The activities' reward contents come through the store's 18091.
  m_activities.install(server, m_store);
  m_affairs.install(server);
  // The honour exchange spends the territory's honour.
  m_honourShop.install(server, m_purchases);
  m_scripts.install(server);
  // Every purchase by the owner of its kind.
  m_purchases.install(server, &m_world);
  m_commonBuys.install(server, &m_world);
  return true;
}

}  // namespace zeltest
