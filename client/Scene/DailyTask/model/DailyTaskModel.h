// The daily tasks as the dialog and the main city's badge show them: the
// activity points, the tasks, and one display record a reward, the first
// goods of its bag. Follows the data centre's daily-task source.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"

namespace zelframe {

struct DailyTaskRewardInfo {
  int iRewardId = 0;
  int iReceived = 0;  // 0: not yet claimed
  int iRequired = 0;  // activity points it needs
  TShopParaDetail detail;
  bool hasGoods = false;  // false: an empty bag, nothing to draw
};

class DailyTaskModel final : public Model {
 public:
  DailyTaskModel();
  ~DailyTaskModel();
  DailyTaskModel(const DailyTaskModel&) = delete;
  DailyTaskModel& operator=(const DailyTaskModel&) = delete;

  // The registry's daily-task model, or null.
  static DailyTaskModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  // The progress bar, 0 to 1: a step of 1/n between the n + 1 thresholds.
  float getProcessValue() const;
  // Some reward unclaimed whose points are reached.
  bool hasReceivableReward() const;
  const DailyTaskRewardInfo* searchTaskRewardById(int id) const;

  int getActiveValue() const { return m_activeValue; }
  const std::vector<GameSvrClientProto::TDailyQuestTaskInfo>& getTasks() const { return m_tasks; }
  const std::vector<DailyTaskRewardInfo>& getRewards() const { return m_rewards; }

 private:
  int m_activeValue = 0;
  std::vector<GameSvrClientProto::TDailyQuestTaskInfo> m_tasks;
  std::vector<DailyTaskRewardInfo> m_rewards;
};

}  // namespace zelframe
