// The update file server: whole files, byte ranges as resumable downloads
// ask for them, and paths kept inside its folder.
#include "server/FileServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/net/NetTestUtil.h"

namespace {

using zeltest::FileServer;

TEST(LocalFileServer, RangeFields) {
  struct Case {
    const char* field;
    uint64_t size;
    bool ok;
    uint64_t first, last;
  };
  const Case cases[] = {
      {"bytes=0-9", 100, true, 0, 9},      {"bytes=90-", 100, true, 90, 99},
      {"bytes=90-200", 100, true, 90, 99},  // the end is cut to the file
      {"bytes=-10", 100, true, 90, 99},    {"bytes=-200", 100, true, 0, 99},
      {"Bytes=5-5", 100, true, 5, 5},      {"bytes=100-", 100, false, 0, 0},  // starts past the end
      {"bytes=9-3", 100, false, 0, 0},     {"bytes=0-1,4-5", 100, false, 0, 0},
      {"bytes=-0", 100, false, 0, 0},      {"items=0-1", 100, false, 0, 0},
      {"bytes=x-1", 100, false, 0, 0},     {"bytes=0-0", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    uint64_t first = 0, last = 0;
    EXPECT_EQ(FileServer::parseRange(c.field, c.size, first, last), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(first, c.first) << c.field;
      EXPECT_EQ(last, c.last) << c.field;
    }
  }
}

// One request on a fresh connection; the whole reply as it came.
std::string ask(uint16_t port, const std::string& request) {
  return zeltest::exchangeOnLoopback(port, request);
}

std::string get(uint16_t port, const std::string& path, const std::string& extra = std::string(),
                const char* method = "GET") {
  return ask(port, std::string(method) + " " + path + " HTTP/1.1\r\nHost: x\r\n" + extra +
                       "Connection: close\r\n\r\n");
}

std::string bodyOf(const std::string& reply) {
  size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

TEST(LocalFileServer, WholeFilesRangesAndRefusals) {
  zeltest::TempDir dir;
  ASSERT_TRUE(
      zeltest::writeFileBytes(dir.path() + "/pkg.zip", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  ASSERT_TRUE(zeltest::writeFileBytes(dir.path() + "/../outside.txt", {'s', 'e', 'c', 'r', 'e', 't'}));
  FileServer server(dir.path());
  ASSERT_TRUE(server.start());
  std::string whole = get(server.port(), "/pkg.zip");
  EXPECT_EQ(whole.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << whole;
  EXPECT_NE(whole.find("Content-Length: 10\r\n"), std::string::npos);
  EXPECT_EQ(bodyOf(whole), "0123456789");
  std::string part = get(server.port(), "/pkg.zip", "Range: bytes=3-6\r\n");
  EXPECT_EQ(part.rfind("HTTP/1.1 206 Partial Content\r\n", 0), 0u) << part;
  EXPECT_NE(part.find("Content-Range: bytes 3-6/10\r\n"), std::string::npos);
  EXPECT_EQ(bodyOf(part), "3456");
  std::string beyond = get(server.port(), "/pkg.zip", "Range: bytes=10-\r\n");
  EXPECT_EQ(beyond.rfind("HTTP/1.1 416 ", 0), 0u) << beyond;
  EXPECT_NE(beyond.find("Content-Range: bytes */10\r\n"), std::string::npos);
  std::string head = get(server.port(), "/pkg.zip", "", "HEAD");
  EXPECT_NE(head.find("Content-Length: 10\r\n"), std::string::npos);
  EXPECT_EQ(bodyOf(head), "");
  for (const char* path : {"/../outside.txt", "/missing.zip", "/", "/a/../../outside.txt"})
    EXPECT_EQ(get(server.port(), path).rfind("HTTP/1.1 404 ", 0), 0u) << path;
  EXPECT_EQ(get(server.port(), "/pkg.zip", "", "POST").rfind("HTTP/1.1 405 ", 0), 0u);
  // Two requests on one kept-alive connection.
  std::string both = ask(server.port(),
                         "GET /pkg.zip HTTP/1.1\r\nRange: bytes=0-1\r\n\r\n"
                         "GET /pkg.zip HTTP/1.1\r\nRange: bytes=8-\r\nConnection: close\r\n\r\n");
  EXPECT_NE(both.find("\r\n\r\n01HTTP/1.1 206"), std::string::npos) << both;
  EXPECT_EQ(both.substr(both.size() - 2), "89");
  std::vector<FileServer::Request> seen = server.requests();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().range, "bytes=8-");
  EXPECT_EQ(seen.back().status, 206);
  server.stop();
}

// The campaign's mission pages need no file: a stage id of digits gets its
// page; anything else under the folder is looked up as a file.
TEST(LocalFileServer, MissionPages) {
  zeltest::TempDir dir;
  FileServer server(dir.path());
  ASSERT_TRUE(server.start());
  std::string page = get(server.port(), "/g/mission/10003.html");
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(bodyOf(page).find("10003"), std::string::npos);
  std::string head = get(server.port(), "/g/mission/7.html", "", "HEAD");
  EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
  EXPECT_EQ(bodyOf(head), "");
  for (const char* path : {"/g/mission/.html", "/g/mission/1x.html", "/g/mission/1234567890.html",
                           "/g/mission/1.htm", "/g/mission/../1.html", "/g/mission/<b>.html"})
    EXPECT_EQ(get(server.port(), path).rfind("HTTP/1.1 404 ", 0), 0u) << path;
  EXPECT_EQ(get(server.port(), "/g/mission/1.html", "", "POST").rfind("HTTP/1.1 405 ", 0), 0u);
  server.stop();
}

// The activities' notice pages: a short name of letters and digits.
TEST(LocalFileServer, ActivityPages) {
  zeltest::TempDir dir;
  FileServer server(dir.path());
  ASSERT_TRUE(server.start());
  std::string page = get(server.port(), "/g/activity/notice.html");
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(bodyOf(page).find("notice"), std::string::npos);
  for (const char* path :
       {"/g/activity/.html", "/g/activity/Notice.html", "/g/activity/a/b.html", "/g/activity/../x.html",
        "/g/activity/abcdefghijklmnopq.html", "/g/activity/n.htm"})
    EXPECT_EQ(get(server.port(), path).rfind("HTTP/1.1 404 ", 0), 0u) << path;
  server.stop();
}

}  // namespace
