#include "server/QivReportService.h"

#include <json/reader.h>
#include <json/value.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "server/QivReportBody.h"

namespace zeltest {

namespace {

constexpr int kQivPollMs = 100;
constexpr size_t kQivMaxHead = 16384;
constexpr size_t kQivMaxBody = 16u << 20;
const char* const kQivReportPath = "/mstat/report";

std::string qivLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The value of a head field, case-insensitive; empty when absent.
std::string qivHeadField(const std::string& head, const std::string& name) {
  std::istringstream in(head);
  std::string line;
  const std::string want = qivLower(name) + ":";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (qivLower(line.substr(0, want.size())) != want) continue;
    std::string v = line.substr(want.size());
    size_t a = v.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : v.substr(a);
  }
  return std::string();
}

void qivSendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

void qivAnswer(int fd, int status, const char* reason) {
  char head[160];
  std::snprintf(head, sizeof head, "HTTP/1.1 %d %s\r\nContent-Length: 0\r\nConnection: keep-alive\r\n\r\n",
                status, reason);
  qivSendAll(fd, head);
}

}  // namespace

QivReportService::QivReportService(std::string key, uint16_t port)
    : m_key(key.empty() ? localserver::kQivDefaultKey : std::move(key)), m_wanted(port) {}

QivReportService::~QivReportService() { stop(); }

std::string QivReportService::url() const {
  return "http://127.0.0.1:" + std::to_string(port()) + kQivReportPath;
}

bool QivReportService::start() {
  return m_acceptor.start(m_wanted, [this](int fd) { serve(fd); });
}

void QivReportService::stop() { m_acceptor.stop(); }

std::vector<QivReportService::Report> QivReportService::reports() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_reports;
}

void QivReportService::serve(int fd) {
  std::string buffer;
  while (m_acceptor.running()) {
    size_t end = buffer.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string head = buffer.substr(0, end + 4);
      size_t length = size_t(std::strtoull(qivHeadField(head, "Content-Length").c_str(), nullptr, 10));
      if (length > kQivMaxBody) break;
      if (buffer.size() >= end + 4 + length) {
        std::string body = buffer.substr(end + 4, length);
        buffer.erase(0, end + 4 + length);
        answer(fd, head, body);
        continue;
      }
    } else if (buffer.size() > kQivMaxHead) {
      break;
    }
    pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, kQivPollMs) <= 0) continue;
    char chunk[16384];
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    buffer.append(chunk, size_t(got));
  }
  ::close(fd);
}

void QivReportService::answer(int fd, const std::string& head, const std::string& body) {
  std::istringstream first(head);
  std::string method, target;
  first >> method >> target;
  if (method != "POST" || target.substr(0, target.find('?')) != kQivReportPath) {
    qivAnswer(fd, 404, "Not Found");
    return;
  }
  Report r;
  r.encoding = qivHeadField(head, "Content-Encoding");
  std::string error;
  std::optional<std::string> json = localserver::decodeQivReportBody(body, r.encoding, m_key, &error);
  if (json) {
    r.json = *json;
    Json::Value events;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (reader->parse(r.json.data(), r.json.data() + r.json.size(), &events, &error) && events.isArray()) {
      r.events = int(events.size());
    }
  }
  if (m_log) {
    if (r.events >= 0) {
      std::printf("zel_localserver qiv report: %d events (%s, %zu bytes)\n", r.events, r.encoding.c_str(),
                  body.size());
    } else {
      std::printf("zel_localserver qiv report refused: %s\n", json ? "not a JSON array" : error.c_str());
    }
    std::fflush(stdout);
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_reports.push_back(r);
  }
  if (r.events >= 0) {
    qivAnswer(fd, 200, "OK");
  } else {
    qivAnswer(fd, 400, "Bad Request");
  }
}

}  // namespace zeltest
