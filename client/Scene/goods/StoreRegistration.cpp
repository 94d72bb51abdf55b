// Fills the reward path with the items controller's class functions, for
// the screens below the store that turn reward bags into goods.
#include "client/Scene/ShopScene/model/RewardPath.h"
#include "client/Scene/goods/PropsListController.h"

namespace zelframe {

namespace {

bool installStore() {
  RewardPath path;
  path.handleBag = &PropsListController::handleItemUsedDropBox;
  path.showTips = &PropsListController::showTips;
  path.showItemList = &PropsListController::showItemList;
  setRewardPath(path);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_store_installed;
const int client_store_installed = (zelframe::installStore(), 1);
