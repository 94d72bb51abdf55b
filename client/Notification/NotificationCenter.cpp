#include "client/Notification/NotificationCenter.h"

#include <memory>

namespace zelframe {

namespace {
std::unique_ptr<NotificationCenter> g_center;
}

NotificationCenter* NotificationCenter::sharedNotificationCenter() {
  if (!g_center) g_center.reset(new NotificationCenter());
  return g_center.get();
}

void NotificationCenter::destroyNotificationCenter() { g_center.reset(); }

void NotificationCenter::removeObserver(ZelObject* observer, const char* name) {
  std::string n = name ? name : "";
  for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it) {
    if (it->observer == observer && it->name == n) {
      m_registrations.erase(it);
      return;
    }
  }
}

}  // namespace zelframe
