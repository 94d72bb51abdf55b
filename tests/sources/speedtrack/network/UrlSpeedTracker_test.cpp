#include "sources/speedtrack/network/UrlSpeedTracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/system/zelSettings.h"
#include "support/vny/VnyFixture.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"
#include "support/vnypeer/SpeedTargets.h"

namespace vnytest {
namespace {

using Kind = zeltest::SpeedTarget::Kind;
using Steady = std::chrono::steady_clock;

const int kConnectMs = 400;
const int kIoMs = 400;

// The probe, byte by byte from its table: length 22, command, 0, the
// service-command item and the reserved item.
const std::string kProbe = std::string(
    "\x00\x00\x00\x16"
    "\x01\x33\x06\x1b"
    "\x00\x00\x00\x00"
    "\x04\x8a\x59\x6b"
    "\x06\x00\x00\x00\x00\x00",
    22);

std::string text(const fnd::Bytes& b) { return std::string(b.begin(), b.end()); }

class UrlSpeedTrackerTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    zelframe::Settings::set(vny::kSpeedConnectTimeoutSetting, std::to_string(kConnectMs));
    zelframe::Settings::set(vny::kSpeedIoTimeoutSetting, std::to_string(kIoMs));
  }
  void TearDown() override {
    zelframe::Settings::unset(vny::kSpeedConnectTimeoutSetting);
    zelframe::Settings::unset(vny::kSpeedIoTimeoutSetting);
    VnyTest::TearDown();
  }
  static vny::UrlSpeedTracker* tracker() { return vny::UrlSpeedTracker::sharedInstance(); }
  static std::shared_ptr<vny::NSIPSource> ipSource(uint16_t port, int protocol = 1) {
    auto s = vny::NSIPSource::initWithIP("127.0.0.1", port);
    s->protocolType = protocol;
    return s;
  }
  static std::string base(uint16_t port) { return "http://127.0.0.1:" + std::to_string(port); }
};

TEST_F(UrlSpeedTrackerTest, TheProbeIsTheTablesBytes) {
  EXPECT_EQ(kProbe, text(vny::UrlSpeedTracker::probeBytes(0)));
  std::string own = text(vny::UrlSpeedTracker::probeBytes(0x01020304));
  EXPECT_EQ(std::string("\x01\x02\x03\x04", 4), own.substr(4, 4));
  EXPECT_EQ(kProbe.substr(8), own.substr(8));
}

