// The platform SDK's Lumo shares through the Lumo SDK's share API to the
// fake Lumo app and back.
#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/LumoInterface.h"
#include "support/belvo/BelvoTestKit.h"
#include "compat/uikit/UIApplication.h"
#include "compat/uikit/UIImage.h"
#include "support/lumo/FakeLumoApp.h"

namespace {

class LumoShareBridge : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    belvo::setLumoShareApi(nullptr);  // the Lumo SDK's own
    lumo =
        static_cast<belvo::LumoInterface*>(belvo::BVInterfaceImpl::getLoginInstance(belvo::ePlatform_Lumo));
    ASSERT_NE(nullptr, lumo);
    BVPlatform()->observer = &observer;
    UIApplication::sharedApplication()->setOpenURLHandler(
        [this](const std::string& url, const std::string&) { return lumo->doHandleOpenURL(url); });
    UIApplication::sharedApplication()->clearOpenedURLs();
  }
  void TearDown() override {
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    BelvoTest::TearDown();
  }
  static belvo::BVPlatform* BVPlatform() { return belvo::BVPlatform::GetInstance(); }
  belvo::LumoInterface* lumo = nullptr;
};

}  // namespace

TEST_F(LumoShareBridge, APhotoReachesTheLumoAppAndItsAnswerTheObserver) {
  zeltest::FakeLumoApp app;
  app.takeShares();
  std::vector<uint8_t> png =
      UIImagePNGRepresentation(UIImage::imageWithPixels(48, 32, std::vector<uint8_t>(48 * 32 * 4, 90)));
  lumo->sendPhotoContent(2, nullptr, png.data(), static_cast<int>(png.size()));
  ASSERT_TRUE(app.answerShare("0"));
  EXPECT_EQ(app.lastShare().items.objectForKey(fnd::Value("file_type")).str(), "img");
  EXPECT_EQ(app.lastShare().items.objectForKey(fnd::Value("cflag")).str(), "2");
  EXPECT_EQ(app.lastShare().largeData["file_data"].bytes(), png);
  EXPECT_TRUE(app.handled());
  ASSERT_EQ(1u, observer.shares.size());
  EXPECT_EQ(0, observer.shares[0].flag);
  EXPECT_EQ(belvo::ePlatform_Lumo, observer.shares[0].platform);

  lumo->sendPhotoContent(2, nullptr, png.data(), static_cast<int>(png.size()));
  ASSERT_TRUE(app.answerShare("-4"));
  ASSERT_EQ(2u, observer.shares.size());
  EXPECT_EQ(1001, observer.shares[1].flag);
}

TEST_F(LumoShareBridge, ANewsShareWithoutTheLumoAppThatNoBrowserTakesIsReported) {
  // No Lumo app, and the share page's scheme is nothing that opens.
  zelframe::Settings::set("lumo.openapi_base", "nobrowser://open.example");
  const uint8_t img[1] = {1};
  lumo->sendAppContent(1, "title", "desc", "https://game.example/n", img, 1);
  zelframe::Settings::unset("lumo.openapi_base");
  ASSERT_EQ(1u, observer.shares.size());
  EXPECT_EQ(1004, observer.shares[0].flag);
  EXPECT_FALSE(belvo::lumoShareApi().isLumoInstalled());
}
