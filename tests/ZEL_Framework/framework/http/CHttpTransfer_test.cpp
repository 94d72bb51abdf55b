#include "ZEL_Framework/framework/http/CHttpTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/net/CNameLookup.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"
#include "base/system/zelSettings.h"

using zelframe::CHttpTransfer;
using zeltest::FaultHttpServer;
using zeltest::HttpConnection;
using zeltest::HttpRequest;
using zeltest::waitFor;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks resident (256 MiB of them by default)
// to catch late uses. The bounded-memory case measures the resident peak,
// so this program keeps only a few MiB: the many short-lived blocks of a
// refused transfer would otherwise count as if the reply were buffered.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }
#endif

namespace {

std::string contentOf(CHttpTransfer& t) {
  std::string out(static_cast<size_t>(t.getReceivedContentDataLen()), '\0');
  t.recvContentData(&out[0], static_cast<int>(out.size()));
  return out;
}

TEST(CHttpTransferURL, ParsesHostPortAndPath) {
  struct Case {
    const char* url;
    int ok;
    const char* host;
    int port;
    const char* path;
    const char* hostField;
  };
  const Case cases[] = {
      {"http://192.168.1.2:8080/api/do?x=1&y=2", 1, "192.168.1.2", 8080, "/api/do?x=1&y=2",
       "192.168.1.2:8080"},
      {" http://exa mple.com/a b ", 1, "example.com", 80, "/ab", "example.com"},
      {"example.com/x/y", 1, "example.com", 80, "/x/y", "example.com"},
      {"http://h/p?at=12:30", 1, "h", 80, "/p?at=12:30", "h"},  // ":" in the query
      {"http://h:8080", 1, "h", 8080, "/", "h:8080"},
      {"http://example.com", 0, "", 80, "", ""},
      {"http:///x", 0, "", 80, "", ""},
      {"http://h:0/x", 0, "", 80, "", ""},
      {"http://h:70000/x", 0, "", 80, "", ""},
      // https: port 443 unless given, and then no port in the Host field.
      {"https://friends.test/friends", 1, "friends.test", 443, "/friends", "friends.test"},
      {"https://127.0.0.1:8443/friends", 1, "127.0.0.1", 8443, "/friends", "127.0.0.1:8443"},
      {"https://h:80/x", 1, "h", 80, "/x", "h:80"},
  };
  for (auto const& c : cases) {
    CHttpTransfer t;
    EXPECT_EQ(c.ok, t.setURL(c.url)) << c.url;
    EXPECT_EQ(c.host, t.getHost()) << c.url;
    EXPECT_EQ(c.port, t.getPort()) << c.url;
    EXPECT_EQ(c.path, t.getPath()) << c.url;
    if (c.ok) {
      EXPECT_EQ(c.path, t.getHttpHeadPacker().getRequestURI()) << c.url;
      EXPECT_EQ(c.hostField, t.getHttpHeadPacker().getFields().at("Host")) << c.url;
    }
  }
}

TEST(DeChunked, DecodesChunkByChunk) {
  struct Case {
    std::string raw;
    int result;
    std::string decoded;
  };
  const Case cases[] = {
      {"5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n", 1, "helloabc"},
      {"A\r\n0\r\n\r\nxxxxx\r\n0\r\n\r\n", 1, "0\r\n\r\nxxxxx"},  // terminator inside data
      {"5;name=v\r\nhello\r\n0\r\n\r\n", 1, "hello"},
      {"5 \r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n", 1, "hello"},  // trailer field
      {"0\r\n\r\n", 1, ""},
      {"5\r\nhello\r\n3\r\nab", 0, ""},
      {"5\r\nhello\r\n0\r\n", 0, ""},
      {"5\r\nhelloXY3\r\nabc\r\n0\r\n\r\n", -1, ""},               // data not followed by CRLF
      {"5\r\nhel\r\n0\r\n\r\n", -1, ""},                           // shorter than its size
      {std::string(64, '0') + "5\r\nhello\r\n0\r\n\r\n", -1, ""},  // size line too long
      {std::string(70, '0'), -1, ""},
      {"FFFFFFFFFF\r\nx\r\n0\r\n\r\n", -1, ""},  // size beyond any body
      {"zz\r\nx\r\n0\r\n\r\n", -1, ""},
      {"\r\n0\r\n\r\n", -1, ""},
  };
  for (auto const& c : cases) {
    std::vector<unsigned char> target(c.raw.size() + 1);
    int n = -7;
    int r = zelframe::de_chunked(reinterpret_cast<unsigned char const*>(c.raw.data()),
                                 static_cast<int>(c.raw.size()), target.data(), &n);
    EXPECT_EQ(c.result, r) << c.raw;
    if (r == 1) {
      EXPECT_EQ(c.decoded, std::string(target.begin(), target.begin() + n)) << c.raw;
    }
  }
}

TEST(DeChunked, HelpersReadHexAndFindKeys) {
  struct Case {
    const char* text;
    unsigned value;
  };
  const Case cases[] = {{"1a", 26}, {"0x1F", 31}, {"FF;ext", 255}, {"g1", 0}, {"", 0}, {"10zz", 16}};
  for (auto const& c : cases)
    EXPECT_EQ(c.value, zelframe::htoi(reinterpret_cast<unsigned char const*>(c.text))) << c.text;

  const unsigned char data[] = "ab\r\ncd\r\n";
  int pos = 0;
  EXPECT_EQ(1, zelframe::_find_key(data, 8, "\r\n", 2, &pos));
  EXPECT_EQ(2, pos);
  pos = 3;
  EXPECT_EQ(1, zelframe::_find_key(data, 8, "\r\n", 2, &pos));
  EXPECT_EQ(6, pos);
  pos = 7;
  EXPECT_EQ(0, zelframe::_find_key(data, 8, "\r\n", 2, &pos));
  pos = -1;
  EXPECT_EQ(0, zelframe::_find_key(data, 8, "\r\n", 2, &pos));
  pos = 0;
  EXPECT_EQ(0, zelframe::_find_key(data, 8, nullptr, 2, &pos));
}

TEST(CHttpTransferBody, FixtureWritesTheTwoChunkExample) {
  EXPECT_EQ(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n",
      FaultHttpServer::chunkedReply("helloabc", {5, 3}));
}

TEST(CHttpTransferBody, LongChunkedBodyFedInSmallPieces) {
  const std::string body(300000, 'k');
  std::vector<size_t> sizes(300, 1000);
  const std::string reply = FaultHttpServer::chunkedReply(body, sizes);
  CHttpTransfer t("http://127.0.0.1/x");
  for (size_t at = 0; at < reply.size(); at += 1024)
    t.getHttpHeadUnPacker().input(reply.data() + at,
                                  static_cast<int>(std::min<size_t>(1024, reply.size() - at)));
  ASSERT_TRUE(t.isChunkedBodyComplete());
  EXPECT_EQ(body, contentOf(t));
}

TEST(CHttpTransferBody, ChunkedReplySplitAtEveryByteDecodesOnlyWhenComplete) {
  const std::string body = "0\r\n\r\n and more\r\n";
  const std::string reply = FaultHttpServer::chunkedReply(body, {5, 3, 100});
  for (size_t k = 1; k < reply.size(); ++k) {
    CHttpTransfer t("http://127.0.0.1/x");
    t.getHttpHeadUnPacker().input(reply.data(), static_cast<int>(k));
    EXPECT_FALSE(t.isChunkedBodyComplete()) << "split at " << k;
    t.getHttpHeadUnPacker().input(reply.data() + k, static_cast<int>(reply.size() - k));
    ASSERT_TRUE(t.isChunkedBodyComplete()) << "split at " << k;
    EXPECT_EQ(body, contentOf(t)) << "split at " << k;
  }
}

TEST(CHttpTransferBody, MalformedChunkedBodyStaysRaw) {
  const std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n";
  CHttpTransfer t("http://127.0.0.1/x");
  t.getHttpHeadUnPacker().input(reply.data(), static_cast<int>(reply.size()));
  EXPECT_FALSE(t.isChunkedBodyComplete());
  EXPECT_EQ("5\r\nhelloXX0\r\n\r\n", contentOf(t));
}

class HttpTransferLive : public ::testing::Test {
 protected:
  // Polls handle() as a frame loop would, until `done` or the time-out.
  bool pump(CHttpTransfer& t, std::function<bool()> done, int timeoutMs = 5000) {
    return waitFor(
        [&] {
          t.handle();
          return done();
        },
        timeoutMs);
  }
};

TEST_F(HttpTransferLive, PostsOneRequestAndReadsAChunkedReplySentByteByByte) {
  const std::string body = "reply body with 0\r\n\r\n inside";
  FaultHttpServer server([&](HttpRequest const&, HttpConnection& c) {
    c.sendPieces(FaultHttpServer::chunkedReply(body, {4, 7, 100}), 1, 0);
  });
  CHttpTransfer t(server.url("/svc/call?a=1").c_str());
  EXPECT_EQ(1, t.send("hello", 5));
  EXPECT_EQ(0, t.send("other", 5));  // one body at a time
  ASSERT_TRUE(pump(t, [&] { return t.isChunkedBodyComplete(); }));
  EXPECT_EQ(body, contentOf(t));
  EXPECT_EQ("200", t.getHttpHeadUnPacker().getStatusCode());

  auto reqs = server.requests();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST", reqs[0].method);
  EXPECT_EQ("/svc/call?a=1", reqs[0].path);
  EXPECT_EQ("HTTP/1.1", reqs[0].version);
  EXPECT_EQ("hello", reqs[0].body);
  EXPECT_EQ("Keep-Alive", reqs[0].header("Connection"));
  EXPECT_EQ("5", reqs[0].header("Content-Length"));
  EXPECT_EQ("*/*", reqs[0].header("Content-Type"));
  EXPECT_EQ("127.0.0.1:" + std::to_string(server.port()), reqs[0].header("Host"));
}

TEST_F(HttpTransferLive, ClearOnceSendsTheNextRequestOnTheSameConnection) {
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) {
    c.send(FaultHttpServer::reply(200, "OK", "got:" + r.body));
  });
  CHttpTransfer t(server.url("/a").c_str());
  t.send("one", 3);
  ASSERT_TRUE(pump(t, [&] { return t.getReceivedContentDataLen() == 7; }));
  EXPECT_EQ("got:one", contentOf(t));
  EXPECT_EQ(7, t.getHttpHeadUnPacker().getContentLength());

  t.clearOnce();
  EXPECT_EQ(0, t.getReceivedContentDataLen());
  ASSERT_EQ(1, t.send("second", 6));
  ASSERT_TRUE(pump(t, [&] { return t.getReceivedContentDataLen() == 10; }));
  EXPECT_EQ("got:second", contentOf(t));

  auto reqs = server.requests();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_EQ(reqs[0].connection, reqs[1].connection);
  std::map<std::string, std::string> expected{{"Content-Length", "6"},
                                              {"Host", "127.0.0.1:" + std::to_string(server.port())}};
  EXPECT_EQ(expected, reqs[1].headers);
}

