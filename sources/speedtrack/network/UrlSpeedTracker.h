// The speed module's test engine: one TCP connection per test on plain
// sockets, each step timed in milliseconds. The IP test connects to an
// address and port and may exchange a 22-byte echo probe; the domain test
// resolves a URL's host and times an HTTP GET of its path; the host test
// resolves a host URL, connects to a given address instead and times a GET
// of a given path under that host's name.
//
// Sockets are non-blocking and every wait (poll) has a deadline, so no
// test outlasts its budget:
//   "vny.speed_connect_timeout_ms"  the wait for a connection [30000]
//   "vny.speed_io_timeout_ms"       each send, the first answer byte, and
//                                   the rest of an answer [40000]
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace vny {

class NSIPSource;
class NSDomainSource;
class NSHostSource;
class NSIPMonitor;
class NSDomainMonitor;
class NSHostMonitor;

extern const char* const kSpeedConnectTimeoutSetting;
extern const char* const kSpeedIoTimeoutSetting;
const int kSpeedDefaultConnectTimeoutMs = 30000;
const int kSpeedDefaultIoTimeoutMs = 40000;
const uint32_t kSpeedProbeDefaultCmd = 20121115;
const size_t kSpeedProbeLength = 22;

class UrlSpeedTracker {
 public:
  static UrlSpeedTracker* sharedInstance();

  // Null for an unusable source (none, or no address, URL or host); else
  // the record, with `error` set when a step failed.
  std::shared_ptr<NSIPMonitor> testIPConnection(const NSIPSource* source, fnd::NSError* error);
  std::shared_ptr<NSDomainMonitor> testDomainConnection(const NSDomainSource* source, fnd::NSError* error);
  std::shared_ptr<NSHostMonitor> testHostConnection(const NSHostSource* source, fnd::NSError* error);

  // One send of the bytes; 1 when all went, else -1 with the record marked.
  int writeSocket(int fd, const uint8_t* bytes, size_t length, NSIPMonitor* result, fnd::NSError* error);

  // The echo probe for a source's command (0: the default one).
  static fnd::Bytes probeBytes(uint32_t cmd);

 private:
  UrlSpeedTracker() = default;
};

}  // namespace vny
