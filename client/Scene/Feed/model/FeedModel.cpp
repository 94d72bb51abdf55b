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

void* FeedModel::convertWyz2UiData(void*) { return nullptr; }

void installFeedModel() {
  ModelFactory f;
  f.create = []() -> Model* { return new FeedModel(); };
  f.destroy = [](Model* m) { delete static_cast<FeedModel*>(m); };
  ModelManager::setModelFactory(kModelFeed, f);
}

}  // namespace zelframe
