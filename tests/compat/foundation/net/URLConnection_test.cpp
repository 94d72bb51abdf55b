#include "compat/foundation/net/NSURLConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "base/system/zelReplyLimit.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/SdkPeer.h"

namespace fnd {
namespace {

using zeltest::PeerReply;
using zeltest::SdkPeer;

// Writes down every delegate call as a line, and checks they come on the
// thread that started the connection.
class Recorder : public NSURLConnectionDelegate {
 public:
  std::vector<std::string> events;
  std::string body;
  NSError error;
  NSHTTPURLResponse response;
  bool ended = false;
  bool offThread = false;
  std::thread::id thread = std::this_thread::get_id();
  // Redirects: what the delegate does with the proposed request.
  std::function<bool(NSURLRequest&, const NSHTTPURLResponse*)> onRedirect;
  std::function<void(NSURLConnection*)> onResponse;

  bool connectionWillSendRequestRedirectResponse(NSURLConnection*, NSURLRequest& request,
                                                 const NSHTTPURLResponse* redirect) override {
    check();
    events.push_back(redirect
                         ? "redirect " + std::to_string(redirect->statusCode()) + " to " + path(request.URL())
                         : "request " + path(request.URL()));
    return onRedirect ? onRedirect(request, redirect) : true;
  }
  void connectionDidReceiveResponse(NSURLConnection* c, const NSHTTPURLResponse& r) override {
    check();
    events.push_back("response " + std::to_string(r.statusCode()));
    response = r;
    if (onResponse) onResponse(c);
  }
  void connectionDidReceiveData(NSURLConnection*, const Bytes& data) override {
    check();
    if (events.empty() || events.back() != "data") events.push_back("data");
    body.append(data.begin(), data.end());
  }
  void connectionDidFailWithError(NSURLConnection*, const NSError& e) override {
    check();
    events.push_back("fail " + std::to_string(e.code()));
    error = e;
    ended = true;
  }
  void connectionDidFinishLoading(NSURLConnection*) override {
    check();
    events.push_back("finish");
    ended = true;
  }

  // Turns the caller's run loop until the connection ended.
  bool waitForEnd(double seconds = 10) {
    return NSRunLoop::currentRunLoop()->runUntil([this] { return ended; }, seconds);
  }

 private:
  void check() { offThread = offThread || std::this_thread::get_id() != thread; }
  static std::string path(const std::string& url) {
    size_t at = url.find('/', url.find("//") + 2);
    return at == std::string::npos ? "/" : url.substr(at);
  }
};

class URLConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.start()) << peer.error(); }
  void TearDown() override { zelframe::Settings::unset("http.ca_file"); }
  SdkPeer peer;
};

using Events = std::vector<std::string>;

TEST_F(URLConnectionTest, EventsComeInOrderOnTheStartingThreadsRunLoop) {
  std::vector<uint8_t> bytes = zeltest::patternBytes(300000, 3);
  std::string body(bytes.begin(), bytes.end());
  PeerReply reply = PeerReply::text(200, body, "text/plain; charset=UTF-8");
  reply.headers.emplace_back("X-Peer", "yes");
  peer.on("/data", reply);
  Recorder rec;
  auto c = NSURLConnection::connectionWithRequest(NSURLRequest(peer.url("/data?q=1")), &rec);
  EXPECT_TRUE(c->isLoading());
  c.reset();  // a started connection keeps itself until it ends
  ASSERT_TRUE(rec.waitForEnd());
  EXPECT_EQ((Events{"request /data?q=1", "response 200", "data", "finish"}), rec.events);
  EXPECT_FALSE(rec.offThread);
  EXPECT_EQ(body, rec.body);
  EXPECT_EQ("yes", rec.response.valueForHTTPHeaderField("x-peer"));
  EXPECT_EQ(300000, rec.response.expectedContentLength());
  EXPECT_EQ("text/plain", rec.response.MIMEType());
  EXPECT_EQ("utf-8", rec.response.textEncodingName());
  EXPECT_EQ(peer.url("/data?q=1"), rec.response.URL());
}

