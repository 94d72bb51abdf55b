#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/system/zelSettings.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVHelper.h"
#include "qiv/QIVStore.h"
#include "qiv/QivFixture.h"
#include "server/QivReportBody.h"
#include "support/sdkpeer/SdkPeer.h"

namespace qivtest {
namespace {

using qiv::QIVConfig;
using qiv::QIVDispatcher;
using R = zeltest::QivPeerScript::Reply;

std::string hexOf(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

class QivDispatch : public QivTest {
 protected:
  void SetUp() override {
    QivTest::SetUp();
    qiv::QIVDataConfigHolder::initSingleton([] {});
  }
  qiv::SendOutcome sendOne(const std::string& text) {
    qiv::SendOutcome got = qiv::SendOutcome::TooLarge;
    QIVDispatcher::getInstance()->send({text}, [&got](qiv::SendOutcome o) { got = o; });
    drain();
    return got;
  }
  void reply(const std::string& body, const std::string& cipher = std::string()) {
    script.reply = R::Body;
    script.body = body;
    script.cipherReply = cipher;
  }
};

// Published RC4 answers, for the client's cipher and the server's alike.
TEST(QivCipher, KnownAnswersUnderAKeyFromTheSetting) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  for (const Case& c : {Case{"Key", "Plaintext", "BBF316E8D940AF0AD3"}, Case{"Wiki", "pedia", "1021BF0420"},
                        Case{"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.cipher, hexOf(localserver::qivRc4(c.plain, c.key)));
    zelframe::Settings::set(qiv::kRc4KeySetting, c.key);
    std::string text = c.plain;
    fnd::Bytes data(text.begin(), text.end());
    qiv::QIVHelper::ChiperRC4(data);
    EXPECT_EQ(c.cipher, hexOf(std::string(data.begin(), data.end())));
  }
  zelframe::Settings::unset(qiv::kRc4KeySetting);
}

TEST(QivCipher, LongBodiesCarryTheirLengthBeforeTheGzipStream) {
  std::string json(256, 'a');
  std::optional<qiv::ReportBody> body = qiv::makeReportBody(json);
  ASSERT_TRUE(body);
  EXPECT_EQ("rc4,gzip", body->encoding);
  std::string plain =
      localserver::qivRc4(std::string(body->bytes.begin(), body->bytes.end()), localserver::kQivDefaultKey);
  EXPECT_EQ("000001001F8B", hexOf(plain.substr(0, 6)));
  body = qiv::makeReportBody(std::string(255, 'a'));
  ASSERT_TRUE(body);
  EXPECT_EQ("rc4", body->encoding);
  EXPECT_EQ(std::string(255, 'a'), localserver::qivRc4(std::string(body->bytes.begin(), body->bytes.end()),
                                                       localserver::kQivDefaultKey));
}

TEST_F(QivDispatch, TheBodyBoundaryAt256BytesAsThePeerSeesIt) {
  struct Case {
    size_t arrayBytes;
    const char* encoding;
  };
  for (const Case& c : {Case{255, "rc4"}, Case{256, "rc4,gzip"}}) {
    SCOPED_TRACE(c.arrayBytes);
    reports->clear();
    std::string text = "\"" + std::string(c.arrayBytes - 4, 'z') + "\"";
    EXPECT_EQ(qiv::SendOutcome::Accepted, sendOne(text));
    ASSERT_EQ(1u, reports->reports().size());
    zeltest::QivPeerReport r = reports->reports()[0];
    EXPECT_EQ(c.encoding, r.encoding);
    EXPECT_EQ("[" + text + "]", r.json) << r.error;
    if (c.arrayBytes == 255) {
      EXPECT_EQ(255u, r.bodyBytes);
    }
  }
  zeltest::PeerRequest request = peer->requestsTo(zeltest::kQivReportPath).back();
  EXPECT_EQ("POST", request.method);
  EXPECT_EQ("json", request.header("Content-Type"));
}

TEST_F(QivDispatch, AnotherKeyInTheSettingIsUsedAndTheDefaultNoLongerOpens) {
  zelframe::Settings::set(qiv::kRc4KeySetting, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(qiv::SendOutcome::Accepted, sendOne("\"short\""));
  ASSERT_EQ(1u, reports->reports().size());
  EXPECT_NE("[\"short\"]", reports->reports()[0].json);
  script.key = "0123456789abcdef0123456789abcdef";
  reports->clear();
  sendOne("\"short\"");
  ASSERT_EQ(1u, reports->reports().size());
  EXPECT_EQ("[\"short\"]", reports->reports()[0].json);
}

TEST_F(QivDispatch, OutcomesOfEachReply) {
  struct Case {
    R reply;
    qiv::SendOutcome outcome;
  };
  script.stallMs = 2500;
  for (const Case& c :
       {Case{R::Empty, qiv::SendOutcome::Accepted}, Case{R::NotJson, qiv::SendOutcome::Accepted},
        Case{R::ServerError, qiv::SendOutcome::Failed}, Case{R::Drop, qiv::SendOutcome::Failed},
        Case{R::Stall, qiv::SendOutcome::Failed}}) {
    SCOPED_TRACE(int(c.reply));
    script.reply = c.reply;
    EXPECT_EQ(c.outcome, sendOne("1"));
  }
  zelframe::Settings::unset(qiv::kReportUrlSetting);
  EXPECT_EQ(qiv::SendOutcome::Unsent, sendOne("1"));
  zelframe::Settings::set(qiv::kReportUrlSetting, "ftp://127.0.0.1/mstat/report");
  EXPECT_EQ(qiv::SendOutcome::Unsent, sendOne("1"));
}

TEST_F(QivDispatch, AnOversizedEventIsRefusedNotReportedAsSent) {
  auto e = std::make_shared<qiv::QIVCustomEvent>();
  e->eventID = std::string(5000, 'x');
  qiv::SendOutcome got = qiv::SendOutcome::Accepted;
  QIVDispatcher::getInstance()->sendEvent(e, [&got](qiv::SendOutcome o) { got = o; });
  drain();
  EXPECT_EQ(qiv::SendOutcome::TooLarge, got);
  EXPECT_TRUE(reports->reports().empty());
}

TEST_F(QivDispatch, TheDeviceIdComesFromTheReplyAndOutweighsAConfiguration) {
  EXPECT_EQ("com.maker", qiv::QIVPasteboard::getCompanyDomain());
  EXPECT_EQ("0", qiv::QIVHelper::getInstance()->getMid());
  reply(R"({"mid":"M77","cfg":{"1":{"c":{"rs":1},"v":3,"m":"d"}}})", "RC4");
  sendOne("1");
  EXPECT_EQ("M77", qiv::QIVHelper::getInstance()->getMid());
  EXPECT_FALSE(qiv::QIVDataConfigHolder::getInstance()->getConfig(1));
  EXPECT_EQ(qiv::QIVStrategySessionStart, QIVConfig::getInstance()->reportStrategy());
}

TEST_F(QivDispatch, ConfigurationsOfGreaterVersionsAreTakenAndSentBack) {
  reply(R"({"cfg":{"1":{"c":{"rs":1},"v":3,"m":"d"},"2":{"c":{"color":"red"},"v":8,"m":"e"}}})", "rc4");
  sendOne("1");
  EXPECT_EQ(qiv::QIVStrategyInstant, QIVConfig::getInstance()->reportStrategy());
  EXPECT_EQ("red", QIVConfig::getInstance()->getCustomProperty("color", fnd::Value("none")).stringValue());
  EXPECT_EQ("none", QIVConfig::getInstance()->getCustomProperty("size", fnd::Value("none")).stringValue());
  qiv::QIVSessionEnv env;
  Json::Value cfg = parse(env.toJsonString())["cfg"];
  EXPECT_EQ(3, cfg["1"]["v"].asInt());
  EXPECT_EQ(8, cfg["2"]["v"].asInt());
  // The same version with other content changes nothing; a plain reply is
  // read as it came.
  reply(R"({"cfg":{"1":{"c":{"rs":2},"v":3,"m":"d"}}})");
  sendOne("1");
  EXPECT_EQ(qiv::QIVStrategyInstant, QIVConfig::getInstance()->reportStrategy());
  reply(R"({"cfg":{"1":{"c":{"rs":2},"v":4,"m":"d"}}})");
  sendOne("1");
  EXPECT_EQ(qiv::QIVStrategyBatch, QIVConfig::getInstance()->reportStrategy());
  // Stored: a new holder over the same file applies it at its start.
  QIVConfig::getInstance()->setReportStrategy(qiv::QIVStrategySessionStart);
  drain();
  qiv::QIVDataConfigHolder::resetForTesting();
  qiv::QIVDataConfigHolder::initSingleton([] {});
  EXPECT_EQ(qiv::QIVStrategyBatch, QIVConfig::getInstance()->reportStrategy());
}

TEST_F(QivDispatch, OnlineValuesOutsideTheirRangeAreLeftOut) {
  int version = 1;
  for (const char* rs : {"0", "-1", "9", "\"2\"", "2.5"}) {
    SCOPED_TRACE(rs);
    reply(std::string(R"({"cfg":{"1":{"c":{"rs":)") + rs + R"(},"v":)" + std::to_string(version++) +
          R"(,"m":"d"}}})");
    sendOne("1");
    EXPECT_EQ(qiv::QIVStrategySessionStart, QIVConfig::getInstance()->reportStrategy());
  }
  reply(R"({"cfg":{"1":{"c":{"rs":1},"v":-4,"m":"d"}}})");
  sendOne("1");
  EXPECT_EQ(qiv::QIVStrategySessionStart, QIVConfig::getInstance()->reportStrategy());
}

TEST_F(QivDispatch, HibernationSwitchesStatisticsOffAndHoldsAcrossStarts) {
  struct Case {
    const char* version;
    bool off;
  };
  int v = 1;
  for (const Case& c : {Case{"1.2.5", false}, Case{"1.2.6", true}, Case{"2.0", true}}) {
    SCOPED_TRACE(c.version);
    QIVConfig::getInstance()->setStatEnable(true);
    reply(std::string(R"({"cfg":{"1":{"c":{"__HIBERNATE__":")") + c.version + R"("},"v":)" +
          std::to_string(v++) + R"(,"m":"d"}}})");
    sendOne("1");
    EXPECT_EQ(c.off, !QIVConfig::getInstance()->statEnable());
  }
  QIVConfig::getInstance()->setStatEnable(true);
  qiv::QIVDataConfigHolder::resetForTesting();
  qiv::QIVDataConfigHolder::initSingleton([] {});
  EXPECT_FALSE(QIVConfig::getInstance()->statEnable());
}

TEST_F(QivDispatch, ABadConfigurationContentIsReportedAsAnError) {
  qiv::QIVDataConfig bad;
  bad.type = 1;
  bad.content = "{not json";
  qiv::QIV::startWithAppkey("K");
  qiv::QIVDataConfigHolder::getInstance()->setConfig(bad);
  drain();
  qiv::QIVStore::getInstance()->sendCachedEvents(-1);
  drain();
  bool found = false;
  for (const Json::Value& e : reports->events()) {
    if (e["et"].asInt() == 3 && e["er"].asString().rfind("Decode response config JSON error :", 0) == 0)
      found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(QivDispatch, SpeedTestsReachOnlyAllowedHostsAndTellOpenFromClosedPorts) {
  zeltest::RawListener open(zeltest::RawBehaviour::echo());
  uint16_t closedPort;
  {
    zeltest::RawListener gone(zeltest::RawBehaviour::echo());
    closedPort = gone.port();
    gone.stop();
  }
  zelframe::Settings::set(qiv::kSpeedTestHostsSetting, "127.0.0.1");
  std::string servers = "127.0.0.1," + std::to_string(open.port()) + ";;127.0.0.1," +
                        std::to_string(closedPort) + ";faraway.invalid,80;127.0.0.1,70000";
  EXPECT_EQ("127.0.0.1," + std::to_string(open.port()) + ";127.0.0.1," + std::to_string(closedPort),
            qiv::QIVDataConfigHolder::allowedSpeedServers(servers));
  qiv::QIVStore::getInstance()->launch();
  reply(R"({"cfg":{"1":{"c":{"__QIV_TEST_SPEED__":")" + servers + R"("},"v":1,"m":"d"}}})");
  sendOne("1");
  Json::Value sp = parse(QIVConfig::getInstance()->sp());
  ASSERT_EQ(2u, sp.size()) << QIVConfig::getInstance()->sp();
  EXPECT_EQ(0, sp[0]["st"].asInt());
  EXPECT_EQ("127.0.0.1", sp[0]["rip"].asString());
  EXPECT_TRUE(sp[0].isMember("tm"));
  EXPECT_EQ(-1, sp[1]["st"].asInt());
  EXPECT_EQ(int(closedPort), sp[1]["pt"].asInt());
  EXPECT_EQ("WIFI", QIVConfig::getInstance()->cn());
  std::vector<Row> r = rows();
  ASSERT_EQ(1u, r.size());
  EXPECT_EQ(1004, parse(r[0].content)["et"].asInt());
}

TEST(QivSpeedText, ServersTextBecomesUrls) {
  std::vector<std::string> urls = QIVDispatcher::splitSpeedString("a,81;;b");
  ASSERT_EQ(2u, urls.size());
  EXPECT_EQ("http://a:81", urls[0]);
  EXPECT_EQ("http://b", urls[1]);
  EXPECT_EQ(80, QIVDispatcher::taSocket("http://b").pt);
}

}  // namespace
}  // namespace qivtest
