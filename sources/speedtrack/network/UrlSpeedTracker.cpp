#include "sources/speedtrack/network/UrlSpeedTracker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/URL.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

namespace vny {

const char* const kSpeedConnectTimeoutSetting = "vny.speed_connect_timeout_ms";
const char* const kSpeedIoTimeoutSetting = "vny.speed_io_timeout_ms";

namespace {

const char* const kNoSocket = "can not create connection in testConnectionSpeed";
const char* const kConnectFailed = "error connect to address in testConnectionSpeed";
const char* const kSendFailed = "send tcp request fail in testConnectionSpeed";
const char* const kWaitFailed = "read tcp wait response fail in testConnectionSpeed";
const char* const kReadFailed = "read tcp read response fail in testConnectionSpeed";
const char* const kMismatch = "rsp data not match in testConnectionSpeed";
const char* const kBadUrl = "can not parse url in testConnectionSpeed";
const char* const kBadHostUrl = "can not parse url in testHostConnection";
const char* const kBadPath = "url path error in testConnectionSpeed";
const char* const kNoAddress = "can not decrpt ip address in testConnectionSpeed";
const char* const kHttpSendFailed = "send http request fail in testConnectionSpeed";
const char* const kControlChars = "request holds a control character in testConnectionSpeed";

const int kDefaultHttpPort = 80;
const size_t kHttpReadPiece = 512;

using Steady = std::chrono::steady_clock;

double now() { return fnd::Clock::now(); }
int64_t stepMs(double since) { return static_cast<int64_t>((now() - since) * 1000.0); }

int connectTimeoutMs() {
  int ms = zelframe::Settings::getInt(kSpeedConnectTimeoutSetting, kSpeedDefaultConnectTimeoutMs);
  return ms > 0 ? ms : kSpeedDefaultConnectTimeoutMs;
}
int ioTimeoutMs() {
  int ms = zelframe::Settings::getInt(kSpeedIoTimeoutSetting, kSpeedDefaultIoTimeoutMs);
  return ms > 0 ? ms : kSpeedDefaultIoTimeoutMs;
}

class Socket {
 public:
  Socket() = default;
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  bool open(int protocol) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    return fd_ >= 0;
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

enum class Wait { Ready, Timeout, Failed };

// Waits for `events` until the deadline; `ret` is poll's last answer.
Wait waitUntil(int fd, short events, Steady::time_point deadline, int* ret = nullptr) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    if (left <= 0) {
      if (ret) *ret = 0;
      return Wait::Timeout;
    }
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(left));
    if (ret) *ret = n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Wait::Failed;
    if (n == 0) continue;  // the loop's own check ends it at the deadline
    return Wait::Ready;
  }
}

Steady::time_point after(int ms) { return Steady::now() + std::chrono::milliseconds(ms); }

