// Texts kept by key for the life of the process (the server announcement
// goes from the logo screen to the zone screen here).
#pragma once
#include <string>

#include "client/Utils/Bundle.h"

namespace zelframe {

// The key of the server announcement.
extern const char* const kAnnouncementKey;  // "ANNOUCEMENT"

class UserDefault : public Bundle {
 public:
  static UserDefault* sharedInstance();

  std::string getStringForKey(const char* key);
  // The stored text up to its first zero byte, or fallback.
  std::string getStringForKey(const char* key, const std::string& fallback);
  void setStringForKey(const char* key, const std::string& text);
};

}  // namespace zelframe