TEST_F(URLConnectionTest, APostCarriesItsBodyAndHeaders) {
  peer.on("/post", PeerReply::json("{}"));
  NSURLRequest req(peer.url("/post"), NSURLRequestReloadIgnoringLocalCacheData, 5);
  req.setHTTPMethod("POST");
  req.setHTTPBody(std::string("a=1&b=%E4%B8%AD"));
  req.setValueForHTTPHeaderField("keep-alive", "Connection");
  Recorder rec;
  auto c = NSURLConnection::connectionWithRequest(req, &rec);
  ASSERT_TRUE(rec.waitForEnd());
  EXPECT_EQ("finish", rec.events.back());
  auto got = peer.requestsTo("/post");
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ("POST", got[0].method);
  EXPECT_EQ("\xE4\xB8\xAD", got[0].formValue("b"));
  EXPECT_EQ("keep-alive", got[0].header("Connection"));
  EXPECT_EQ("", got[0].header("Expect"));
}

TEST_F(URLConnectionTest, RedirectsAskTheDelegateAndGoWhereItSays) {
  struct Case {
    const char* name;
    int status;
    bool repost;  // the delegate puts the POST and its body back
    const char* method;
    const char* body;
  } cases[] = {
      {"302 turns a POST into a GET", 302, false, "GET", ""},
      {"302 re-posted by the delegate", 302, true, "POST", "payload"},
      {"307 keeps the POST", 307, false, "POST", "payload"},
  };
  for (auto const& k : cases) {
    peer.clearRequests();
    peer.on("/old", PeerReply::redirect("/new?x=2", k.status));
    peer.on("/new", PeerReply::text(200, "moved here"));
    NSURLRequest req(peer.url("/old"));
    req.setHTTPMethod("POST");
    req.setHTTPBody(std::string("payload"));
    Recorder rec;
    rec.onRedirect = [&](NSURLRequest& r, const NSHTTPURLResponse* redirect) {
      if (redirect && k.repost) {
        r.setHTTPMethod("POST");
        r.setHTTPBody(std::string("payload"));
      }
      return true;
    };
    auto c = NSURLConnection::connectionWithRequest(req, &rec);
    ASSERT_TRUE(rec.waitForEnd()) << k.name;
    EXPECT_EQ((Events{"request /old", "redirect " + std::to_string(k.status) + " to /new?x=2", "response 200",
                      "data", "finish"}),
              rec.events)
        << k.name;
    EXPECT_EQ("moved here", rec.body) << k.name;
    EXPECT_EQ(peer.url("/new?x=2"), c->currentRequest().URL()) << k.name;
    auto got = peer.requestsTo("/new");
    ASSERT_EQ(1u, got.size()) << k.name;
    EXPECT_EQ(k.method, got[0].method) << k.name;
    EXPECT_EQ(k.body, got[0].body) << k.name;
  }
}

TEST_F(URLConnectionTest, ARefusedRedirectEndsWithTheRedirectResponse) {
  peer.on("/old", PeerReply::redirect("/new"));
  Recorder rec;
  rec.onRedirect = [](NSURLRequest&, const NSHTTPURLResponse* redirect) { return redirect == nullptr; };
  auto c = NSURLConnection::connectionWithRequest(NSURLRequest(peer.url("/old")), &rec);
  ASSERT_TRUE(rec.waitForEnd());
  EXPECT_EQ((Events{"request /old", "redirect 302 to /new", "response 302", "finish"}), rec.events);
  EXPECT_TRUE(peer.requestsTo("/new").empty());
}

