// The root scene adopted by the stage and shown as the login leaves it, on
// the main city; the main screen's registrars start from it.
#pragma once
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"

namespace screens {

inline zelframe::RootScene* showRootScene(Stage& s) {
  auto* root = new zelframe::RootScene();
  s.adopt(root);
  root->showNotify();
  // No server answers what the root's controllers ask at their start (the
  // daily tasks): its busy indicator would dim every screen shown over it.
  zelframe::WaitingAnimation::notifyDispose();
  return root;
}

}  // namespace screens
