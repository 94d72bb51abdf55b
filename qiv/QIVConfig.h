// Every setting of the analytics client, and the online configuration the
// report server returns with each report.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Value.h"

namespace qiv {

extern const char* const kQivSdkVersion;  // "1.2.6"

enum QIVStrategy {
  QIVStrategyInstant = 1,
  QIVStrategyBatch = 2,
  QIVStrategySessionStart = 3,
  QIVStrategyInstantOnWifi = 4,
  QIVStrategyPeriod = 5,
  QIVStrategyDeveloper = 6,
  QIVStrategyWifiOnly = 7,
};

// Settings of this client (none is sent anywhere):
//   qiv.report_url         where reports go; none by default: nothing is sent
//   qiv.rc4_key            the body key shared with the report server
//   qiv.speed_test_hosts   hosts an online configuration may have tested
//   qiv.max_error_bytes    bytes of error text one event carries
//   qiv.request_timeout_s  silence one report exchange tolerates
extern const char* const kReportUrlSetting;
extern const char* const kRc4KeySetting;
extern const char* const kDefaultRc4Key;
extern const char* const kSpeedTestHostsSetting;
extern const char* const kMaxErrorBytesSetting;
constexpr int kDefaultMaxErrorBytes = 16384;
extern const char* const kRequestTimeoutSetting;
constexpr int kDefaultRequestTimeoutS = 10;

class QIVConfig {
 public:
  static QIVConfig* getInstance();

  bool debugEnable() const { return m_debugEnable; }
  void setDebugEnable(bool on) { m_debugEnable = on; }
  bool statEnable() const { return m_statEnable; }
  void setStatEnable(bool on) { m_statEnable = on; }
  uint32_t sessionTimeoutSecs() const { return m_sessionTimeoutSecs; }
  void setSessionTimeoutSecs(uint32_t v) { m_sessionTimeoutSecs = v; }
  int reportStrategy() const { return m_reportStrategy; }
  void setReportStrategy(int v) { m_reportStrategy = v; }
  uint32_t maxStoreEventCount() const { return m_maxStoreEventCount; }
  void setMaxStoreEventCount(uint32_t v) { m_maxStoreEventCount = v; }
  uint32_t maxLoadEventCount() const { return m_maxLoadEventCount; }
  void setMaxLoadEventCount(uint32_t v) { m_maxLoadEventCount = v; }
  uint32_t minBatchReportCount() const { return m_minBatchReportCount; }
  void setMinBatchReportCount(uint32_t v) { m_minBatchReportCount = v; }
  uint32_t maxSendRetryCount() const { return m_maxSendRetryCount; }
  void setMaxSendRetryCount(uint32_t v) { m_maxSendRetryCount = v; }
  uint32_t sendPeriodMinutes() const { return m_sendPeriodMinutes; }
  void setSendPeriodMinutes(uint32_t v) { m_sendPeriodMinutes = v; }
  uint32_t maxParallelTimingEvents() const { return m_maxParallelTimingEvents; }
  void setMaxParallelTimingEvents(uint32_t v) { m_maxParallelTimingEvents = v; }
  bool smartReporting() const { return m_smartReporting; }
  void setSmartReporting(bool on) { m_smartReporting = on; }
  bool autoExceptionCaught() const { return m_autoExceptionCaught; }
  void setAutoExceptionCaught(bool on) { m_autoExceptionCaught = on; }
  uint32_t maxReportEventLength() const { return m_maxReportEventLength; }
  void setMaxReportEventLength(uint32_t v) { m_maxReportEventLength = v; }
  int maxSessionStatReportCount() const { return m_maxSessionStatReportCount; }
  void setMaxSessionStatReportCount(int v) { m_maxSessionStatReportCount = v; }

