#include "server/DailyTaskService.h"

#include <mutex>

#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;

struct DailyTaskRow {
  int id, target, points;
};
// A day starts every task at 0: its count is what the player did today.
const DailyTaskRow kDailyTasks[] = {
    {DailyTaskService::kTaskDragon, 3, 20},      {DailyTaskService::kTaskLadder, 5, 20},
    {DailyTaskService::kTaskShop, 1, 20},        {DailyTaskService::kTaskWash, 1, 10},
    {DailyTaskService::kTaskFriendFight, 3, 10},
};
const int kDailyThresholds[] = {20, 40, 60, 80};
const int kDailyRewardItem = 60210;

G::TRewardBag dailyBag(int index) {
  G::TRewardBag bag;
  switch (index) {
    case 0: bag.mapCurrency[rewardbag::kCoins] = 2000; break;
    case 1: {
      G::TUserItemInfo item;
      item.iItemID = kDailyRewardItem;
      item.iCount = 2;
      bag.vecItem.push_back(item);
      break;
    }
    case 2: bag.mapCurrency[rewardbag::kIngots] = 50; break;
    default: bag.mapCurrency[rewardbag::kForage] = 30; break;
  }
  return bag;
}

int localDay(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_year * 400 + local.tm_yday;
}

// Whether the request was answered with result 0.
template <typename M>
bool answeredOk(const GamePacket& request, const std::vector<GamePacket>& replies) {
  if (request.msgId != M::kId) return false;
  for (const GamePacket& r : replies) {
    typename M::Reply rsp;
    if (r.msgId == M::kId && readWyzPayload(r, rsp) && rsp.iReturn == 0) return true;
  }
  return false;
}

// The task a request moves, or 0.
int movedTask(const GamePacket& request, const std::vector<GamePacket>& replies) {
  if (answeredOk<msg::BloodyBattleFight>(request, replies)) return DailyTaskService::kTaskDragon;
  if (answeredOk<msg::ShopGoodsBuy>(request, replies)) {
    // The shop's purchases (its kinds 0 and 1), not the inbox's receipts
    // or the prestige and honour exchanges the same request carries.
    msg::ShopGoodsBuy::Request req;
    if (!readWyzPayload(request, req)) return 0;
    return req.iBuyType == 0 || req.iBuyType == 1 ? DailyTaskService::kTaskShop : 0;
  }
  if (answeredOk<msg::WashProp>(request, replies)) return DailyTaskService::kTaskWash;
  if (answeredOk<msg::PvpBattle>(request, replies)) {
    G::TPVPBattleReq req;
    if (!readWyzPayload(request, req)) return 0;
    return req.iFightSource != 0 ? DailyTaskService::kTaskFriendFight : DailyTaskService::kTaskLadder;
  }
  return 0;
}

}  // namespace

DailyTaskService::DailyTaskService(PlayerWorld& world, Clock clock)
    : m_world(world), m_clock(std::move(clock)) {}

void DailyTaskService::startDay() {
  m_tasks.clear();
  m_rewards.clear();
  for (const DailyTaskRow& row : kDailyTasks) {
    G::TDailyQuestTaskInfo t;
    t.iTaskID = row.id;
    t.iParam1 = row.target;
    t.iParam2 = 0;
    t.iParam3 = row.points;
    m_tasks.push_back(t);
  }
  int id = 1;
  for (int threshold : kDailyThresholds) {
    G::TDailyQuestRewardInfo r;
    r.iParam0 = id;
    r.iParam1 = 0;
    r.iParam2 = threshold;
    r.stRewardBag = dailyBag(id - 1);
    m_rewards.push_back(r);
    ++id;
  }
}

void DailyTaskService::newDayIfDue() {
  const int today = localDay(m_clock());
  if (today == m_day) return;
  m_day = today;
  startDay();
}

int DailyTaskService::points() const {
  int sum = 0;
  for (const G::TDailyQuestTaskInfo& t : m_tasks)
    if (t.iParam2 >= t.iParam1) sum += t.iParam3;
  return sum;
}

G::TDailyQuestGetMsgRsp DailyTaskService::list() {
  newDayIfDue();
  G::TDailyQuestGetMsgRsp rsp;
  rsp.iReturn = 0;
  rsp.iParam1 = points();
  rsp.vecTaskInfo = m_tasks;
  rsp.vecRewardInfo = m_rewards;
  return rsp;
}

G::TDailyQuestGetRewardRsp DailyTaskService::claim(int rewardId, G::TGameLoginUserInfo& u) {
  newDayIfDue();
  G::TDailyQuestGetRewardRsp rsp;
  for (G::TDailyQuestRewardInfo& r : m_rewards) {
    if (r.iParam0 != rewardId) continue;
    if (r.iParam1 != 0) {
      rsp.iReturn = G::E_SVR_RET_DAILY_QUEST_REWARD_ALREADY_RECV;
    } else if (points() < r.iParam2) {
      rsp.iReturn = G::E_SVR_RET_DAILY_QUEST_REWARD_CAN_NOT_RECV;
    } else {
      r.iParam1 = 1;
      G::TRewardBag bag = r.stRewardBag;
      giveRewardBag(bag, u);
      rsp.iReturn = 0;
      rsp.stRewardInfo = r;
      rsp.stRewardInfo.stRewardBag = bag;
    }
    return rsp;
  }
  rsp.iReturn = G::E_SVR_RET_INVALID_DAILY_QUEST_ID;
  return rsp;
}

bool DailyTaskService::move(int taskId, G::TDailyQuestFinishTaskRsp& push) {
  newDayIfDue();
  for (G::TDailyQuestTaskInfo& t : m_tasks) {
    if (t.iTaskID != taskId || t.iParam2 >= t.iParam1) continue;
    t.iParam2 += 1;
    push.iReturn = 0;
    push.iParam1 = points();
    push.stTaskInfo = t;
    return true;
  }
  return false;
}

msg::DailyQuestList::Reply DailyTaskService::dailyQuestList(const msg::DailyQuestList::Request&,
                                                            GameSvrClientProto::TGameLoginUserInfo&) {
  return list();
}

msg::DailyQuestReward::Reply DailyTaskService::dailyQuestReward(const msg::DailyQuestReward::Request& req,
                                                                GameSvrClientProto::TGameLoginUserInfo& u) {
  return claim(req.iQuestID, u);
}

void DailyTaskService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  // The task state is the service's own; the world's lock keeps one
  // request at a time over it.
  rules.serve<msg::DailyQuestList>(&DailyTaskService::dailyQuestList);
  rules.serve<msg::DailyQuestReward>(&DailyTaskService::dailyQuestReward);
  GameTestServer* srv = &server;
  server.onAnswered([this, srv](const GamePacket& request, const std::vector<GamePacket>& replies) {
    const int task = movedTask(request, replies);
    if (task == 0) return;
    G::TDailyQuestFinishTaskRsp push;
    const bool moved = m_world.change([&](G::TGameLoginUserInfo&) { return move(task, push); });
    if (moved) srv->push<msg::DailyQuestFinished>(push);
  });
}

ZEL_RUN_SERVICE(DailyTaskService)

}  // namespace zeltest
