#include "server/LoopbackHttp.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <sstream>

namespace localserver {

namespace {

constexpr int kHttpPollMs = 100;

std::string lowered(std::string s) { return LoopbackAcceptor::lowerText(std::move(s)); }

// A decimal or hexadecimal count of digits alone, within size_t.
bool parseCount(const std::string& text, int base, size_t& out) {
  if (text.empty()) return false;
  size_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9'                 ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0 || v > (std::numeric_limits<size_t>::max() - size_t(d)) / size_t(base)) return false;
    v = v * size_t(base) + size_t(d);
  }
  out = v;
  return true;
}

}  // namespace

std::string HttpRequest::field(const std::string& name) const {
  const std::string want = lowered(name);
  for (const auto& f : fields)
    if (lowered(f.first) == want) return f.second;
  return std::string();
}

bool HttpRequest::keepAlive() const {
  const std::string connection = lowered(field("Connection"));
  return connection.empty() ? version == "HTTP/1.1" : connection != "close";
}

HttpRequestReader::HttpRequestReader(Read read, Write write, HttpLimits limits)
    : m_read(std::move(read)), m_write(std::move(write)), m_limits(limits) {}

bool HttpRequestReader::readMore() {
  char chunk[16384];
  long n = m_read(chunk, sizeof chunk);
  if (n <= 0) return false;
  m_pending.append(chunk, size_t(n));
  return true;
}

bool HttpRequestReader::readUntil(const char* delim, size_t limit, std::string& out) {
  size_t at;
  while ((at = m_pending.find(delim)) == std::string::npos) {
    if (m_pending.size() > limit) {
      m_tooLarge = true;
      return false;
    }
    if (!readMore()) return false;
  }
  if (at > limit) {
    m_tooLarge = true;
    return false;
  }
  out = m_pending.substr(0, at);
  m_pending.erase(0, at + std::string(delim).size());
  return true;
}

bool HttpRequestReader::readCount(size_t count, std::string& out) {
  while (m_pending.size() < count)
    if (!readMore()) return false;
  out.append(m_pending, 0, count);
  m_pending.erase(0, count);
  return true;
}

HttpRequestReader::Status HttpRequestReader::readChunked(std::string& body) {
  for (;;) {
    std::string line;
    if (!readUntil("\r\n", m_limits.maxHead, line)) return m_tooLarge ? Status::TooLarge : Status::Closed;
    size_t size = 0;
    // Chunk extensions after ';' say nothing the services need.
    std::string digits = LoopbackAcceptor::trimText(line.substr(0, line.find(';')));
    if (!parseCount(digits, 16, size)) return Status::Malformed;
    if (size == 0) break;
    if (size > m_limits.maxBody - body.size()) return Status::TooLarge;
    std::string crlf;
    if (!readCount(size, body) || !readCount(2, crlf)) return Status::Closed;
    if (crlf != "\r\n") return Status::Malformed;
  }
  // Trailers end with an empty line.
  std::string trailer;
  do {
    if (!readUntil("\r\n", m_limits.maxHead, trailer)) return m_tooLarge ? Status::TooLarge : Status::Closed;
  } while (!trailer.empty());
  return Status::Request;
}

HttpRequestReader::Status HttpRequestReader::next(HttpRequest& out) {
  out = HttpRequest();
  std::string head;
  if (!readUntil("\r\n\r\n", m_limits.maxHead, head)) return m_tooLarge ? Status::TooLarge : Status::Closed;
  out.head = head + "\r\n\r\n";
  size_t lineEnd = head.find("\r\n");
  const std::string line = head.substr(0, lineEnd);
  size_t s1 = line.find(' '), s2 = line.rfind(' ');
  if (s1 == std::string::npos || s2 == s1) return Status::Malformed;
  out.method = line.substr(0, s1);
  out.target = line.substr(s1 + 1, s2 - s1 - 1);
  out.version = line.substr(s2 + 1);
  out.path = out.target.substr(0, out.target.find('?'));
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t e = head.find("\r\n", pos);
    if (e == std::string::npos) e = head.size();
    const std::string f = head.substr(pos, e - pos);
    size_t colon = f.find(':');
    if (colon != std::string::npos)
      out.fields.emplace_back(f.substr(0, colon), LoopbackAcceptor::trimText(f.substr(colon + 1)));
    pos = e + 2;
  }
  const bool chunked = lowered(out.field("Transfer-Encoding")).find("chunked") != std::string::npos;
  size_t length = 0;
  const std::string lengthField = out.field("Content-Length");
  if (!chunked && !lengthField.empty()) {
    if (!parseCount(lengthField, 10, length)) return Status::Malformed;
    if (length > m_limits.maxBody) return Status::TooLarge;
  }
  if (lowered(out.field("Expect")) == "100-continue" && m_write && !m_write("HTTP/1.1 100 Continue\r\n\r\n"))
    return Status::Closed;
  if (chunked) return readChunked(out.body);
  return readCount(length, out.body) ? Status::Request : Status::Closed;
}

HttpRequestReader::Read socketReader(int fd, std::function<bool()> running, int pollMs) {
  return [fd, running, pollMs](char* room, size_t size) -> long {
    while (running()) {
      pollfd p = {fd, POLLIN, 0};
      int ready = ::poll(&p, 1, pollMs);
      if (ready < 0 && errno != EINTR) return -1;
      if (ready <= 0) continue;
      ssize_t got = ::recv(fd, room, size, 0);
      if (got < 0 && errno == EINTR) continue;
      return long(got);
    }
    return 0;
  };
}

HttpRequestReader::Write socketWriter(int fd) {
  return [fd](const std::string& bytes) { return LoopbackAcceptor::sendAll(fd, bytes.data(), bytes.size()); };
}

void serveHttpRequests(const LoopbackAcceptor& acceptor, int fd, const HttpRequestHandler& handle) {
  HttpRequestReader reader(socketReader(
                               fd, [&acceptor] { return acceptor.running(); }, kHttpPollMs),
                           socketWriter(fd));
  HttpRequest request;
  while (reader.next(request) == HttpRequestReader::Status::Request) handle(fd, request.head, request.body);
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
  const std::string all = head + body;
  LoopbackAcceptor::sendAll(fd, all.data(), all.size());
}

}  // namespace localserver