TEST_F(UrlSpeedTrackerTest, EachTargetGivesItsResultCode) {
  struct Case {
    Kind kind;
    int protocol;
    int code;
    const char* error;  // nullptr: none
    std::string errorInfo;
    int down;
  } cases[] = {
      {Kind::Echo, 1, vny::kSpeedIpOk, nullptr, "", 22},
      {Kind::Echo, 0, vny::kSpeedIpOk, nullptr, "", 0},
      {Kind::OtherBytes, 1, vny::kSpeedIpMismatch, "rsp data not match in testConnectionSpeed",
       zeltest::SpeedTarget::otherBytes(), 22},
      {Kind::CloseAfter10, 1, vny::kSpeedIpReadFailed, "read tcp read response fail in testConnectionSpeed",
       kProbe.substr(0, 10), 10},
      {Kind::Closed, 1, vny::kSpeedIpConnectError, "error connect to address in testConnectionSpeed", "", 0},
      {Kind::NeverAccept, 1, vny::kSpeedIpReadFailed, "read tcp wait response fail in testConnectionSpeed",
       "", 0},
      {Kind::NeverAccept, 0, vny::kSpeedIpOk, nullptr, "", 0},
  };
  for (const Case& c : cases) {
    zeltest::SpeedTarget target(c.kind);
    ASSERT_TRUE(target.ready());
    SCOPED_TRACE(int(c.kind));
    SCOPED_TRACE(c.protocol);
    fnd::NSError error;
    auto r = tracker()->testIPConnection(ipSource(target.port(), c.protocol).get(), &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(c.code, r->resultCode);
    EXPECT_EQ(c.error ? c.error : "", error.domain().empty() ? "" : error.localizedDescription());
    EXPECT_EQ(c.errorInfo, text(r->errorInfo));
    EXPECT_EQ(c.down, r->downFlow);
    EXPECT_EQ("127.0.0.1", r->destIp);
    EXPECT_EQ(target.port(), r->destPort);
    if (c.code == vny::kSpeedIpConnectError) {
      EXPECT_EQ(-1, r->connectTime);
    } else {
      EXPECT_GE(r->connectTime, 0);
    }
    if (c.protocol == 0) {
      EXPECT_EQ(0, r->netFlowUsed);
      EXPECT_EQ(-1, r->reqSendTime);
      EXPECT_EQ(-1, r->rspWaitTime);
      EXPECT_EQ(-1, r->rspReadTime);
    } else if (c.code != vny::kSpeedIpConnectError) {
      EXPECT_EQ(22, r->upFlow);
      EXPECT_EQ(22 + c.down, r->netFlowUsed);
      EXPECT_GE(r->rspWaitTime, 0);
    }
  }
}

TEST_F(UrlSpeedTrackerTest, TheEchoPeerReceivesExactlyTheProbe) {
  zeltest::SpeedTarget target(Kind::Echo);
  auto source = ipSource(target.port());
  auto r = tracker()->testIPConnection(source.get(), nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(0, r->resultCode);
  EXPECT_EQ(44, r->netFlowUsed);
  ASSERT_EQ(1u, target.received().size());
  EXPECT_EQ(kProbe, target.received()[0]);

  source->cmd = 7;
  r = tracker()->testIPConnection(source.get(), nullptr);
  EXPECT_EQ(0, r->resultCode);
  EXPECT_EQ(std::string("\x00\x00\x00\x07", 4), target.received().at(1).substr(4, 4));
}

TEST_F(UrlSpeedTrackerTest, WaitsEndAtTheirDeadlines) {
  struct Case {
    Kind kind;
    int code;
    int budgetMs;
  } cases[] = {
      {Kind::FullBacklog, vny::kSpeedIpConnectTimeout, kConnectMs},
      {Kind::NeverAccept, vny::kSpeedIpReadFailed, kIoMs},
  };
  for (const Case& c : cases) {
    zeltest::SpeedTarget target(c.kind);
    ASSERT_TRUE(target.ready());
    auto start = Steady::now();
    fnd::NSError error;
    auto r = tracker()->testIPConnection(ipSource(target.port()).get(), &error);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
    ASSERT_TRUE(r);
    EXPECT_EQ(c.code, r->resultCode) << int(c.kind);
    EXPECT_GE(ms, c.budgetMs - 50) << int(c.kind);
    EXPECT_LT(ms, c.budgetMs + 1500) << int(c.kind);
  }
}

TEST_F(UrlSpeedTrackerTest, TheDomainTestTimesAGetOfThePathAndQuery) {
  zeltest::SpeedTarget target(Kind::HttpAnswer);
  auto source = std::make_shared<vny::NSDomainSource>();
  source->url = base(target.port()) + "/speed/a?x=1&y=2";
  fnd::NSError error;
  auto r = tracker()->testDomainConnection(source.get(), &error);
  ASSERT_TRUE(r);
  EXPECT_TRUE(error.domain().empty()) << error.description();
  const std::string request = "GET /speed/a?x=1&y=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(1u, target.received().size());
  EXPECT_EQ(request, target.received()[0]);
  EXPECT_EQ(0, r->resultCode);
  EXPECT_EQ("127.0.0.1", r->targetIp);
  EXPECT_EQ(int(request.size()), r->upFlow);
  EXPECT_EQ(int(zeltest::SpeedTarget::httpAnswer().size()), r->downFlow);
  EXPECT_EQ(r->upFlow + r->downFlow, r->netFlowUsed);
  EXPECT_GE(r->dnsTime, 0);
  EXPECT_GE(r->tcpTime, 0);
  EXPECT_GE(r->reqSendTime, 1);  // below 1 ms counts as 1
  EXPECT_GE(r->netWaitTime, 0);
  EXPECT_GE(r->rspRecvTime, 0);
  EXPECT_EQ(vny::kPersistDomainMonitor, r->type());
}

TEST_F(UrlSpeedTrackerTest, TheHostTestConnectsToTheGivenAddressUnderTheHostsName) {
  zeltest::SpeedTarget target(Kind::HttpAnswer);
  auto source = std::make_shared<vny::NSHostSource>();
  source->host = "http://localhost/";
  source->ip = "127.0.0.1";
  source->port = target.port();
  source->url = "/probe?q=1";
  fnd::NSError error;
  auto r = tracker()->testHostConnection(source.get(), &error);
  ASSERT_TRUE(r);
  EXPECT_TRUE(error.domain().empty()) << error.description();
  ASSERT_EQ(1u, target.received().size());
  EXPECT_EQ("GET /probe?q=1 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", target.received()[0]);
  EXPECT_EQ(0, r->resultCode);
  EXPECT_EQ("127.0.0.1", r->hostIp);
  EXPECT_EQ("/probe?q=1", r->destUrl);
  EXPECT_EQ(target.port(), r->destPort);
  EXPECT_EQ(vny::kPersistHostMonitor, r->type());
}

TEST_F(UrlSpeedTrackerTest, HttpFailuresKeepTheirStepsAndName) {
  zeltest::SpeedTarget stall(Kind::HttpStall);
  zeltest::SpeedTarget closed(Kind::Closed);
  struct Case {
    std::string url;
    const char* error;
    bool dns, tcp, sent, waited;
  } cases[] = {
      {base(stall.port()) + "/s", "read tcp wait response fail in testConnectionSpeed", true, true, true,
       false},
      {base(closed.port()) + "/c", "error connect to address in testConnectionSpeed", true, false, false,
       false},
      {base(stall.port()), "url path error in testConnectionSpeed", false, false, false, false},
      {"not a url", "can not parse url in testConnectionSpeed", false, false, false, false},
      // A decoded path may not carry a line break into the request.
      {base(stall.port()) + "/a%0D%0AX-Evil:%201", "request holds a control character in testConnectionSpeed",
       false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto source = std::make_shared<vny::NSDomainSource>();
    source->url = c.url;
    auto start = Steady::now();
    fnd::NSError error;
    auto r = tracker()->testDomainConnection(source.get(), &error);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
    ASSERT_TRUE(r);
    EXPECT_EQ(c.error, error.localizedDescription());
    EXPECT_EQ(std::string(vny::kAnalyticsErrorDomain), error.domain());
    EXPECT_EQ(c.dns, r->dnsTime >= 0);
    EXPECT_EQ(c.tcp, r->tcpTime >= 0);
    EXPECT_EQ(c.sent, r->reqSendTime >= 1);
    EXPECT_EQ(c.waited, r->netWaitTime >= 0);
    EXPECT_EQ(vny::kSpeedResultUnset, r->resultCode);
    EXPECT_LT(ms, kIoMs + 1500);
  }
  // Nothing but the stalled request reached the targets.
  EXPECT_EQ(1u, stall.received().size());
}

TEST_F(UrlSpeedTrackerTest, HostSourcesAreCheckedBeforeAnyConnection) {
  zeltest::SpeedTarget target(Kind::HttpAnswer);
  auto make = [&](const char* host, const char* url) {
    auto s = std::make_shared<vny::NSHostSource>();
    s->host = host;
    s->ip = "127.0.0.1";
    s->port = target.port();
    s->url = url;
    return s;
  };
  struct Case {
    const char* host;
    const char* url;
    const char* error;
  } cases[] = {
      {"localhost", "/p",
       "can not decrpt ip address in testConnectionSpeed"},  // a bare name has no host part
      {"http://localhost/", "/p\r\nX: y", "request holds a control character in testConnectionSpeed"},
      {"http://localhost/", "/p\x7f", "request holds a control character in testConnectionSpeed"},
  };
  for (const Case& c : cases) {
    fnd::NSError error;
    auto r = tracker()->testHostConnection(make(c.host, c.url).get(), &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(c.error, error.localizedDescription()) << c.url;
    EXPECT_EQ(-1, r->dnsTime);
    EXPECT_EQ(-1, r->tcpTime);
  }
  EXPECT_TRUE(target.received().empty());
}

TEST_F(UrlSpeedTrackerTest, UnusableSourcesGiveNoRecord) {
  fnd::NSError error;
  EXPECT_FALSE(tracker()->testIPConnection(nullptr, &error));
  EXPECT_FALSE(tracker()->testIPConnection(vny::NSIPSource::initWithIP("", 80).get(), &error));
  vny::NSDomainSource domain;
  EXPECT_FALSE(tracker()->testDomainConnection(&domain, &error));
  domain.url = "";
  EXPECT_FALSE(tracker()->testDomainConnection(&domain, &error));
  vny::NSHostSource host;
  host.host = "http://h/";
  host.url = "/";
  EXPECT_FALSE(tracker()->testHostConnection(&host, &error));
  EXPECT_TRUE(error.domain().empty());
}

}  // namespace
}  // namespace vnytest
