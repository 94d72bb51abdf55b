#include "support/sdkpeer/SdkPeer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/net/NetTestUtil.h"

namespace zeltest {
namespace {

// Reads until the peer closes or nothing comes for `quietMs`.
std::string readAll(int fd, int quietMs = 3000) {
  std::string out;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, quietMs) <= 0) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// One exchange over a fresh connection: what came back until the close.
std::string talk(uint16_t port, const std::string& bytes, int quietMs = 3000) {
  int fd = connectToLoopback(port);
  if (fd < 0) return "no connection";
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string out = readAll(fd, quietMs);
  ::close(fd);
  return out;
}

std::string get(uint16_t port, const std::string& target) {
  return talk(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
}

struct CurlResult {
  int exitCode = -1;
  std::string out;
};

// Runs the curl command with the given arguments (already quoted).
CurlResult curl(const std::string& args) {
  CurlResult r;
  std::string cmd = "curl -sS --max-time 20 " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class SdkPeerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.start()) << peer.error(); }
  SdkPeer peer;
};

TEST_F(SdkPeerTest, RoutesAnswerWithTheirScriptedReplies) {
  PeerReply scripted = PeerReply::text(201, "made", "text/x-test");
  scripted.headers.emplace_back("X-Extra", "one");
  peer.on("/made", scripted);
  peer.onSequence("/turns", {PeerReply::text(500, "first"), PeerReply::text(200, "second")});
  peer.onPrefix("/any/", [](const PeerRequest& r) { return PeerReply::text(200, "prefix " + r.path); });
  peer.on("/any/exact", PeerReply::text(200, "exact"));

  std::string made = get(peer.port(), "/made?x=1");
  EXPECT_EQ(0u, made.find("HTTP/1.1 201 Created\r\n")) << made;
  EXPECT_NE(std::string::npos, made.find("\r\nContent-Type: text/x-test\r\n"));
  EXPECT_NE(std::string::npos, made.find("\r\nX-Extra: one\r\n"));
  EXPECT_NE(std::string::npos, made.find("\r\nContent-Length: 4\r\n"));
  EXPECT_EQ(made.size() - 8, made.find("\r\n\r\nmade"));

  EXPECT_NE(std::string::npos, get(peer.port(), "/turns").find(" 500 "));
  EXPECT_NE(std::string::npos, get(peer.port(), "/turns").find(" 200 "));
  EXPECT_NE(std::string::npos, get(peer.port(), "/turns").find("\r\n\r\nsecond"));
  EXPECT_NE(std::string::npos, get(peer.port(), "/any/exact").find("\r\n\r\nexact"));
  EXPECT_NE(std::string::npos, get(peer.port(), "/any/else").find("\r\n\r\nprefix /any/else"));
  EXPECT_EQ(0u, get(peer.port(), "/nowhere").find("HTTP/1.1 404 "));

  auto made1 = peer.requestsTo("/made");
  ASSERT_EQ(1u, made1.size());
  EXPECT_EQ("/made?x=1", made1[0].target);
  EXPECT_EQ("1", made1[0].queryValue("x"));
  EXPECT_EQ("x", made1[0].header("host"));
  EXPECT_EQ(7u, peer.requestCount());
}

TEST_F(SdkPeerTest, KeepAliveServesRequestsInTurnOnOneConnection) {
  peer.on("/a", PeerReply::text(200, "A"));
  peer.on("/b", PeerReply::text(200, "B"));
  int fd = connectToLoopback(peer.port());
  ASSERT_GE(fd, 0);
  std::string two =
      "GET /a HTTP/1.1\r\nHost: x\r\n\r\nGET /b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ::send(fd, two.data(), two.size(), MSG_NOSIGNAL);
  std::string got = readAll(fd);
  ::close(fd);
  size_t a = got.find("\r\n\r\nA"), b = got.find("\r\n\r\nB");
  ASSERT_NE(std::string::npos, a) << got;
  ASSERT_NE(std::string::npos, b) << got;
  EXPECT_LT(a, b);
  auto reqs = peer.requests();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_EQ(reqs[0].connection, reqs[1].connection);
}

