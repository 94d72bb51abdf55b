#include "support/sdkpeer/BelvoService.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/net/NetTestUtil.h"

namespace zeltest {
namespace {

// One POST over a fresh connection; the status line and body that came back.
std::string post(uint16_t port, const std::string& target, const std::string& body) {
  int fd = connectToLoopback(port);
  if (fd < 0) return "no connection";
  std::string bytes = "POST " + target +
                      " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

const char* const kBody =
    "{\"appid\":\"A1\",\"channel\":\"c\",\"offerid\":\"o\",\"platform\":\"desktop_m_lumo\",\"os\":\"iap\","
    "\"userid\":\"u\",\"flag\":2}";

std::string query(const std::string& appid, long long t, const std::string& sig) {
  return "?appid=" + appid + "&version=1.3.0.7i&timestamp=" + std::to_string(t) + "&sig=" + sig + "&encode=1";
}

TEST(BelvoServiceTest, ChecksTheSignedUrlTheSkewAndTheBody) {
  SdkPeer peer;
  ASSERT_TRUE(peer.start()) << peer.error();
  BelvoService::Options o;
  o.appKeys = {{"A1", "KEY1"}};
  o.now = [] { return 1000000LL; };
  BelvoService service(peer, o);
  const long long t = 1000000;
  const std::string good = BelvoService::signatureOf("KEY1", std::to_string(t));
  EXPECT_EQ("be316b3a09cd11d7f9b7b7398737fd17", good);
  struct Case {
    std::string target;
    std::string body;
    const char* problem;
    const char* status;
  } cases[] = {
      {BelvoService::kLoginInfo + query("A1", t, good), kBody, "", "200"},
      {BelvoService::kLoginInfo +
           query("A1", t + 301, BelvoService::signatureOf("KEY1", std::to_string(t + 301))),
       kBody, "timestamp skew", "400"},
      {BelvoService::kLoginInfo + query("A1", t, "0000"), kBody, "bad signature", "403"},
      {BelvoService::kLoginInfo + query("B2", t, good), kBody, "bad signature", "403"},
      {std::string(BelvoService::kLoginInfo) + "?version=1.3.0.7i&appid=A1&timestamp=1000000&sig=" + good +
           "&encode=1",
       kBody, "query out of order", "400"},
      {BelvoService::kLoginInfo + query("A1", t, good), "{\"appid\":\"A1\"}", "missing channel", "400"},
      {BelvoService::kLoginInfo + query("A1", t, good), "not json", "no JSON body", "400"},
      {BelvoService::kTavviFirstLogin + query("A1", t, good), kBody, "missing code", "400"},
  };
  for (const Case& c : cases) {
    std::string reply = post(peer.port(), c.target, c.body);
    EXPECT_EQ(0u, reply.find(std::string("HTTP/1.1 ") + c.status)) << c.target << "\n" << reply;
    EXPECT_EQ(c.problem, service.seen().back().problem) << c.target;
  }
  EXPECT_NE(std::string::npos, post(peer.port(), cases[0].target, kBody).find("\"pfKey\""));
}

TEST(BelvoServiceTest, ScriptedRepliesAnswerAGoodRequest) {
  SdkPeer peer;
  ASSERT_TRUE(peer.start()) << peer.error();
  BelvoService::Options o;
  o.appKeys = {{"A1", "KEY1"}};
  o.now = [] { return 1000000LL; };
  o.timeoutDelayMs = 200;
  BelvoService service(peer, o);
  const std::string target =
      BelvoService::kLoginInfo + query("A1", 1000000, BelvoService::signatureOf("KEY1", "1000000"));
  struct Case {
    BelvoService::Reply reply;
    const char* has;
    const char* lacks;
  } cases[] = {
      {BelvoService::Reply::Success, "\"BVRefreshTAVVIToken\":1", "fail"},
      {BelvoService::Reply::MessageFail, "\"msg\":\"fail\"", "pfKey"},
      {BelvoService::Reply::Status500, "HTTP/1.1 500", "success"},
      {BelvoService::Reply::Timeout, "\"pf\"", "fail"},
      {BelvoService::Reply::MissingFields, "\"msg\":\"success\"", "pfKey"},
      {BelvoService::Reply::PartialFuncs, "\"funcs\":{\"BVLoginLumo\":1}", "BVSendToLumo"},
  };
  for (const auto& c : cases) {
    service.script(BelvoService::kLoginInfo, c.reply);
    std::string reply = post(peer.port(), target, kBody);
    EXPECT_NE(std::string::npos, reply.find(c.has)) << reply;
    EXPECT_EQ(std::string::npos, reply.find(c.lacks)) << reply;
  }
}

}  // namespace
}  // namespace zeltest
