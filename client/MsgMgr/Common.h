// Protocol state shared by the framers and the reply decoder.
#pragma once
#include <cstdint>

namespace zelframe {

// The dialog id game packets carry until the login reply gives the real one.
const int16_t kInitialDialogID = -3;

class Common {
 public:
  // Set from the client/server head of every login reply (18001).
  static int16_t sDialogID;
};

}  // namespace zelframe
