// Notices that a fixed hour of the server's day has passed while a screen is
// open, so that the screen can fetch its data again.
#pragma once
#include <ctime>
#include <functional>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"

namespace zelframe {

class RefreshTimerListener {
 public:
  virtual ~RefreshTimerListener() {}
  virtual void notifyRefresh() = 0;
};

// What the timers need of the layers above, filled by the system object and
// the game's script engine when they start.
struct RefreshTimerHooks {
  // True while a communication manager exists and is not reconnecting.
  std::function<bool()> connectionReady;
  std::function<void(int handler)> executeHourRefresh;
};

struct refresh_info {
  int hour;
  time_t next;
  // The refresh time last reached: a clock set back never reaches it twice.
  time_t lastDue;
};

class RefreshTimer : public ZelNode {
 public:
  static constexpr float kCheckInterval = 60.0f;

  explicit RefreshTimer(int hour);
  explicit RefreshTimer(std::vector<int>& hours);
  ~RefreshTimer() override;

  // Adds refresh points (the timer stays once in the list of timers).
  void init(std::vector<int>& hours);
  void setListener(RefreshTimerListener* listener) { m_listener = listener; }
  void setScriptHandlerRefresh(int id);
  void removeScriptHandlerRefresh();
  bool canRefresh();
  // While the connection is up: clears the due flag and tells the listener
  // and the script handler; otherwise the timer stays due.
  void doRefresh();
  void setRefresh(bool due) { m_due = due; }
  void doCheckTime();
  void refreshCheckTime(float dt);
  void updateRefreshTime();
  bool isDue() const { return m_due; }
  const std::vector<refresh_info>& refreshPoints() const { return m_points; }

  static void resetStartTime(long serverTime);
  static void doCheckAllTime();
  // Server time at login plus the local time passed since.
  static time_t serverNow();
  static RefreshTimerHooks& hooks();

 private:
  RefreshTimerListener* m_listener = nullptr;
  std::vector<refresh_info> m_points;
  bool m_due = false;
  int m_scriptHandler = 0;
  // Its checks run on a timer of its own, so a script's delete ends it.
  ZelNode* m_checkTimer = nullptr;

  static long serverTime;
  static long startTime;
  static std::vector<RefreshTimer*>& refreshTimers();
};

}  // namespace zelframe
