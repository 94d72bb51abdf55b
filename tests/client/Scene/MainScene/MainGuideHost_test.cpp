// The tutorial controller's view of a real root scene: its current page,
// its pop-ups, its function bar and package, its entry, and the root
// screen shown at the end of the opening video.
#include "client/Scene/MainScene/MainGuideHost.h"

#include <gtest/gtest.h>

#include "tests/client/Scene/MainScene/RootSceneFixture.h"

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
