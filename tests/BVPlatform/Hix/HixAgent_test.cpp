// The agent against the test peer's Hix endpoint and servers that fail at
// transport level.
#include "BVPlatform/Hix/RMIModel/HixAgent.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "support/fs/TestDir.h"
#include "support/sdkpeer/HixPeer.h"
#include "support/sdkpeer/SdkPeer.h"

namespace {

using hix::HixPacket;
using wyz::Bytes;

class ListDelegate : public hix::HixAgentDelegate {
 public:
  explicit ListDelegate(std::vector<std::string> urls) : urls_(std::move(urls)) {}
  std::optional<std::string> serverUrl() override {
    std::lock_guard<std::mutex> g(lock_);
    if (next_ >= urls_.size()) return std::nullopt;
    return urls_[next_];
  }
  void invalidateServerUrl(const std::string& url) override {
    std::lock_guard<std::mutex> g(lock_);
    invalidated.push_back(url);
    if (next_ < urls_.size() && urls_[next_] == url) ++next_;
  }
  std::string userAgent() override { return "VarnokTest/1.0"; }
  std::string lumoAuth() override { return "auth-token"; }
  std::string lumoGuid() override { return "guid"; }
  std::string lumoUA() override { return "ua"; }
  std::vector<std::string> invalidated;

 private:
  std::mutex lock_;
  std::vector<std::string> urls_;
  size_t next_ = 0;
};

class HixAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    peer = zeltest::startTrustedTlsPeer(zeltest::testFile("pki"), error);
    ASSERT_TRUE(peer) << error;
    hixPeer.reset(new zeltest::HixPeer(*peer));
    HixPacket reply;
    hix::setInt(7, reply.attributes(), "r");
    ASSERT_TRUE(reply.toData(replyBytes));
    hixPeer->reply(std::string(replyBytes.begin(), replyBytes.end()));
  }
  void TearDown() override { zelframe::Settings::unset("http.ca_file"); }

  std::string dead(zeltest::RawListener& l) {
    return "https://127.0.0.1:" + std::to_string(l.port()) + "/hix";
  }
  std::string good() { return peer->url(zeltest::HixPeer::kPath); }

  // The block form, waited for; how often the handler ran.
  std::shared_ptr<HixPacket> callAsync(hix::HixAgent& agent, int& calls,
                                       std::shared_ptr<hix::HixHttpRequest>* req) {
    std::mutex m;
    std::condition_variable cv;
    std::shared_ptr<HixPacket> got;
    calls = 0;
    auto r = agent.invocation("func", HixPacket::packet(), [&](std::shared_ptr<HixPacket> p) {
      std::lock_guard<std::mutex> g(m);
      got = p;
      ++calls;
      cv.notify_all();
    });
    std::unique_lock<std::mutex> g(m);
    cv.wait_for(g, std::chrono::seconds(20), [&] { return calls > 0; });
    g.unlock();
    // A second answer could only come from the call's work, which holds
    // the request until it is done: once only this copy is left, the
    // count is final.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (r.use_count() > 1 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(r.use_count(), 1) << "the call's work never ended";
    if (req) *req = r;
    return got;
  }

  std::unique_ptr<zeltest::SdkPeer> peer;
  std::unique_ptr<zeltest::HixPeer> hixPeer;
  Bytes replyBytes;
  zeltest::RawListener deadOne{zeltest::RawBehaviour::closeAfterBytes(0)};
  zeltest::RawListener deadTwo{zeltest::RawBehaviour::closeAfterBytes(0)};
};

