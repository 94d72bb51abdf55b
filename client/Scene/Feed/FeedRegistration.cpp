// Puts the feed model into the model registry.
#include "client/Scene/Feed/model/FeedModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

bool installFeeds() {
  ModelManager::setModelFactory(kModelFeed, ModelFactory::of<FeedModel>());
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_feed_installed;
const int client_feed_installed = (zelframe::installFeeds(), 1);
