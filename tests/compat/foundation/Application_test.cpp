#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/zelOpenURLHook.h"
#include "compat/foundation/Application.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"

using namespace fnd;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    NSRunLoop::pumpMain();
    NSNotificationCenter::defaultCenter()->addObserver(
        this, "", UIApplication::sharedApplication(),
        [this](const NSNotification& n) { heard.push_back(n.name + "@" + state()); });
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    UIApplication::sharedApplication()->setOpenURLHandler(nullptr);
    UIApplication::sharedApplication()->setApplicationState(UIApplicationStateActive);
    zelframe::zelSetOpenURLHandler(nullptr);
  }
  static std::string state() {
    switch (UIApplication::sharedApplication()->applicationState()) {
      case UIApplicationStateActive: return "active";
      case UIApplicationStateInactive: return "inactive";
      case UIApplicationStateBackground: return "background";
    }
    return "?";
  }
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(Lifecycle, NoticesInOrderWithTheStateAroundTheEngine) {
  ApplicationLifecycle::launched();
  EXPECT_TRUE(heard.empty());  // they come in the first turn of the main loop
  ApplicationLifecycle::frame();
  std::string engineSaw;
  ApplicationLifecycle::enterBackground([&] { engineSaw = state(); });
  EXPECT_EQ(engineSaw, "inactive");
  ApplicationLifecycle::enterForeground([&] { engineSaw = state(); });
  EXPECT_EQ(engineSaw, "inactive");
  ApplicationLifecycle::terminate();
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "UIApplicationDidFinishLaunchingNotification@active",
                       "UIApplicationDidBecomeActiveNotification@active",
                       "UIApplicationWillResignActiveNotification@active",
                       "UIApplicationDidEnterBackgroundNotification@background",
                       "UIApplicationWillEnterForegroundNotification@background",
                       "UIApplicationDidBecomeActiveNotification@active",
                       "UIApplicationWillTerminateNotification@active",
                   }));
}

TEST_F(Lifecycle, OpenedURLReachesTheApplicationsHandler) {
  ApplicationLifecycle::launched();
  EXPECT_FALSE(zelHandleOpenURL("varnok://login"));  // no handler yet
  std::vector<std::string> got;
  UIApplication::sharedApplication()->setOpenURLHandler([&](const std::string& url, const std::string&) {
    got.push_back(url);
    return url.rfind("varnok:", 0) == 0;
  });
  EXPECT_TRUE(zelHandleOpenURL("varnok://login?code=1"));
  EXPECT_FALSE(zelHandleOpenURL("other://x"));
  EXPECT_EQ(got, (std::vector<std::string>{"varnok://login?code=1", "other://x"}));
}
