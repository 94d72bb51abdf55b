// The face of the analytics client: sessions, page and event timing, and
// the routing of every event by the report strategy.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Value.h"
#include "qiv/QIVEvent.h"

namespace qiv {

class QIV {
 public:
  static QIV* getInstance();
  static QIV* existingInstance();

  static void startWithAppkey(const std::string& appKey);
  static bool startWithAppkeyCheckedSdkVersion(const std::string& appKey, const std::string& expected);
  static void commitCachedStats(int maxCount);
  static void trackPageViewBegin(const std::string& page);
  static void trackPageViewEnd(const std::string& page);
  static void trackDirectPageViewBegin(const std::string& page);
  static void trackDirectPageViewEnd(const std::string& page);
  // The exception's description and call stack, one text.
  static void trackException(const std::string& description, const std::vector<std::string>& callStack);
  static void trackError(const std::string& error);
  static void trackCustomEvent(const std::string& eventId, const std::optional<fnd::Array>& args);
  static void trackCustomEventBegin(const std::string& eventId, const std::optional<fnd::Array>& args);
  static void trackCustomEventEnd(const std::string& eventId, const std::optional<fnd::Array>& args);
  static void trackCustomKeyValueEvent(const std::string& eventId,
                                       const std::optional<fnd::Dictionary>& props);
  static void trackCustomKeyValueEventBegin(const std::string& eventId,
                                            const std::optional<fnd::Dictionary>& props);
  static void trackCustomKeyValueEventEnd(const std::string& eventId,
                                          const std::optional<fnd::Dictionary>& props);
  static void startNewSession();
  static void stopSession();
  static void reportLumo(const std::string& account);
  static void reportAppMonitorStat(std::shared_ptr<QIVAppMonitorStat> stat);
  static void trackGameUser(const std::string& uid, const std::string& world, const std::string& level);

  const fnd::dispatch_queue_t& getTaskQueue() const { return m_queue; }
  std::string qivCurrentPage() const;
  std::string lastPage() const;

  void onWillApplicationResignActive();
  void onWillApplicationEnterBackground();
  void onDidApplicationBecomeActive();
  void onWillApplicationEnterForeground();
  void onWillApplicationWillTerminate();
  // The last run's crash report, if the capturer holds one, becomes an
  // error event; the report is purged whatever became of it.
  void handleCrashReport();

  // Session ids come from the game's random source once it is given;
  // until then from the system's entropy.
  static void setRandomSource(std::function<uint32_t()> draw);

  // Waits until the facade's, the store's and the dispatcher's queues are
  // idle (tests and the end of a run).
  static void drainQueues();
  // Every singleton and table of the client forgotten (tests).
  static void resetForTesting();

 private:
  QIV();
  ~QIV();
  void startCrashCapture();
  fnd::dispatch_queue_t m_queue;
  mutable std::mutex m_pageLock;
  std::string m_currentPage, m_lastPage;
  friend void reportEvent(std::shared_ptr<QIVEvent> event);
  friend void reportOneEvent(std::shared_ptr<QIVEvent> event);
  friend uint32_t getSessionID(bool renew);
};

void reportEvent(std::shared_ptr<QIVEvent> event);
uint32_t getSessionID(bool renew);
// A fresh id for a new session: the session's counters start again.
uint32_t generateSessionID();
std::string getCustomeEventKey(const std::string& eventId, const std::optional<fnd::Array>& args);
std::string getCustomeKeyValueEventKey(const std::string& eventId,
                                       const std::optional<fnd::Dictionary>& props);

}  // namespace qiv
