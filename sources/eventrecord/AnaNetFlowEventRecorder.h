// Turns the reporting client's own traffic into events: one running record
// per network kind (mobile id -1, Wi-Fi id -2) that grows with every
// exchange until its row is uploaded and deleted, and one alarm event when
// the day's upload limit is reached.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "sources/common/network/AnaCommunicationNetFlowDelegate.h"

namespace vny {

class NSEventRecord;

class AnaNetFlowEventRecorder : public AnaCommunicationNetFlowDelegate {
 public:
  static const int32_t kMobileRecordId = -1;
  static const int32_t kWifiRecordId = -2;

  static std::shared_ptr<AnaNetFlowEventRecorder> sharedInstance();
  static void resetForTesting();

  bool enable(bool on);
  bool enabled() const;
  bool clean(bool isWiFi);
  bool checkNetFlowEvent(bool isWiFi);
  void onNetFlowHappened(const std::string& url, const std::string& status, long elapse, bool isWiFi,
                         long upFlowBytes, long downFlowBytes, double reqTime) override;
  void onDayNetFlowOverload(const std::string& day, int counts, long upFlow, long downFlow) override;

 private:
  struct Kind {
    std::shared_ptr<NSEventRecord> event;
    int64_t startTime = 0;
    int32_t count = 0;
    int32_t upFlow = 0;
    int32_t downFlow = 0;
  };
  Kind& kind(bool isWiFi) { return isWiFi ? m_wifi : m_mobile; }

  mutable std::mutex m_lock;
  Kind m_mobile, m_wifi;
  bool m_enabled = false;
};

}  // namespace vny
