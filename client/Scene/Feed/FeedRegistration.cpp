// Puts the feed model into the model registry.
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

bool installFeeds() {
  ModelFactory f;
  f.create = []() -> Model* { return new FeedModel(); };
  f.destroy = [](Model* m) { delete static_cast<FeedModel*>(m); };
  ModelManager::setModelFactory(kModelFeed, f);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_feed_installed;
const int client_feed_installed = (zelframe::installFeeds(), 1);
