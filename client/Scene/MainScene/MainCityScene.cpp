#include "client/Scene/MainScene/MainCityScene.h"

#include "client/Scene/MainScene/MainCityController.h"

namespace zelframe {

namespace {

MainCityFeatures& features() {
  static MainCityFeatures f;
  return f;
}

}  // namespace

void MainCityScene::setFeatures(const MainCityFeatures& f) { features() = f; }

MainCityScene::MainCityScene(RootScene* root) : m_root(root) {}

MainCityScene::~MainCityScene() { delete m_controller; }

void MainCityScene::showNotify() { StudioWindow::showNotify(); }
void MainCityScene::hideNotify() { StudioWindow::hideNotify(); }
void MainCityScene::handle(float dt) { StudioWindow::handle(dt); }
void MainCityScene::updateSelf(void*) {}
void MainCityScene::setLoginRewardIconVisible(bool) {}
void MainCityScene::setInboxRewardIconVisible(bool) {}
void MainCityScene::updateGiftBagBtnState() {}
void MainCityScene::updateLordState() {}
void MainCityScene::updateCityFriendState() {}
void MainCityScene::clearCityFriendState() {}
void MainCityScene::initGlobalFontColor() {}
bool MainCityScene::gotoSelf(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoHero(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoEquip(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoSkill(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoFriend(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoBag(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoNpcTip(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::gotoActivity(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::showDailyTaskDialog(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::showLoginReward(ZelNode*, ZelNode*) { return true; }
bool MainCityScene::showInbox(ZelNode*, ZelNode*) { return true; }
void MainCityScene::loadGlobalVariables() {}
void MainCityScene::lazyInit() {}
void MainCityScene::initUiCallback(float) {}

}  // namespace zelframe
