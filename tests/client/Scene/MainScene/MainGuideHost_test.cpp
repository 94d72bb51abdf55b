// The tutorial controller's view of a real root scene: its current page,
// its pop-ups, its function bar and package, its entry, and the root
// screen shown at the end of the opening video.
#include "client/Scene/MainScene/MainGuideHost.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"
#include "tests/client/Scene/NewerGuide/GuidePackage.h"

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
  host.showRootScene();
  RootScene* made = RootScene::shareRootScene();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SystemManager::getRoot(), made);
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
