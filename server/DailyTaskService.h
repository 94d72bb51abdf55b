// The daily tasks (18055, 18057 and the 18056 push) over the run's one
// player. Rules of this server's own:
// - five tasks, each moved by what the player does elsewhere, counted when
//   that request is answered with result 0: 1 a dragon-defence fight
//   (18038), 2 a ladder challenge (18025 without the friend flag), 3 a shop
//   purchase (18088 of the shop's kinds 0 and 1), 4 an attribute wash
//   (18013), 5 a friend fight (18025 with the flag); nothing else moves a
//   task (a campaign stage none); each move is pushed (18056) until the
//   task's target;
// - the activity points are the points of the finished tasks; four rewards
//   at kThresholds points, each claimed once (DAILY_QUEST_REWARD_ALREADY_RECV),
//   not before its points (DAILY_QUEST_REWARD_CAN_NOT_RECV), an unknown id
//   INVALID_DAILY_QUEST_ID; a claim pays
//   its bag to the player;
// - a day starts every task at 0 and no points: a count is what the
//   player did that day; a new day (local date) starts the counts and
//   claims anew.
#pragma once
#include <ctime>
#include <functional>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class DailyTaskService {
 public:
  enum Task { kTaskDragon = 1, kTaskLadder = 2, kTaskShop = 3, kTaskWash = 4, kTaskFriendFight = 5 };
  using Clock = std::function<std::time_t()>;

  explicit DailyTaskService(
      PlayerWorld& world, Clock clock = [] { return std::time(nullptr); });
  void install(GameTestServer& server);

  GameSvrClientProto::TDailyQuestGetMsgRsp list();
  GameSvrClientProto::TDailyQuestGetRewardRsp claim(int rewardId, GameSvrClientProto::TGameLoginUserInfo& u);
  // One more of the task; the push to send, or none once it is finished.
  bool move(int taskId, GameSvrClientProto::TDailyQuestFinishTaskRsp& push);

 private:
  // The rules of its requests.
  msg::DailyQuestList::Reply dailyQuestList(const msg::DailyQuestList::Request&,
                                            GameSvrClientProto::TGameLoginUserInfo&);
  msg::DailyQuestReward::Reply dailyQuestReward(const msg::DailyQuestReward::Request& req,
                                                GameSvrClientProto::TGameLoginUserInfo& u);

  void newDayIfDue();
  void startDay();
  int points() const;

  PlayerWorld& m_world;
  Clock m_clock;
  int m_day = -1;
  std::vector<GameSvrClientProto::TDailyQuestTaskInfo> m_tasks;
  std::vector<GameSvrClientProto::TDailyQuestRewardInfo> m_rewards;
};

}  // namespace zeltest
