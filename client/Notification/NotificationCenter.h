// Named observers of the process. Nothing registers here yet; the system
// object empties it when it is destroyed.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

class ZelObject;

class NotificationCenter {
 public:
  static NotificationCenter* sharedNotificationCenter();
  // Frees every registration and the instance; the next call of
  // sharedNotificationCenter makes a new one.
  static void destroyNotificationCenter();

  // Removes the first registration of observer under name, keeping the
  // order of the rest.
  void removeObserver(ZelObject* observer, const char* name);

 private:
  struct Registration {
    ZelObject* observer;
    std::string name;
  };
  std::vector<Registration> m_registrations;
};

}  // namespace zelframe
