// The accumulate activities over the run's one player (18040 and 18041, and
// the contents of their rewards, 18091 of detail sources 2 and 3). Rules of
// this server's own:
// - activity kLoginActivity counts the player's game logins (type 5: the
//   world's one count, PlayerWorld::logins, which the login packs read), activity
//   kConsumeActivity the ingots the player spent in the run (type 4), each
//   counted once the request that changed it is answered;
// - both have five rewards, store items at ascending thresholds (kLoginSteps,
//   kConsumeSteps); a reward is taken once (ITEM_ALREADY_RECV), not before
//   its threshold (ITEM_NO_RIGHT_TO_RECV), nor outside the activity's time
//   (ACTIVITY_NOT_IN_ACT_TIME), an unknown one ITEM_NOT_EXIST, another
//   activity INVALID_ACCUMULATE_ACTIVITY; a taken
//   reward adds one piece of its goods to the player's items;
// - the phase (Phase) sets both activities' time window: kRunning (started,
//   kRunningSeconds to its end), kBeforeStart (kStartSeconds to the start),
//   kEnded, kEndless (end -1);
// - the contents of a reward's goods are the goods themselves, one piece
//   (DROPGOODS_NULL for other goods).
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;
class GoodsService;

class ActivityConsumeService {
 public:
  static constexpr int kLoginActivity = 1001, kConsumeActivity = 1002;
  static constexpr int kStartSeconds = 30, kRunningSeconds = 3 * 86400 + 3600;
  enum Phase { kRunning, kBeforeStart, kEnded, kEndless };
  static const int kLoginSteps[5], kConsumeSteps[5];

  explicit ActivityConsumeService(PlayerWorld& world, Phase phase = kRunning);
  void setPhase(Phase phase) { m_phase = phase; }
  // Serves 18040 and 18041 and answers the store's 18091 of the
  // activities' detail sources; counts the logins and the spending.
  void install(GameTestServer& server, GoodsService& store);
  void install(RunServices& run);

  // "running", "before", "ended" or "endless"; false for another word.
  static bool phaseNamed(const std::string& name, Phase* phase);

  GameSvrClientProto::TGetAccumulateInfoRsp info(int activityId);
  GameSvrClientProto::TGetAccumulateInfoDoRsp take(int activityId, int rewardId,
                                                   GameSvrClientProto::TGameLoginUserInfo& player);
  ShopSvrClientProto::TShopWhGoodsDetailRsp contents(const ShopSvrClientProto::TShopWhGoodsDetailReq& req);
  // What the counts follow: a game login, and the player's ingots now.
  void loggedIn();
  void ingotsNow(int ingots);

 private:
  // The rules of its requests.
  msg::AccumulateInfo::Reply accumulateInfo(const msg::AccumulateInfo::Request& req);
  msg::AccumulateReceive::Reply accumulateReceive(const msg::AccumulateReceive::Request& req,
                                                  GameSvrClientProto::TGameLoginUserInfo& u);

  struct Activity {
    int id, type;
    int count = 0;
    std::vector<GameSvrClientProto::TAccumulateInfo> rewards;
  };
  Activity* find(int activityId);
  int countOf(const Activity& a) const;
  bool running() const { return m_phase == kRunning || m_phase == kEndless; }

  PlayerWorld& m_world;
  Phase m_phase;
  std::mutex m_lock;
  std::vector<Activity> m_activities;
  int m_ingots = -1;
};

}  // namespace zeltest
