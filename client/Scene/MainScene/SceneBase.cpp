#include "client/Scene/MainScene/SceneBase.h"

#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

SceneBase::SceneBase() {}

SceneBase::~SceneBase() {}

void SceneBase::showNotify() {
  StudioWindow::showNotify();
  // Removed and appended again: the bars go above every other child.
  if (m_hasPlayerInfo) {
    removePlayerInfo();
    appendPlayerInfo();
  }
  if (m_hasFuncBar) {
    removeFuncBar();
    appendFuncBar();
  }
}

void SceneBase::hideNotify() {
  StudioWindow::hideNotify();
  if (m_hasPlayerInfo) removePlayerInfo();
  if (m_hasFuncBar) removeFuncBar();
}

void SceneBase::appendPlayerInfo() {
  RootScene* root = RootScene::shareRootScene();
  if (root && root->getPlayerInfo()) root->append(root->getPlayerInfo());
}

void SceneBase::appendFuncBar() {
  RootScene* root = RootScene::shareRootScene();
  if (root && root->getFuncSelScene()) root->append(root->getFuncSelScene());
}

void SceneBase::removePlayerInfo() {
  RootScene* root = RootScene::shareRootScene();
  if (root && root->getPlayerInfo()) root->remove(root->getPlayerInfo());
}

void SceneBase::removeFuncBar() {
  RootScene* root = RootScene::shareRootScene();
  if (root && root->getFuncSelScene()) root->remove(root->getFuncSelScene());
}

}  // namespace zelframe
