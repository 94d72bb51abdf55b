#include "sources/common/network/CommunicateInterface.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "sources/common/model/NSRequestPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "support/clock/FakeClock.h"

namespace vnytest {
namespace {

using zeltest::VnyPeerScript;

const int kEchoCmd = 110;
const int kReplyCmd = 9301;

class Recorder : public vny::AnaCommunicationRequestDelegate {
 public:
  void failWithError(const fnd::NSError& error) override { errors.push_back(error); }
  void succeedWithResponse(const std::shared_ptr<vny::NSResponsePackage>& response) override {
    responses.push_back(response);
  }
  size_t told() const { return errors.size() + responses.size(); }
  std::vector<fnd::NSError> errors;
  std::vector<std::shared_ptr<vny::NSResponsePackage>> responses;
};

class CommunicateInterfaceTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    vny::AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<TextReply>(kReplyCmd);
    zeltest::VnyPeerAnswer answer;
    answer.cmd = kReplyCmd;
    answer.body = textBodyBytes("strategy of the server");
    answer.serverTime = 1400000000500;
    script_.answers[kEchoCmd] = answer;
    engine_.setServUrl(reportUrl());
    engine_.requestKey = "detail";
    engine_.requestService = "upload";
    engine_.requestFunc = "access";
    engine_.encKey = "%~=Q&Z+?";
    engine_.encPubKey = "R[+W-J=]";
  }

  std::shared_ptr<vny::NSRequestPackage> package(const std::string& text = "records") {
    auto p = vny::NSRequestPackage::initWithData("app-1", "1.0", "vny", "1.7.2", kEchoCmd,
                                                 std::make_shared<TextBody>(text));
    p->lumoua = "10001";
    return p;
  }

  // Starts one exchange and turns this thread's run loop until told.
  void exchange(int timeout = 0, size_t expectTold = 1) {
    engine_.communicateWithSeverAsync(package(), &recorder_, timeout);
    fnd::NSRunLoop::currentRunLoop()->runUntil([&] { return recorder_.told() >= expectTold; }, 20.0);
  }

  vny::CommunicateInterface engine_;
  Recorder recorder_;
};

TEST_F(CommunicateInterfaceTest, PostsTheEnvelopeAndHandsBackTheDecodedReply) {
  exchange();
  ASSERT_EQ(1u, recorder_.responses.size());
  ASSERT_TRUE(recorder_.errors.empty()) << recorder_.errors[0].description();
  auto reply = recorder_.responses[0];
  EXPECT_EQ(0, reply->result);
  EXPECT_EQ(kReplyCmd, reply->cmd);
  EXPECT_EQ(1400000000500LL, reply->serverTime);
  EXPECT_EQ("10.1.2.3", reply->gateWayIp.value_or("nil"));
  auto body = std::dynamic_pointer_cast<TextReply>(reply->sBuffer);
  ASSERT_TRUE(body);
  EXPECT_EQ("strategy of the server", body->text);

  auto uploads = vnyPeer_->uploads();
  ASSERT_EQ(1u, uploads.size());
  const zeltest::VnyPeerUpload& u = uploads[0];
  ASSERT_TRUE(u.opened) << u.error;
  EXPECT_EQ("upload", u.service);
  EXPECT_EQ("access", u.func);
  EXPECT_EQ("detail", u.attribute);
  EXPECT_EQ(2, u.platformId);
  EXPECT_EQ(kEchoCmd, u.cmd);
  EXPECT_EQ("app-1", u.productId);
  EXPECT_EQ("10001", u.lumoua);
  EXPECT_EQ(1, u.encryType);
  EXPECT_EQ(2, u.zipType);
  EXPECT_EQ(textBodyBytes("records"), u.body);
  EXPECT_TRUE(engine_.isFinish());
  EXPECT_FALSE(engine_.isRunning());
  EXPECT_EQ(long(u.bodyBytes) + 430, engine_.upFlow());
  EXPECT_EQ(long(vnyPeer_->encodeAnswer(script_.answers[kEchoCmd]).size()) + 66, engine_.downFlow());
  EXPECT_TRUE(engine_.isWiFi());
}

