#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/LumoInterface.h"
#include "support/belvo/BelvoTestKit.h"
#include "compat/uikit/UIAlertView.h"

namespace {

using belvo::BVPlatform;
using belvo::LumoInterface;
using belvo::LumoShareMessage;

// The share API as the adapter meets it.
class RecordingShare : public belvo::LumoShareApi {
 public:
  bool installed = true, supported = true, handles = false;
  std::vector<LumoShareMessage> sent;
  std::vector<std::string> urls;
  belvo::LumoShareReplies* delegate = nullptr;
  bool isLumoInstalled() override { return installed; }
  bool isLumoSupportApi() override { return supported; }
  int code = 0;
  int sendReq(const LumoShareMessage& m) override {
    sent.push_back(m);
    return code;
  }
  bool handleOpenURL(const std::string& url, belvo::LumoShareReplies* d) override {
    urls.push_back(url);
    delegate = d;
    return handles;
  }
};

class LumoAdapter : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    belvo::setLumoShareApi(share);
    lumo = static_cast<LumoInterface*>(belvo::BVInterfaceImpl::getLoginInstance(belvo::ePlatform_Lumo));
    ASSERT_NE(nullptr, lumo);
  }
  void TearDown() override {
    UIAlertView::dismissAll();
    BelvoTest::TearDown();
  }
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
  LumoInterface* lumo = nullptr;
};

TEST_F(LumoAdapter, AWakeUpGoesToTheObserverOrWaitsForIt) {
  const std::string url = std::string("orvex") + belvotest::kLumoAppId + "://wake?user_openid=W1";
  EXPECT_FALSE(lumo->doHandleOpenURL(url));
  EXPECT_TRUE(observer.wakeups.empty());
  EXPECT_EQ("W1", fnd::NSUserDefaults::standardUserDefaults()->stringForKey(BVPlatform::kShareCode));
  BVPlatform::GetInstance()->observer = &observer;
  share->handles = true;
  EXPECT_TRUE(lumo->doHandleOpenURL(url));
  ASSERT_EQ(1u, observer.wakeups.size());
  EXPECT_EQ(belvo::ePlatform_Lumo, observer.wakeups[0].platform);
  EXPECT_EQ("W1", observer.wakeups[0].open_id);
  // Without the value: no wake-up, the URL still goes to the share API.
  lumo->doHandleOpenURL(std::string("orvex") + belvotest::kLumoAppId + "://wake?user_openid=");
  EXPECT_EQ(1u, observer.wakeups.size());
  EXPECT_EQ(3u, share->urls.size());
}

TEST_F(LumoAdapter, ShareRepliesBecomeShareResults) {
  BVPlatform::GetInstance()->observer = &observer;
  struct Case {
    int type;
    bool isSend;
    const char* result;
    int flag;  // -1: nothing reported
  } cases[] = {{2, true, "0", 0},
               {2, true, "-4", 1001},
               {2, true, "-5", 1003},
               {1, true, "0", -1},
               {2, false, "0", -1}};
  for (const Case& c : cases) {
    observer.shares.clear();
    lumo->onResp(c.type, c.isSend, c.result);
    if (c.flag < 0) {
      EXPECT_TRUE(observer.shares.empty()) << c.result;
    } else {
      ASSERT_EQ(1u, observer.shares.size()) << c.result;
      EXPECT_EQ(c.flag, observer.shares[0].flag);
      EXPECT_EQ(belvo::ePlatform_Lumo, observer.shares[0].platform);
    }
  }
}

TEST_F(LumoAdapter, SharesBuildTheirMessages) {
  BVPlatform::GetInstance()->observer = &observer;
  const uint8_t img[4] = {9, 8, 7, 6};
  lumo->sendAppContent(3, "title", "desc", nullptr, img, 4);
  lumo->sendAppContent(1, "t", nullptr, "https://x.example/a", img, 0);
  lumo->sendPhotoContent(5, "ignored tag", img, 4);
  ASSERT_EQ(3u, share->sent.size());
  EXPECT_EQ(LumoShareMessage::kNews, share->sent[0].kind);
  EXPECT_EQ(3, share->sent[0].cflag);
  EXPECT_FALSE(share->sent[0].url.has_value());
  EXPECT_EQ("title", share->sent[0].title.value());
  EXPECT_EQ(4u, share->sent[0].previewImageData.value().size());
  EXPECT_FALSE(share->sent[1].previewImageData.has_value());
  EXPECT_FALSE(share->sent[1].description.has_value());
  EXPECT_EQ(LumoShareMessage::kImage, share->sent[2].kind);
  EXPECT_EQ(share->sent[2].data, share->sent[2].previewImageData);
  EXPECT_EQ("", share->sent[2].title.value());

  share->supported = false;
  lumo->sendPhotoContent(5, nullptr, img, 4);
  share->installed = false;
  lumo->sendPhotoContent(5, nullptr, img, 4);
  EXPECT_EQ(3u, share->sent.size());
  ASSERT_EQ(2u, observer.shares.size());
  EXPECT_EQ(1005, observer.shares[0].flag);
  EXPECT_EQ(1004, observer.shares[1].flag);
}

TEST_F(LumoAdapter, SendCodesHaveTheirAlerts) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {{1, "未安装Lumo"}, {2, "API接口不支持"}, {4, "发送参数错误"},
               {6, "App未注册"},  {-1, "发送失败"},     {0, nullptr}};
  for (const Case& c : cases) {
    UIAlertView::dismissAll();
    lumo->handleSendResult(c.code);
    auto shown = UIAlertView::visibleAlerts();
    if (!c.message) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(1u, shown.size()) << c.code;
    EXPECT_EQ("Error", shown[0]->title());
    EXPECT_EQ(c.message, shown[0]->message());
    EXPECT_EQ("取消", shown[0]->buttonTitleAtIndex(0));
  }
}

}  // namespace

TEST_F(LumoAdapter, ASendThatNeverLeftIsReportedAtOnce) {
  BVPlatform::GetInstance()->observer = &observer;
  const uint8_t img[4] = {9, 8, 7, 6};
  struct Case {
    int code;
    int flag;  // -1: nothing now (the Lumo app's answer reports)
  } cases[] = {{belvo::LumoShareApi::kSent, -1},           {belvo::LumoShareApi::kPending, -1},
               {belvo::LumoShareApi::kNotInstalled, 1004}, {belvo::LumoShareApi::kNotSupported, 1005},
               {belvo::LumoShareApi::kFailed, 1003},       {5, 1003}};
  for (const Case& c : cases) {
    observer.shares.clear();
    share->code = c.code;
    lumo->sendAppContent(1, "t", "d", "https://x.example/a", img, 4);
    if (c.flag < 0) {
      EXPECT_TRUE(observer.shares.empty()) << c.code;
    } else {
      ASSERT_EQ(1u, observer.shares.size()) << c.code;
      EXPECT_EQ(c.flag, observer.shares[0].flag);
    }
  }
}
