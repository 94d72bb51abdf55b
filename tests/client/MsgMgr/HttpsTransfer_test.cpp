// HTTP envelopes both ways over TLS to nginx on loopback, under a test CA
// made at test time: the request envelope arrives whole, the reply envelope
// reaches the callback; an unknown CA or a name the certificate does not
// carry fails the transfer without calling back; plain http still works.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/wyz/WyzTestBytes.h"
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "support/gameserver/HttpsServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;
using namespace wyztest;

struct Recorder : HttpCallback {
  void handleMessage(void* reply) override {
    auto* env = static_cast<HttpProto::THttpComm*>(reply);
    replies.push_back(*env);
  }
  std::vector<HttpProto::THttpComm> replies;
};

class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.error();
    Settings::set(kHttpCaFileSetting, server_.caFile());
    state_.login("3000000000", 4);
  }
  void TearDown() override { Settings::unset(kHttpCaFileSetting); }

  // An envelope reply of command 10000 whose body holds int 7 at tag 0.
  std::vector<unsigned char> replyEnvelope() {
    oyb::WyzWriter body;
    body.write(int(7), 0);
    MsgEncoder e;
    e.encodeHttpMsg(msg::GetFriend::kId, body);
    return e.bytes();
  }
  bool pumpUntil(CommunicationMgr& mgr, const std::function<bool()>& done) {
    return zeltest::waitFor(
        [&] {
          mgr.handle();
          return done();
        },
        10000);
  }

  zeltest::ProtocolState state_;
  zeltest::TempDir dir_;
  zeltest::HttpsServer server_{dir_.path()};
};

TEST_F(HttpsTest, EnvelopesTravelBothWaysOverTls) {
  ASSERT_TRUE(server_.setReply(replyEnvelope()));
  oyb::WyzWriter payload;
  payload.write(int(300), 1);
  MsgEncoder request;
  request.encodeHttpMsg(msg::AddFriend::kId, payload);
  CommunicationMgr mgr;
  Recorder cb;
  mgr.sendHttpData(server_.tlsUrl().c_str(), request.getBuffer(), request.getLength(), &cb);
  ASSERT_TRUE(pumpUntil(mgr, [&] { return !cb.replies.empty(); }));
  EXPECT_EQ(mgr.pendingHttpCount(), 0u);
  EXPECT_EQ(cb.replies[0].stHead.iCmd, msg::GetFriend::kId);
  EXPECT_EQ(cb.replies[0].stHead.iUin, 3000000000u);
  EXPECT_EQ(cb.replies[0].stBody.vecBytes, std::vector<char>({0x00, 0x07}));
  std::vector<std::vector<unsigned char>> bodies;
  ASSERT_TRUE(zeltest::waitFor([&] { return !(bodies = server_.requestBodies()).empty(); }));
  // uin 3000000000 travels as the positive 64-bit number.
  EXPECT_EQ(toHex(bodies[0]), toHex(hex("0A 01 27 11 13 00 00 00 00 B2 D0 5E 00 26 06 74 69 63 6B 65 74 0B"
                                        " 1A 0D 00 00 03 11 01 2C 0B")));
}

TEST_F(HttpsTest, AHostNameTheCertificateCarriesIsAccepted) {
  ASSERT_TRUE(server_.setReply(replyEnvelope()));
  zeltest::ScopedResolver names;
  names.add("localhost", zeltest::kLoopback);
  CommunicationMgr mgr;
  Recorder cb;
  mgr.sendHttpData(server_.tlsUrl("localhost").c_str(), "x", 1, &cb);
  ASSERT_TRUE(pumpUntil(mgr, [&] { return !cb.replies.empty(); }));
}

