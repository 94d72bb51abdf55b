#include "client/Scene/MainScene/MainGuideHost.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"

namespace zelframe {

namespace {

MainCityScene* shownMainCity() {
  RootScene* r = RootScene::shareRootScene();
  return r ? dynamic_cast<MainCityScene*>(r->getMainUI()) : nullptr;
}

}  // namespace

bool MainGuideHost::isMainCityShown() { return shownMainCity() != nullptr; }

bool MainGuideHost::hasMainPopUp() {
  RootScene* r = RootScene::shareRootScene();
  if (!r) return false;
  if (r->getPopComponentsCount() > 0) return true;
  MainCityScene* city = shownMainCity();
  return city && city->getPopComponentsCount() > 0;
}

int MainGuideHost::getForage() {
  MainModel* m = MainModel::sharedModel();
  return m && m->hasEnoughForage(1) ? 1 : 0;
}

bool MainGuideHost::hasFunctionBar() {
  RootScene* r = RootScene::shareRootScene();
  return r && r->getFuncSelScene();
}

void MainGuideHost::setFunctionItemSprite(int item, CSprite* sprite) {
  RootScene* r = RootScene::shareRootScene();
  if (r && r->getFuncSelScene()) r->getFuncSelScene()->setFunctionItemSprite(item, sprite);
}

Component* MainGuideHost::getRootScreen() { return RootScene::shareRootScene(); }

CProject* MainGuideHost::getRootProject() {
  RootScene* r = RootScene::shareRootScene();
  return r ? r->getProject() : nullptr;
}

bool MainGuideHost::isEquipEntry() {
  RootScene* r = RootScene::shareRootScene();
  return r && r->getCurrEntry() == ENTRY_EQUIP;
}

void MainGuideHost::showActivityLogined() {
  if (RootScene* r = RootScene::shareRootScene()) r->showActivityLogined();
}

void MainGuideHost::showRootScene() {
  RootScene* r = RootScene::shareRootScene();
  if (!r) r = new RootScene();
  SystemManager::show(r);
  // The opening film's end brings the main screen as the login does
  // without it: a run waiting for the main screen ends here too.
  zelReachMilestone("main-screen");
}

void installMainGuideHost() {
  static MainGuideHost host;
  GuideCenter::shareInstance()->setHost(&host);
}

void onRootSceneGone(Component* root) {
  if (GuideCenter* g = GuideCenter::existingInstance()) g->stopEnabledAnimations(root);
}

}  // namespace zelframe
