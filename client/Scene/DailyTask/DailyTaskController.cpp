#include "client/Scene/DailyTask/DailyTaskController.h"

#include <vector>

#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

DailyTaskDataSource<DailyTaskData>* dailyTaskSource() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  return dc ? &dc->dailyTaskDataSource : nullptr;
}

}  // namespace

bool DailyTaskController::receivedTaskInfoMsg = false;
bool DailyTaskController::isReconnect = false;

DailyTaskController::DailyTaskController() : KitListener(m_kit) {
  m_kit.onReply<msg::DailyQuestList>(this, &DailyTaskController::parseGetTaskInfo);
  m_kit.onReply<msg::DailyQuestFinished>(this, &DailyTaskController::parseDailyTaskPushMsg);
  m_kit.onReply<msg::DailyQuestReward>(this, &DailyTaskController::parseGetTaskReward);
  m_kit.listenReconnection(this);
  sendGetTaskInfo();
}

DailyTaskController::~DailyTaskController() = default;

void DailyTaskController::sendGetTaskInfo() {
  MsgEncoder e;
  e.encodeDailyQuestGetMsgReq();
  ScreenKit::send<msg::DailyQuestList>(e, ScreenKit::Wait::Show);
}

void DailyTaskController::sendGetTaskReward(int rewardId) {
  MsgEncoder e;
  e.encodeDailyQuestGetRewardReq(rewardId);
  ScreenKit::send<msg::DailyQuestReward>(e, ScreenKit::Wait::Show);
}

void DailyTaskController::sendReconnectGetTaskInfo() {
  if (!isReconnect) return;
  isReconnect = false;
  sendGetTaskInfo();
}

void DailyTaskController::parseGetTaskInfo(const gs::TDailyQuestGetMsgRsp* msg) {
  receivedTaskInfoMsg = true;
  WaitingAnimation::notifyDispose();
  if (!msg || msg->iReturn != 0) return;
  if (auto* source = dailyTaskSource()) source->updateGetInfoData(*msg);
}

void DailyTaskController::parseGetTaskReward(const gs::TDailyQuestGetRewardRsp* msg) {
  WaitingAnimation::notifyDispose();
  if (!msg || msg->iReturn != 0) return;
  if (auto* source = dailyTaskSource()) source->updataGetRewardData(*msg);
  // The claimed goods go into the player's data; the records are not shown.
  std::vector<TShopParaDetail> records;
  rewardHandleBag(records, msg->stRewardInfo.stRewardBag, true);
  screenkit::toast("领取成功");
  zelReachMilestone("daily-reward-claimed");
}

void DailyTaskController::parseDailyTaskPushMsg(const gs::TDailyQuestFinishTaskRsp* msg) {
  if (!msg || msg->iReturn != 0) return;
  if (auto* source = dailyTaskSource()) source->updataPushData(*msg);
}

}  // namespace zelframe