TEST_F(URLConnectionTest, SilenceLongerThanTheTimeOutFailsTheConnection) {
  PeerReply slow = PeerReply::text(200, "too late");
  slow.delayMs = 30000;
  peer.on("/slow", slow);
  Recorder rec;
  auto c = NSURLConnection::connectionWithRequest(
      NSURLRequest(peer.url("/slow"), NSURLRequestUseProtocolCachePolicy, 0.3), &rec);
  ASSERT_TRUE(rec.waitForEnd());
  EXPECT_EQ((Events{"request /slow", "fail -1001"}), rec.events);
  EXPECT_EQ(NSURLErrorDomain, rec.error.domain());
  EXPECT_FALSE(c->isLoading());
}

TEST_F(URLConnectionTest, AServerClosingMidBodyFailsAfterThePartThatCame) {
  PeerReply cut = PeerReply::text(200, std::string(50000, 'x'));
  cut.closeAfterBodyBytes = 20000;
  peer.on("/cut", cut);
  Recorder rec;
  auto c = NSURLConnection::connectionWithRequest(NSURLRequest(peer.url("/cut")), &rec);
  ASSERT_TRUE(rec.waitForEnd());
  EXPECT_EQ((Events{"request /cut", "response 200", "data", "fail -1005"}), rec.events);
  EXPECT_EQ(20000u, rec.body.size());
}

TEST_F(URLConnectionTest, NothingFollowsACancel) {
  peer.on("/big", PeerReply::text(200, std::string(4 << 20, 'b')));
  Recorder rec;
  rec.onResponse = [](NSURLConnection* c) { c->cancel(); };
  auto c = NSURLConnection::connectionWithRequest(NSURLRequest(peer.url("/big")), &rec);
  auto loop = NSRunLoop::currentRunLoop();
  ASSERT_TRUE(loop->runUntil([&] { return rec.events.size() >= 2; }, 10));
  EXPECT_FALSE(c->isLoading());
  // Data the worker had posted before the cancel is dropped.
  loop->runUntil([] { return false; }, 0.3);
  EXPECT_EQ((Events{"request /big", "response 200"}), rec.events);
}

TEST_F(URLConnectionTest, HttpsIsVerifiedAgainstTheConfiguredCaFile) {
  zeltest::TempDir dir;
  SdkPeer::Options o;
  o.tls = true;
  o.pkiDir = dir.path();
  SdkPeer tls(o);
  ASSERT_TRUE(tls.start()) << tls.error();
  tls.on("/secure", PeerReply::text(200, "sealed"));

  zelframe::Settings::set("http.ca_file", tls.caFile());
  Recorder ok;
  auto c1 = NSURLConnection::connectionWithRequest(NSURLRequest(tls.url("/secure")), &ok);
  ASSERT_TRUE(ok.waitForEnd());
  EXPECT_EQ("finish", ok.events.back());
  EXPECT_EQ("sealed", ok.body);
  NSHTTPURLResponse syncResponse;
  NSError syncError;
  auto syncBody =
      NSURLConnection::sendSynchronousRequest(NSURLRequest(tls.url("/secure")), &syncResponse, &syncError);
  ASSERT_TRUE(syncBody.has_value()) << syncError.description();
  EXPECT_EQ("sealed", std::string(syncBody->begin(), syncBody->end()));

  zelframe::Settings::set("http.ca_file", tls.otherCaFile());
  Recorder refused;
  auto c2 = NSURLConnection::connectionWithRequest(NSURLRequest(tls.url("/secure")), &refused);
  ASSERT_TRUE(refused.waitForEnd());
  EXPECT_EQ((Events{"request /secure", "fail " + std::to_string(NSURLErrorServerCertificateUntrusted)}),
            refused.events);
  EXPECT_EQ(2u, tls.requestCount());
}

