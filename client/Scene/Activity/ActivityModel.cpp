#include "client/Scene/Activity/ActivityModel.h"

#include <algorithm>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

ActivityModel::ActivityModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->registerActivityDataListener(this);
  convertWyz2UiData(nullptr);  // a login the model came after
}

ActivityModel::~ActivityModel() {
  if (DataCenter* dc = DataCenter::sharedDataCenter()) dc->unRegisterActivityDataListener(this);
}

ActivityModel* ActivityModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<ActivityModel*>(mm->getActivityModel()) : nullptr;
}

void ActivityModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* ActivityModel::convertWyz2UiData(void*) {
  m_activities.clear();
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (!dc) return nullptr;
  const auto& list = dc->activityDataSource.getData().vecActivityMsg;
  m_activities.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    ActivityInfo info;
    info.activityId = static_cast<int>(i);
    info.updateData(list[i]);
    m_activities.push_back(std::move(info));
  }
  std::stable_sort(m_activities.begin(), m_activities.end(), compare);
  return nullptr;
}

const ActivityInfo* ActivityModel::getActivityInfo(int id) const {
  for (const ActivityInfo& a : m_activities)
    if (a.activityId == id) return &a;
  return nullptr;
}

}  // namespace zelframe
