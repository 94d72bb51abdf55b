// Puts the friends model into the model registry and the ladder's add-friend
// request through a controller of its own.
#include "client/Scene/Friend/FriendControler.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/PVPControler.h"

namespace zelframe {

namespace {

// The ladder page's add request: its replies (toasts, the source) go
// through one controller that lives with the process and takes no game
// replies, so that a friends page's own controller gets those.
void ladderAddFriend(const char* gbkName) {
  static FriendControler* controller = nullptr;
  if (!controller) controller = new FriendControler(false);
  controller->addFriendRequest(gbkName);
}

bool installFriends() {
  ModelManager::setModelFactory(kModelFriend, ModelFactory::of<FriendModel>());
  LadderFriends::setAddFriendRequest(ladderAddFriend);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_social_installed;
const int client_social_installed = (zelframe::installFriends(), 1);
