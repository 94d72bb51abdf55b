// IP speed tests per second against the echo port, against a bare
// connect, send and receive loop on the same port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "bench_report.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"
#include "support/net/NetTestUtil.h"
#include "support/vnypeer/SpeedTargets.h"

namespace {

const int kRounds = 400;

double testsPerSecond(uint16_t port) {
  auto source = vny::NSIPSource::initWithIP("127.0.0.1", port);
  source->protocolType = vny::kSpeedProtocolEcho;
  int ok = 0;
  double s = zelbench::bestSeconds([&] {
    ok = 0;
    for (int i = 0; i < kRounds; ++i) {
      auto r = vny::UrlSpeedTracker::sharedInstance()->testIPConnection(source.get(), nullptr);
      ok += r && r->resultCode == 0 ? 1 : 0;
    }
  });
  return ok == kRounds ? kRounds / s : 0;
}

// The same exchange on blocking sockets without timing or checks.
double barePerSecond(uint16_t port) {
  fnd::Bytes probe = vny::UrlSpeedTracker::probeBytes(0);
  int ok = 0;
  double s = zelbench::bestSeconds([&] {
    ok = 0;
    for (int i = 0; i < kRounds; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(zeltest::kLoopback);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
          ::send(fd, probe.data(), probe.size(), MSG_NOSIGNAL) == ssize_t(probe.size())) {
        char buf[22];
        size_t got = 0;
        while (got < sizeof buf) {
          ssize_t n = ::recv(fd, buf + got, sizeof buf - got, 0);
          if (n <= 0) break;
          got += size_t(n);
        }
        ok += got == sizeof buf ? 1 : 0;
      }
      ::close(fd);
    }
  });
  return ok == kRounds ? kRounds / s : 0;
}

}  // namespace

int main() {
  if (zelbench::wanted("speed-ip")) {
    zeltest::SpeedTarget echo(zeltest::SpeedTarget::Kind::Echo);
    double bare = barePerSecond(echo.port());
    double tests = testsPerSecond(echo.port());
    zelbench::report("speed-ip", tests, "tests/s", bare > 0 ? tests / bare : 0, "bare connect-send-receive");
  }
  return 0;
}
