// The main screen as the tutorial controller sees it: the root scene's
// current page, pop-ups, function bar and activity list, and the main
// model's forage.
#pragma once

#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

class MainGuideHost : public GuideHost {
 public:
  bool isMainCityShown() override;
  bool hasMainPopUp() override;
  int getForage() override;
  bool hasFunctionBar() override;
  void setFunctionItemSprite(int item, CSprite* sprite) override;
  Component* getRootScreen() override;
  CProject* getRootProject() override;
  bool isEquipEntry() override;
  void showActivityLogined() override;
  // The current root scene, made when there is none, as the shown screen.
  void showRootScene() override;
};

// Gives the tutorial controller the main screen's host; idempotent.
void installMainGuideHost();

// The root scene is being deleted: what the tutorial controller plays on it
// stops and leaves it first.
void onRootSceneGone(Component* root);

}  // namespace zelframe
