// Every page has a way back by touch: the dragon defence and heaven worship,
// which come without the function bar, each have a back button, and a tap
// on it goes where the back key goes: the dragon defence to the main city,
// heaven worship back to the adventure page that opened it.
#include <gtest/gtest.h>

#include <functional>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DefendDragon/DefendDragonScene.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tests/support/screens/ScreenOrigin.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

TEST(WayBack, TheBackButtonOfAScreenWithoutTheFunctionBarGoesWhereTheBackKeyGoes) {
  struct Case {
    const char* what;
    std::function<StudioWindow*()> make;
    // The button and the window whose scene holds it.
    std::function<CSprite*(StudioWindow*, StudioWindow*&)> back;
    bool toMainCity;  // else back to the page before
  };
  const Case cases[] = {
      {"dragon defence", [] { return new DefendDragonScene(); },
       [](StudioWindow* w, StudioWindow*& holder) {
         holder = static_cast<DefendDragonScene*>(w)->getBackBar();
         return screenkit::sceneSprite(holder, DefendDragonScene::kBackSprite);
       },
       true},
      {"heaven worship", [] { return new HeavenScene(); },
       [](StudioWindow* w, StudioWindow*& holder) {
         holder = w;
         return screenkit::sceneSprite(w, HeavenScene::kBackSprite);
       },
       false},
  };
  for (const Case& c : cases) {
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    RootScene* root = screens::showRootScene(stage);
    // As the adventure page's script opens them: from 奇遇.
    root->gotoAdventure(-1);
    stage.frames(2);
    // The adventure page's first-visit guide step is another test's.
    for (int i = root->getComponentsCount() - 1; i >= 0; --i)
      if (auto* step = dynamic_cast<GuideScene*>(root->getComponent(i))) step->destroySelf();
    stage.frames(1);
    const EntryFromMainScene adventure = root->getCurrEntry();
    Component* adventurePage = root->getMainUI();
    StudioWindow* screen = c.make();
    root->replaceMainUI(screen, POS_IN_MIDDLE);
    stage.frames(3);
    // The stage answers no request: the wait for one is taken down.
    WaitingAnimation::destroyInstance();
    ASSERT_EQ(root->getMainUI(), screen) << c.what;
    StudioWindow* holder = nullptr;
    CSprite* back = c.back(screen, holder);
    ASSERT_NE(back, nullptr) << c.what;
    int x = 0, y = 0;
    ASSERT_TRUE(zeltest::screenOrigin(&stage.system(), holder, x, y)) << c.what;
    const int cx = back->getX() + back->getWidth() / 2, cy = back->getY() + back->getHeight() / 2;
    ASSERT_EQ(holder->getBaseInRect(holder->getTouchLayer(), cx, cy), back) << c.what;
    stage.system().touchEventDown(x + cx, y + cy);
    stage.frames(1);
    stage.system().touchEventUp(x + cx, y + cy);
    stage.frames(2);
    EXPECT_EQ(root->getCurrEntry(), c.toMainCity ? ENTRY_MAINSCENE : adventure) << c.what;
    if (!c.toMainCity) {
      EXPECT_EQ(root->getMainUI(), adventurePage) << c.what;
    }
    EXPECT_NE(root->getMainUI(), screen) << c.what;
  }
}

}  // namespace
