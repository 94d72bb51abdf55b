#include "ZEL_Framework/framework/http/CHttpHeadPacker.h"
#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"

#include <gtest/gtest.h>

#include <string>

using zelframe::CHttpHeadPacker;
using zelframe::CHttpHeadUnPacker;

namespace {

struct BodyRecorder : zelframe::CHttpHeadUnPackerObserver {
  std::string body;
  int calls = 0;
  void notifyContentData(char const* data, int length) override {
    ++calls;
    body.append(data, static_cast<size_t>(length));
  }
};

TEST(CHttpHeadPacker, DefaultPostHeadWithFiveByteBody) {
  CHttpHeadPacker p;
  p.setRequestURI("/path");
  p.setField("Host", "example.org");
  p.setContentLength(5);
  std::string out;
  EXPECT_EQ(1, p.compose(out));
  EXPECT_EQ(
      "POST /path HTTP/1.1\r\n"
      "Connection: Keep-Alive\r\n"
      "Content-Length: 5\r\n"
      "Content-Type: */*\r\n"
      "Host: example.org\r\n"
      "\r\n",
      out);
}

TEST(CHttpHeadPacker, FieldsSortedByNameWhateverTheSetterOrder) {
  CHttpHeadPacker p;
  p.setRequestMethod("GET");
  p.setRange(100, 199);
  p.setField("Host", "h");
  p.setField("Accept", "x");
  p.setField("accept", "lower after upper");
  std::string out;
  p.compose(out);
  EXPECT_EQ(
      "GET / HTTP/1.1\r\n"
      "Accept: x\r\n"
      "Connection: Keep-Alive\r\n"
      "Content-Length: 0\r\n"
      "Content-Type: */*\r\n"
      "Host: h\r\n"
      "Range: bytes=100-199\r\n"
      "accept: lower after upper\r\n"
      "\r\n",
      out);
}

TEST(CHttpHeadPacker, RangeValues) {
  struct Case {
    unsigned first, last;
    const char* value;
  };
  const Case cases[] = {
      {0, 0, "bytes=0-"},
      {100, 199, "bytes=100-199"},
      {1024, 0, "bytes=1024-"},
      {4000000000u, 4100000000u, "bytes=4000000000-4100000000"},
  };
  for (auto const& c : cases) {
    CHttpHeadPacker p;
    p.setRange(c.first, c.last);
    EXPECT_EQ(c.value, p.getFields().at("Range")) << c.first << "-" << c.last;
  }
}

TEST(CHttpHeadPacker, ClearDropsDefaultsUntilSetAgain) {
  CHttpHeadPacker p;
  p.setRequestURI("/a");
  p.clear();
  p.setField("Host", "h:8080");
  p.setContentLength(3);
  std::string out;
  p.compose(out);
  EXPECT_EQ("POST /a HTTP/1.1\r\nContent-Length: 3\r\nHost: h:8080\r\n\r\n", out);
}

TEST(CHttpHeadPacker, ComposeWithoutChangeKeepsTheLastHead) {
  CHttpHeadPacker p;
  std::string first, second;
  p.compose(first);
  p.setRequestMethod("POST");  // same value: not a change
  p.compose(second);
  EXPECT_EQ(first, second);
  p.setRequestMethod("GET");
  p.compose(second);
  EXPECT_EQ(0u, second.find("GET / HTTP/1.1\r\n"));
}

TEST(CHttpHeadUnPacker, HeadInThreePiecesWithTerminatorSplit) {
  BodyRecorder rec;
  CHttpHeadUnPacker u(rec);
  const std::string a = "HTTP/1.1 206 Partial Content\r\nContent-Length: 4\r\n";
  const std::string b = "Content-Range: bytes 0-3/10\r\n";
  const std::string c = "\r\nbody";
  u.input(a.data(), int(a.size()));
  u.input(b.data(), int(b.size()));
  EXPECT_FALSE(u.hasHeaderParsed());
  EXPECT_EQ(0, rec.calls);
  u.input(c.data(), int(c.size()));
  ASSERT_TRUE(u.hasHeaderParsed());
  EXPECT_EQ("206", u.getStatusCode());
  EXPECT_EQ("HTTP/1.1", u.getVersion());
  EXPECT_EQ("Partial Content", u.getReason());
  EXPECT_EQ(4, u.getContentLength());
  EXPECT_STREQ("bytes 0-3/10", u.getField("Content-Range"));
  EXPECT_EQ("body", rec.body);
  const std::string more = "\r\n\r\nmore";
  u.input(more.data(), int(more.size()));  // after the head: all body
  EXPECT_EQ("body\r\n\r\nmore", rec.body);
}

TEST(CHttpHeadUnPacker, TerminatorSplitAcrossTwoInputs) {
  BodyRecorder rec;
  CHttpHeadUnPacker u(rec);
  const std::string a = "HTTP/1.1 200 OK\r\nA: 1\r\n\r";
  const std::string b = "\nxy";
  u.input(a.data(), int(a.size()));
  u.input(b.data(), int(b.size()));
  ASSERT_TRUE(u.hasHeaderParsed());
  EXPECT_STREQ("1", u.getField("A"));
  EXPECT_EQ("xy", rec.body);
}

TEST(CHttpHeadUnPacker, HeadWithoutBodyStillNotifiesWithZeroBytes) {
  BodyRecorder rec;
  CHttpHeadUnPacker u(rec);
  const std::string a = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  u.input(a.data(), int(a.size()));
  EXPECT_TRUE(u.hasHeaderParsed());
  EXPECT_EQ(1, rec.calls);
  EXPECT_EQ("", rec.body);
}

TEST(CHttpHeadUnPacker, FieldNamesExactAndFirstValueKept) {
  BodyRecorder rec;
  CHttpHeadUnPacker u(rec);
  const std::string a =
      "HTTP/1.1 200 OK\r\ncontent-length: 12\r\nX: first\r\nX: second\r\n"
      "Location: http://h/a: b\r\n\r\n";
  u.input(a.data(), int(a.size()));
  EXPECT_EQ(0, u.getContentLength());
  EXPECT_EQ(nullptr, u.getField("Content-Length"));
  EXPECT_STREQ("first", u.getField("X"));
  EXPECT_STREQ("http://h/a: b", u.getField("Location"));
}

TEST(CHttpHeadUnPacker, ContentLengthReadLikeAtoi) {
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"  42", 42}, {"17abc", 17}, {"abc", 0}, {"-5", -5}, {"+8", 8}, {"99999999999999999999", 2147483647},
  };
  for (auto const& c : cases) {
    BodyRecorder rec;
    CHttpHeadUnPacker u(rec);
    std::string head = std::string("HTTP/1.1 200 OK\r\nContent-Length: ") + c.value + "\r\n\r\n";
    u.input(head.data(), int(head.size()));
    EXPECT_EQ(c.expected, u.getContentLength()) << c.value;
  }
}

