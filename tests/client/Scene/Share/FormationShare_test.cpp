// The formation screen's share, as the main screen's line-up entry opens it
// on the screens harness's stage with the demo login: the share button the
// formation's registration hands to a share manager, the banner laid over
// the screen for the capture, and the picture at the fake Lumo app.
#include <gtest/gtest.h>

#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Util/Toast.h"
#include "support/lumo/FakeLumoApp.h"
#include "tests/client/Scene/Share/ShareWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace sharetest {
namespace {

class FormationShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    platform.start(&stage.system(), false);
    ModelManager::destroyInstance();
    ModelManager::sharedInstance();
  }
  void TearDown() override {
    if (scene) {
      stage.system().remove(scene);
      delete scene;
      scene = nullptr;
    }
    EXPECT_EQ(ShareManager::getShareListener(), nullptr);
    ModelManager::destroyInstance();
    Toast::destroyInstance();
    platform.stop(&stage.system());
  }
  GroupScene* open() {
    RootScene* root = screens::showRootScene(stage);
    root->gotoLineUp();
    scene = dynamic_cast<GroupScene*>(stage.system().getComponent(0));
    return scene;
  }
  void press(Component* b) {
    // A layout object of the screen: placed within it.
    const int x = scene->getX() + b->getX() + b->getWidth() / 2;
    const int y = scene->getY() + b->getY() + b->getHeight() / 2;
    stage.system().touchEventDown(x, y);
    stage.frames(1);
    stage.system().touchEventUp(x, y);
    stage.frames(1);
  }

  screens::Stage stage;
  LumoPlatform platform;
  GroupScene* scene = nullptr;
};

TEST_F(FormationShareTest, TheFormationsPictureWithItsBannerReachesTheLumoApp) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  ASSERT_NE(open(), nullptr);
  Component* button = scene->getShareButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ShareManager::getShareListener(), static_cast<IShareListener*>(scene));
  press(button);
  bool asked = false;
  for (int i = 0; i < 60 && !asked; ++i) {
    asked = stage.system().hasSnapshotRequest();
    if (!asked) stage.frames(1);
  }
  ASSERT_TRUE(asked);
  // The banner is on the frame the capture reads.
  ASSERT_NE(scene->getShareWindow(), nullptr);
  stage.frames(1);
  stage.system().systemSnapScreenEventHandle();
  EXPECT_EQ(scene->getShareWindow(), nullptr);
  EXPECT_EQ(scene->getSnapNode(), nullptr);
  ASSERT_TRUE(app.answerShare("0"));
  const fnd::Bytes jpeg = app.lastShare().largeData["file_data"].bytes();
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

}  // namespace
}  // namespace sharetest