TEST_F(HixAgentTest, FailOverMovesAcrossThreeServersAndAnswersOnce) {
  for (bool blockForm : {true, false}) {
    auto delegate =
        std::make_shared<ListDelegate>(std::vector<std::string>{dead(deadOne), dead(deadTwo), good()});
    hix::HixAgent agent("BVGameProfile");
    agent.setDelegate(delegate);
    agent.setRetryUsingOtherServers(true);
    std::shared_ptr<HixPacket> reply;
    std::shared_ptr<hix::HixHttpRequest> request;
    int calls = 1;
    if (blockForm) {
      reply = callAsync(agent, calls, &request);
    } else {
      reply = agent.invocation("func", *HixPacket::packet());
    }
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(reply) << (blockForm ? "block form" : "synchronous form");
    EXPECT_EQ(hix::intValueWithName("r", reply->attributes()), 7);
    EXPECT_EQ(delegate->invalidated, (std::vector<std::string>{dead(deadOne), dead(deadTwo)}));
    if (request) {
      EXPECT_EQ(request->responseData(), replyBytes);
    }
  }
  auto seen = hixPeer->seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].headersInOrder);
  auto sent = HixPacket::packetFromData(Bytes(seen[0].body.begin(), seen[0].body.end()));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->sServiceName().str(), "BVGameProfile");
  EXPECT_EQ(sent->sFuncName().str(), "func");
}

TEST_F(HixAgentTest, EveryServerFailingAnswersNullOnceAfterTheLast) {
  auto delegate = std::make_shared<ListDelegate>(std::vector<std::string>{dead(deadOne), dead(deadTwo)});
  hix::HixAgent agent("S");
  agent.setDelegate(delegate);
  agent.setRetryUsingOtherServers(true);
  int calls = 0;
  EXPECT_FALSE(callAsync(agent, calls, nullptr));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(delegate->invalidated.size(), 2u);

  // The synchronous form too answers only once the last server failed.
  auto again = std::make_shared<ListDelegate>(std::vector<std::string>{dead(deadOne), dead(deadTwo)});
  agent.setDelegate(again);
  EXPECT_FALSE(agent.invocation("f", *HixPacket::packet()));
  EXPECT_EQ(again->invalidated.size(), 2u);
}

TEST_F(HixAgentTest, WithoutFailOverOneFailureEndsTheCall) {
  auto delegate = std::make_shared<ListDelegate>(std::vector<std::string>{dead(deadOne), good()});
  hix::HixAgent agent("S");
  agent.setDelegate(delegate);
  EXPECT_FALSE(agent.invocation("f", *HixPacket::packet()));
  EXPECT_TRUE(delegate->invalidated.empty());
}

TEST_F(HixAgentTest, RepliesWithAWrongLengthAndPlainUrlsGiveNothing) {
  hixPeer->reply(std::string(replyBytes.begin(), replyBytes.end()), 1);
  hix::HixAgent agent("S");
  agent.setDelegate(std::make_shared<ListDelegate>(std::vector<std::string>{good()}));
  EXPECT_FALSE(agent.invocation("f", *HixPacket::packet()));

  // The call carries credentials: an http server is never posted to.
  zeltest::SdkPeer plain;
  ASSERT_TRUE(plain.start());
  zeltest::HixPeer plainHix(plain);
  plainHix.reply(std::string(replyBytes.begin(), replyBytes.end()));
  agent.setDelegate(
      std::make_shared<ListDelegate>(std::vector<std::string>{plain.url(zeltest::HixPeer::kPath)}));
  EXPECT_FALSE(agent.invocation("f", *HixPacket::packet()));
  EXPECT_TRUE(plainHix.seen().empty());
}

TEST_F(HixAgentTest, AnAgentNeedsItsServiceNameAndDelegate) {
  hix::HixAgent unnamed;
  unnamed.setDelegate(std::make_shared<ListDelegate>(std::vector<std::string>{good()}));
  EXPECT_THROW(unnamed.invocation("f", *HixPacket::packet()), wyz::AssertionFailure);
  hix::HixAgent alone("S");
  EXPECT_THROW(alone.invocation("f", *HixPacket::packet()), wyz::AssertionFailure);
  EXPECT_TRUE(hixPeer->seen().empty());
}

}  // namespace
