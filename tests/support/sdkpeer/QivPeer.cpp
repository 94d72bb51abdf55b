#include "support/sdkpeer/QivPeer.h"

#include <json/reader.h>

#include <chrono>
#include <memory>
#include <thread>

#include "server/QivReportBody.h"

namespace zeltest {

const char* const kQivReportPath = "/mstat/report";

namespace {

const char* const kNotJsonReply = "<html>busy</html>";

std::string keyOf(const QivPeerScript& s) { return s.key.empty() ? localserver::kQivDefaultKey : s.key; }

}  // namespace

QivPeer::QivPeer(SdkPeer& peer, const QivPeerScript& script) : m_peer(peer), m_script(script) {
  m_peer.on(kQivReportPath, [this](const PeerRequest& r) {
    const QivPeerScript& s = m_script;
    QivPeerReport report;
    report.encoding = r.header("Content-Encoding");
    report.bodyBytes = r.body.size();
    std::optional<std::string> json =
        localserver::decodeQivReportBody(r.body, report.encoding, keyOf(s), &report.error);
    if (json) {
      report.json = *json;
      Json::CharReaderBuilder builder;
      std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
      Json::Value parsed;
      std::string error;
      if (reader->parse(json->data(), json->data() + json->size(), &parsed, &error) && parsed.isArray()) {
        report.events = parsed;
      } else {
        report.error = "not a JSON array: " + error;
      }
    }
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_reports.push_back(report);
    }
    PeerReply reply;
    switch (s.reply) {
      case QivPeerScript::Reply::Empty: break;
      case QivPeerScript::Reply::Body:
        if (s.cipherReply.empty()) {
          reply.body = s.body;
        } else {
          reply.body = localserver::qivRc4(s.body, keyOf(s));
          reply.headers.push_back({"Content-Encoding", s.cipherReply});
        }
        break;
      case QivPeerScript::Reply::ServerError: reply = PeerReply::text(500, "server busy"); break;
      case QivPeerScript::Reply::Drop:
        reply.body = std::string(64, 'x');
        reply.closeAfterBodyBytes = 0;
        break;
      case QivPeerScript::Reply::Stall: reply.delayMs = s.stallMs; break;
      case QivPeerScript::Reply::NotJson: reply.body = kNotJsonReply; break;
    }
    return reply;
  });
}

std::vector<QivPeerReport> QivPeer::reports() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_reports;
}

std::vector<Json::Value> QivPeer::events() const {
  std::vector<Json::Value> out;
  std::lock_guard<std::mutex> g(m_lock);
  for (const QivPeerReport& r : m_reports) {
    for (const Json::Value& e : r.events) out.push_back(e);
  }
  return out;
}

bool QivPeer::waitForReports(size_t count, int timeoutMs) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (m_reports.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::lock_guard<std::mutex> g(m_lock);
  return m_reports.size() >= count;
}

void QivPeer::clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_reports.clear();
}

}  // namespace zeltest
