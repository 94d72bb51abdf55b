#include "server/VnyReportService.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/net/NetTestUtil.h"

namespace zeltest {
namespace {

// One POST on a fresh connection; the reply's first bytes.
std::string post(uint16_t port, const std::string& path, const std::string& body) {
  int fd = connectToLoopback(port);
  if (fd < 0) return "";
  std::string request = "POST " + path +
                        " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[512];
  ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  ::close(fd);
  return n > 0 ? std::string(buffer, size_t(n)) : "";
}

TEST(VnyReportService, RefusesWhatIsNoEnvelopeAndLogsWhy) {
  VnyReportService service;
  ASSERT_TRUE(service.start());
  EXPECT_EQ("http://127.0.0.1:" + std::to_string(service.port()) + "/analytics/upload", service.url());
  struct Case {
    const char* name;
    std::string body;
    const char* error;
  };
  const Case cases[] = {
      {"three bytes", "abc", "packet length too short"},
      {"prefix too long", std::string("\0\0\0\x09", 4) + "abcd", "length prefix does not match"},
      {"prefix right, fields wrong", std::string("\0\0\0\x08", 4) + "\xff\xff\xff\xff", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    std::string reply = post(service.port(), "/analytics/upload", c.body);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, reply.find("HTTP/1.1 400")) << reply;
    ASSERT_FALSE(service.uploads().empty());
    VnyUpload u = service.uploads().back();
    EXPECT_FALSE(u.opened);
    EXPECT_FALSE(u.error.empty());
    if (c.error) {
      EXPECT_EQ(c.error, u.error);
    }
    EXPECT_EQ("zel_localserver vny upload refused: " + u.error + "\n", log);
  }
  EXPECT_EQ(0u, post(service.port(), "/other", "abc").find("HTTP/1.1 404"));
  EXPECT_EQ(3u, service.uploads().size()) << "another path is no report";
}

}  // namespace
}  // namespace zeltest
