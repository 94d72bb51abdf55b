// Stand-in for the application object: its state, its handler of the URLs
// that open it, which URL schemes other installed applications answer, and
// a record of every URL handed over to be opened, and the scheduled local
// notifications. Linux has no launch services, so the installed
// applications are a list fed in by the platform layer (from its setting)
// or by tests; no local notification fires.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// compat/foundation/UILocalNotification.h
class UILocalNotification;

enum UIApplicationState {
  UIApplicationStateActive = 0,
  UIApplicationStateInactive = 1,
  UIApplicationStateBackground = 2,
};

class UIApplication {
 public:
  static UIApplication* sharedApplication();

  // True when some application answers the URL's scheme: one of the
  // installed schemes, or "http"/"https", which the browser always takes.
  bool canOpenURL(const std::string& url) const;
  // Hands the URL over when it can be opened; the URL is recorded then.
  // False (nothing recorded) when no application answers it.
  bool openURL(const std::string& url);

  // The schemes answered by installed applications (replaces the list;
  // compared without regard to case, as URL schemes are).
  void setInstalledSchemes(const std::vector<std::string>& schemes);
  std::vector<std::string> installedSchemes() const;

  // Test hooks: every URL opened so far, oldest first, and a reset.
  std::vector<std::string> openedURLs() const;
  void clearOpenedURLs();

  // Active, inactive or background; the life cycle moves it (the host's
  // pause and resume, see compat/foundation/Application.h).
  UIApplicationState applicationState() const;
  void setApplicationState(UIApplicationState state);

  // The application's answer to a URL that opens it (the delegate's
  // application:openURL:sourceApplication:annotation:): true when handled.
  using OpenURLHandler = std::function<bool(const std::string& url, const std::string& sourceApplication)>;
  // An empty handler leaves such URLs unhandled.
  void setOpenURLHandler(OpenURLHandler handler);
  // Delivers a URL that opened the application; false without a handler.
  bool handleOpenURL(const std::string& url, const std::string& sourceApplication = std::string());

  // Local notifications waiting for their fire date, in the order they
  // were scheduled; a notification is cancelled by its object.
  void scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification);
  std::vector<std::shared_ptr<UILocalNotification>> scheduledLocalNotifications() const;
  void cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
  void cancelAllLocalNotifications();

  // The scheme of a URL text in lower case ("" when the text has none):
  // a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
  static std::string schemeOfURL(const std::string& url);

 private:
  UIApplication() = default;
};
