// Fills the reward path with the items controller's class functions, for
// the screens below the store that turn reward bags into goods; puts the
// inbox model into the model registry and the store behind the main
// screen's bag entry.
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/goods/Inbox/InboxModel.h"
#include "client/Scene/goods/PropsListController.h"
#include "client/Scene/goods/StoreScene.h"

namespace zelframe {

namespace {

bool installStore() {
  RewardPath path;
  path.handleBag = &PropsListController::handleItemUsedDropBox;
  path.showTips = &PropsListController::showTips;
  path.showItemList = &PropsListController::showItemList;
  setRewardPath(path);
  ModelManager::setModelFactory(kModelInbox, ModelFactory::of<InboxModel>());
  // The tab comes after the page is made (the main screen opens it).
  MainPages::registerPage(ENTRY_BAG, []() -> StudioWindow* { return new StoreScene(STORE_TAB_NONE); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_store_installed;
const int client_store_installed = (zelframe::installStore(), 1);
