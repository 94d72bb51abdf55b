#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/speedtrack/model/speedsource.h"

namespace {

using vny::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string written(const strategy::SpeedMonitorSource& s) {
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

vny::NSSpeedMonitorSource readBytes(const std::string& bytes) {
  vny::NSSpeedMonitorSource record;
  vny::AnaWyzInputStream is;
  is.setBuffer(bytes.data(), bytes.size());
  record.initLocalObjWithHixBuffer(&is);
  return record;
}

// One IP source 1.2.3.4:80 (echo) and one domain "http://a/b", written by
// hand from the field table: list heads, counts at tag 0, nested structs.
const std::string kOneOfEach = std::string(
    "\x09\x00\x01"  // tag 0: list of 1
    "\x0a\x06\x07"
    "1.2.3.4"               //   ip
    "\x10\x50\x20\x01\x0b"  //   port 80, protocol 1, end
    "\x19\x00\x01\x06\x0a"
    "http://a/b"  // tag 1: list of 1 URL
    "\x29\x0c"    // tag 2: empty
    "\x39\x0c",   // tag 3: empty
    3 + 3 + 7 + 5 + 5 + 10 + 2 + 2);

TEST(NSSpeedMonitorSourceTest, WritesTheStructAsTheFieldTableSays) {
  vny::NSSpeedMonitorSource record;
  auto ip = vny::NSIPSource::initWithIP("1.2.3.4", 80);
  ip->protocolType = 1;
  auto domain = std::make_shared<vny::NSDomainSource>();
  domain->url = "http://a/b";
  record.ipList = vny::IPSources{ip};
  record.domainList = vny::DomainSources{domain};
  EXPECT_EQ(bytesOf(kOneOfEach), *record.encodeData());
  EXPECT_EQ(vny::kPersistSpeedMonitorSource, record.type());
}

TEST(NSSpeedMonitorSourceTest, ReadsTheHandWrittenStruct) {
  vny::NSSpeedMonitorSource record = readBytes(kOneOfEach);
  ASSERT_TRUE(record.ipList && record.domainList && record.hostList);
  ASSERT_EQ(1u, record.ipList->size());
  EXPECT_EQ("1.2.3.4", *record.ipList->at(0)->ip);
  EXPECT_EQ(80, record.ipList->at(0)->port);
  EXPECT_EQ(1, record.ipList->at(0)->protocolType);
  EXPECT_EQ(0u, record.ipList->at(0)->cmd);
  ASSERT_EQ(1u, record.domainList->size());
  EXPECT_EQ("http://a/b", *record.domainList->at(0)->url);
  EXPECT_EQ(0, record.domainList->at(0)->protocolType);
  EXPECT_TRUE(record.hostList->empty());
}

TEST(NSSpeedMonitorSourceTest, OptionalListsMayBeMissingButNotTheRequiredOnes) {
  // Without tags 2 and 3: valid, empty domain-2 and host parts.
  vny::NSSpeedMonitorSource shortOne = readBytes(kOneOfEach.substr(0, kOneOfEach.size() - 4));
  ASSERT_TRUE(shortOne.hostList);
  EXPECT_TRUE(shortOne.hostList->empty());
  EXPECT_EQ(1u, shortOne.domainList->size());

  // Empty IP and URL lists are valid too.
  vny::NSSpeedMonitorSource empty = readBytes(std::string("\x09\x0c\x19\x0c", 4));
  ASSERT_TRUE(empty.ipList && empty.domainList);
  EXPECT_TRUE(empty.ipList->empty());
  EXPECT_TRUE(empty.domainList->empty());

  // Without tag 1, or with a wrong type at tag 0, the record stays as it was.
  struct Case {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"no tag 1", std::string("\x09\x0c", 2)},
      {"tag 0 not a list", std::string("\x06\x01x\x19\x0c", 5)},
      {"negative count", std::string("\x09\x00\xff\x19\x0c", 5)},
  };
  for (const Case& c : refused) {
    vny::NSSpeedMonitorSource record = readBytes(kOneOfEach);
    vny::AnaWyzInputStream is;
    is.setBuffer(c.bytes.data(), c.bytes.size());
    record.initLocalObjWithHixBuffer(&is);
    ASSERT_TRUE(record.ipList) << c.what;
    EXPECT_EQ(1u, record.ipList->size()) << c.what;
    EXPECT_FALSE(record.setEncodeData(bytesOf(c.bytes))) << c.what;
  }
}

TEST(NSSpeedMonitorSourceTest, ARoundTripRegroupsDomainsAndDropsOtherProtocols) {
  vny::NSSpeedMonitorSource record;
  auto domain = [](const char* url, int protocol) {
    auto d = std::make_shared<vny::NSDomainSource>();
    d->url = url;
    d->protocolType = protocol;
    return d;
  };
  record.domainList =
      vny::DomainSources{domain("http://p1/a", 1), domain("http://p0/a", 0), domain("http://p2/a", 2),
                         domain("http://p0/b", 0), domain("http://p1/b", 1)};
  auto host = std::make_shared<vny::NSHostSource>();
  host->host = "http://h/";
  host->ip = "127.0.0.1";
  host->url = "/x";
  host->port = 8080;
  record.hostList = vny::HostSources{host};
  record.ipList = vny::IPSources{vny::NSIPSource::initWithIP("127.0.0.2", 7)};

  vny::NSSpeedMonitorSource back;
  ASSERT_TRUE(back.setEncodeData(*record.encodeData()));
  std::vector<std::string> urls;
  std::vector<int> protocols;
  for (const auto& d : *back.domainList) {
    urls.push_back(*d->url);
    protocols.push_back(d->protocolType);
  }
  EXPECT_EQ((std::vector<std::string>{"http://p0/a", "http://p0/b", "http://p1/a", "http://p1/b"}), urls);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), protocols);
  ASSERT_EQ(1u, back.hostList->size());
  EXPECT_EQ("http://h/", *back.hostList->at(0)->host);
  EXPECT_EQ("127.0.0.1", *back.hostList->at(0)->ip);
  EXPECT_EQ("/x", *back.hostList->at(0)->url);
  EXPECT_EQ(8080, back.hostList->at(0)->port);
  ASSERT_EQ(1u, back.ipList->size());
  EXPECT_EQ("127.0.0.2", *back.ipList->at(0)->ip);
  EXPECT_EQ(7, back.ipList->at(0)->port);
}

TEST(NSSpeedMonitorSourceTest, UrlsThatAreNotUtf8AreSkipped) {
  strategy::SpeedMonitorSource s;
  s.domainUrlList = {"http://ok/", std::string("http://\xff\xfe/", 9)};
  vny::NSSpeedMonitorSource record = readBytes(written(s));
  ASSERT_EQ(1u, record.domainList->size());
  EXPECT_EQ("http://ok/", *record.domainList->at(0)->url);
}

}  // namespace
