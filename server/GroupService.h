// The formation requests of the local server, over a player's formation,
// heroes, skills and equipment (the demo login's, or a test's): the
// formation save (UpdateBattle) and another player's formation
// (PvpBattleInfo); the strengthening of the formation's pieces is the
// equipment service's upgrade (server/EquipmentService.h). Rules of this
// server's own:
// - a save is taken whole when every place lies on the 2 x 5 grid, no two
//   entries share a place or a hero, the lord (hero 1) stands in it, every
//   other hero is owned, and every worn piece or skill is owned and worn
//   once (the server knows no equipment table, so not the kind); the reply carries
//   the stored list and the heroes, skills and pieces whose place changed;
//   a save refused answers why: BATTLEPOS_NOT_OPEN off the grid,
//   BATTLE_POS_REPLEAT, GENERAL_REPEAT, NOT_HAVE_THE_GENERAL, a piece
//   ARMY_, DEFENSE_ or SPECIAL_NOT_EXIST or _REPEAT by its slot, a skill
//   SKILL_NOT_EXIST or SKILL_REPEAT, no lord MASTER_NOT_AT_BATTLE;
// - another player's formation is the player's own shown under the name
//   kOpponentName, with the asked account number; account 0 is no player
//   (NOT_FIND_PLAYER_PVP_RANK).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class GroupService {
 public:
  static constexpr int kOpponentRank = 12;
  static constexpr int kOpponentCombat = 3456;
  static const char* const kOpponentName;  // UTF-8

  // Over a player of the service's own.
  explicit GroupService(const GameSvrClientProto::TGameLoginUserInfo& login);
  // Over the world's player: its requests and calls read and change the
  // world's in place.
  explicit GroupService(PlayerWorld& world);
  ~GroupService();

  // Answers the formation save on the server from now on; another
  // player's formation is the ladder's, which calls playerBattles(). The
  // service must outlive the server's run.
  void install(GameTestServer& server);

  GameSvrClientProto::TUpdateBattleRsp updateBattle(
      const std::vector<GameSvrClientProto::TUserBattle>& entries);
  GameSvrClientProto::TGetPlayerBattlesRsp playerBattles(uint32_t uin) const;

  std::vector<GameSvrClientProto::TUserBattle> formation() const;

 private:
  using Login = GameSvrClientProto::TGameLoginUserInfo;
  // The rules on the player itself, run under the world's lock.
  static int checkEntries(const Login& u, const std::vector<GameSvrClientProto::TUserBattle>& entries);
  static GameSvrClientProto::TUpdateBattleRsp updateBattle(
      Login& u, const std::vector<GameSvrClientProto::TUserBattle>& entries);
  static GameSvrClientProto::TGetPlayerBattlesRsp playerBattles(const Login& u, uint32_t uin);
  // The rule of the save.
  msg::UpdateBattle::Reply saveRule(const msg::UpdateBattle::Request& req, Login& u);

  std::unique_ptr<PlayerWorld> m_own;  // the player of a service without a world
  PlayerWorld* m_world;
};

}  // namespace zeltest