TEST(CHttpHeadUnPacker, MalformedHeadsParseFalse) {
  struct Case {
    const char* head;
    bool ok;
    const char* status;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n", true, "200"},
      {"HTTP/1.1\r\nA: b\r\n\r\n", false, ""},      // no space in the status line
      {"HTTP/1.1 200\r\nA: b\r\n\r\n", false, ""},  // no second space
      {"HTTP/1.1 200 OK\r\n\r\n", false, "200"},    // no field line
      {"HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, "200"},
      {"garbage", false, ""},
  };
  for (auto const& c : cases) {
    BodyRecorder rec;
    CHttpHeadUnPacker u(rec);
    std::string h = c.head;
    EXPECT_EQ(c.ok, u.parseHttpHeadBuffer(h.data(), int(h.size()))) << c.head;
    EXPECT_EQ(c.status, u.getStatusCode()) << c.head;
  }
}

TEST(CHttpHeadUnPacker, ClearStartsOver) {
  BodyRecorder rec;
  CHttpHeadUnPacker u(rec);
  const std::string a = "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n";
  u.input("HTTP/1.1 2", 10);
  u.clear();
  u.input(a.data(), int(a.size()));
  EXPECT_EQ("302", u.getStatusCode());
  EXPECT_STREQ("/x", u.getField("Location"));
  u.clear();
  EXPECT_FALSE(u.hasHeaderParsed());
  EXPECT_EQ(nullptr, u.getField("Location"));
}

}  // namespace
