// Protocol state shared by the framers and the reply decoder.
#pragma once
#include <cstdint>

namespace zelframe {

// The dialog id game packets carry until the login reply gives the real one.
const int16_t kInitialDialogID = -3;

// Account platforms of a login.
const int kAppPlatformTavvi = 1;
const int kAppPlatformLumo = 2;
// Access types the game login carries.
const int kAccessTypeTavvi = 2;
const int kAccessTypeOther = 1;

class Common {
 public:
  // Set from the client/server head of every login reply (msg::GameLogin).
  static int16_t sDialogID;
  // The account platform of the current login; the system object keeps it
  // here so that the framers below it can read it.
  static int sAppStartPlatform;

  static int getAccessType() {
    return sAppStartPlatform == kAppPlatformTavvi ? kAccessTypeTavvi : kAccessTypeOther;
  }
};

}  // namespace zelframe
