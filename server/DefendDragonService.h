// The dragon defence over the run's one player. Rules of this server's own:
// - a day (local date) gives kRunsPerDay runs; a new day restores them and
//   ends a run left open; the record (best chapter, total and unspent
//   stars) stays;
// - the page status is 0 start page, 1 start reward, 2 enemy selection,
//   3 win reward, and each request is taken only on its page: 18035 on 0
//   (with runs left: NOT_ENOUGH_BLOODY_BATTLE_FIGHT_COUNT), 18036 on 1,
//   18037 on 3, 18038 on 2 (else PARA_ERROR); nothing changes when refused;
// - 18035 starts a run (one run spent): the day's first run offers
//   yesterday's three bonuses (page 1), later runs go straight to the
//   enemies (page 2);
// - each chapter offers three enemies of multiples 1, 2 and 3 (child ids
//   chapter x 10 + multiple); an enemy of another chapter is PARA_ERROR;
// - multiples 1 and 2 fight the won fixture (kWonFight), multiple 3 the
//   lost one (kLostFight): a hard enemy ends the run;
// - a won fight gives kStarsPerMultiple x multiple stars, kSilverPerStar
//   silver a star to the wallet and one item kFightItem; every
//   kSpecialEvery-th chapter won offers today's special reward (page 3:
//   three slots, a bonus and goods each), else the next chapter (page 2);
// - a lost fight ends the run (page 0) with its summary (chapters passed,
//   stars, new records) and the run's goods; the record takes the run's
//   best chapter and stars;
// - chosen bonuses (18036, 18037) must be one of the offered slots
//   (PARA_ERROR); they join the run's bonuses; chosen goods go to the
//   player's items; today's slots 0, 1 and 2 cost kSlotPrice stars of the
//   unspent ones (NOT_ENOUGH_STAR when short).
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class DefendDragonService {
 public:
  static constexpr int kRunsPerDay = 3;
  static constexpr int kStarsPerMultiple = 3;
  static constexpr int kSilverPerStar = 100;
  static constexpr int kSpecialEvery = 2;
  static constexpr int kFightItem = 60210;
  static constexpr int kSpecialItems[3] = {60210, 60211, 60212};
  static constexpr int kSlotPrice[3] = {30, 15, 3};
  static constexpr const char* kWonFight = "basic";
  static constexpr const char* kLostFight = "melee-lost";
  enum Page { PAGE_START = 0, PAGE_START_REWARD = 1, PAGE_ENEMIES = 2, PAGE_WIN_REWARD = 3 };

  using Clock = std::function<std::time_t()>;
  explicit DefendDragonService(
      PlayerWorld& world, Clock clock = [] { return std::time(nullptr); });

  void install(GameTestServer& server);

  int page() const;
  int runsLeft() const;

 private:
  // The rules of its requests.
  msg::BloodyBattleInit::Reply bloodyBattleInit(const msg::BloodyBattleInit::Request&,
                                                GameSvrClientProto::TGameLoginUserInfo&);
  msg::BloodyBattleYesterdayReward::Reply bloodyBattleYesterdayReward(
      const msg::BloodyBattleYesterdayReward::Request&, GameSvrClientProto::TGameLoginUserInfo&);
  msg::BloodyBattleYesterdayRewardChosen::Reply bloodyBattleYesterdayRewardChosen(
      const msg::BloodyBattleYesterdayRewardChosen::Request& req, GameSvrClientProto::TGameLoginUserInfo&);
  msg::BloodyBattleTodayRewardChosen::Reply bloodyBattleTodayRewardChosen(
      const msg::BloodyBattleTodayRewardChosen::Request& req, GameSvrClientProto::TGameLoginUserInfo& u);
  msg::BloodyBattleFight::Reply bloodyBattleFight(const msg::BloodyBattleFight::Request& req,
                                                  GameSvrClientProto::TGameLoginUserInfo& u);

  using Player = GameSvrClientProto::TGameLoginUserInfo;
  // A new day restores the runs and closes an open run.
  void turnDay();
  BloodyBattleComm::TIndexPageInfo indexPage() const;
  BloodyBattleComm::TBloodyBattleChapterPage chapterPage() const;
  BloodyBattleComm::TYDSpecialRewardPageInfo yesterdayPage() const;
  BloodyBattleComm::TTDSpecialRewardPageInfo todayPage() const;
  BloodyBattle::TBloodyBattleInitRsp init();
  BloodyBattle::TBloodyBattleGetYDSpecialRewardRsp startRun();
  BloodyBattle::TBloodyBattleYDSpecialRewardSelectedRsp chooseYesterday(
      const std::vector<BloodyBattleComm::TAttrAdd>& chosen);
  BloodyBattle::TBloodyBattleTDSpecialRewardSelectedRsp chooseToday(
      Player& u, const BloodyBattleComm::TBloodyBattleSpecialReward& chosen);
  GameSvrClientProto::TBloodyBattleFightRsp fight(Player& u, int chapter, int child);
  void gather(int goodsType, int id, int count);

  PlayerWorld& m_world;
  Clock m_clock;
  int m_day = -1;
  int m_page = PAGE_START;
  int m_runsLeft = kRunsPerDay;
  bool m_offeredToday = false;
  // The run.
  int m_chapter = 1;
  int m_runChapters = 0;
  int m_runStars = 0;
  std::vector<BloodyBattleComm::TAttrAdd> m_bonuses;
  std::vector<BloodyBattleComm::TGoodsInfo> m_goods;
  // The record.
  BloodyBattleComm::TBattleReportInfo m_record;
  int m_todayBest = 0;
};

}  // namespace zeltest
