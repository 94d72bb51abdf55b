// The tutorial controller's view of a real root scene: its current page,
// its pop-ups, its function bar and package, its entry, and the root
// screen shown at the end of the opening video; unlock animations over it
// when it goes.
#include "client/Scene/MainScene/MainGuideHost.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "support/clock/FakeClock.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"
#include "support/package/GuidePackage.h"

namespace roottest {
namespace {

class MainGuideHostTest : public RootSceneTest {
 protected:
  MainGuideHost host;
};

TEST_F(MainGuideHostTest, WithoutARootSceneThereIsNothing) {
  EXPECT_FALSE(host.isMainCityShown());
  EXPECT_FALSE(host.hasMainPopUp());
  EXPECT_FALSE(host.hasFunctionBar());
  EXPECT_EQ(host.getRootScreen(), nullptr);
  EXPECT_EQ(host.getRootProject(), nullptr);
  EXPECT_FALSE(host.isEquipEntry());
  host.showActivityLogined();  // nothing to open, nothing breaks
}

TEST_F(MainGuideHostTest, TheRootScenesPagePopUpsAndBar) {
  makeRoot();
  EXPECT_TRUE(host.isMainCityShown());
  EXPECT_TRUE(host.hasFunctionBar());
  EXPECT_EQ(host.getRootScreen(), root_);
  EXPECT_EQ(host.getRootProject(), root_->getProject());
  EXPECT_FALSE(host.hasMainPopUp());
  Component dialog;
  root_->addPopComponent(&dialog);
  EXPECT_TRUE(host.hasMainPopUp());
  root_->removePopComponent(&dialog);
  Component* city = root_->getMainUI();
  ASSERT_NE(city, nullptr);
  city->addPopComponent(&dialog);
  EXPECT_TRUE(host.hasMainPopUp());
  city->removePopComponent(&dialog);
  EXPECT_FALSE(host.hasMainPopUp());
  ASSERT_TRUE(root_->gotoEquip());
  EXPECT_FALSE(host.isMainCityShown());
  EXPECT_TRUE(host.isEquipEntry());
}

TEST_F(MainGuideHostTest, TheVideosEndShowsTheRootSceneOnce) {
  writeMainScene(dir_, lockTexts());
  zelframe::zelResetMilestones();
  host.showRootScene();
  RootScene* made = RootScene::shareRootScene();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SystemManager::getRoot(), made);
  // A run waiting for the main screen (--until main-screen) ends on it.
  EXPECT_TRUE(zelframe::zelMilestoneReached("main-screen"));
  zelframe::zelResetMilestones();
  host.showRootScene();  // the same root scene again
  EXPECT_EQ(RootScene::shareRootScene(), made);
  root_ = made;
}

TEST_F(MainGuideHostTest, InstalledOnTheControllerOnce) {
  installMainGuideHost();
  GuideHost* installed = GuideCenter::shareInstance()->getHost();
  ASSERT_NE(dynamic_cast<MainGuideHost*>(installed), nullptr);
  installMainGuideHost();
  EXPECT_EQ(GuideCenter::shareInstance()->getHost(), installed);
}

}  // namespace
}  // namespace roottest

namespace roottest {
namespace {

// The tutorial's main-city page over a real root scene: shown when the main
// city is shown again, gone with the tap on its hole, which reaches the
// root scene underneath.
class TutorialOverRootTest : public RootSceneTest {
 protected:
  void SetUp() override {
    lordLevel_ = 3;  // a new player's lord, still in the tutorial
    guidetest::GuidePackage p;
    p.rows = guidetest::lastPages(0, 69);
    guidetest::writeGuidePackage(dir_, kNewerGuidePackage, p);
    GameConfig::shareInstance()->onLogout();
    installMainGuideHost();
  }
  void TearDown() override {
    for (Component* c : std::vector<Component*>(sys_->getChildren()))
      if (GuideScene* g = dynamic_cast<GuideScene*>(c)) g->destroySelf();
    GameConfig::shareInstance()->onLogout();
  }
  void loadIndex(int index) {
    GameSvrClientProto::TGameConfig cfg;
    cfg.stNewerGuideData.iKeyNodeId = index;
    GameConfig::shareInstance()->initGameConfig(cfg);
  }
};

TEST_F(TutorialOverRootTest, TheMainCitysPageComesBackWithTheMainCity) {
  loadIndex(4);
  makeRoot();
  SystemManager::show(root_);
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_FALSE(GuideCenter::isShowingGuide());
  ASSERT_TRUE(root_->gotoMainScene());
  ASSERT_TRUE(GuideCenter::isShowingGuide());
  GuideScene* page = dynamic_cast<GuideScene*>(sys_->getLastComponent());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getPageIndex(), 0);
  EXPECT_EQ(GuideCenter::shareInstance()->getKeyNodeId(), 4);
  // With the tutorial page up the activity list waits (index 4).
  EXPECT_FALSE(GuideCenter::shareInstance()->shouldShowActivity());
  studiohost::setTouchIndexForTest(0);
  sys_->touchEventDown(guidetest::kHoleX + 5, guidetest::kHoleY + 5);
  sys_->touchEventUp(guidetest::kHoleX + 5, guidetest::kHoleY + 5);
  studiohost::setTouchIndexForTest(-1);
  SystemManager::gc();
  EXPECT_FALSE(GuideCenter::isShowingGuide());
}

}  // namespace
}  // namespace roottest

