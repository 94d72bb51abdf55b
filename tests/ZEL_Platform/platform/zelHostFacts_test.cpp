#include "ZEL_Platform/platform/zelHostFacts.h"

#include <gtest/gtest.h>

#include "ZEL_Platform/platform/zelNativeView.h"
#include "base/system/zelOpenURLHook.h"
#include "support/gl/GLFixture.h"

namespace {

using zelframe::TouchTracks;

TEST(DeviceType, FromThePixelSizeInEitherOrientation) {
  struct Case {
    int w, h, type;
  } cases[] = {{320, 480, 1},   {480, 320, 1},   {640, 960, 2},  {768, 1024, 3}, {1024, 768, 3},
               {1536, 2048, 7}, {640, 1136, 11}, {640, 1024, 8}, {1, 1, 8},      {0, 0, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(zelframe::zelDeviceTypeForScreen(c.w, c.h), c.type) << c.w << "x" << c.h;
}

TEST(DeviceType, AnUnknownSizeKeepsThePreviousCode) {
  globalDeviceType = 8;
  zelframe::zelRecordScreenFacts(1536, 2048, 1.0);
  EXPECT_EQ(globalDeviceType, 7);
  zelframe::zelRecordScreenFacts(641, 1000, 1.0);
  EXPECT_EQ(globalDeviceType, 7);
  EXPECT_DOUBLE_EQ(globalEAGLViewHeight, 1000);
  EXPECT_DOUBLE_EQ(globalKeyboardHeight, 500);
  zelframe::zelRecordScreenFacts(640, 960, 2.0);
  EXPECT_DOUBLE_EQ(globalEAGLViewHeight, 480);
  EXPECT_DOUBLE_EQ(globalScaleFactor, 2.0);
  zelframe::zelRecordScreenFacts(320, 480, 1.0);
  globalDeviceType = 8;
}

TEST(TouchTracksTest, IndicesCountTracksThatExistedWhenTheEventArrived) {
  TouchTracks tracks;
  int a, b, c, d;
  auto first = tracks.began({&a, &b});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].index, 0);
  EXPECT_EQ(first[1].index, 1);
  // Lifting the first finger and touching with a third gives index 1 again.
  EXPECT_EQ(tracks.ended(&a), 0);
  EXPECT_EQ(tracks.began({&c})[0].index, 1);
  EXPECT_EQ(tracks.moved(&b), 1);
  EXPECT_EQ(tracks.moved(&c), 1);
  EXPECT_EQ(tracks.moved(&a), -1);  // no track, ignored
  EXPECT_EQ(tracks.began({&d})[0].index, 2);
}

TEST(TouchTracksTest, CancelledTouchesSendNothingAndFreeTheirSlot) {
  TouchTracks tracks;
  int a, b;
  EXPECT_EQ(tracks.began({&a})[0].index, 0);
  tracks.cancelled(&a);
  EXPECT_EQ(tracks.size(), 0u);
  EXPECT_EQ(tracks.ended(&a), -1);  // an end after the cancel has no track
  EXPECT_EQ(tracks.began({&b})[0].index, 0);
}

class OrientationTest : public zeltest::GLTest {};

TEST_F(OrientationTest, LandscapeScreensAcceptOnlyTheTwoLandscapeOrientations) {
  ZEL_START_GL(96, 64, 640, 1024);
  EXPECT_EQ(zelframe::zelSupportedOrientationMask(), 24);
  TearDown();
  ZEL_START_GL(64, 96, 640, 1024);
  EXPECT_EQ(zelframe::zelSupportedOrientationMask(), 2);
}

TEST(OpenURLHook, NotHandledUntilAHandlerIsSet) {
  EXPECT_FALSE(zelHandleOpenURL("varnok://login?x=1"));
  std::string seen;
  zelframe::zelSetOpenURLHandler([&](const std::string& u) {
    seen = u;
    return true;
  });
  EXPECT_TRUE(zelHandleOpenURL("varnok://login?x=1"));
  EXPECT_EQ(seen, "varnok://login?x=1");
  zelframe::zelSetOpenURLHandler(nullptr);
  EXPECT_FALSE(zelHandleOpenURL("varnok://other"));
}

}  // namespace
