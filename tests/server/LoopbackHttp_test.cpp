// The one request reader of the loopback HTTP services, fed from a string
// a few bytes at a time so that every boundary falls mid-read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/LoopbackHttp.h"

namespace {

using localserver::HttpLimits;
using localserver::HttpRequest;
using localserver::HttpRequestReader;
using Status = HttpRequestReader::Status;

struct Fed {
  std::string bytes;
  size_t at = 0;
  size_t step = 3;
  std::string written;

  HttpRequestReader reader(HttpLimits limits = HttpLimits()) {
    return HttpRequestReader(
        [this](char* room, size_t size) -> long {
          size_t n = std::min({step, size, bytes.size() - at});
          bytes.copy(room, n, at);
          at += n;
          return long(n);
        },
        [this](const std::string& b) {
          written += b;
          return true;
        },
        limits);
  }
};

TEST(LoopbackHttpReader, ReadsBodiesOfEitherFramingOneRequestAfterAnother) {
  Fed fed;
  fed.bytes =
      "POST /a?x=1 HTTP/1.1\r\nContent-Length: 5\r\nX-Name:  spaced \r\n\r\nhello"
      "PUT /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
      "4;ext=1\r\nwiki\r\n0B\r\npedia chunk\r\n0\r\nTrailer: t\r\n\r\n"
      "GET /c HTTP/1.0\r\n\r\n";
  HttpRequestReader reader = fed.reader();
  HttpRequest r;
  ASSERT_EQ(reader.next(r), Status::Request);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/a?x=1");
  EXPECT_EQ(r.path, "/a");
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.field("x-name"), "spaced");
  EXPECT_EQ(r.head, "POST /a?x=1 HTTP/1.1\r\nContent-Length: 5\r\nX-Name:  spaced \r\n\r\n");
  EXPECT_TRUE(r.keepAlive());
  ASSERT_EQ(reader.next(r), Status::Request);
  EXPECT_EQ(r.path, "/b");
  EXPECT_EQ(r.body, "wikipedia chunk");
  ASSERT_EQ(reader.next(r), Status::Request);
  EXPECT_EQ(r.path, "/c");
  EXPECT_EQ(r.body, "");
  EXPECT_FALSE(r.keepAlive());
  EXPECT_EQ(reader.next(r), Status::Closed);
  EXPECT_EQ(fed.written, "");
}

TEST(LoopbackHttpReader, AnswersExpectContinueBeforeTheBody) {
  Fed fed;
  fed.bytes = "POST /u HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nok";
  HttpRequestReader reader = fed.reader();
  HttpRequest r;
  ASSERT_EQ(reader.next(r), Status::Request);
  EXPECT_EQ(fed.written, "HTTP/1.1 100 Continue\r\n\r\n");
  EXPECT_EQ(r.body, "ok");
}

TEST(LoopbackHttpReader, EndsTheConnectionOnWhatItCannotRead) {
  const HttpLimits small{64, 8};
  struct Case {
    const char* what;
    std::string bytes;
    Status expected;
  } cases[] = {
      {"head past its bound", "GET /" + std::string(80, 'a') + " HTTP/1.1\r\n\r\n", Status::TooLarge},
      {"head without its end past the bound", "GET /" + std::string(80, 'a'), Status::TooLarge},
      {"length past the body bound", "POST / HTTP/1.1\r\nContent-Length: 9\r\n\r\n123456789",
       Status::TooLarge},
      {"chunks past the body bound",
       "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n12345\r\n4\r\n1234\r\n0\r\n\r\n",
       Status::TooLarge},
      {"length of no number", "POST / HTTP/1.1\r\nContent-Length: 3x\r\n\r\nabc", Status::Malformed},
      {"length past size_t", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       Status::Malformed},
      {"chunk size of no number", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       Status::Malformed},
      {"chunk without its line end", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXY",
       Status::Malformed},
      {"request line of one word", "NONSENSE\r\n\r\n", Status::Malformed},
      {"body cut short", "POST / HTTP/1.1\r\nContent-Length: 6\r\n\r\nabc", Status::Closed},
      {"chunked body cut short", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabc",
       Status::Closed},
      {"nothing", "", Status::Closed},
  };
  for (const Case& c : cases) {
    Fed fed;
    fed.bytes = c.bytes;
    HttpRequestReader reader = fed.reader(small);
    HttpRequest r;
    EXPECT_EQ(reader.next(r), c.expected) << c.what;
  }
}

}  // namespace
