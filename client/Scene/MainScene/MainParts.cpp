#include "client/Scene/MainScene/MainParts.h"

#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/PlayInfoDetailScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {
namespace mainparts {

FuncSelScene* makeFuncBar() { return new FuncSelScene(); }
Component* asComponent(FuncSelScene* bar) { return bar; }

void highlight(FuncSelScene* bar, int index) {
  if (bar) bar->updateScrollBar(index);
}

void setNewFlag(FuncSelScene* bar, int index, bool on) {
  if (bar) bar->setFunctionItemNewFlag(index, on);
}

PlayerInfo* makePlayerInfo() { return new PlayerInfo(); }
Component* asComponent(PlayerInfo* bar) { return bar; }

StudioWindow* makeMainCity(RootScene* root) { return new MainCityScene(root); }

StudioWindow* makePlayInfoDetail() {
  MainModel* model = MainModel::sharedModel();
  return model ? new PlayInfoDetailScene(model->getMainParam()) : nullptr;
}

bool isEnabled(Feature feature) {
  GuideCenter* guide = GuideCenter::shareInstance();
  switch (feature) {
    case FEATURE_SHOP: return guide->isShopEnabled();
    case FEATURE_ADVENTURE: return guide->isAdventureEnabled();
    case FEATURE_PVP: return guide->isPVPEnabled();
    case FEATURE_TERRITORY: return guide->isTerritoryEnabled();
  }
  return true;
}

int enabledLevel(Feature feature) {
  GuideCenter* guide = GuideCenter::shareInstance();
  switch (feature) {
    case FEATURE_SHOP: return guide->getShopEnabledLevel();
    case FEATURE_ADVENTURE: return guide->getAdventureEnabledLevel();
    case FEATURE_PVP: return guide->getPVPEnabledLevel();
    case FEATURE_TERRITORY: return guide->getTerritoryEnabledLevel();
  }
  return 0;
}

bool shouldShowActivity() { return GuideCenter::shareInstance()->shouldShowActivity(); }
void onMainSceneShowed() { GuideCenter::shareInstance()->onMainSceneShowed(); }
bool isShowingGuide() { return GuideCenter::isShowingGuide(); }
bool isGuideScene(Component* component) { return dynamic_cast<GuideScene*>(component) != nullptr; }

void setMainParamLeft(int buyType, int left) {
  MainModel* model = MainModel::sharedModel();
  if (!model) return;
  TMainParam* param = model->getMainParam();
  if (buyType == RootController::kBuyMilitary) param->iNowLeftIngotBuyMOrdersTimes = left;
  if (buyType == RootController::kBuyForage) param->iNowLeftIngotBuyForageTimes = left;
  if (buyType == RootController::kBuyPvpTimes) param->iNowLeftIngotBuyPvpTimes = left;
}

void handleTokenInvalid() { MainModel::handleTokenInvalid(); }

}  // namespace mainparts
}  // namespace zelframe
