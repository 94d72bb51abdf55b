// The root scene adopted by the stage and shown as the login leaves it, on
// the main city; the main screen's registrars start from it.
#pragma once
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/Toast.h"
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

// The adventure entry (奇遇) on the root scene as its script makes it, the
// first-visit guide step taken down; its pages' back and pickers go through
// the root as in the game.
inline zelframe::RootScene* showAdventure(Stage& s) {
  zelframe::RootScene* root = showRootScene(s);
  root->gotoAdventure(-1);
  s.frames(2);
  for (int i = root->getComponentsCount() - 1; i >= 0; --i)
    if (auto* step = dynamic_cast<zelframe::GuideScene*>(root->getComponent(i))) step->destroySelf();
  zelframe::WaitingAnimation::notifyDispose();
  // The adventure page's greeting is not the page's.
  zelframe::Toast::clearToast();
  return root;
}

// A page of the adventure entry shown over it as its buttons open them.
inline zelframe::RootScene* showAdventurePage(Stage& s, zelframe::Component* page) {
  zelframe::RootScene* root = showAdventure(s);
  root->replaceMainUI(page, zelframe::POS_IN_MIDDLE);
  zelframe::WaitingAnimation::notifyDispose();
  return root;
}

// A full page pushed over the root's main area from the top, as the heroes
// screen pushes its pickers and the training page.
inline zelframe::RootScene* showPushedPage(Stage& s, zelframe::Component* page) {
  zelframe::RootScene* root = showRootScene(s);
  root->replaceMainUI(page, zelframe::POS_FROM_HEAD, zelframe::opoint(0, 0), false, false);
  return root;
}

}  // namespace screens
