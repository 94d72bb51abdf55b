#include "client/Scene/DailyTask/model/DailyTaskModel.h"

#include "client/Protocol/AccumulateProgress.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/RewardPath.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

DailyTaskModel::DailyTaskModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->dailyTaskDataSource.addObserver(this);
}

DailyTaskModel::~DailyTaskModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->dailyTaskDataSource.removeObserver(this);
}

DailyTaskModel* DailyTaskModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<DailyTaskModel*>(mm->getDailyTaskModel()) : nullptr;
}

void DailyTaskModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* DailyTaskModel::convertWyz2UiData(void*) {
  m_tasks.clear();
  m_rewards.clear();
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const DailyTaskData& d = dc->dailyTaskDataSource.getData();
  m_activeValue = d.iValue;
  m_tasks = d.vecTaskInfo;
  for (const gs::TDailyQuestRewardInfo& r : d.vecRewardInfo) {
    DailyTaskRewardInfo info;
    info.iRewardId = r.iParam0;
    info.iReceived = r.iParam1;
    info.iRequired = r.iParam2;
    // Display only: nothing is added to the player's data here.
    std::vector<TShopParaDetail> records;
    rewardHandleBag(records, r.stRewardBag, false);
    if (!records.empty()) {
      info.detail = records.front();
      info.hasGoods = true;
    }
    m_rewards.push_back(info);
  }
  return nullptr;
}

float DailyTaskModel::getProcessValue() const {
  std::vector<int> thresholds;
  thresholds.reserve(m_rewards.size());
  for (const DailyTaskRewardInfo& r : m_rewards) thresholds.push_back(r.iRequired);
  return gs::thresholdProgress(thresholds, m_activeValue);
}

bool DailyTaskModel::hasReceivableReward() const {
  for (const DailyTaskRewardInfo& r : m_rewards)
    if (r.iReceived == 0 && r.iRequired <= m_activeValue) return true;
  return false;
}

const DailyTaskRewardInfo* DailyTaskModel::searchTaskRewardById(int id) const {
  for (const DailyTaskRewardInfo& r : m_rewards)
    if (r.iRewardId == id) return &r;
  return nullptr;
}

}  // namespace zelframe
