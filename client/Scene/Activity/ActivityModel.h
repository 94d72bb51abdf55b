// The event activities of the login reply as display records, highest
// weight first. Follows the data centre's activity source.
#pragma once
#include <vector>

#include "client/Scene/Activity/ActivityInfo.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class ActivityModel final : public Model {
 public:
  ActivityModel();
  ~ActivityModel();
  ActivityModel(const ActivityModel&) = delete;
  ActivityModel& operator=(const ActivityModel&) = delete;

  // The registry's activity model, or null.
  static ActivityModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  static bool compare(const ActivityInfo& a, const ActivityInfo& b) { return a.weight > b.weight; }
  // The record of the server's list position `id`, or null.
  const ActivityInfo* getActivityInfo(int id) const;
  ActivityInfo* getActivityInfo(int id) {
    return const_cast<ActivityInfo*>(static_cast<const ActivityModel*>(this)->getActivityInfo(id));
  }
  const std::vector<ActivityInfo>& getActivityInfo() const { return m_activities; }
  // The list itself, which scripts may change until the next rebuild.
  std::vector<ActivityInfo>* activities() { return &m_activities; }

 private:
  std::vector<ActivityInfo> m_activities;
};

}  // namespace zelframe