TEST_F(URLConnectionTest, TheSynchronousRequestFollowsRedirectsAndTimesOut) {
  peer.on("/old", PeerReply::redirect("/new", 301));
  peer.on("/new", PeerReply::text(201, "here"));
  PeerReply slow = PeerReply::text(200, "late");
  slow.delayMs = 30000;
  peer.on("/slow", slow);

  NSHTTPURLResponse response;
  NSError error;
  auto body = NSURLConnection::sendSynchronousRequest(NSURLRequest(peer.url("/old")), &response, &error);
  ASSERT_TRUE(body.has_value()) << error.description();
  EXPECT_EQ("here", std::string(body->begin(), body->end()));
  EXPECT_EQ(201, response.statusCode());
  EXPECT_EQ(peer.url("/new"), response.URL());

  auto none = NSURLConnection::sendSynchronousRequest(
      NSURLRequest(peer.url("/slow"), NSURLRequestUseProtocolCachePolicy, 0.3), &response, &error);
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(NSURLErrorTimedOut, error.code());

  auto refused = NSURLConnection::sendSynchronousRequest(
      NSURLRequest("http://127.0.0.1:" + std::to_string(zeltest::unusedLoopbackPort()) + "/"), &response,
      &error);
  EXPECT_FALSE(refused.has_value());
  EXPECT_EQ(NSURLErrorCannotConnectToHost, error.code());
  EXPECT_NE(std::string::npos, error.description().find("Error Domain=NSURLErrorDomain Code=-1004 \""));
}

// The synchronous request keeps a body up to `http.max_reply_bytes`; one
// byte more, announced or sent, fails it and nothing of the body comes back.
// Replies at and past a limit of 100 bytes, for both kinds of request.
struct LimitCase {
  const char* name;
  std::string reply;
  bool refused;
};
const std::string kAtTheLimit(100, 'a');

std::vector<LimitCase> limitCases() {
  using zeltest::FaultHttpServer;
  const std::string& at = kAtTheLimit;
  const std::string over(101, 'a');
  return {
      {"length at the limit", FaultHttpServer::reply(200, "OK", at), false},
      {"length past it", FaultHttpServer::reply(200, "OK", over), true},
      {"announced past it, two bytes sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551615\r\n\r\nab", true},
      {"unannounced past it", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + over, true},
      {"unannounced and long", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1 << 20, 'e'),
       true},
      {"chunked at it", FaultHttpServer::chunkedReply(at, {60, 40}), false},
      {"chunked past it", FaultHttpServer::chunkedReply(over, {60, 41}), true},
  };
}

TEST(SynchronousRequest, BodiesStopAtTheLimit) {
  using zeltest::FaultHttpServer;
  const std::string& at = kAtTheLimit;
  const std::vector<LimitCase> cases = limitCases();
  zelframe::Settings::set(zelframe::kHttpMaxReplySetting, "100");
  for (const LimitCase& c : cases) {
    FaultHttpServer server([&](const zeltest::HttpRequest&, zeltest::HttpConnection& conn) {
      conn.send(c.reply);
      conn.close();
    });
    NSHTTPURLResponse response;
    NSError error;
    auto body = NSURLConnection::sendSynchronousRequest(NSURLRequest(server.url("/x")), &response, &error);
    EXPECT_EQ(c.refused, !body.has_value()) << c.name << ": " << error.description();
    if (c.refused) {
      EXPECT_EQ(NSURLErrorDataLengthExceedsMaximum, error.code()) << c.name;
      EXPECT_NE(std::string::npos, error.description().find("goes past 100 bytes")) << c.name;
    } else if (body) {
      EXPECT_EQ(at, std::string(body->begin(), body->end())) << c.name;
    }
  }
  zelframe::Settings::unset(zelframe::kHttpMaxReplySetting);
}

// Resident memory's high-water mark in KiB, reset to the current size
// first when `reset`.
long residentPeakKiB(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream in("/proc/self/status");
  std::string word;
  while (in >> word)
    if (word == (reset ? "VmRSS:" : "VmHWM:")) {
      long kib = -1;
      in >> kib;
      return kib;
    }
  return -1;
}

