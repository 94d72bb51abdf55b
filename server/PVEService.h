// The campaign of a local server's run (request PveProgress and PveFight),
// over the run's one player. Its stages are the demo set's quest rows
// (tools/demores/desc/tables/campaign.json, built into the server), or the
// test's own. Rules of this server's own:
// - a stage is open when it is the first stage of the first chapter, when
//   a won stage names it among its next stages, when it was fought before,
//   or (the special boss stage) when every normal stage of its chapter has
//   three stars; anything else is refused with PVE_CHAPTER_LOCK, an
//   unknown stage with PARA_ERROR;
// - a fight is refused with PVE_OVER_DAY_LIMIT when the stage's passes
//   today reached its daily limit, and with NOT_ENOUGH_FORAGE when the player has
//   less forage than the stage costs; nothing changes then;
// - a fight is the run's fixture fight (`--fight NAME`, else "basic"): its
//   sequence; a win gives what the stage's dialog lists, its row's silver
//   and experience and the first kListedDrops records of its drop box
//   (items in column order, then currencies; souls and items by their
//   most, other kinds one each), as the reply's bag, given to the player
//   (currencies by kind into the one wallet, new pieces, generals and
//   skills under fresh instance ids, counts added); a loss gives nothing;
//   the stage's forage is spent either way, the reply's level,
//   experience, silver and goods the player's own after it; its stars are
//   the fixture's, kept when higher than the stage's, its pass counted; a
//   fixture with a non-zero result is its own reply and changes nothing;
// - a reward stage (type 1) is claimed, not fought: its row's coins and
//   experience go to the player, its flag is set, a second claim is
//   refused with ITEM_ALREADY_RECV;
// - the special boss stages cool down (the progress reply's tag 3 and the
//   fight reply's tag 11 are 0) once one was fought today, else 1;
// - passes count per day of the service's clock; the progress lasts the
//   run, across logins.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "server/RewardBag.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

namespace campaign {
// Currency kinds of a reward bag.
constexpr int kCoins = rewardbag::kCoins, kIngots = rewardbag::kIngots, kForage = rewardbag::kForage,
              kOrders = rewardbag::kOrders, kExperience = rewardbag::kExperience,
              kPrestige = rewardbag::kPrestige;
constexpr int kRewardStageType = 1, kSpecialBossStage = 3, kMaxStars = 3;
// The drops a stage dialog lists (the first of its drop box's records) and
// their kinds, the dialog's drop types.
constexpr int kListedDrops = 3;
constexpr int kDropEquipment = 0, kDropSoul = 1, kDropHero = 2, kDropSkill = 3, kDropItem = 4,
              kDropCurrency = 5, kDropDebris = 6;
}  // namespace campaign

class PVEService {
 public:
  struct Drop {
    int kind = 0;   // campaign::kDrop...
    int id = 0;     // the goods, or the currency kind
    int count = 0;  // the drop box's most (the currency's amount)
  };
  struct Quest {
    int id = 0;
    int chapter = 0;  // indexes, as the progress records address stages
    int stage = 0;
    int type = 0;
    int difficulty = 0;
    int cost = 0;
    int times = 0;  // daily limit
    int exp = 0;
    int coins = 0;
    std::vector<int> next;
    std::vector<Drop> drops;  // those its dialog lists
  };
  using Quests = std::vector<Quest>;
  using Clock = std::function<long long()>;  // seconds since the epoch

  // The demo set's stages.
  static const Quests& demoQuests();

  explicit PVEService(PlayerWorld& world, Quests quests = demoQuests(), Clock clock = Clock());
  PVEService(const PVEService&) = delete;
  PVEService& operator=(const PVEService&) = delete;

  // Answers the progress and fight requests with fixture `fixture` from now
  // on; false for an unknown fixture (with the reason). The service must
  // outlive the run.
  bool install(GameTestServer& server, const std::string& fixture, std::string* error = nullptr);
  // In a run: its fight, or the default one.
  bool install(RunServices& run);

 private:
  // The rules of its requests.
  msg::PveProgress::Reply pveProgress(const msg::PveProgress::Request&,
                                      GameSvrClientProto::TGameLoginUserInfo& player);
  msg::PveFight::Reply pveFight(const msg::PveFight::Request& req,
                                GameSvrClientProto::TGameLoginUserInfo& player);

  using Player = GameSvrClientProto::TGameLoginUserInfo;
  GameSvrClientProto::TPVEProgressRsp progress(Player& player);
  GameSvrClientProto::TPVERsp fight(int stageId, Player& player);
  GameSvrClientProto::TPVERsp claim(const Quest& q, GameSvrClientProto::TPVEMonsterInfo& record,
                                    Player& player);
  const Quest* find(int id) const;
  bool isOpen(const Quest& q) const;
  GameSvrClientProto::TPVEMonsterInfo& recordOf(const Quest& q);
  // 0 while the special boss stages cool down, else 1.
  int bossValue() const;
  // Forgets the passes of an earlier day.
  void newDay();
  long long now() const;

  PlayerWorld& m_world;
  Quests m_quests;
  Clock m_clock;
  GameSvrClientProto::TPVERsp m_fixture;
  long long m_day = -1;
  // By quest id; under the world's lock (the handlers run under it).
  std::map<int, GameSvrClientProto::TPVEMonsterInfo> m_records;
};

}  // namespace zeltest