namespace roottest {
namespace {

// A feature's unlock animation over a real root scene, and the root scene
// or the controller going while it plays (logout, the system object's end).
class UnlockOverRootTest : public RootSceneTest {
 protected:
  static constexpr int kFrameMs = 16;
  static constexpr int kPastTheEndMs = 1500;  // the animation takes about a second

  void SetUp() override {
    clock_.realSleep(true);
    lordLevel_ = 3;  // below the shop's level 4
    guidetest::GuidePackage p;
    p.rows = guidetest::lastPages(0, 69);
    guidetest::writeGuidePackage(dir_, kNewerGuidePackage, p);
    GameConfig::shareInstance()->onLogout();
    installMainGuideHost();
  }
  void TearDown() override { GameConfig::shareInstance()->onLogout(); }
  void setLordLevel(int level) {
    DataCenter* dc = DataCenter::sharedDataCenter();
    dc->mainCityDataSource.getData().iLevel = level;
    dc->mainCityDataSource.notifyObservers(nullptr);
  }
  void run(int ms) {
    for (int t = 0; t < ms; t += kFrameMs) {
      clock_.advance(kFrameMs);
      sys_->handle(0);
    }
  }
  static int animationsOn(Component* c) {
    int n = 0;
    for (Component* child : c->getChildren())
      if (dynamic_cast<CAction*>(child)) ++n;
    return n;
  }
  // Builds the root scene with every feature locked, then lets the lord
  // reach level 4: the shop's and the adventure's animations play on it.
  void startUnlocks() {
    makeRoot();
    GuideCenter* guide = GuideCenter::shareInstance();
    guide->onMainSceneShowed();
    ASSERT_FALSE(guide->isShopEnabled());
    ASSERT_FALSE(guide->isAdventureEnabled());
    setLordLevel(4);
    guide->updatePVPButtonEnabled();
    guide->updateAdventureButtonEnabled();
    guide->updateShopButtonEnabled();
    guide->updateTerritoryButtonEnabled();
    run(kFrameMs * 2);
    ASSERT_EQ(animationsOn(root_), 2);
  }

  zeltest::FakeClock clock_{1700000000000ull};
};

TEST_F(UnlockOverRootTest, TheRootSceneGoesWhileTheAnimationPlays) {
  startUnlocks();
  Component* shown = root_;
  if (sys_->getComponentIndexOf(shown) >= 0) sys_->remove(shown);
  root_ = nullptr;
  RootScene::destroy();
  SystemManager::gc();
  ASSERT_EQ(RootScene::shareRootScene(), nullptr);
  // The frames after it and the animation's end reach nothing freed.
  run(kPastTheEndMs);
  SystemManager::gc();
  GuideCenter* guide = GuideCenter::shareInstance();
  EXPECT_TRUE(guide->isShopEnabled());
  EXPECT_TRUE(guide->isAdventureEnabled());
  EXPECT_FALSE(guide->isPVPEnabled());
  // The package taken for the animation is given back.
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kNewerGuidePackage), 1);
  // The next root scene shows the shop open, with no second animation.
  lordLevel_ = 4;
  makeRoot();
  guide->onMainSceneShowed();
  run(kFrameMs * 2);
  EXPECT_EQ(animationsOn(root_), 0);
  EXPECT_TRUE(guide->isShopEnabled());
  EXPECT_TRUE(guide->isAdventureEnabled());
}

TEST_F(UnlockOverRootTest, TheControllerGoesWhileTheAnimationPlays) {
  startUnlocks();
  GuideCenter::destroyInstance();
  // Its end must not call back into the freed controller, and the copy
  // leaves the root scene with it.
  EXPECT_EQ(animationsOn(root_), 0);
  run(kPastTheEndMs);
  SystemManager::gc();
  EXPECT_EQ(ResManager::sharedInstance()->countOf(kNewerGuidePackage), 0);
}

}  // namespace
}  // namespace roottest
