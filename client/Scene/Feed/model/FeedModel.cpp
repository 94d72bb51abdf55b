#include "client/Scene/Feed/model/FeedModel.h"

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

FeedModel::FeedModel() { DataCenter::sharedDataCenter()->registerFeedDataSource(this); }

FeedModel::~FeedModel() { DataCenter::sharedDataCenter()->unRegisterFeedDataSource(this); }

FeedModel* FeedModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<FeedModel*>(mm->getFeedModel()) : nullptr;
}

void FeedModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

}  // namespace zelframe
