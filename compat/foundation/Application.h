// The application's life cycle as the host drives it, and the names of the
// notices it posts through the default notification centre (the sender is
// UIApplication::sharedApplication()):
//
//   launched      the state becomes active; did-finish-launching and
//                 did-become-active follow in the main loop's first turn
//   background    will-resign-active, state inactive, engine paused,
//                 state background, did-enter-background
//   foreground    will-enter-foreground, state inactive, engine resumed,
//                 state active, did-become-active
//   terminate     will-terminate
//
// Every notice is also written to the log (tag "app"), once.
#pragma once
#include <functional>

namespace fnd {

extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillTerminateNotification;
// Posted by the reachability monitors when an address's reachability
// changes; the sender is the monitor.
extern const char* const kReachabilityChangedNotification;

class ApplicationLifecycle {
 public:
  // After the engine started: URLs that open the application (the engine's
  // open-URL hook) go to UIApplication's handler from now on.
  static void launched();
  // Once per engine frame (and while stopped, on every wake-up of the host's
  // loop): one turn of the main run loop.
  static void frame();
  // Around the engine's pause and resume: `engine` runs between the notices.
  static void enterBackground(const std::function<void()>& engine);
  static void enterForeground(const std::function<void()>& engine);
  // Before the engine finishes.
  static void terminate();
};

}  // namespace fnd
