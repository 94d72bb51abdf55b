// Headless local notification: what the system would show at its fire
// date. The application (compat/uikit/UIApplication.h) keeps the scheduled
// ones; nothing fires them on this platform.
#pragma once
#include <string>

#include "compat/foundation/Date.h"
#include "compat/foundation/Value.h"

// The sound name that asks for the system's default sound.
extern const char* const UILocalNotificationDefaultSoundName;

class UILocalNotification {
 public:
  fnd::NSDate fireDate;
  std::string timeZone;  // a zone name; empty: the fire date is absolute
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  long applicationIconBadgeNumber = 0;  // 0 leaves the badge as it is
  fnd::Value userInfo;                  // a dictionary, or null
};