TEST_F(HttpsTest, UntrustedOrMisnamedServersFailWithoutACallback) {
  ASSERT_TRUE(server_.setReply(replyEnvelope()));
  zeltest::ScopedResolver names;
  names.add("elsewhere.test", zeltest::kLoopback);
  struct Case {
    const char* name;
    std::string ca;
    std::string host;
  };
  const Case cases[] = {{"unknown CA", server_.otherCaFile(), "127.0.0.1"},
                        {"name not in the certificate", server_.caFile(), "elsewhere.test"}};
  for (const Case& c : cases) {
    Settings::set(kHttpCaFileSetting, c.ca);
    CHttpTransfer t;
    ASSERT_EQ(t.setURL(server_.tlsUrl(c.host).c_str()), 1) << c.name;
    t.send("x", 1);
    CHttpTransfer::EError err = CHttpTransfer::eNoError;
    EXPECT_TRUE(zeltest::waitFor(
        [&] {
          t.handle();
          return t.error(err);
        },
        10000))
        << c.name;
    EXPECT_EQ(err, CHttpTransfer::eTlsFailed) << c.name;
    EXPECT_EQ(t.getReceivedContentDataLen(), 0) << c.name;

    CommunicationMgr mgr;
    Recorder cb;
    mgr.sendHttpData(server_.tlsUrl(c.host).c_str(), "x", 1, &cb);
    EXPECT_TRUE(pumpUntil(mgr, [&] { return mgr.pendingHttpCount() == 0; })) << c.name;
    EXPECT_TRUE(cb.replies.empty()) << c.name;
  }
}

TEST_F(HttpsTest, PlainHttpStillWorksWhereASettingAsksForIt) {
  ASSERT_TRUE(server_.setReply(replyEnvelope()));
  CommunicationMgr mgr;
  Recorder cb;
  mgr.sendHttpData(server_.plainUrl().c_str(), "x", 1, &cb);
  ASSERT_TRUE(pumpUntil(mgr, [&] { return !cb.replies.empty(); }));
}

TEST_F(HttpsTest, AMalformedReplyIsDroppedAndClosingCallsNoCallback) {
  ASSERT_TRUE(server_.setReply(hex("0A 01 27 10 0B")));  // a head without uin or ticket
  CommunicationMgr mgr;
  Recorder cb;
  mgr.sendHttpData(server_.tlsUrl().c_str(), "x", 1, &cb);
  ASSERT_TRUE(pumpUntil(mgr, [&] { return mgr.pendingHttpCount() == 0; }));
  EXPECT_TRUE(cb.replies.empty());
  mgr.sendHttpData(server_.tlsUrl().c_str(), "x", 1, &cb);
  mgr.closeHttpTransfer();
  EXPECT_EQ(mgr.pendingHttpCount(), 0u);
  EXPECT_TRUE(cb.replies.empty());
}

TEST_F(HttpsTest, AnEmptyReplyNeverCompletesAndStaysPending) {
  ASSERT_TRUE(server_.setReply({}));  // Content-Length: 0
  CommunicationMgr mgr;
  Recorder cb;
  mgr.sendHttpData(server_.tlsUrl().c_str(), "x", 1, &cb);
  // The access log line is written once the reply went out.
  ASSERT_TRUE(pumpUntil(mgr, [&] { return !server_.requestBodies().empty(); }));
  for (int i = 0; i < 50; ++i) mgr.handle();
  EXPECT_EQ(mgr.pendingHttpCount(), 1u);
  EXPECT_TRUE(cb.replies.empty());
  mgr.removeHttpCallback(&cb);
  EXPECT_EQ(mgr.pendingHttpCount(), 0u);
}

TEST(HttpServiceUrls, DefaultToHttpsAndFollowTheirSettings) {
  EXPECT_EQ(friendServiceUrl().rfind("https://", 0), 0u);
  EXPECT_EQ(giftCodeUrl(), friendServiceUrl());
  Settings::set(kFriendServiceUrlSetting, "http://127.0.0.1:9/friends");
  EXPECT_EQ(friendServiceUrl(), "http://127.0.0.1:9/friends");
  EXPECT_EQ(giftCodeUrl(), "http://127.0.0.1:9/friends");
  Settings::set(kGiftCodeUrlSetting, "https://gifts.test/friends");
  EXPECT_EQ(giftCodeUrl(), "https://gifts.test/friends");
  Settings::unset(kFriendServiceUrlSetting);
  Settings::unset(kGiftCodeUrlSetting);
}

}  // namespace
