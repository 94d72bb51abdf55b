// What the speed module tests: IP sources (an address and a port), domain
// sources (a URL) and host sources (a host URL, the address to connect
// to, its port and the request path), and the strategy record that lists
// them. The server sends the record as strategy::SpeedMonitorSource; the
// same bytes are its stored form (type 201).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace strategy {
struct IpSource;
struct DomainSource;
struct OvHostSource;
struct SpeedMonitorSource;
}  // namespace strategy

namespace vny {

// Protocol type 1: connect and exchange the echo probe.
const int kSpeedProtocolEcho = 1;

class NSIPSource {
 public:
  static std::shared_ptr<NSIPSource> initWithIP(const std::string& ip, int32_t port);
  static std::shared_ptr<NSIPSource> initWithHIXIPModel(const strategy::IpSource& model);
  void createHIXModel(strategy::IpSource* model) const;

  std::optional<std::string> ip;
  int32_t port = 0;
  int32_t protocolType = 0;
  std::optional<std::string> expRet;  // carried only
  uint32_t cmd = 0;                   // 0: the probe's default command
};

class NSDomainSource {
 public:
  static std::shared_ptr<NSDomainSource> initWithHIXDomain2Model(const strategy::DomainSource& model);
  void createHIXModel(strategy::DomainSource* model) const;

  std::optional<std::string> url;
  int32_t protocolType = 0;
};

class NSHostSource {
 public:
  static std::shared_ptr<NSHostSource> initWithHIXHostModel(const strategy::OvHostSource& model);
  void createHIXModel(strategy::OvHostSource* model) const;

  std::optional<std::string> host;  // a URL whose host goes into the Host line
  std::optional<std::string> ip;    // where to connect
  std::optional<std::string> url;   // the request target
  int32_t port = 0;
  int32_t protocolType = 0;
};

using IPSources = std::vector<std::shared_ptr<NSIPSource>>;
using DomainSources = std::vector<std::shared_ptr<NSDomainSource>>;
using HostSources = std::vector<std::shared_ptr<NSHostSource>>;

class NSSpeedMonitorSource : public AnalyticsPersistObject, public AnaLocalObjInitWithHixProtocol {
 public:
  NSSpeedMonitorSource();

  void createHIXModel(strategy::SpeedMonitorSource* model) const;
  // A malformed struct leaves the record as it was (and logs).
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  std::optional<Bytes> encodeData() const override;
  // False when the bytes do not read as a whole strategy.
  bool setEncodeData(const Bytes& data) override;

  // Nothing until set.
  std::optional<IPSources> ipList;
  std::optional<DomainSources> domainList;
  std::optional<HostSources> hostList;

 private:
  bool readFrom(AnaWyzInputStream* jin);
};

}  // namespace vny
