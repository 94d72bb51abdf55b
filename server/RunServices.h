// The game services of a local server's run, all over its one player: the
// login and lord creation, heroes, skills, equipment, formation, the forage
// purchase, the ladder, the territory and its honour exchange, the dragon defence, heaven worship,
// the lord's fate locks, washes, skill upgrades and official positions, the palace, the campaign
// (progress, fights, reward claims), the shop, the store (items, the gift inbox, the gift codes),
// the daily tasks, the gift bags, the accumulate activities, the government affairs and the scripts'
// universal request. The program installs
// them so, and the tests meet the same road. A new game service is its file and its line in
// install() (server/RunServices.cpp).
#pragma once
#include <string>

#include "client/Protocol/GameSvrClientProto.h"
#include "server/ActivityService.h"
#include "server/AffairService.h"
#include "server/CampaignService.h"
#include "server/DragonService.h"
#include "server/EnemyTerritoryService.h"
#include "server/EquipService.h"
#include "server/ForageService.h"
#include "server/FormationService.h"
#include "server/DailyTaskService.h"
#include "server/GiftBagService.h"
#include "server/FriendBook.h"
#include "server/FriendGarrisonService.h"
#include "server/HaremService.h"
#include "server/HeavenService.h"
#include "server/HeroService.h"
#include "server/HonorShopService.h"
#include "server/LadderService.h"
#include "server/LoginService.h"
#include "server/LordPositionService.h"
#include "server/LordService.h"
#include "server/PlayerWorld.h"
#include "server/PurchaseRouter.h"
#include "server/ScriptService.h"
#include "server/ShopService.h"
#include "server/SkillService.h"
#include "server/StoreService.h"
#include "server/TerritoryService.h"

namespace zeltest {

class GameTestServer;

class RunServices {
 public:
  // The campaign fight of a run that names no fixture.
  static const char* const kDefaultFight;

  RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login);
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  // Answers their requests on the server from now on; they must outlive its
  // run. `fight` names the fixture the player's campaign fights are ("" the
  // default one), which with a ladder part answers the ladder battle too.
  // False for an unknown fixture, with the reason.
  bool install(GameTestServer& server, const std::string& fight, std::string* error = nullptr);
  PlayerWorld& world() { return m_world; }
  TerritoryService& territory() { return m_territory; }
  ShopService& shop() { return m_shop; }
  // The friends of the run, which the friends service shares.
  FriendBook& friends() { return m_friendBook; }
  StoreService& store() { return m_store; }
  LordPositionService& lordPositions() { return m_lordPositions; }
  LoginService& login() { return m_login; }
  ActivityService& activities() { return m_activities; }

 private:
  PlayerWorld m_world;
  PurchaseRouter m_purchases;
  CommonBuyRouter m_commonBuys;
  HeroService m_heroes;
  ForageService m_forage;
  EquipService m_equipment;
  FormationService m_formations;
  SkillService m_skills;
  CampaignService m_campaign;
  LoginService m_login;
  LadderService m_ladder;
  TerritoryService m_territory;
  EnemyTerritoryService m_enemyTerritory;
  DragonService m_dragon;
  HeavenService m_heaven;
  DailyTaskService m_dailyTasks;
  GiftBagService m_giftBags;
  LordService m_lord;
  HaremService m_harem;
  LordPositionService m_lordPositions;
  ShopService m_shop;
  FriendBook m_friendBook;
  FriendGarrisonService m_friendGarrison;
  StoreService m_store;
  ActivityService m_activities;
  AffairService m_affairs;
  HonorShopService m_honourShop;
  ScriptService m_scripts;
};

}  // namespace zeltest
