// The skill evolution request (SkillEvolution) of the local server, over a player's
// skills (the demo login's, or a test's). Replies follow simple rules of
// this server's own, not the game's:
// - the target must be held (SKILL_NOT_EXIST), the consumed skills held
//   (SKILL_NOT_EXIST), distinct and other than the target (SKILL_REPEAT),
//   carried by nobody (no formation cell: AT_BATTLES_SKILL) and at least
//   one (PARA_ERROR);
// - the target gets what the client's formula script previews
//   (server/FormulaScripts.h): the level reached and the experience into it,
//   the last level keeping what is left past it; a skill at its last level
//   (no row for the next) refuses an evolution (SKILL_TOP_LEVEL), one
//   without rows TABLECFG_ERROR;
// - nothing changes on a refused request.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class SkillService {
 public:
  struct Player {
    std::vector<GameSvrClientProto::TGameSkill> skills;
  };
  struct Options {
    // Empty: the demo set's skill rows. Else the experience each level
    // needs, for every skill; a level without a positive entry is the top.
    std::map<int, int> levelExp;
  };

  // Over a player of the service's own.
  explicit SkillService(const Player& player);
  SkillService(const Player& player, const Options& options);
  // Over the world's player: its requests and calls read and change the
  // world's skills in place.
  explicit SkillService(PlayerWorld& world);
  SkillService(PlayerWorld& world, const Options& options);
  ~SkillService();
  static Player playerOf(const GameSvrClientProto::TGameLoginUserInfo& login);

  // Answers SkillEvolution on the server from now on; the service must
  // outlive the server's run.
  void install(GameTestServer& server);
  Player player() const;

  GameSvrClientProto::TSkillEvolutionRsp evolve(int skillId, const std::vector<int>& materials);

 private:
  // The rules of its requests.
  msg::SkillEvolution::Reply skillEvolution(const msg::SkillEvolution::Request& req,
                                            GameSvrClientProto::TGameLoginUserInfo& u);

  // The rule on the player itself, run under the world's lock.
  GameSvrClientProto::TSkillEvolutionRsp evolve(GameSvrClientProto::TGameLoginUserInfo& u, int skillId,
                                                const std::vector<int>& materials) const;

  Options m_options;
  std::unique_ptr<PlayerWorld> m_own;  // the player of a service without a world
  PlayerWorld* m_world;
};

}  // namespace zeltest
