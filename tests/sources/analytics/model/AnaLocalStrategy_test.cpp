#include "sources/analytics/model/AnaLocalStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/utils/AnaLog.h"

namespace {

using vny::AnaLocalStrategy;
using vny::AnaModuleStrategy;
using Bytes = std::vector<unsigned char>;

void append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

class LocalStrategyTest : public vnytest::VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    zelframe::Settings::set("vny.report_url", "https://report.example:8443/analytics/upload");
    vny::AnaVnyLoggerManager::sharedInstance()->registVnyLogListerners(&lines);
  }
  void TearDown() override {
    vny::AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(&lines);
    zelframe::Settings::unset("vny.report_url");
    VnyTest::TearDown();
  }
  struct Lines : vny::AnaVnyLogListener {
    std::vector<std::string> got;
    void onLog(const std::string& text) override { got.push_back(text); }
    bool isEnabled() const override { return true; }
  } lines;
};

TEST_F(LocalStrategyTest, TheDefaults) {
  AnaLocalStrategy s;
  EXPECT_EQ(200, s.type());
  EXPECT_EQ(3, s.uploadStrategy);
  EXPECT_EQ("https://report.example:8443/analytics/upload", s.url);
  EXPECT_EQ("%~=Q&Z+?", s.encKey);
  EXPECT_EQ("R[+W-J=]", s.encPubKey);
  EXPECT_EQ(2, s.zipAlg);
  EXPECT_EQ(1, s.encAlg);
  EXPECT_EQ(6, s.queryInterval);
  EXPECT_EQ(400, s.dbMaxSize);
  EXPECT_FALSE(s.enforceQuery);
  EXPECT_FALSE(s.useServer);
  EXPECT_FALSE(s.isModuleEnabled(1));
  EXPECT_FALSE(s.addModuleStrategy(nullptr));
}

// The server's structure as the report server writes it: two modules (the
// first without its detail flag), keys, algorithms, mode, interval and the
// address, and no tags 5 and 6.
TEST_F(LocalStrategyTest, TheServersStructureWorkedByHand) {
  Bytes b = {0x09, 0x00, 0x02, 0x0A, 0x00, 0x01, 0x16, 0x00, 0x0B, 0x0A, 0x00, 0x02, 0x16, 0x13};
  append(b, "https://r.example/u");
  b.insert(b.end(), {0x2C, 0x0B, 0x1A, 0x06, 0x08});
  append(b, "abcdefgh");
  b.insert(b.end(), {0x16, 0x08});
  append(b, "12345678");
  b.insert(b.end(), {0x20, 0x01, 0x30, 0x02, 0x0B, 0x20, 0x01, 0x30, 0x0C, 0x46, 0x13});
  append(b, "https://r.example/a");
  analyticsoyb::VnyReader in(b.data(), b.size());
  AnaLocalStrategy s;
  s.initLocalObjWithHixBuffer(&in);
  EXPECT_EQ(12, s.queryInterval);
  EXPECT_EQ(1, s.uploadStrategy);
  EXPECT_TRUE(s.enforceQuery);
  EXPECT_TRUE(s.useServer);
  EXPECT_EQ("https://r.example/a", s.url);
  EXPECT_EQ("abcdefgh", s.encKey);
  EXPECT_EQ("12345678", s.encPubKey);
  EXPECT_EQ(1, s.encAlg);
  EXPECT_EQ(2, s.zipAlg);
  ASSERT_TRUE(s.getStrategyForKey(1));
  EXPECT_TRUE(s.getStrategyForKey(1)->needDetail);
  EXPECT_EQ("", s.getStrategyForKey(1)->uploadUrl);
  ASSERT_TRUE(s.getStrategyForKey(2));
  EXPECT_FALSE(s.getStrategyForKey(2)->needDetail);
  EXPECT_EQ("https://r.example/u", s.getStrategyForKey(2)->uploadUrl);
  EXPECT_FALSE(s.isModuleEnabled(3));
}

TEST_F(LocalStrategyTest, AStructureWithoutItsAddressKeepsTheDefaults) {
  strategy::CommonStrategy wire;
  wire.queryInterval = 9;
  analyticsoyb::VnyWriter out;
  out.write(wire.moduleList, 0);
  out.write(wire.security, 1);
  out.write(wire.uploadStrategy, 2);
  out.write(wire.queryInterval, 3);
  analyticsoyb::VnyReader in(out.getBuffer(), out.getLength());
  AnaLocalStrategy s;
  s.initLocalObjWithHixBuffer(&in);
  EXPECT_EQ(6, s.queryInterval);
  ASSERT_FALSE(lines.got.empty());
  EXPECT_EQ("ERROR: got AnaCommonStrategyProcesser processResponse exception require field not exist, tag: 4",
            lines.got.back());
}