// Receives once the socket is readable; 0 at the deadline or the end.
ssize_t recvBefore(int fd, void* buf, size_t size, Steady::time_point deadline) {
  for (;;) {
    if (waitUntil(fd, POLLIN, deadline) != Wait::Ready) return -1;
    ssize_t n = ::recv(fd, buf, size, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    return n;
  }
}

// Sends once the socket is writable (one send, as the test counts it).
ssize_t sendBefore(int fd, const void* buf, size_t size, Steady::time_point deadline) {
  for (;;) {
    if (waitUntil(fd, POLLOUT, deadline) != Wait::Ready) return -1;
    ssize_t n = ::send(fd, buf, size, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    return n;
  }
}

bool addressOf(const std::string& ip, int port, sockaddr_in* addr) {
  *addr = sockaddr_in{};
  addr->sin_family = AF_INET;
  addr->sin_port = htons(static_cast<uint16_t>(port));
  return ::inet_pton(AF_INET, ip.c_str(), &addr->sin_addr) == 1;
}

enum class Connect { Done, Error, Timeout };

// A non-blocking connect waited for until the connection deadline; `logs`
// writes the IP test's lines.
Connect connectBefore(int fd, const std::string& ip, int port, bool logs) {
  sockaddr_in addr;
  if (!addressOf(ip, port, &addr)) {
    errno = EINVAL;
    return Connect::Error;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return Connect::Done;
  if (errno != EINPROGRESS) {
    if (logs) vnyLog("ERROR: select error with getsockopt error %d", errno);
    return Connect::Error;
  }
  int ret = 0;
  Wait w = waitUntil(fd, POLLOUT, after(connectTimeoutMs()), &ret);
  if (w == Wait::Failed) {
    if (logs) vnyLog("ERROR: set timeout using select error with select retval %d", ret);
    return Connect::Error;
  }
  if (w == Wait::Timeout) {
    if (logs) vnyLog("ERROR: set timeout using select timeout........select retval is 0");
    errno = ETIMEDOUT;
    return Connect::Timeout;
  }
  int soError = 0;
  socklen_t len = sizeof soError;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
  if (soError != 0) {
    if (logs) vnyLog("ERROR: select error with getsockopt error %d", soError);
    errno = soError;
    return Connect::Error;
  }
  return Connect::Done;
}

void fail(fnd::NSError* error, const char* description) {
  AnaErrorPopulator::populateError(error, errno, description);
}

void failIp(NSIPMonitor* r, int code, fnd::NSError* error, const char* description) {
  r->resultCode = code;
  fail(error, description);
}

// A request line or Host line from the server's sources must not carry a
// line break or another control into the request.
bool hasControl(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// The HTTP exchange of the domain and host tests, from the connection on.
void exchange(NSDomainMonitor* r, const std::string& ip, int port, const std::string& target,
              const std::string& hostName, double t1, fnd::NSError* error) {
  Socket s;
  if (!s.open(IPPROTO_TCP)) return fail(error, kNoSocket);
  if (connectBefore(s.fd(), ip, port, false) != Connect::Done) return fail(error, kConnectFailed);
  double t2 = now();
  r->tcpTime = stepMs(t1);

  std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + hostName + "\r\nConnection: close\r\n\r\n";
  ssize_t sent = sendBefore(s.fd(), request.data(), request.size(), after(ioTimeoutMs()));
  if (sent != static_cast<ssize_t>(request.size())) return fail(error, kHttpSendFailed);
  r->netFlowUsed = static_cast<int32_t>(sent);
  r->upFlow = static_cast<int32_t>(sent);
  double t3 = now();
  r->reqSendTime = stepMs(t2);
  if (r->reqSendTime < 1) r->reqSendTime = 1;

  char buf[kHttpReadPiece] = {};
  if (recvBefore(s.fd(), buf, 1, after(ioTimeoutMs())) != 1) return fail(error, kWaitFailed);
  r->netFlowUsed += 1;
  r->downFlow = 1;
  double t4 = now();
  r->netWaitTime = stepMs(t3);

  // The rest is only counted, within one budget however slowly it comes.
  Steady::time_point deadline = after(ioTimeoutMs());
  long sum = 0;
  bool ended = false;
  for (;;) {
    ssize_t n = recvBefore(s.fd(), buf, sizeof buf, deadline);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    sum += n;
  }
  r->netFlowUsed += static_cast<int32_t>(sum);
  r->downFlow = static_cast<int32_t>(sum + 1);
  r->rspRecvTime = stepMs(t4);
  if (!ended) return fail(error, kReadFailed);
  r->resultCode = 0;
}

}  // namespace

UrlSpeedTracker* UrlSpeedTracker::sharedInstance() {
  static UrlSpeedTracker* tracker = new UrlSpeedTracker;
  return tracker;
}

fnd::Bytes UrlSpeedTracker::probeBytes(uint32_t cmd) {
  if (cmd == 0) cmd = kSpeedProbeDefaultCmd;
  fnd::Bytes p;
  auto put32 = [&p](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) p.push_back(static_cast<uint8_t>(v >> shift));
  };
  put32(kSpeedProbeLength);
  put32(cmd);
  put32(0);
  p.push_back(0x04);  // the service-command item's length, this byte included
  p.push_back(0x8A);
  p.push_back(0x59);
  p.push_back(0x6B);
  p.push_back(0x06);  // the reserved item's length, this byte included
  p.insert(p.end(), 5, 0);
  return p;
}

int UrlSpeedTracker::writeSocket(int fd, const uint8_t* bytes, size_t length, NSIPMonitor* result,
                                 fnd::NSError* error) {
  ssize_t n = sendBefore(fd, bytes, length, after(ioTimeoutMs()));
  if (n == static_cast<ssize_t>(length)) return 1;
  fail(error, kSendFailed);
  if (result) {
    result->reqSendTime = kSpeedStepNotReached;
    result->resultCode = kSpeedIpSendFailed;
  }
  return -1;
}

std::shared_ptr<NSIPMonitor> UrlSpeedTracker::testIPConnection(const NSIPSource* source,
                                                               fnd::NSError* error) {
  if (!source || !source->ip || source->ip->empty()) return nullptr;
  auto r = std::make_shared<NSIPMonitor>();
  r->destIp = *source->ip;
  r->destPort = source->port;
  r->protocolType = source->protocolType;
  const bool echo = source->protocolType == kSpeedProtocolEcho;
  double t0 = now();

  Socket s;
  if (!s.open(echo ? IPPROTO_TCP : 0)) {
    failIp(r.get(), kSpeedIpNoSocket, error, kNoSocket);
    return r;
  }
  Connect c = connectBefore(s.fd(), *source->ip, source->port, true);
  if (c != Connect::Done) {
    failIp(r.get(), c == Connect::Timeout ? kSpeedIpConnectTimeout : kSpeedIpConnectError, error,
           kConnectFailed);
    return r;
  }
  double t1 = now();
  r->connectTime = stepMs(t0);
  if (!echo) {
    r->resultCode = kSpeedIpOk;
    return r;
  }

  fnd::Bytes probe = probeBytes(source->cmd);
  r->netFlowUsed = static_cast<int32_t>(probe.size());
  r->upFlow = static_cast<int32_t>(probe.size());
  if (writeSocket(s.fd(), probe.data(), probe.size(), r.get(), error) != 1) return r;
  double t2 = now();
  r->reqSendTime = stepMs(t1);

  uint8_t answer[kSpeedProbeLength] = {};
  ssize_t first = recvBefore(s.fd(), answer, 1, after(ioTimeoutMs()));
  double t3 = now();
  r->rspWaitTime = stepMs(t2);
  if (first != 1) {
    failIp(r.get(), kSpeedIpReadFailed, error, kWaitFailed);
    return r;
  }
  r->netFlowUsed += 1;
  r->downFlow = 1;

  // The other 21 bytes, however the peer splits them, within one budget.
  size_t got = 1;
  Steady::time_point deadline = after(ioTimeoutMs());
  while (got < kSpeedProbeLength) {
    ssize_t n = recvBefore(s.fd(), answer + got, kSpeedProbeLength - got, deadline);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  r->netFlowUsed += static_cast<int32_t>(got - 1);
  r->downFlow = static_cast<int32_t>(got);
  if (got != kSpeedProbeLength) {
    r->errorInfo.assign(answer, answer + got);
    failIp(r.get(), kSpeedIpReadFailed, error, kReadFailed);
    return r;
  }
  r->rspReadTime = stepMs(t3);
  if (fnd::Bytes(answer, answer + got) == probe) {
    r->resultCode = kSpeedIpOk;
  } else {
    r->errorInfo.assign(answer, answer + got);
    failIp(r.get(), kSpeedIpMismatch, error, kMismatch);
  }
  return r;
}

std::shared_ptr<NSDomainMonitor> UrlSpeedTracker::testDomainConnection(const NSDomainSource* source,
                                                                       fnd::NSError* error) {
  if (!source || !source->url || source->url->empty()) return nullptr;
  auto r = std::make_shared<NSDomainMonitor>();
  r->destDomain = *source->url;
  r->protocolType = source->protocolType;

  std::optional<fnd::NSURL> url = fnd::NSURL::URLWithString(r->destDomain);
  if (!url) {
    fail(error, kBadUrl);
    return r;
  }
  std::string path = url->path();
  if (url->host().empty() || path.empty()) {
    fail(error, kBadPath);
    return r;
  }
  std::string target = path;
  if (url->hasQuery()) target += "?" + url->query();
  if (hasControl(target) || hasControl(url->host())) {
    errno = EINVAL;
    fail(error, kControlChars);
    return r;
  }

  double t0 = now();
  std::optional<std::string> ip = AnaNetworkUtil::ipForHost(r->destDomain);
  if (!ip) {
    fail(error, kNoAddress);
    return r;
  }
  double t1 = now();
  r->dnsTime = stepMs(t0);
  r->targetIp = *ip;
  exchange(r.get(), *ip, url->hasPort() ? url->port() : kDefaultHttpPort, target, url->host(), t1, error);
  return r;
}

std::shared_ptr<NSHostMonitor> UrlSpeedTracker::testHostConnection(const NSHostSource* source,
                                                                   fnd::NSError* error) {
  if (!source || !source->host || source->host->empty() || !source->url || source->url->empty() ||
      !source->ip || source->ip->empty())
    return nullptr;
  auto r = std::make_shared<NSHostMonitor>();
  r->destDomain = *source->host;
  r->destUrl = *source->url;
  r->destPort = source->port;
  r->hostIp = *source->ip;

  std::optional<fnd::NSURL> url = fnd::NSURL::URLWithString(r->destDomain);
  if (!url) {
    fail(error, kBadHostUrl);
    return r;
  }
  if (hasControl(r->destUrl) || hasControl(url->host())) {
    errno = EINVAL;
    fail(error, kControlChars);
    return r;
  }

  double t0 = now();
  std::optional<std::string> resolved = AnaNetworkUtil::ipForHost(r->destDomain);
  if (!resolved) {
    fail(error, kNoAddress);
    return r;
  }
  double t1 = now();
  r->dnsTime = stepMs(t0);
  r->targetIp = *resolved;
  exchange(r.get(), *source->ip, source->port, r->destUrl, url->host(), t1, error);
  return r;
}

}  // namespace vny
