#include "compat/foundation/Application.h"

#include "base/util/zelLog.h"
#include "base/system/zelOpenURLHook.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIApplication.h"

namespace fnd {

const char* const UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const kReachabilityChangedNotification = "kReachabilityChangedNotification";

namespace {

void post(const char* name) {
  zelframe::log("app", "%s", name);
  NSNotificationCenter::defaultCenter()->postNotificationName(name, UIApplication::sharedApplication());
}

void setState(UIApplicationState s) { UIApplication::sharedApplication()->setApplicationState(s); }

}  // namespace

void ApplicationLifecycle::launched() {
  zelframe::zelSetOpenURLHandler(
      [](const std::string& url) { return UIApplication::sharedApplication()->handleOpenURL(url); });
  setState(UIApplicationStateActive);
  NSRunLoop::mainRunLoop()->perform([] {
    post(UIApplicationDidFinishLaunchingNotification);
    post(UIApplicationDidBecomeActiveNotification);
  });
}

void ApplicationLifecycle::frame() { NSRunLoop::pumpMain(); }

void ApplicationLifecycle::enterBackground(const std::function<void()>& engine) {
  post(UIApplicationWillResignActiveNotification);
  setState(UIApplicationStateInactive);
  if (engine) engine();
  setState(UIApplicationStateBackground);
  post(UIApplicationDidEnterBackgroundNotification);
}

void ApplicationLifecycle::enterForeground(const std::function<void()>& engine) {
  post(UIApplicationWillEnterForegroundNotification);
  setState(UIApplicationStateInactive);
  if (engine) engine();
  setState(UIApplicationStateActive);
  post(UIApplicationDidBecomeActiveNotification);
}

void ApplicationLifecycle::terminate() { post(UIApplicationWillTerminateNotification); }

}  // namespace fnd
