// The share from the ladder's result dialog, wired as the running client
// wires it (the dialog from the fight registry, the share action the
// battle's registration installs, the system object's capture): the press
// lays the share window over the dialog, the snap runs, the frame's end
// captures, the window goes and the JPEG reaches the fake Lumo app; the
// app's answer comes back as the platform listener's toast. A blank
// capture and a Lumo app too old are reported and send nothing.
#include <gtest/gtest.h>

#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "client/Scene/Share/ShareManager.h"
#include "support/lumo/FakeLumoApp.h"
#include "tests/client/Scene/Share/ShareWorld.h"

using namespace zelframe;

namespace sharetest {
namespace {

class LadderShareTest : public ShareWorld {
 protected:
  void press(PVPFightResultScene* r) {
    tapSprite(r, PVPFightResultScene::kButtonLayer, PVPFightResultScene::kShareButton);
  }
};

TEST_F(LadderShareTest, TheWonFightsPictureReachesTheLumoAppAndItsAnswerTheToast) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  PVPFightResultScene* r = openLadder("basic");
  ASSERT_NE(r, nullptr);
  press(r);
  // The window is up before the capture, so it is in the picture.
  frames(1);
  ASSERT_NE(r->getShareWindow(), nullptr);
  ASSERT_NE(r->getSnapNode(), nullptr);
  EXPECT_EQ(ShareManager::getShareListener(), static_cast<IShareListener*>(r));
  ASSERT_TRUE(runToCapture());
  EXPECT_NE(r->getShareWindow(), nullptr);
  paintAndCapture();
  EXPECT_EQ(r->getShareWindow(), nullptr);
  EXPECT_EQ(r->getSnapNode(), nullptr);

  ASSERT_TRUE(app.answerShare("0"));
  EXPECT_EQ(app.lastShare().items.objectForKey(fnd::Value("file_type")).str(), "img");
  const fnd::Bytes jpeg = app.lastShare().largeData["file_data"].bytes();
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  ZAduzev::G_Jpeg picture;
  std::vector<char> bytes(jpeg.begin(), jpeg.end());
  ASSERT_TRUE(ZAduzev::G_Jpeg_Decoder::getInstance()->decodeTextureFromBuffer(
      &picture, bytes.data(), static_cast<unsigned>(bytes.size())));
  EXPECT_EQ(picture.levels[0].originalWidth, unsigned(fighttest::kViewW));
  EXPECT_EQ(picture.levels[0].originalHeight, unsigned(fighttest::kViewH));
  pumpPlatform();
  EXPECT_EQ(utf8Toast(), "");  // a share that went through shows nothing

  // The player's cancel in the app is told.
  press(r);
  ASSERT_TRUE(runToCapture());
  paintAndCapture();
  ASSERT_TRUE(app.answerShare("-4"));
  pumpPlatform();
  EXPECT_EQ(utf8Toast(), "已取消操作");
  EXPECT_TRUE(fight->hasPopComponent(r));
}

TEST_F(LadderShareTest, ABlankCaptureIsToldAndSendsNothing) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  PVPFightResultScene* r = openLadder("basic");
  ASSERT_NE(r, nullptr);
  press(r);
  ASSERT_TRUE(runToCapture());
  clear(1, 1, 1);  // nothing drawn: all white
  sys->systemSnapScreenEventHandle();
  EXPECT_EQ(r->getShareWindow(), nullptr);
  EXPECT_EQ(utf8Toast(), "截图失败!");
  EXPECT_FALSE(app.answerShare("0"));
  EXPECT_EQ(app.sharesTaken(), 0);
}

TEST_F(LadderShareTest, WithoutALumoAppThatPostsToSarnTheDialogAsksForIt) {
  zeltest::FakeLumoApp app(1);  // the login scheme only
  app.takeShares();
  PVPFightResultScene* r = openLadder("basic");
  ASSERT_NE(r, nullptr);
  press(r);
  frames(2);
  EXPECT_EQ(r->getShareWindow(), nullptr);
  EXPECT_FALSE(sys->hasSnapshotRequest());
  EXPECT_EQ(utf8Toast(), "请安装最新版本手机Lumo");
  EXPECT_FALSE(app.answerShare("0"));
}

TEST_F(LadderShareTest, TheDialogClosedMidFlowLeavesNoListenerAndNoCapture) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  PVPFightResultScene* r = openLadder("basic");
  ASSERT_NE(r, nullptr);
  press(r);
  frames(1);
  ASSERT_NE(r->getShareWindow(), nullptr);
  closeFight();  // the dialog goes with its window and its manager
  EXPECT_EQ(ShareManager::getShareListener(), nullptr);
  // A capture asked before still ends harmlessly.
  for (int i = 0; i < 30; ++i) frames(1);
  if (sys->hasSnapshotRequest()) paintAndCapture();
  EXPECT_FALSE(app.answerShare("0"));
}

}  // namespace
}  // namespace sharetest