  // Texts: empty stands for none.
  std::string appkey() const { return text(m_appkey); }
  void setAppkey(const std::string& v) { setText(m_appkey, v); }
  std::string channel() const { return text(m_channel); }
  void setChannel(const std::string& v) { setText(m_channel, v); }
  std::string lumo() const { return text(m_lumo); }
  void setLumo(const std::string& v) { setText(m_lumo, v); }
  std::string customerUserID() const { return text(m_customerUserID); }
  void setCustomerUserID(const std::string& v) { setText(m_customerUserID, v); }
  std::string customerAppVersion() const { return text(m_customerAppVersion); }
  void setCustomerAppVersion(const std::string& v) { setText(m_customerAppVersion, v); }
  // None: the setting qiv.report_url.
  std::string statReportURL() const { return text(m_statReportURL); }
  void setStatReportURL(const std::string& v) { setText(m_statReportURL, v); }
  std::string sp() const { return text(m_sp); }
  void setSp(const std::string& v) { setText(m_sp, v); }
  std::string op() const { return text(m_op); }
  void setOp(const std::string& v) { setText(m_op, v); }
  std::string cn() const { return text(m_cn); }
  void setCn(const std::string& v) { setText(m_cn, v); }

  fnd::Value getCustomProperty(const std::string& key, const fnd::Value& def) const;

  // Every property back at its default (tests).
  void resetForTesting();

 private:
  QIVConfig() { resetForTesting(); }
  std::string text(const std::string& s) const {
    std::lock_guard<std::mutex> g(m_textLock);
    return s;
  }
  void setText(std::string& s, const std::string& v) {
    std::lock_guard<std::mutex> g(m_textLock);
    s = v;
  }

  std::atomic<bool> m_debugEnable{false}, m_statEnable{true}, m_smartReporting{true},
      m_autoExceptionCaught{true};
  std::atomic<uint32_t> m_sessionTimeoutSecs{30}, m_maxStoreEventCount{1024}, m_maxLoadEventCount{30},
      m_minBatchReportCount{30}, m_maxSendRetryCount{3}, m_sendPeriodMinutes{1440},
      m_maxParallelTimingEvents{1024}, m_maxReportEventLength{4096};
  std::atomic<int> m_reportStrategy{QIVStrategySessionStart}, m_maxSessionStatReportCount{-1};
  mutable std::mutex m_textLock;
  std::string m_appkey, m_channel, m_lumo, m_customerUserID, m_customerAppVersion, m_statReportURL, m_sp,
      m_op, m_cn;
};

// The log of this client: "[ERROR]" lines and the rest always, debug lines
// only while debugEnable is on.
void qivLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void qivDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A process-wide instance made on first use; tests take it back.
template <typename T>
class InstanceSlot {
 public:
  template <typename Make>
  T* get(Make make) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_instance) m_instance = make();
    return m_instance;
  }
  T* peek() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_instance;
  }
  T* take() {
    std::lock_guard<std::mutex> g(m_lock);
    T* p = m_instance;
    m_instance = nullptr;
    return p;
  }

 private:
  std::mutex m_lock;
  T* m_instance = nullptr;
};

// Queued work of the client's queues, counted so that drainQueues can tell
// when every chain of work has run out.
void qivAsync(const fnd::dispatch_queue_t& queue, std::function<void()> work);
bool qivWorkPending();

// One online configuration.
struct QIVDataConfig {
  uint32_t type = 0;  // 1 SDK, 2 application
  std::string content;
  std::string md5;
  uint32_t version = 0;

  bool decode(const fnd::Value& dict);
  void encodeWithNoContent(fnd::Dictionary& into) const;
};

class QIVDataConfigHolder {
 public:
  static QIVDataConfigHolder* initSingleton(const std::function<void()>& block);
  static QIVDataConfigHolder* getInstance();

  void setConfig(const QIVDataConfig& config);
  std::optional<QIVDataConfig> getConfig(unsigned type) const;
  void updateConfig(const fnd::Value& dict, unsigned type);
  void updateOnlineConfig(const fnd::Value& dict);
  void encode(fnd::Dictionary& into) const;
  fnd::Value getAppProperty(const std::string& key) const;
  const fnd::dispatch_queue_t& queue() const { return m_queue; }

  // The servers of a speed-test order that may be tested: on the allow
  // list, with a port in range (logged when left out). "h1,80;h2" form.
  static std::string allowedSpeedServers(const std::string& servers);

  static void resetForTesting();

 private:
  explicit QIVDataConfigHolder(const std::function<void()>& block);
  void runSpeedTest(const std::string& servers);

  fnd::dispatch_queue_t m_queue;
  mutable std::mutex m_lock;
  std::optional<QIVDataConfig> m_sdkCfg, m_appCfg;
  fnd::Dictionary m_appProperties;
};

}  // namespace qiv