// A peer sending 64 MiB: the request fails at the limit, drops the
// connection, and the process's resident peak stays far below the body.
TEST(SynchronousRequest, AnEndlessReplyIsRefusedWithinBoundedMemory) {
  using zeltest::FaultHttpServer;
  const size_t kPiece = 1 << 20;
  const int kPieces = 64;
  struct Case {
    const char* name;
    const char* head;
    bool chunked;
  };
  const Case cases[] = {
      {"announced", "HTTP/1.1 200 OK\r\nContent-Length: 67108864\r\n\r\n", false},
      {"unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", false},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", true},
  };
  zelframe::Settings::set(zelframe::kHttpMaxReplySetting, std::to_string(kPiece).c_str());
  for (const Case& c : cases) {
    std::atomic<int> sent{0};
    std::atomic<bool> served{false};
    const std::string piece(kPiece, 'z');
    FaultHttpServer server([&](const zeltest::HttpRequest&, zeltest::HttpConnection& conn) {
      bool ok = conn.send(c.head);
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", kPiece);
      for (int i = 0; ok && i < kPieces; ++i) {
        ok = (!c.chunked || conn.send(size)) && conn.send(piece) && (!c.chunked || conn.send("\r\n"));
        if (ok) ++sent;
      }
      served = true;
    });
    long base = residentPeakKiB(true);
    ASSERT_LT(0, base) << "no resident size to measure";
    NSHTTPURLResponse response;
    NSError error;
    auto body = NSURLConnection::sendSynchronousRequest(NSURLRequest(server.url("/big")), &response, &error);
    EXPECT_FALSE(body.has_value()) << c.name;
    EXPECT_EQ(NSURLErrorDataLengthExceedsMaximum, error.code()) << c.name;
    // The peer finds the connection gone long before its last piece.
    ASSERT_TRUE(zeltest::waitFor([&] { return served.load(); }, 20000)) << c.name;
    EXPECT_GT(kPieces, sent.load()) << c.name;
    long grown = residentPeakKiB(false) - base;
    EXPECT_GT(16 * 1024, grown) << c.name << ": the peak grew by " << grown << " KiB";
  }
  zelframe::Settings::unset(zelframe::kHttpMaxReplySetting);
}

}  // namespace
namespace {

// The asynchronous connection keeps a body up to `http.max_reply_bytes`
// too: past it, announced or sent, the delegate is told that instead of
// the end, after no more than the limit of data, and the transfer stops.
TEST(AsynchronousRequest, BodiesStopAtTheLimit) {
  using zeltest::FaultHttpServer;
  const std::string& at = kAtTheLimit;
  const std::vector<LimitCase> cases = limitCases();
  zelframe::Settings::set(zelframe::kHttpMaxReplySetting, "100");
  for (const LimitCase& c : cases) {
    FaultHttpServer server([&](const zeltest::HttpRequest&, zeltest::HttpConnection& conn) {
      conn.send(c.reply);
      conn.close();
    });
    Recorder rec;
    NSURLConnection::connectionWithRequest(NSURLRequest(server.url("/x")), &rec);
    ASSERT_TRUE(rec.waitForEnd()) << c.name;
    EXPECT_FALSE(rec.offThread) << c.name;
    if (c.refused) {
      EXPECT_EQ("fail " + std::to_string(NSURLErrorDataLengthExceedsMaximum), rec.events.back()) << c.name;
      EXPECT_NE(std::string::npos, rec.error.description().find("goes past 100 bytes")) << c.name;
      EXPECT_GE(100u, rec.body.size()) << c.name;
    } else {
      EXPECT_EQ("finish", rec.events.back()) << c.name;
      EXPECT_EQ(at, rec.body) << c.name;
    }
  }
  zelframe::Settings::unset(zelframe::kHttpMaxReplySetting);
}

}  // namespace
}  // namespace fnd
