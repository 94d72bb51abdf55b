// Puts the feed model into the model registry.
#include "client/Scene/Feed/model/FeedModel.h"

extern const int client_feed_installed;
const int client_feed_installed = (zelframe::installFeedModel(), 1);