TEST_F(HttpTransferLive, HostNameResolvedOnALookupThread) {
  zeltest::ScopedResolver names;
  names.add("svc.game", zeltest::kLoopback);
  FaultHttpServer server(
      [&](HttpRequest const&, HttpConnection& c) { c.send(FaultHttpServer::reply(200, "OK", "pong")); });
  CHttpTransfer t(("http://svc.game:" + std::to_string(server.port()) + "/ping").c_str());
  t.send("ping", 4);
  ASSERT_TRUE(pump(t, [&] { return t.getReceivedContentDataLen() == 4; }));
  EXPECT_EQ("pong", contentOf(t));
  CHttpTransfer::EError e;
  EXPECT_FALSE(t.error(e));
  EXPECT_EQ("svc.game:" + std::to_string(server.port()), server.requests().at(0).header("Host"));
}

TEST_F(HttpTransferLive, UnresolvableHostReportsErrorOne) {
  zeltest::ScopedResolver names;
  CHttpTransfer t("http://nowhere.game/x");
  t.send("a", 1);
  CHttpTransfer::EError e = CHttpTransfer::eNoError;
  ASSERT_TRUE(pump(t, [&] { return t.error(e); }));
  EXPECT_EQ(CHttpTransfer::eHostNotResolved, e);
  EXPECT_TRUE(t.isNotConnect());
}

