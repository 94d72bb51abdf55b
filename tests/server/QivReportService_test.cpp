#include "server/QivReportService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <string>

#include "server/QivReportBody.h"
#include "support/zip/ZipWriter.h"

namespace zeltest {
namespace {

using localserver::decodeQivReportBody;
using localserver::kQivDefaultKey;
using localserver::qivRc4;

// The gzip stream of a text, made here by hand with zlib.
std::string gzipOf(const std::string& text) {
  return zlibDeflate(text, 16 + MAX_WBITS, Z_DEFAULT_COMPRESSION);
}

std::string lengthOf(uint32_t n) { return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)}; }

TEST(QivReportBody, OpensBothLayoutsAndRefusesBrokenOnes) {
  const std::string shortText = "[{\"et\":2}]";
  const std::string longText = "[" + std::string(300, ' ') + "1]";
  struct Case {
    const char* name;
    std::string body;
    const char* encoding;
    bool opens;
    std::string text;
  };
  const Case cases[] = {
      {"plain", qivRc4(shortText, kQivDefaultKey), "rc4", true, shortText},
      {"gzip", qivRc4(lengthOf(uint32_t(longText.size())) + gzipOf(longText), kQivDefaultKey), "rc4,gzip",
       true, longText},
      {"length too long", qivRc4(lengthOf(uint32_t(longText.size() + 1)) + gzipOf(longText), kQivDefaultKey),
       "rc4,gzip", false, ""},
      {"length too short", qivRc4(lengthOf(uint32_t(longText.size() - 1)) + gzipOf(longText), kQivDefaultKey),
       "rc4,gzip", false, ""},
      {"cut stream",
       qivRc4(lengthOf(uint32_t(longText.size())) + gzipOf(longText).substr(0, 20), kQivDefaultKey),
       "rc4,gzip", false, ""},
      {"no length", qivRc4("ab", kQivDefaultKey), "rc4,gzip", false, ""},
      {"huge length", qivRc4(lengthOf(0xFFFFFFFFu) + gzipOf(longText), kQivDefaultKey), "rc4,gzip", false,
       ""},
      {"other encoding", shortText, "gzip", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<std::string> got = decodeQivReportBody(c.body, c.encoding, kQivDefaultKey, &error);
    EXPECT_EQ(c.opens, got.has_value()) << error;
    if (got) {
      EXPECT_EQ(c.text, *got);
    }
  }
}

std::string post(uint16_t port, const std::string& path, const std::string& encoding,
                 const std::string& body) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return "";
  }
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Encoding: " + encoding +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  ::send(fd, request.data(), request.size(), 0);
  char buffer[512];
  ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  ::close(fd);
  return n > 0 ? std::string(buffer, size_t(n)) : "";
}

TEST(QivReportService, RecordsTheEventsOfEachReport) {
  QivReportService service;
  service.setLog(false);
  ASSERT_TRUE(service.start());
  EXPECT_EQ(
      0u,
      post(service.port(), "/mstat/report", "rc4", qivRc4("[1,2,3]", kQivDefaultKey)).find("HTTP/1.1 200"));
  EXPECT_EQ(0u, post(service.port(), "/mstat/report", "rc4", "[1]").find("HTTP/1.1 400"));
  EXPECT_EQ(0u, post(service.port(), "/other", "rc4", "").find("HTTP/1.1 404"));
  std::vector<QivReportService::Report> r = service.reports();
  ASSERT_EQ(2u, r.size());
  EXPECT_EQ(3, r[0].events);
  EXPECT_EQ(-1, r[1].events);
  service.stop();
}

}  // namespace
}  // namespace zeltest
