// The hero requests of the local server, over a player's heroes, souls,
// skills and equipment (the demo login's, or a test's): hero evolution
// (HeroEvolution), recruiting from souls (HeroRecruit), the hero chart
// (GeneralChart), training (GeneralTrain) and transfer (Teach); the skill
// evolution is the skill service's (server/SkillService.h). Replies follow
// simple rules of this server's own, not the game's:
// - evolution consumes heroes of the same general; each gives its rank + 1
//   points, and every kEvolutionPointsPerRank points raise the rank; a hero
//   not held is NOT_HAVE_THE_GENERAL (for every request), another material
//   PARA_ERROR;
// - a recruit takes `soulsPerRecruit` souls of a kind and adds a level-1
//   hero of the general the soul names (`soulGeneral`: the demo set's soul
//   table unless a test gives its own; a soul it does not name recruits the
//   general of its own id), with the next free instance id (NOT_EXIST_SOUL,
//   NOT_ENOUGH_SOUL);
// - the chart names every owned general (state 2) and every general a held
//   soul recruits (state 1), by general id;
// - a training of kind k (1 to 3) costs the pills and ingots of
//   `trainCosts` (the demo set's develop table: NOT_ENOUGH_TRAIN_CARD,
//   NOT_ENOUGH_INGOT, another kind PARA_ERROR) and adds k x kTrainAttack
//   to the hero's attack, k x kTrainDefence to its defence and takes
//   k x kTrainTroops off its troops (HP), never below 0;
// - a transfer removes the teacher (not in the formation, with experience
//   to give) and adds its experience, counted kTeachExpPerLevel a level,
//   to the heir's: all of it for the advanced kind, which costs one
//   advanced pill (kAdvancedPill), kCommonTeachPercent for the common one,
//   which costs nothing (ERROR_TEACH_TYPE for another, AT_BATTLES for a
//   teacher in the formation, PARA_ERROR for one with nothing to give,
//   NOT_ENOUGH_ADVANCE_TEACH_MARTIALARTS without the pill); the reply
//   carries the pill record of its kind.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "server/HeroTables.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class HerosService {
 public:
  static constexpr int kEvolutionPointsPerRank = 2;
  static constexpr int kTrainAttack = 3, kTrainDefence = 2, kTrainTroops = 5;
  static constexpr int kTeachExpPerLevel = 100;
  static constexpr int kCommonTeachPercent = 50;
  static constexpr int kCommonPill = 60610, kAdvancedPill = 60611;

  struct Player {
    std::vector<GameSvrClientProto::TGameHeroInfo> heroes;
    std::vector<GameSvrClientProto::TUserHeroSoul> souls;
    std::vector<GameSvrClientProto::TGameSkill> skills;
    std::vector<GameSvrClientProto::TEquipmentInfo> equipment;
  };
  // What training spends: the items held and the ingot balance.
  struct Purse {
    std::vector<GameSvrClientProto::TUserItemInfo> items;
    int ingots = 0;
  };
  struct TrainCost {
    int pillItem, pills, ingots;
  };
  struct Options {
    int soulsPerRecruit = 10;
    std::map<int, int> soulGeneral = herotables::soulGenerals();  // soul id -> general id
    // By training kind.
    std::map<int, TrainCost> trainCosts = {{1, {60004, 1, 0}}, {2, {60004, 2, 20}}, {3, {60004, 5, 100}}};
  };

  // Over a player of the service's own, with no items and no ingots until
  // setPurse().
  explicit HerosService(const Player& player);
  HerosService(const Player& player, const Options& options);
  // Over the world's player: its requests and calls read and change the
  // world's heroes, souls, skills, equipment, items and ingots in place.
  explicit HerosService(PlayerWorld& world);
  HerosService(PlayerWorld& world, const Options& options);
  ~HerosService();
  static Player playerOf(const GameSvrClientProto::TGameLoginUserInfo& login);
  static Purse purseOf(const GameSvrClientProto::TGameLoginUserInfo& login);
  void setPurse(const Purse& purse);
  Purse purse() const;

  // Answers its requests on the server from now on; the service must
  // outlive the server's run.
  void install(GameTestServer& server);
  Player player() const;

  GameSvrClientProto::THeroEvolutionRsp evolveHero(int heroId, const std::vector<int>& materials);
  GameSvrClientProto::THeroRecruitRsp recruit(int soulId);
  GameSvrClientProto::TGetGeneralChartRsp chart() const;
  GameSvrClientProto::TGeneralTrainedRsp train(int heroId, int kind, int count);
  GameSvrClientProto::TGeneralTeachRsp teach(int teacherId, int heirId, int type);

 private:
  using Login = GameSvrClientProto::TGameLoginUserInfo;
  // The rules on the player itself, run under the world's lock.
  GameSvrClientProto::THeroEvolutionRsp evolveHero(Login& u, int heroId,
                                                   const std::vector<int>& materials) const;
  GameSvrClientProto::THeroRecruitRsp recruit(Login& u, int soulId) const;
  GameSvrClientProto::TGetGeneralChartRsp chart(const Login& u) const;
  GameSvrClientProto::TGeneralTrainedRsp train(Login& u, int heroId, int kind, int count) const;
  GameSvrClientProto::TGeneralTeachRsp teach(Login& u, int teacherId, int heirId, int type) const;
  // The rules of its requests.
  msg::HeroEvolution::Reply evolveRule(const msg::HeroEvolution::Request& req, Login& u);
  msg::HeroRecruit::Reply recruitRule(const msg::HeroRecruit::Request& req, Login& u);
  msg::GeneralChart::Reply chartRule(const msg::GeneralChart::Request& req, Login& u);
  msg::GeneralTrain::Reply trainRule(const msg::GeneralTrain::Request& req, Login& u);
  msg::Teach::Reply teachRule(const msg::Teach::Request& req, Login& u);

  Options m_options;
  std::unique_ptr<PlayerWorld> m_own;  // the player of a service without a world
  PlayerWorld* m_world;
};

}  // namespace zeltest