TEST_F(LocalStrategyTest, ALaterModuleOfTheSameKeyWins) {
  strategy::CommonStrategy wire;
  wire.moduleList.resize(2);
  wire.moduleList[0].moduleKey = wire.moduleList[1].moduleKey = 3;
  wire.moduleList[0].uploadUrl = "first";
  wire.moduleList[1].uploadUrl = "second";
  analyticsoyb::VnyWriter out;
  wire.writeTo(out);
  analyticsoyb::VnyReader in(out.getBuffer(), out.getLength());
  AnaLocalStrategy s;
  s.initLocalObjWithHixBuffer(&in);
  EXPECT_EQ("second", s.getStrategyForKey(3)->uploadUrl);
}

TEST_F(LocalStrategyTest, TheStoredFormComesBackButTheStoreBound) {
  AnaLocalStrategy s;
  s.uploadStrategy = 1;
  s.enforceQuery = s.useServer = true;
  s.url = "https://report.example/x";
  s.encKey = "ABCDEFGH";
  s.encPubKey = "HGFEDCBA";
  s.zipAlg = -1;
  s.queryInterval = 24;
  s.dbMaxSize = 150;
  auto m = std::make_shared<AnaModuleStrategy>();
  m->moduleKey = 2;
  m->uploadUrl = "https://report.example/speed";
  m->needDetail = true;
  s.addModuleStrategy(m);
  auto bare = std::make_shared<AnaModuleStrategy>();
  bare->moduleKey = 1;
  s.addModuleStrategy(bare);
  std::optional<Bytes> stored = s.encodeData();
  ASSERT_TRUE(stored);

  AnaLocalStrategy back;
  ASSERT_TRUE(back.setEncodeData(*stored));
  EXPECT_EQ(1, back.uploadStrategy);
  EXPECT_TRUE(back.enforceQuery);
  EXPECT_TRUE(back.useServer);
  EXPECT_EQ("https://report.example/x", back.url);
  EXPECT_EQ("ABCDEFGH", back.encKey);
  EXPECT_EQ("HGFEDCBA", back.encPubKey);
  EXPECT_EQ(-1, back.zipAlg);
  EXPECT_EQ(1, back.encAlg);
  EXPECT_EQ(24, back.queryInterval);
  EXPECT_EQ(400, back.dbMaxSize);
  ASSERT_TRUE(back.getStrategyForKey(2));
  EXPECT_EQ("https://report.example/speed", back.getStrategyForKey(2)->uploadUrl);
  EXPECT_TRUE(back.getStrategyForKey(2)->needDetail);
  ASSERT_TRUE(back.getStrategyForKey(1));
  EXPECT_EQ("", back.getStrategyForKey(1)->uploadUrl);
  EXPECT_FALSE(back.getStrategyForKey(1)->needDetail);

  EXPECT_FALSE(back.setEncodeData(Bytes()));
  EXPECT_EQ("WARN: data is nil, can not instance LocalStrateg", lines.got.back());
  EXPECT_FALSE(back.setEncodeData(Bytes{'n', 'o', 'p', 'e'}));
}

TEST_F(LocalStrategyTest, CheckSafeRepairsAStoredStrategy) {
  struct Case {
    int zip, enc, mode, db;
    int wantZip, wantEnc, wantMode, wantDb;
  } cases[] = {
      {0, 2, -2, 50, -1, -1, 3, 400},
      {2, 1, 7, 401, 2, 1, 3, 400},
      {-1, -1, 0, 100, -1, -1, 0, 100},
      {3, 0, 3, 400, -1, -1, 3, 400},
  };
  for (const Case& c : cases) {
    AnaLocalStrategy s;
    s.zipAlg = c.zip;
    s.encAlg = c.enc;
    s.uploadStrategy = c.mode;
    s.dbMaxSize = c.db;
    s.encKey.clear();
    s.checkSafe();
    EXPECT_EQ(c.wantZip, s.zipAlg);
    EXPECT_EQ(c.wantEnc, s.encAlg);
    EXPECT_EQ(c.wantMode, s.uploadStrategy);
    EXPECT_EQ(c.wantDb, s.dbMaxSize);
    EXPECT_EQ("%~=Q&Z+?", s.encKey);
  }
}

