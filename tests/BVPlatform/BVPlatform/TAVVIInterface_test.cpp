// The Tavvi adapter against the fake Tavvi app and the platform web
// service of the SDK test peer (6002 first login, 6003 refresh).
#include "BVPlatform/BVPlatform/TAVVIInterface.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "support/belvo/BelvoTestKit.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"
#include "compat/uikit/UIImage.h"
#include "support/tavvi/FakeTavviApp.h"

namespace {

using belvo::BVPlatform;
using belvo::TAVVIInterface;

class TavviAdapter : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    startPlatformPeer();
    zelframe::Settings::set("belvo.request_timeout_s", "2");
    BVPlatform::GetInstance()->BVSetObserver(&observer);
    tavvi = static_cast<TAVVIInterface*>(belvo::BVInterfaceImpl::getLoginInstance(belvo::ePlatform_Tavvi));
    ASSERT_NE(nullptr, tavvi);
    UIApplication::sharedApplication()->clearOpenedURLs();
    UIApplication::sharedApplication()->setOpenURLHandler(
        [](const std::string& url, const std::string&) { return belvo::BVInterface::HandleOpenURL(url); });
  }
  void TearDown() override {
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    BelvoTest::TearDown();
  }
  bool waitForLogins(size_t count) {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(
        [&] {
          return observer.logins.size() >= count && belvo::OpenApiHttp::sharedInstance()->pendingCount() == 0;
        },
        10);
  }
  TAVVIInterface* tavvi = nullptr;
};

}  // namespace

TEST_F(TavviAdapter, ALoginAndItsRefreshReachTheObserver) {
  zeltest::FakeTavviApp app(belvotest::kTavviAppId);
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Tavvi);
  ASSERT_TRUE(app.answerAuth("CODE-7"));
  EXPECT_EQ("tvapi_userinfo,tvapi_friend,tvapi_message",
            app.lastRecord().objectForKey(fnd::Value("scope")).str());
  EXPECT_EQ(32u, app.authState().size());  // a fresh random state, not a fixed word
  ASSERT_TRUE(waitForLogins(1));
  EXPECT_EQ("CODE-7", service->seen().at(0).body["code"].asString());
  EXPECT_EQ(0, observer.logins[0].flag);
  EXPECT_EQ(belvo::ePlatform_Tavvi, observer.logins[0].platform);
  EXPECT_EQ("", tavvi->pendingState());

  // The same callback again is no login of ours any more.
  std::string replay = std::string(belvotest::kTavviAppId) + "://oauth?code=CODE-7&state=" + app.authState();
  EXPECT_TRUE(UIApplication::sharedApplication()->handleOpenURL(replay));
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.1);
  EXPECT_EQ(1u, service->seen().size());

  BVPlatform::GetInstance()->BVRefreshTAVVIToken();
  ASSERT_TRUE(waitForLogins(2));
  EXPECT_EQ(zeltest::BelvoService::kTavviExpiredLogin, service->seen().at(1).path);
  EXPECT_EQ(2005, observer.logins[1].flag);
}

TEST_F(TavviAdapter, ACallbackWithAnotherStateOrNoPendingLoginIsRefused) {
  zeltest::FakeTavviApp app(belvotest::kTavviAppId);
  std::string url = std::string(belvotest::kTavviAppId) + "://oauth?code=CODE-X&state=tavvi";
  EXPECT_TRUE(tavvi->doHandleOpenURL(url));  // consumed by the link, but no login
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Tavvi);
  const std::string forged = "tavvi";
  ASSERT_TRUE(app.answerAuth("CODE-Y", &forged));
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.2);
  EXPECT_TRUE(service->seen().empty());
  EXPECT_TRUE(observer.logins.empty());
  EXPECT_FALSE(tavvi->pendingState().empty());

  // A refusal of the pending login: 2003, and the current platform reset.
  std::string deny =
      std::string(belvotest::kTavviAppId) + "://oauth?code=authdeny&state=" + tavvi->pendingState();
  BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Tavvi;
  EXPECT_TRUE(tavvi->doHandleOpenURL(deny));
  ASSERT_EQ(1u, observer.logins.size());
  EXPECT_EQ(2003, observer.logins[0].flag);
  EXPECT_EQ(belvo::ePlatform_None, BVPlatform::GetInstance()->currentPlatform);
  EXPECT_TRUE(service->seen().empty());
}

