// The lord page as the main city opens it, on one of its tabs, the
// tutorial's word on it done: its panels and the pages they push lie on the
// root scene as in the game.
#pragma once
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace screens {

inline zelframe::LordScene* showLordPage(Stage& s, zelframe::eLordTabIndex tab) {
  zelframe::GuideCenter::sharedInstance()->setGuideEnabled(false);
  s.onTeardown([] { zelframe::GuideCenter::sharedInstance()->setGuideEnabled(true); });
  zelframe::RootScene* root = showRootScene(s);
  root->gotoSelf(tab);
  return dynamic_cast<zelframe::LordScene*>(root->getMainUI());
}

}  // namespace screens
