#include "server/LoopbackHttp.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace localserver {

namespace {

constexpr int kHttpPollMs = 100;
constexpr size_t kHttpMaxHead = 16384;
constexpr size_t kHttpMaxBody = 16u << 20;

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

}  // namespace

void serveHttpRequests(const LoopbackAcceptor& acceptor, int fd, const HttpRequestHandler& handle) {
  std::string buffer;
  while (acceptor.running()) {
    size_t end = buffer.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string head = buffer.substr(0, end + 4);
      size_t length = size_t(std::strtoull(httpHeadField(head, "Content-Length").c_str(), nullptr, 10));
      if (length > kHttpMaxBody) break;
      if (buffer.size() >= end + 4 + length) {
        std::string body = buffer.substr(end + 4, length);
        buffer.erase(0, end + 4 + length);
        handle(fd, head, body);
        continue;
      }
    } else if (buffer.size() > kHttpMaxHead) {
      break;
    }
    pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, kHttpPollMs) <= 0) continue;
    char chunk[16384];
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    buffer.append(chunk, size_t(got));
  }
  ::close(fd);
}

std::string httpHeadField(const std::string& head, const std::string& name) {
  std::istringstream in(head);
  std::string line;
  const std::string want = lowered(name) + ":";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lowered(line.substr(0, want.size())) != want) continue;
    std::string v = line.substr(want.size());
    size_t a = v.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : v.substr(a);
  }
  return std::string();
}

void httpRequestLine(const std::string& head, std::string* method, std::string* path) {
  std::istringstream first(head);
  std::string target;
  first >> *method >> target;
  *path = target.substr(0, target.find('?'));
}

void sendHttpReply(int fd, int status, const char* reason, const std::string& body, const char* contentType) {
  char head[200];
  std::snprintf(head, sizeof head,
                "HTTP/1.1 %d %s\r\nContent-Length: %zu\r\n%s%s%sConnection: keep-alive\r\n\r\n", status,
                reason, body.size(), contentType ? "Content-Type: " : "", contentType ? contentType : "",
                contentType ? "\r\n" : "");
  sendAll(fd, head + body);
}

}  // namespace localserver
