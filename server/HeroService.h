// The hero, skill and equipment requests of the local server, over a
// player's heroes, souls, skills and equipment (the demo login's, or a
// test's): hero evolution (18008), skill evolution (18009), recruiting from
// souls (18017) and the hero chart (18051). Replies follow simple rules of
// this server's own, not the game's:
// - evolution consumes heroes of the same general; each gives its rank + 1
//   points, and every kEvolutionPointsPerRank points raise the rank;
// - skill evolution consumes other skills; each gives its level x 10
//   points, and every kSkillPointsPerLevel points raise the level;
// - a recruit takes `soulsPerRecruit` souls of a kind and adds a level-1
//   hero of the general the soul names (`soulGeneral`, else the soul's own
//   id, as the demo set numbers its souls), with the next free instance id;
// - the chart names every owned general (state 2) and every general a held
//   soul recruits (state 1), by general id.
#pragma once
#include <map>
#include <mutex>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;

class HeroService {
 public:
  static constexpr int kEvolutionPointsPerRank = 2;
  static constexpr int kSkillPointsPerLevel = 30;
  // Result codes of refused requests.
  static constexpr int kNoSuchHero = 23;
  static constexpr int kBadMaterial = 3;
  static constexpr int kNoSuchSoul = 26;
  static constexpr int kNotEnoughSouls = 28;

  struct Player {
    std::vector<GameSvrClientProto::TGameHeroInfo> heroes;
    std::vector<GameSvrClientProto::TUserHeroSoul> souls;
    std::vector<GameSvrClientProto::TGameSkill> skills;
    std::vector<GameSvrClientProto::TEquipmentInfo> equipment;
  };
  struct Options {
    int soulsPerRecruit = 10;
    std::map<int, int> soulGeneral;  // soul id -> general id
  };

  explicit HeroService(const Player& player);
  HeroService(const Player& player, const Options& options);
  static Player playerOf(const GameSvrClientProto::TGameLoginUserInfo& login);

  // Answers the four requests on the server from now on; the service must
  // outlive the server's run.
  void install(GameTestServer& server);
  Player player() const;

  GameSvrClientProto::THeroEvolutionRsp evolveHero(int heroId, const std::vector<int>& materials);
  GameSvrClientProto::TSkillEvolutionRsp evolveSkill(int skillId, const std::vector<int>& materials);
  GameSvrClientProto::THeroRecruitRsp recruit(int soulId);
  GameSvrClientProto::TGetGeneralChartRsp chart() const;

 private:
  mutable std::mutex m_lock;
  Player m_player;
  Options m_options;
};

}  // namespace zeltest
