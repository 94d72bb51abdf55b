// The equipment requests of the local server, over a player's pieces,
// fragments, silver and ingots (the demo login's, or a test's): upgrade
// (EquipUpgrade), evolution (EquipEvolution), composition from fragments (EquipDebrisCompose) and sale
// (EquipSell). Replies follow simple rules of this server's own, not the game's:
// - raising a piece from level L costs what the client's formula script
//   shows: the `iEnBaseMoney` of the piece's equipment row x (L + 1) (the
//   demo set's hero tables, `upgradeCost`); a piece with no row has no
//   price and is not raised (TABLECFG_ERROR); a piece not held is
//   ITEM_NOT_EXIST; as on the upgrade screen, a step starts from no higher
//   than the player's level (EQUIP_TOP_LEVEL), silver short NOT_ENOUGH_COIN;
//   every `critEvery`-th upgrade
//   that gains a level is critical and gains one more level for nothing;
// - evolution consumes pieces of the same equipment id, loose ones, and
//   gives what the client's formula script previews (server/FormulaScripts.h):
//   its points climb the rank rows, the rest is the progress into the rank
//   reached; a piece at the top rank is not evolved (EQUIP_TOP_RANK), a worn
//   material is AT_BATTLES_EQUIP, another wrong one PARA_ERROR;
// - composing takes `debrisPerPiece` fragments of a kind and adds a level-1
//   piece of the equipment the fragment names (`debrisEquip`, else the
//   fragment's own id, as the demo set numbers them; EQUIP_DEBRIS_ID_NOT_EXIST
//   for fragments not held, EQUIP_DEBRIS_COUNT_NOT_ENOUGH for too few);
// - a sold piece pays (level + 1) x kSilverPerSoldLevel silver, and a ranked
//   one its rank in ingots besides; worn pieces are not sold
//   (AT_BATTLES_EQUIP), a piece not held is SELLED_EQUIP_NOTFOUND, an empty
//   sale PARA_ERROR.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class EquipmentService {
 public:
  static constexpr int kSilverPerSoldLevel = 10;
  // The sale's currency types.
  static constexpr int kSilver = 1;
  static constexpr int kIngot = 2;

  struct Player {
    std::vector<GameSvrClientProto::TEquipmentInfo> equipment;
    std::vector<GameSvrClientProto::TUserEquipDebris> debris;
    int silver = 0;
    int ingots = 0;
    int level = 1;
  };
  // The silver one upgrade of a piece of that equipment id from that level
  // costs; below 0 when it has no price.
  using UpgradeCost = std::function<long long(int equipId, int level)>;
  static long long demoUpgradeCost(int equipId, int level);

  struct Options {
    UpgradeCost upgradeCost = demoUpgradeCost;
    int critEvery = 3;
    int debrisPerPiece = 10;
    std::map<int, int> debrisEquip;  // fragment id -> equipment id
  };

  // Over a player of the service's own.
  explicit EquipmentService(const Player& player);
  EquipmentService(const Player& player, const Options& options);
  // Over the world's player: its requests and calls read and change the
  // world's pieces, fragments, silver and ingots in place.
  explicit EquipmentService(PlayerWorld& world);
  EquipmentService(PlayerWorld& world, const Options& options);
  ~EquipmentService();
  static Player playerOf(const GameSvrClientProto::TGameLoginUserInfo& login);

  // Answers the four requests on the server from now on; the service must
  // outlive the server's run.
  void install(GameTestServer& server);
  Player player() const;

  GameSvrClientProto::TEquipUpLevelRsp upgrade(const std::map<int, int>& levels);
  GameSvrClientProto::TEquipEvolutionRsp evolve(int pieceId, const std::vector<int>& materials);
  GameSvrClientProto::TEquipDebrisComposeRsp compose(int debrisId);
  ShopSvrClientProto::TShopEquipSellRsp sell(const std::vector<int>& pieces);

 private:
  using Login = GameSvrClientProto::TGameLoginUserInfo;
  // The rules on the player itself, run under the world's lock (which
  // guards the upgrade count too).
  GameSvrClientProto::TEquipUpLevelRsp upgrade(Login& u, const std::map<int, int>& levels);
  int upgradeOne(Login& u, GameSvrClientProto::TEquipmentInfo& piece, int count) const;
  GameSvrClientProto::TEquipEvolutionRsp evolve(Login& u, int pieceId,
                                                const std::vector<int>& materials) const;
  GameSvrClientProto::TEquipDebrisComposeRsp compose(Login& u, int debrisId) const;
  ShopSvrClientProto::TShopEquipSellRsp sell(Login& u, const std::vector<int>& pieces) const;
  // The rules of its requests.
  msg::EquipUpgrade::Reply upgradeRule(const msg::EquipUpgrade::Request& req, Login& u);
  msg::EquipEvolution::Reply evolveRule(const msg::EquipEvolution::Request& req, Login& u);
  msg::EquipDebrisCompose::Reply composeRule(const msg::EquipDebrisCompose::Request& req, Login& u);
  msg::EquipSell::Reply sellRule(const msg::EquipSell::Request& req, Login& u);

  Options m_options;
  std::unique_ptr<PlayerWorld> m_own;  // the player of a service without a world
  PlayerWorld* m_world;
  int m_upgrades = 0;
};

}  // namespace zeltest
