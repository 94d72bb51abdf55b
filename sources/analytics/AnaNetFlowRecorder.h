// The bytes the reporting client itself moves, per day and per month, on
// Wi-Fi and on the mobile network, with request counts, kept in the facts
// model's key/value store. Today's mobile upload above the daily limit
// raises dayFlowRetained (event recording then refuses) until midnight.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "sources/common/network/AnaCommunicationNetFlowDelegate.h"

namespace vny {

class AnaNetFlowRecorder : public AnaCommunicationNetFlowDelegate {
 public:
  static const long kDefaultMaxDayFlow = 2097152;
  struct Counters {
    int upFlow = 0, downFlow = 0, count = 0;
  };

  static AnaNetFlowRecorder* sharedInstance();

  bool enable(bool on);
  void setOtherNotifier(std::shared_ptr<AnaCommunicationNetFlowDelegate> notifier);
  bool loadData();
  bool persistData();
  bool clean();
  bool cleanPersistData();
  void onNetFlowHappened(const std::string& url, const std::string& status, long elapse, bool isWiFi,
                         long upFlowBytes, long downFlowBytes, double reqTime) override;
  void initResetDayFlowTimer(double seconds);
  void resetDayFlowSwitch();

  long maxDayFlow() const;
  void setMaxDayFlow(long bytes);
  bool dayFlowRetained() const;
  void setDayFlowRetained(bool on);
  bool enabled() const;
  void setEnabled(bool on);

  // Mobile upload today and this month (the facade's readings).
  int toDayFlow() const;
  int totalFlow() const;
  Counters day(bool wifi) const;
  Counters month(bool wifi) const;
  std::string dayStr() const;
  std::string monthStr() const;

  // Tests: a recorder as a new run makes it.
  static void resetForTesting();

 private:
  AnaNetFlowRecorder() = default;
  void loadLocked();
  void persistLocked();

  mutable std::recursive_mutex m_lock;
  Counters m_day[2];  // [0] mobile, [1] Wi-Fi
  Counters m_month[2];
  std::string m_dayStr, m_monthStr;
  long m_maxDayFlow = kDefaultMaxDayFlow;
  bool m_dayFlowRetained = false;
  bool m_enabled = false;
  bool m_hisDataLoaded = false;
  std::shared_ptr<AnaCommunicationNetFlowDelegate> m_other;
};

}  // namespace vny