TEST_F(SdkPeerTest, RecorderParsesFormJsonAndChunkedBodies) {
  struct Case {
    const char* name;
    std::string request;
  } cases[] = {
      {"form",
       "POST /f HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 27\r\n"
       "Connection: close\r\n\r\na=1&b=two+words&c=%E4%B8%AD"},
      {"json",
       "POST /j HTTP/1.1\r\nContent-Type: json\r\nContent-Length: 22\r\nConnection: close\r\n\r\n"
       "{\"k\":[1,\"v\"],\"n\":null}"},
      {"chunked",
       "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
       "3\r\nabc\r\n5\r\ndefgh\r\n0\r\n\r\n"},
      {"bad json",
       "POST /bad HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 3\r\n"
       "Connection: close\r\n\r\n{x:"},
  };
  for (auto const& c : cases) EXPECT_EQ(0u, talk(peer.port(), c.request).find("HTTP/1.1 404 ")) << c.name;
  auto reqs = peer.requests();
  ASSERT_EQ(4u, reqs.size());
  EXPECT_EQ("1", reqs[0].formValue("a"));
  EXPECT_EQ("two words", reqs[0].formValue("b"));
  EXPECT_EQ("\xE4\xB8\xAD", reqs[0].formValue("c"));
  ASSERT_TRUE(reqs[1].isJson);
  EXPECT_EQ("v", reqs[1].json["k"][1].asString());
  EXPECT_TRUE(reqs[1].json["n"].isNull());
  EXPECT_EQ("abcdefgh", reqs[2].body);
  EXPECT_FALSE(reqs[3].isJson);
  EXPECT_EQ("{x:", reqs[3].body);
}

TEST_F(SdkPeerTest, RecorderParsesCurlsMultipartUploadBehindExpectContinue) {
  TempDir dir;
  std::vector<uint8_t> image = patternBytes(5000, 7);
  ASSERT_TRUE(writeFileBytes(dir.file("pic.png"), image));
  peer.on("/upload", PeerReply::json("{\"ok\":1}"));
  CurlResult r =
      curl("-F 'title=a b' -F 'pic=@" + dir.file("pic.png") + ";type=image/png' " + peer.url("/upload"));
  ASSERT_EQ(0, r.exitCode);
  EXPECT_EQ("{\"ok\":1}", r.out);
  auto reqs = peer.requestsTo("/upload");
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST", reqs[0].method);
  ASSERT_EQ(2u, reqs[0].parts.size());
  EXPECT_EQ("a b", reqs[0].part("title")->data);
  const PeerPart* pic = reqs[0].part("pic");
  ASSERT_NE(nullptr, pic);
  EXPECT_EQ("pic.png", pic->filename);
  EXPECT_EQ("image/png", pic->contentType);
  EXPECT_EQ(std::string(image.begin(), image.end()), pic->data);
}

TEST_F(SdkPeerTest, ClosingMidBodyCutsTheReplyShortOfItsLength) {
  PeerReply cut = PeerReply::text(200, std::string(1000, 'z'));
  cut.closeAfterBodyBytes = 100;
  peer.on("/cut", cut);
  std::string got = talk(peer.port(), "GET /cut HTTP/1.1\r\nHost: x\r\n\r\n");
  size_t headEnd = got.find("\r\n\r\n");
  ASSERT_NE(std::string::npos, headEnd);
  EXPECT_NE(std::string::npos, got.find("Content-Length: 1000\r\n"));
  EXPECT_EQ(100u, got.size() - headEnd - 4);
  CurlResult r = curl(peer.url("/cut"));
  EXPECT_EQ(18, r.exitCode);  // curl: partial file
}

