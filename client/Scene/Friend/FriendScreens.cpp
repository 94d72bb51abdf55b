// The friends' screens: the friends page on the main screen and the result
// of a friend fight with its replay's sequence.
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Friend/FriendFightResultScene.h"
#include "client/Scene/Friend/FriendScene.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Util/FightType.h"

extern const int client_social_screens_installed;
const int client_social_screens_installed = [] {
  using namespace zelframe;
  MainPages::registerPage(ENTRY_FRIEND, []() -> StudioWindow* { return new FriendScene(); });
  FightRegistry::setResultDialog(FRIEND_FIGHT_TYPE,
                                 [](StageModel*) -> StudioDialog* { return new FriendFightResultScene(); });
  FightRegistry::setSequenceSource(FRIEND_FIGHT_TYPE, &FriendModel::getFriendFightSequence);
  return 1;
}();
