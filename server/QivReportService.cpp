#include "server/QivReportService.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdio>
#include <memory>

#include "server/LoopbackHttp.h"
#include "server/QivReportBody.h"

namespace zeltest {

namespace {
const char* const kQivReportPath = "/mstat/report";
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
  localserver::serveHttpRequests(
      m_acceptor, fd,
      [this](int conn, const std::string& head, const std::string& body) { answer(conn, head, body); });
}

void QivReportService::answer(int fd, const std::string& head, const std::string& body) {
  std::string method, path;
  localserver::httpRequestLine(head, &method, &path);
  if (method != "POST" || path != kQivReportPath) {
    localserver::sendHttpReply(fd, 404, "Not Found");
    return;
  }
  Report r;
  r.encoding = localserver::httpHeadField(head, "Content-Encoding");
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
    localserver::sendHttpReply(fd, 200, "OK");
  } else {
    localserver::sendHttpReply(fd, 400, "Bad Request");
  }
}

}  // namespace zeltest
