#include "sources/speedtrack/model/NSSpeedMonitor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/vny/VnyFixture.h"
#include "sources/common/AnaModel.h"
#include "sources/speedtrack/model/NSSpeedMonitorPackage.h"
#include "sources/speedtrack/model/speedmonitor.h"

namespace vnytest {
namespace {

using vny::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::shared_ptr<vny::NSIPMonitor> ipResult() {
  auto r = vny::NSIPMonitor::initWithApn("", "", "127.0.0.1", 7, 5, 0);
  r->resultCode = vny::kSpeedIpMismatch;
  r->errorInfo = bytesOf("ab");
  return r;
}

// ipResult() as an IpMonitor, from the field table: every field written,
// zeros in the zero form, -1 as one byte, -10006 as two.
const std::string kIpStruct = std::string(
    "\x06\x00"  // 0 apn ""
    "\x16\x00"  // 1 srcIp ""
    "\x26\x09"
    "127.0.0.1"                 // 2 destIp
    "\x30\x07"                  // 3 destPort 7
    "\x40\x05"                  // 4 connectTime 5
    "\x5c"                      // 5 testTime 0
    "\x60\xff\x70\xff\x80\xff"  // 6-8 the steps not reached
    "\x9c"                      // 9 protocolType 0
    "\xa1\xd8\xea"              // 10 resultCode -10006
    "\xbd\x00\x00\x02"
    "ab",  // 11 errorInfo
    2 + 2 + 11 + 2 + 2 + 1 + 6 + 1 + 3 + 4 + 2);

class NSSpeedMonitorTest : public VnyTest {};

TEST_F(NSSpeedMonitorTest, AnIpResultIsStoredAsTheFieldTableSays) {
  EXPECT_EQ(bytesOf(kIpStruct), *ipResult()->encodeData());
}

TEST_F(NSSpeedMonitorTest, AStoredIpResultReadsBackWithoutItsByteCounters) {
  auto r = ipResult();
  r->apn = "cmnet";
  r->srcIp = "10.0.0.1";
  r->testTime = 1700000000000;
  r->reqSendTime = 3;
  r->netFlowUsed = 44;
  r->upFlow = 22;
  r->downFlow = 22;
  vny::NSIPMonitor back;
  ASSERT_TRUE(back.setEncodeData(*r->encodeData()));
  EXPECT_EQ(*r->encodeData(), *back.encodeData());
  EXPECT_EQ(1700000000000, back.time());
  EXPECT_EQ(0, back.netFlowUsed);
  EXPECT_EQ(0, back.upFlow);
  EXPECT_EQ(0, back.downFlow);
  EXPECT_EQ(bytesOf("ab"), back.errorInfo);
  EXPECT_EQ(vny::kSpeedIpMismatch, back.resultCode);
}

TEST_F(NSSpeedMonitorTest, DomainAndHostResultsKeepTheirOwnResultCode) {
  vny::NSHostMonitor host;
  host.destDomain = "http://h/";
  host.dnsTime = 1;
  host.netWaitTime = 7;
  host.rspRecvTime = 9;
  host.resultCode = 0;
  host.testTime = 2000;
  host.hostIp = "127.0.0.1";
  host.destUrl = "/p";
  host.destPort = 8080;
  speedmonitor::OvHostMonitor m;
  host.createHIXModel(&m);
  EXPECT_EQ(0, m.resultCode);
  EXPECT_EQ(7, m.netWaitTime);  // tag 6
  EXPECT_EQ(9, m.rspRecvTime);  // tag 7

  vny::NSHostMonitor back;
  ASSERT_TRUE(back.setEncodeData(*host.encodeData()));
  EXPECT_EQ(vny::kSpeedResultUnset, back.resultCode);
  EXPECT_EQ(8080, back.destPort);
  EXPECT_EQ("/p", back.destUrl);
  EXPECT_EQ("127.0.0.1", back.hostIp);
  EXPECT_EQ(7, back.netWaitTime);
  EXPECT_EQ(2000, back.time());
  EXPECT_EQ(vny::kPersistHostMonitor, back.type());
}

TEST_F(NSSpeedMonitorTest, DamagedRowsAreRefusedNotThrown) {
  const std::string damaged[] = {std::string(),
                                 std::string("\x06\x05"
                                             "ab",
                                             4),
                                 std::string("\x0a\x0a\x0a", 3)};
  for (const std::string& d : damaged) {
    vny::NSIPMonitor ip;
    vny::NSDomainMonitor domain;
    vny::NSHostMonitor host;
    EXPECT_NO_THROW(EXPECT_FALSE(ip.setEncodeData(bytesOf(d))));
    EXPECT_NO_THROW(EXPECT_FALSE(domain.setEncodeData(bytesOf(d))));
    EXPECT_NO_THROW(EXPECT_FALSE(host.setEncodeData(bytesOf(d))));
  }
}

TEST_F(NSSpeedMonitorTest, ThePackageWritesIpAndDomainResultsAndAnEmptyHostList) {
  auto domain = std::make_shared<vny::NSDomainMonitor>();
  domain->destDomain = "http://d/";
  vny::NSSpeedMonitorPackage pkg;
  pkg.addPkgElements({ipResult(), domain, ipResult()});
  vny::AnaWyzOutputStream os;
  pkg.setDataToBuffer(&os);
  std::string out(os.getBuffer(), os.getBuffer() + os.getLength());
  std::string one = "\x0a" + kIpStruct + "\x0b";
  ASSERT_GT(out.size(), 3 + 2 * one.size());
  EXPECT_EQ(std::string("\x09\x00\x02", 3) + one + one, out.substr(0, 3 + 2 * one.size()));
  EXPECT_EQ(std::string("\x19\x00\x01\x0a", 4), out.substr(3 + 2 * one.size(), 4));
  EXPECT_EQ(std::string("\x29\x0c", 2), out.substr(out.size() - 2));

  speedmonitor::SpeedMonitorPackage read;
  vny::AnaWyzInputStream is;
  is.setBuffer(out.data(), out.size());
  read.readFrom(is);
  EXPECT_EQ(2u, read.ipList.size());
  ASSERT_EQ(1u, read.domainList.size());
  EXPECT_EQ("http://d/", read.domainList[0].destDomain);
  EXPECT_TRUE(read.hostList.empty());

  // A nil stream writes nothing; an empty list changes nothing.
  pkg.setDataToBuffer(nullptr);
  pkg.addPkgElements({});
  EXPECT_EQ(3u, pkg.getPkgElements().size());
}

TEST_F(NSSpeedMonitorTest, ElementsComeBackGroupedIpThenDomainThenHost) {
  auto host = std::make_shared<vny::NSHostMonitor>();
  auto domain = std::make_shared<vny::NSDomainMonitor>();
  auto ip = ipResult();
  vny::NSSpeedMonitorPackage pkg;
  pkg.addPkgElements({host, domain, ip});
  vny::AnaRecordList all = pkg.getPkgElements();
  // A host result is a kind of domain result.
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ(ip, all[0]);
  EXPECT_EQ(host, all[1]);
  EXPECT_EQ(domain, all[2]);
  EXPECT_EQ(host, all[3]);
}

TEST_F(NSSpeedMonitorTest, EventParametersNameTheModelFactsOnlyWhenKnown) {
  vny::AnaModel::getDefualtAnaModel()->setLumoua("");
  vny::AnaModel::getDefualtAnaModel()->setGuid("");
  vny::AnaModel::getDefualtAnaModel()->setApn("");
  auto ip = ipResult();
  fnd::Dictionary p = ip->createSpeedIpEventParams();
  EXPECT_EQ(nullptr, p.find(fnd::Value("A1")));
  EXPECT_FALSE(p.objectForKey(fnd::Value("A25")).boolValue());
  EXPECT_EQ(5 - 3, p.objectForKey(fnd::Value("A26")).intValue());
  EXPECT_EQ("127.0.0.1", p.objectForKey(fnd::Value("A29")).stringValue());

  vny::AnaModel::getDefualtAnaModel()->setLumoua("10001");
  vny::AnaModel::getDefualtAnaModel()->setApn("wifi");
  vny::NSDomainMonitor d;
  d.resultCode = 0;
  d.dnsTime = 1;
  d.tcpTime = 2;
  d.reqSendTime = 3;
  d.netWaitTime = 4;
  d.rspRecvTime = 5;
  d.targetIp = "127.0.0.1";
  fnd::Dictionary q = d.createSpeedDomainEventParams();
  EXPECT_EQ("10001", q.objectForKey(fnd::Value("A1")).stringValue());
  EXPECT_EQ("wifi", q.objectForKey(fnd::Value("A19")).stringValue());
  EXPECT_TRUE(q.objectForKey(fnd::Value("A25")).boolValue());
  EXPECT_EQ(15, q.objectForKey(fnd::Value("A26")).intValue());
  EXPECT_EQ(nullptr, q.find(fnd::Value("A29")));
  EXPECT_EQ(nullptr, q.find(fnd::Value("A34")));
  EXPECT_EQ("127.0.0.1", q.objectForKey(fnd::Value("A39")).stringValue());
  EXPECT_EQ(2, q.objectForKey(fnd::Value("A40")).intValue());
}

}  // namespace
}  // namespace vnytest