TEST_F(CommunicateInterfaceTest, BadRepliesEndInTheirErrors) {
  struct Case {
    const char* name;
    VnyPeerScript::Reply reply;
    const char* domain;
    long code;
  } cases[] = {
      {"empty body", VnyPeerScript::Reply::Empty, vny::kAnalyticsErrorDomain, 13},
      {"500 with a body", VnyPeerScript::Reply::ServerError, vny::kAnalyticsErrorDomain, 16},
      {"garbage", VnyPeerScript::Reply::Garbage, vny::kAnalyticsErrorDomain, 7},
      {"length prefix of three bytes", VnyPeerScript::Reply::BadLength, vny::kAnalyticsErrorDomain, 7},
      {"no cipher or compression fields", VnyPeerScript::Reply::NoAlgorithms, vny::kAnalyticsErrorDomain, 5},
      {"redirect to another host", VnyPeerScript::Reply::ForeignRedirect, vny::kAnalyticsErrorDomain, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_.reply = c.reply;
    recorder_ = Recorder();
    vnyPeer_->clear();
    exchange();
    ASSERT_EQ(1u, recorder_.errors.size());
    EXPECT_TRUE(recorder_.responses.empty());
    EXPECT_EQ(c.domain, recorder_.errors[0].domain());
    EXPECT_EQ(c.code, recorder_.errors[0].code()) << recorder_.errors[0].description();
    EXPECT_EQ(1u, vnyPeer_->uploads().size()) << "nothing goes to another host";
    EXPECT_FALSE(engine_.isRunning());
  }
  script_.reply = VnyPeerScript::Reply::BadLength;
  recorder_ = Recorder();
  exchange();
  ASSERT_EQ(1u, recorder_.errors.size());
  EXPECT_NE(std::string::npos, recorder_.errors[0].localizedDescription().find("packet length too short"));
}

TEST_F(CommunicateInterfaceTest, ARedirectOnTheSameHostPostsTheBodyAgainAndMovesTheAddress) {
  script_.reply = VnyPeerScript::Reply::Redirect;
  exchange();
  ASSERT_EQ(1u, recorder_.responses.size());
  auto uploads = vnyPeer_->uploads();
  ASSERT_EQ(2u, uploads.size());
  EXPECT_EQ(script_.redirectPath, uploads[1].path);
  ASSERT_TRUE(uploads[1].opened) << uploads[1].error;
  EXPECT_EQ(textBodyBytes("records"), uploads[1].body);
  EXPECT_EQ(peer_->url(script_.redirectPath), engine_.servUrl().value_or(""));
}

TEST_F(CommunicateInterfaceTest, NoNetworkOrNoAddressSendsNothing) {
  engine_.setServUrl(std::nullopt);
  exchange();
  ASSERT_EQ(1u, recorder_.errors.size());
  EXPECT_EQ(15, recorder_.errors[0].code());
  EXPECT_EQ("error request server url is nil", recorder_.errors[0].localizedDescription());

  vny::AnaNetworkUtil::resetForTesting();
  fnd::NetworkReachability::setFlagsForTesting(0);
  engine_.setServUrl(reportUrl());
  recorder_ = Recorder();
  exchange();
  ASSERT_EQ(1u, recorder_.errors.size());
  EXPECT_EQ(11, recorder_.errors[0].code());
  EXPECT_EQ(0u, vnyPeer_->uploads().size());
}

TEST_F(CommunicateInterfaceTest, SilenceEndsTheExchangeAndTheSameEngineRetriesFine) {
  // The clock's ticks follow a set clock; the transfer's own limit (16 s of
  // real time) stays far away.
  zeltest::FakeClock clock;
  script_.reply = VnyPeerScript::Reply::Slow;
  script_.slowMs = 3000;
  engine_.communicateWithSeverAsync(package(), &recorder_, 10);
  EXPECT_EQ(15, engine_.doTimeOut());
  int ticks = 0;
  while (recorder_.told() == 0 && ticks < 40) {
    clock.advance(1000);
    fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.01);
    ++ticks;
  }
  ASSERT_EQ(1u, recorder_.errors.size());
  EXPECT_EQ(vny::kAnalyticsNetworkTimeOutError, recorder_.errors[0].domain());
  EXPECT_EQ(-1005, recorder_.errors[0].code());
  EXPECT_EQ(16, ticks) << "the first limit is 1.5 times the budget";
  EXPECT_FALSE(engine_.isRunning());

  script_.reply = VnyPeerScript::Reply::Answer;
  recorder_ = Recorder();
  exchange(10);
  ASSERT_EQ(1u, recorder_.responses.size());
  EXPECT_TRUE(recorder_.errors.empty());
}

TEST_F(CommunicateInterfaceTest, BudgetAndFirstLimit) {
  script_.reply = VnyPeerScript::Reply::Slow;
  script_.slowMs = 200;
  engine_.communicateWithSeverAsync(package(), &recorder_, 0);
  EXPECT_EQ(30, engine_.timeOutBudget()) << "Wi-Fi";
  EXPECT_EQ(45, engine_.doTimeOut());
  engine_.communicateWithSeverAsync(package(), &recorder_, 0);
  fnd::NSRunLoop::currentRunLoop()->runUntil([&] { return recorder_.told() >= 1; }, 20.0);
  EXPECT_EQ(1u, recorder_.told()) << "a second start while running tells nobody";
  EXPECT_EQ(1u, vnyPeer_->uploads().size());
}

}  // namespace
}  // namespace vnytest
