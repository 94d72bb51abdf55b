// The versus splash: played on its window with the start sound and the
// music stopped, its end call-back after the animation; nothing without a
// window, no call-back without its combiner; and its going clears every
// named call of the program.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/AnimationScene/FightEntryAnimation.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;

namespace {

class Ender : public ZelObject {
 public:
  void ended(Component* w, void*) {
    ++calls;
    on = w;
  }
  void nothing() {}
  int calls = 0;
  Component* on = nullptr;
};

class SplashTest : public fighttest::FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Setting::sharedInstance()->setCanPlayBackSound(true);
    SoundEngine::sharedInstance()->playBackgroundMusic("Music/menu.mp3", true, false);
  }
  void TearDown() override {
    EXPECT_EQ(ResManager::sharedInstance()->countOf("PVPScene.pakx"), 0);
    FightTest::TearDown();
  }
  EntryAnimationPara para(int combiner, Component* on) {
    EntryAnimationPara p;
    p.combinerId = combiner;
    p.unused = 6;
    p.window = on;
    p.target = &ender;
    p.callback = static_cast<SEL_EntryAnimationEnd>(&Ender::ended);
    return p;
  }
  Ender ender;
};

TEST_F(SplashTest, TheSplashPlaysOnItsWindowAndCallsBackAtItsEnd) {
  FightEntryAnimation splash;
  EntryAnimationPara p = para(5, window);
  splash.createPVPFightAnimation(&p);
  ASSERT_NE(splash.getLayer(), nullptr);
  EXPECT_GE(window->getComponentIndexOf(splash.getLayer()), 0);
  EXPECT_FALSE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(ender.calls, 0);
  frames(40);
  EXPECT_EQ(ender.calls, 1);
  EXPECT_EQ(ender.on, window);
}

TEST_F(SplashTest, WithoutAWindowNothingPlaysAndTheMusicGoesOn) {
  FightEntryAnimation splash;
  EntryAnimationPara p = para(5, nullptr);
  splash.createPVPFightAnimation(&p);
  splash.createPVPFightAnimation(nullptr);
  EXPECT_EQ(splash.getLayer(), nullptr);
  EXPECT_TRUE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  frames(40);
  EXPECT_EQ(ender.calls, 0);
}

TEST_F(SplashTest, AMissingCombinerStillStopsTheMusicButNeverCallsBack) {
  FightEntryAnimation splash;
  EntryAnimationPara p = para(99, window);
  splash.createPVPFightAnimation(&p);
  EXPECT_FALSE(SoundEngine::sharedInstance()->isBackgroundMusicPlaying());
  frames(40);
  EXPECT_EQ(ender.calls, 0);
}

TEST_F(SplashTest, ItsGoingClearsEveryNamedCall) {
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  for (const char* name : {"close", "fashenjineng"}) {
    ScudCallFuncAction* a = ScudCallFuncAction::create(
        0, name, ZCCallFunc::create(&ender, callfunc_selector(Ender::nothing)), nullptr);
    ASSERT_TRUE(calls->registerScudCallFunc(name, window, a));
  }
  {
    FightEntryAnimation splash;
    EXPECT_EQ(calls->count(), 2u);
  }
  EXPECT_EQ(calls->count(), 0u);
}

}  // namespace