// What the server may change: values in range, 8-byte keys, compression
// on or off, the cipher only on, and addresses only over https on the
// report host.
TEST_F(LocalStrategyTest, AReceivedStrategyIsCheckedAgainstTheCurrentOne) {
  AnaLocalStrategy current;
  current.uploadStrategy = 2;
  current.queryInterval = 6;
  current.url = "https://report.example:8443/analytics/upload";
  current.dbMaxSize = 200;
  struct Case {
    const char* what;
    std::function<void(AnaLocalStrategy&)> change;
    std::function<bool(const AnaLocalStrategy&)> kept;
  } cases[] = {
      {"mode 4", [](AnaLocalStrategy& s) { s.uploadStrategy = 4; },
       [](const AnaLocalStrategy& s) { return s.uploadStrategy == 2; }},
      {"mode 0", [](AnaLocalStrategy& s) { s.uploadStrategy = 0; },
       [](const AnaLocalStrategy& s) { return s.uploadStrategy == 0; }},
      {"interval 0", [](AnaLocalStrategy& s) { s.queryInterval = 0; },
       [](const AnaLocalStrategy& s) { return s.queryInterval == 6; }},
      {"interval 721", [](AnaLocalStrategy& s) { s.queryInterval = 721; },
       [](const AnaLocalStrategy& s) { return s.queryInterval == 6; }},
      {"interval 24", [](AnaLocalStrategy& s) { s.queryInterval = 24; },
       [](const AnaLocalStrategy& s) { return s.queryInterval == 24; }},
      {"cipher off", [](AnaLocalStrategy& s) { s.encAlg = -1; },
       [](const AnaLocalStrategy& s) { return s.encAlg == 1; }},
      {"compression off", [](AnaLocalStrategy& s) { s.zipAlg = -1; },
       [](const AnaLocalStrategy& s) { return s.zipAlg == -1; }},
      {"compression 5", [](AnaLocalStrategy& s) { s.zipAlg = 5; },
       [](const AnaLocalStrategy& s) { return s.zipAlg == 2; }},
      {"a 7-byte key", [](AnaLocalStrategy& s) { s.encKey = "1234567"; },
       [](const AnaLocalStrategy& s) { return s.encKey == "%~=Q&Z+?"; }},
      {"a 9-byte reply key", [](AnaLocalStrategy& s) { s.encPubKey = "123456789"; },
       [](const AnaLocalStrategy& s) { return s.encPubKey == "R[+W-J=]"; }},
      {"an 8-byte key", [](AnaLocalStrategy& s) { s.encKey = "12345678"; },
       [](const AnaLocalStrategy& s) { return s.encKey == "12345678"; }},
      {"http", [](AnaLocalStrategy& s) { s.url = "http://report.example/analytics/upload"; },
       [](const AnaLocalStrategy& s) { return s.url == "https://report.example:8443/analytics/upload"; }},
      {"another host", [](AnaLocalStrategy& s) { s.url = "https://evil.example/analytics/upload"; },
       [](const AnaLocalStrategy& s) { return s.url == "https://report.example:8443/analytics/upload"; }},
      {"the report host", [](AnaLocalStrategy& s) { s.url = "https://report.example/v2/upload"; },
       [](const AnaLocalStrategy& s) { return s.url == "https://report.example/v2/upload"; }},
      {"a module elsewhere",
       [](AnaLocalStrategy& s) {
         auto m = std::make_shared<AnaModuleStrategy>();
         m->moduleKey = 1;
         m->uploadUrl = "https://evil.example/x";
         s.addModuleStrategy(m);
       },
       [](const AnaLocalStrategy& s) {
         return s.isModuleEnabled(1) && s.getStrategyForKey(1)->uploadUrl.empty();
       }},
      {"the store bound", [](AnaLocalStrategy& s) { s.dbMaxSize = 400; },
       [](const AnaLocalStrategy& s) { return s.dbMaxSize == 200; }},
  };
  for (const Case& c : cases) {
    AnaLocalStrategy received;
    received.url.clear();
    received.uploadStrategy = 2;
    c.change(received);
    received.checkReceived(current);
    EXPECT_TRUE(c.kept(received)) << c.what;
  }
  zelframe::Settings::unset("vny.report_url");
  AnaLocalStrategy received;
  received.url = "https://report.example/v2/upload";
  received.checkReceived(current);
  EXPECT_EQ(current.url, received.url) << "without a report server no address is taken";
}

}  // namespace
