#include "client/Scene/Util/RefreshTimer.h"

#include <algorithm>

#include "ZEL_Framework/framework/scheduler/ZCOwnTimer.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {
constexpr time_t kSecondsPerDay = 86400;

time_t localNow() { return (time_t)(zelGetCurTime() / 1000u); }
}  // namespace

long RefreshTimer::serverTime = 0;
long RefreshTimer::startTime = 0;

std::vector<RefreshTimer*>& RefreshTimer::refreshTimers() {
  // Never destroyed: a timer may end after the exit handlers ran.
  static auto* timers = new std::vector<RefreshTimer*>();
  return *timers;
}

RefreshTimerHooks& RefreshTimer::hooks() {
  static RefreshTimerHooks h;
  return h;
}

RefreshTimer::RefreshTimer(int hour) {
  std::vector<int> hours(1, hour);
  init(hours);
}

RefreshTimer::RefreshTimer(std::vector<int>& hours) { init(hours); }

RefreshTimer::~RefreshTimer() {
  auto& timers = refreshTimers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
  removeScriptHandlerRefresh();
  m_listener = nullptr;
  delete m_checkTimer;
}

void RefreshTimer::init(std::vector<int>& hours) {
  auto& timers = refreshTimers();
  if (std::find(timers.begin(), timers.end(), this) == timers.end()) timers.push_back(this);
  for (int h : hours) m_points.push_back({h, 0, 0});
  updateRefreshTime();
  if (!m_checkTimer)
    m_checkTimer = new ZCOwnTimer([this](float dt) { refreshCheckTime(dt); }, kCheckInterval);
}

void RefreshTimer::setScriptHandlerRefresh(int id) {
  removeScriptHandlerRefresh();
  m_scriptHandler = id;
}

void RefreshTimer::removeScriptHandlerRefresh() {
  if (m_scriptHandler == 0) return;
  if (ZCScriptEngineProtocol* e = zcScriptEngine()) e->removeScriptHandler(m_scriptHandler);
  m_scriptHandler = 0;
}

bool RefreshTimer::canRefresh() { return m_due && hooks().connectionReady && hooks().connectionReady(); }

void RefreshTimer::doRefresh() {
  // Asked for while the connection is down, the refresh stays due until it
  // can be delivered: withheld, not lost.
  if (!hooks().connectionReady || !hooks().connectionReady()) return;
  m_due = false;
  if (m_listener) m_listener->notifyRefresh();
  if (m_scriptHandler != 0 && hooks().executeHourRefresh) hooks().executeHourRefresh(m_scriptHandler);
}

time_t RefreshTimer::serverNow() { return (time_t)serverTime + (localNow() - (time_t)startTime); }

void RefreshTimer::updateRefreshTime() {
  const time_t now = serverNow();
  struct tm day;
  localtime_r(&now, &day);
  for (refresh_info& p : m_points) {
    struct tm at = day;
    at.tm_hour = p.hour, at.tm_min = 0, at.tm_sec = 0;
    at.tm_isdst = -1;
    time_t t = mktime(&at);
    if (t - now < 0) t += kSecondsPerDay;
    // After the clock was set back the same hour would come round again.
    while (t <= p.lastDue) t += kSecondsPerDay;
    p.next = t;
  }
}

void RefreshTimer::doCheckTime() {
  const time_t now = serverNow();
  for (refresh_info& p : m_points) {
    if (p.next < now) {
      p.lastDue = p.next;
      m_due = true;
      updateRefreshTime();
      return;
    }
  }
}

void RefreshTimer::refreshCheckTime(float) { doCheckTime(); }

void RefreshTimer::resetStartTime(long server) {
  serverTime = server;
  startTime = (long)localNow();
}

void RefreshTimer::doCheckAllTime() {
  // A listener may destroy a timer; walk a copy and skip those gone.
  const std::vector<RefreshTimer*> timers = refreshTimers();
  for (RefreshTimer* t : timers) {
    const auto& live = refreshTimers();
    if (std::find(live.begin(), live.end(), t) != live.end()) t->doCheckTime();
  }
}

}  // namespace zelframe
