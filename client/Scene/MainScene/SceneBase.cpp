#include "client/Scene/MainScene/SceneBase.h"

namespace zelframe {

SceneBase::SceneBase() {}
SceneBase::~SceneBase() {}
void SceneBase::showNotify() { StudioWindow::showNotify(); }
void SceneBase::hideNotify() { StudioWindow::hideNotify(); }
void SceneBase::appendPlayerInfo() {}
void SceneBase::appendFuncBar() {}
void SceneBase::removePlayerInfo() {}
void SceneBase::removeFuncBar() {}

}  // namespace zelframe
