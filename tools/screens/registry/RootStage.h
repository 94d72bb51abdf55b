// The root scene adopted by the stage and shown as the login leaves it, on
// the main city; the main screen's registrars start from it.
#pragma once
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"

namespace screens {

inline zelframe::RootScene* showRootScene(Stage& s) {
  auto* root = new zelframe::RootScene();
  s.adopt(root);
  root->showNotify();
  return root;
}

}  // namespace screens