TEST_F(SdkPeerTest, ADelayedReplyOutlastsAShortClientTimeOutAndStopEndsTheWait) {
  PeerReply slow = PeerReply::text(200, "late");
  slow.delayMs = 60000;
  peer.on("/slow", slow);
  CurlResult r = curl("--max-time 0.3 " + peer.url("/slow"));
  EXPECT_EQ(28, r.exitCode);  // curl: operation timed out
  EXPECT_EQ(1u, peer.requestsTo("/slow").size());
  int fd = connectToLoopback(peer.port());
  std::string req = "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n";
  ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
  ASSERT_TRUE(peer.waitForRequests(2));
  peer.stop();  // returns although the reply still waits
  EXPECT_EQ("", readAll(fd));
  ::close(fd);
}

TEST(SdkPeerTls, ServesHttpsUnderTheTestCaOnly) {
  TempDir dir;
  SdkPeer::Options o;
  o.tls = true;
  o.pkiDir = dir.path();
  SdkPeer peer(o);
  ASSERT_TRUE(peer.start()) << peer.error();
  peer.on("/secure", PeerReply::text(200, "sealed"));
  EXPECT_EQ(0u, peer.url("/secure").find("https://127.0.0.1:"));
  CurlResult ok = curl("--cacert " + peer.caFile() + " -d 'k=v' " + peer.url("/secure"));
  EXPECT_EQ(0, ok.exitCode);
  EXPECT_EQ("sealed", ok.out);
  CurlResult other = curl("--cacert " + peer.otherCaFile() + " " + peer.url("/secure"));
  EXPECT_EQ(60, other.exitCode);  // curl: the peer's certificate is not trusted
  auto reqs = peer.requests();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_TRUE(reqs[0].tls);
  EXPECT_EQ("v", reqs[0].formValue("k"));
}

TEST(RawListenerTest, ServesEachBehaviour) {
  struct Case {
    const char* name;
    RawBehaviour behaviour;
    std::string send;
    std::string expect;
  } cases[] = {
      {"echo", RawBehaviour::echo(), "ping", "ping"},
      {"fixed reply", RawBehaviour::fixedReply("hello"), "", "hello"},
      {"echo closing after 3", RawBehaviour::closeAfterBytes(3), "abcdef", "abc"},
      {"reply cut at 2", RawBehaviour::closeAfterBytes(2, "hello"), "", "he"},
  };
  for (auto& c : cases) {
    RawListener l(c.behaviour);
    ASSERT_TRUE(l.listening()) << c.name;
    int fd = connectToLoopback(l.port());
    ASSERT_GE(fd, 0) << c.name;
    if (!c.send.empty()) ::send(fd, c.send.data(), c.send.size(), MSG_NOSIGNAL);
    // Echo stays open: read only what is expected.
    std::string got;
    char buf[64];
    while (got.size() < c.expect.size()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) break;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(c.expect, got) << c.name;
    if (c.behaviour.closeAfter >= 0) {
      EXPECT_EQ("", readAll(fd)) << c.name << ": closed after the limit";
    }
    ::close(fd);
    if (!c.send.empty() && c.behaviour.closeAfter < 0) {
      EXPECT_TRUE(l.waitForReceived(c.send.size())) << c.name;
      EXPECT_EQ(c.send, l.received().at(0)) << c.name;
    }
    EXPECT_EQ(1, l.connectionCount()) << c.name;
  }
}

TEST(RawListenerTest, NeverAcceptingLeavesAConnectionSilent) {
  RawListener l(RawBehaviour::neverAccept());
  ASSERT_TRUE(l.listening());
  int fd = connectToLoopback(l.port());  // the kernel's backlog completes the handshake
  ASSERT_GE(fd, 0);
  ::send(fd, "x", 1, MSG_NOSIGNAL);
  pollfd p{fd, POLLIN, 0};
  EXPECT_EQ(0, ::poll(&p, 1, 200));
  EXPECT_EQ(0, l.connectionCount());
  ::close(fd);
}

}  // namespace
}  // namespace zeltest
