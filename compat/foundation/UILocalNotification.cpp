#include "compat/foundation/UILocalNotification.h"

const char* const UILocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";