TEST_F(TavviAdapter, WithoutTheTavviAppLoginsAndSharesReportAtOnce) {
  BVPlatform::GetInstance()->BVLogin(belvo::ePlatform_Tavvi);
  ASSERT_EQ(1u, observer.logins.size());
  EXPECT_EQ(2000, observer.logins[0].flag);
  {
    zeltest::FakeTavviApp old(belvotest::kTavviAppId, false);
    UIApplication::sharedApplication()->setInstalledSchemes({"tavvi"});
  }
  const uint8_t img[1] = {1};
  tavvi->sendPhotoContent(1, "tag", img, 1);
  ASSERT_EQ(1u, observer.shares.size());
  EXPECT_EQ(2000, observer.shares[0].flag);
}

TEST_F(TavviAdapter, APhotoReachesTheTavviAppAndItsAnswerTheObserver) {
  zeltest::FakeTavviApp app(belvotest::kTavviAppId);
  std::vector<uint8_t> png =
      UIImagePNGRepresentation(UIImage::imageWithPixels(200, 100, std::vector<uint8_t>(200 * 100 * 4, 120)));
  tavvi->sendPhotoContent(1, "tag", png.data(), static_cast<int>(png.size()));
  ASSERT_TRUE(app.answerShare(0));
  EXPECT_EQ(app.lastRecord().objectForKey(fnd::Value("objectType")).str(), "2");
  EXPECT_EQ(app.lastRecord().objectForKey(fnd::Value("fileData")).bytes(), png);
  auto thumb = UIImage::imageWithData(app.lastRecord().objectForKey(fnd::Value("thumbData")).bytes());
  ASSERT_TRUE(thumb);
  EXPECT_EQ(40, thumb->pixelWidth());
  EXPECT_EQ(20, thumb->pixelHeight());
  ASSERT_EQ(1u, observer.shares.size());
  EXPECT_EQ(0, observer.shares[0].flag);
  EXPECT_EQ(belvo::ePlatform_Tavvi, observer.shares[0].platform);

  // Thumbnails at the limit go without; an answer -3 is 2002.
  std::vector<uint8_t> big(32768, 1), fits(32767, 1);
  tavvi->sendAppContentMediaTagName(1, "t", "d", "https://g.example", "tag", big.data(), 32768);
  ASSERT_TRUE(app.answerShare(-3));
  EXPECT_FALSE(app.lastRecord().find(fnd::Value("thumbData")));
  EXPECT_EQ(2002, observer.shares.at(1).flag);
  // A thumbnail that is no image cannot be written: the share never
  // leaves, and says so.
  tavvi->sendAppContentMediaTagName(1, "t", "d", "https://g.example", "tag", fits.data(), 32767);
  EXPECT_FALSE(app.answerShare(0));
  EXPECT_EQ(2002, observer.shares.at(2).flag);

  ASSERT_TRUE(app.sendLaunch(""));
  ASSERT_TRUE(app.sendShow("oTv-5", "invite-9"));
  ASSERT_EQ(2u, observer.wakeups.size());
  EXPECT_EQ("bvTAVVIGameRecommend", observer.wakeups[0].message_ext);
  EXPECT_EQ("", observer.wakeups[0].open_id);
  EXPECT_EQ("invite-9", observer.wakeups[1].message_ext);
  EXPECT_EQ("oTv-5", observer.wakeups[1].open_id);

  // Exactly 10 MiB is not sent and not reported.
  std::vector<uint8_t> huge(10485760, 0);
  tavvi->sendPhotoContent(1, nullptr, huge.data(), static_cast<int>(huge.size()));
  EXPECT_FALSE(app.answerShare(0));
  EXPECT_EQ(3u, observer.shares.size());
}