TEST(CHttpTransferLookup, OwnerGoneBeforeTheLookupEndsIsSafe) {
  zeltest::ScopedResolver names;
  {
    CHttpTransfer t("http://late.game/x");
    t.send("a", 1);
  }  // the record now belongs to the thread alone
  EXPECT_TRUE(waitFor([] { return zelframe::CNameLookup::running() == 0; }));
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

// Feeds a reply straight into the head parser, as the network would.
void feed(CHttpTransfer& t, std::string const& bytes) {
  t.getHttpHeadUnPacker().input(bytes.data(), static_cast<int>(bytes.size()));
}

// A body may come up to the limit; one byte more, said or sent, ends the
// reply and frees what it held.
TEST(CHttpTransferBody, BodiesStopAtTheLimit) {
  struct Case {
    const char* name;
    std::string reply;
    bool refused;
  };
  const std::string at(100, 'a'), over(101, 'a');
  const Case cases[] = {
      {"length at the limit", FaultHttpServer::reply(200, "OK", at), false},
      {"length past it", FaultHttpServer::reply(200, "OK", over), true},
      {"announced past it, two bytes sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551615\r\n\r\nab", true},
      {"unannounced past it", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + over, true},
      // The limit counts the bytes as sent, chunk framing included: 80 in
      // one chunk take 91, 100 in two take 113.
      {"chunked within it", FaultHttpServer::chunkedReply(std::string(80, 'c'), {80}), false},
      {"chunked past it", FaultHttpServer::chunkedReply(at, {50, 50}), true},
  };
  for (Case const& c : cases) {
    CHttpTransfer t("http://127.0.0.1/x");
    t.setMaxReplyBytes(100);
    feed(t, c.reply);
    CHttpTransfer::EError e = CHttpTransfer::eNoError;
    EXPECT_EQ(c.refused, t.error(e)) << c.name;
    if (c.refused) {
      EXPECT_EQ(CHttpTransfer::eBodyTooLarge, e) << c.name;
      EXPECT_EQ(0, t.getReceivedContentDataLen()) << c.name;
      feed(t, "more");
      EXPECT_EQ(0, t.getReceivedContentDataLen()) << c.name;
    } else {
      EXPECT_GE(100, t.getReceivedContentDataLen()) << c.name;
      EXPECT_LT(0, t.getReceivedContentDataLen()) << c.name;
    }
  }
}

TEST(CHttpTransferBody, TheDefaultLimitIsASetting) {
  {
    CHttpTransfer t("http://127.0.0.1/x");
    EXPECT_EQ(zelframe::kDefaultMaxReplyBytes, t.maxReplyBytes());
  }
  struct Case {
    const char* value;
    uint64_t limit;
  };
  const Case cases[] = {{"5000", 5000},
                        {"0", zelframe::kDefaultMaxReplyBytes},
                        {"-3", zelframe::kDefaultMaxReplyBytes},
                        {"12x", zelframe::kDefaultMaxReplyBytes},
                        {"99999999999999", zelframe::kLargestMaxReplyBytes}};
  for (Case const& c : cases) {
    zelframe::Settings::set(zelframe::kHttpMaxReplySetting, c.value);
    CHttpTransfer t("http://127.0.0.1/x");
    EXPECT_EQ(c.limit, t.maxReplyBytes()) << c.value;
  }
  zelframe::Settings::unset(zelframe::kHttpMaxReplySetting);
}

// A peer sending 64 MiB: the transfer keeps at most its limit, drops the
// connection, and the process's resident peak stays far below the body.
TEST_F(HttpTransferLive, AnEndlessReplyIsRefusedWithinBoundedMemory) {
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
  for (Case const& c : cases) {
    std::atomic<int> sent{0};
    std::atomic<bool> served{false};
    const std::string piece(kPiece, 'z');
    FaultHttpServer server([&](HttpRequest const&, HttpConnection& conn) {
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
    {
      CHttpTransfer t(server.url("/big").c_str());
      t.setMaxReplyBytes(1 << 20);
      t.send("q", 1);
      CHttpTransfer::EError e = CHttpTransfer::eNoError;
      ASSERT_TRUE(pump(
          t, [&] { return t.error(e); }, 20000))
          << c.name;
      EXPECT_EQ(CHttpTransfer::eBodyTooLarge, e) << c.name;
      EXPECT_EQ(0, t.getReceivedContentDataLen()) << c.name;
      EXPECT_TRUE(t.isNotConnect()) << c.name << ": the connection is dropped";
      // The peer finds the connection gone long before its last piece.
      ASSERT_TRUE(waitFor([&] { return served.load(); }, 20000)) << c.name;
      EXPECT_GT(kPieces, sent.load()) << c.name;
    }
    long grown = residentPeakKiB(false) - base;
    EXPECT_GT(16 * 1024, grown) << c.name << ": the peak grew by " << grown << " KiB";
  }
}

}  // namespace
