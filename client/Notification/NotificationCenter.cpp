#include "client/Notification/NotificationCenter.h"

#include "base/util/zelEnds.h"

namespace zelframe {

namespace {
// Ended by zelRunEnds, never by the exit handlers.
NotificationCenter* g_center = nullptr;
}  // namespace

NotificationCenter* NotificationCenter::sharedNotificationCenter() {
  if (!g_center) {
    g_center = new NotificationCenter();
    zelAddEnd(&NotificationCenter::destroyNotificationCenter);
  }
  return g_center;
}

void NotificationCenter::destroyNotificationCenter() {
  NotificationCenter* c = g_center;
  g_center = nullptr;
  delete c;
}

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
