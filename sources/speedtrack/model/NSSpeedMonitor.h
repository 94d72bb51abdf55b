// The results of the speed tests: one record per test, with the time of
// every step in milliseconds (-1: the test did not get to it), the bytes
// moved and the outcome. Stored as their Wyz structs (types 0, 1, 5); the
// byte counters are not stored.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "compat/foundation/Value.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace speedmonitor {
struct IpMonitor;
struct DomainMonitor;
struct OvHostMonitor;
}  // namespace speedmonitor

namespace vny {

const int64_t kSpeedStepNotReached = -1;
const int kSpeedResultUnset = -1;

// Outcomes of the IP test.
enum SpeedIpResult : int {
  kSpeedIpOk = 0,
  kSpeedIpNoSocket = -10001,
  kSpeedIpConnectError = -10002,
  kSpeedIpSendFailed = -10003,
  kSpeedIpConnectTimeout = -10004,
  kSpeedIpReadFailed = -10005,
  kSpeedIpMismatch = -10006,
};

// The facts every result shares. Empty texts stand for values not known.
class NSSpeedResult : public AnalyticsPersistObject {
 public:
  virtual int64_t getTestElapse() const = 0;
  // The parameters of the result's user event.
  virtual fnd::Dictionary eventParams() const = 0;

  std::string apn;
  std::string srcIp;
  int64_t testTime = 0;
  int32_t protocolType = 0;
  int32_t resultCode = kSpeedResultUnset;
  int32_t netFlowUsed = 0;
  int32_t upFlow = 0;
  int32_t downFlow = 0;
};

class NSIPMonitor : public NSSpeedResult {
 public:
  NSIPMonitor();
  static std::shared_ptr<NSIPMonitor> initWithApn(const std::string& apn, const std::string& srcIp,
                                                  const std::string& destIp, int32_t destPort, int64_t conT,
                                                  int64_t time);
  int64_t getTestElapse() const override;
  fnd::Dictionary eventParams() const override { return createSpeedIpEventParams(); }
  fnd::Dictionary createSpeedIpEventParams() const;

  void createHIXModel(speedmonitor::IpMonitor* model) const;
  void initWithHIXModel(const speedmonitor::IpMonitor& model);
  std::optional<Bytes> encodeData() const override;
  // A row that does not decode is refused (false), never thrown out of here.
  bool setEncodeData(const Bytes& data) override;

  std::string destIp;
  int32_t destPort = 0;
  int64_t connectTime = kSpeedStepNotReached;
  int64_t reqSendTime = kSpeedStepNotReached;
  int64_t rspWaitTime = kSpeedStepNotReached;
  int64_t rspReadTime = kSpeedStepNotReached;
  Bytes errorInfo;
};

class NSDomainMonitor : public NSSpeedResult {
 public:
  NSDomainMonitor();
  static std::shared_ptr<NSDomainMonitor> initWithApn(const std::string& apn, const std::string& srcIp,
                                                      const std::string& destDomain, int64_t dnsT,
                                                      int64_t tcpT, int64_t reqT, int64_t rspT, int64_t netwT,
                                                      const std::string& tarIP, const std::string& dnsSerIp,
                                                      int64_t time);
  int64_t getTestElapse() const override;
  fnd::Dictionary eventParams() const override { return createSpeedDomainEventParams(); }
  fnd::Dictionary createSpeedDomainEventParams() const;

  void createHIXModel(speedmonitor::DomainMonitor* model) const;
  void initWithHIXModel(const speedmonitor::DomainMonitor& model);
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;

  std::string destDomain;
  int64_t dnsTime = kSpeedStepNotReached;
  int64_t tcpTime = kSpeedStepNotReached;
  int64_t reqSendTime = kSpeedStepNotReached;
  int64_t rspRecvTime = kSpeedStepNotReached;
  int64_t netWaitTime = kSpeedStepNotReached;
  std::string targetIp;
  std::string dnsServerIp;
};

class NSHostMonitor : public NSDomainMonitor {
 public:
  NSHostMonitor();
  fnd::Dictionary eventParams() const override { return createHostIpEventParams(); }
  fnd::Dictionary createHostIpEventParams() const { return createSpeedDomainEventParams(); }

  void createHIXModel(speedmonitor::OvHostMonitor* model) const;
  void initWithHIXModel(const speedmonitor::OvHostMonitor& model);
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;

  std::string hostIp;
  std::string destUrl;
  int64_t destPort = 0;
};

}  // namespace vny
