#include "qiv/QIVDispatcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/URL.h"
#include "compat/foundation/net/NSURLConnection.h"
#include "compat/foundation/net/PlainSocket.h"
#include "compat/foundation/net/URLRequest.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVHelper.h"

namespace qiv {

namespace {

constexpr int kLookupTimeoutMs = 10000;
constexpr int kConnectTimeoutMs = 10000;
constexpr int kDefaultSpeedPort = 80;

InstanceSlot<QIVDispatcher>& dispatcherSlot() {
  static InstanceSlot<QIVDispatcher>* slot = new InstanceSlot<QIVDispatcher>();
  return *slot;
}

std::atomic<bool> g_plainHttpLogged{false};

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

std::optional<ReportBody> makeReportBody(const std::string& json) {
  ReportBody body;
  fnd::Bytes text(json.begin(), json.end());
  if (text.size() < kGzipFromBytes) {
    body.bytes = std::move(text);
    body.encoding = "rc4";
  } else {
    fnd::Bytes z;
    if (QIVHelper::GZip(text, &z) != 0) {
      qivLog("Failed to gzip data.");
      return std::nullopt;
    }
    const uint32_t n = uint32_t(text.size());
    body.bytes = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    body.bytes.insert(body.bytes.end(), z.begin(), z.end());
    body.encoding = "rc4,gzip";
  }
  QIVHelper::ChiperRC4(body.bytes);
  return body;
}

QIVDispatcher* QIVDispatcher::getInstance() {
  return dispatcherSlot().get([] { return new QIVDispatcher(); });
}

void QIVDispatcher::resetForTesting() {
  if (QIVDispatcher* d = dispatcherSlot().take()) {
    fnd::dispatch_sync(d->m_queue, [] {});
    delete d;
  }
  g_plainHttpLogged = false;
}

QIVDispatcher::QIVDispatcher() : m_queue(fnd::dispatch_queue_create("HttpDispatcher")) {}

std::string QIVDispatcher::reportURL() {
  std::string url = QIVConfig::getInstance()->statReportURL();
  if (url.empty()) url = zelframe::Settings::get(kReportUrlSetting);
  if (url.empty()) return url;
  std::optional<fnd::NSURL> parsed = fnd::NSURL::URLWithString(url);
  std::string scheme = parsed ? lowered(parsed->scheme()) : std::string();
  if (scheme != "https" && scheme != "http") {
    qivLog("[ERROR]Report URL %s is neither https nor http: nothing is sent", url.c_str());
    return std::string();
  }
  if (scheme == "http" && !g_plainHttpLogged.exchange(true)) {
    qivLog("[WARN]Reports go over plain http to %s: their device facts travel under a known key",
           url.c_str());
  }
  return url;
}

void QIVDispatcher::sendEvent(std::shared_ptr<QIVEvent> event, std::function<void(SendOutcome)> done) {
  std::string text = event->toJsonString();
  size_t length = utf16Length(text);
  if (length > QIVConfig::getInstance()->maxReportEventLength() && event->getType() != kErrorEventType) {
    qivLog("[ERROR]Too large event content length to report:%u", unsigned(length));
    if (done) done(SendOutcome::TooLarge);
    return;
  }
  send({text}, std::move(done));
}

void QIVDispatcher::send(std::vector<std::string> texts, std::function<void(SendOutcome)> done) {
  if (texts.empty()) return;
  qivAsync(m_queue, [this, texts, done] {
    try {
      if (reportURL().empty()) {
        if (done) done(SendOutcome::Unsent);
        return;
      }
      std::string json = "[";
      for (size_t i = 0; i < texts.size(); ++i) json += (i ? "," : "") + texts[i];
      json += "]";
      std::optional<ReportBody> body = makeReportBody(json);
      fnd::Bytes response;
      if (!body || !nsRequest(body->bytes, body->encoding, response)) {
        if (done) done(SendOutcome::Failed);
        return;
      }
      qivDebug("Send stat request success");
      if (done) done(SendOutcome::Accepted);
      if (response.empty()) return;
      std::string error;
      fnd::Value decoded = fnd::NSJSONSerialization::JSONObjectWithData(response, 0, &error);
      if (!error.empty()) {
        qivLog("Decode JSON error :%s", error.c_str());
        return;
      }
      if (!decoded.isDictionary()) {
        qivLog("Not NSDictionary for decoded object:%s", decoded.className());
        return;
      }
      qivDebug("Success decode JSON");
      qivLog("online cfg is %s", decoded.description().c_str());
      if (QIVDataConfigHolder* holder = QIVDataConfigHolder::getInstance())
        holder->updateOnlineConfig(decoded);
    } catch (const std::exception& e) {
      qivLog("Caught %s%s", "exception", e.what());
    }
  });
}

bool QIVDispatcher::nsRequest(const fnd::Bytes& body, const std::string& encoding, fnd::Bytes& response) {
  response.clear();
  qivDebug("Send stat events to access server.");
  std::string url = reportURL();
  if (url.empty()) return false;
  int timeout = zelframe::Settings::getInt(kRequestTimeoutSetting, kDefaultRequestTimeoutS);
  fnd::NSURLRequest request(url);
  request.setHTTPMethod("POST");
  request.setTimeoutInterval(timeout > 0 ? timeout : kDefaultRequestTimeoutS);
  request.setValueForHTTPHeaderField("keep-alive", "Connection");
  request.setValueForHTTPHeaderField("json", "Content-Type");
  request.setValueForHTTPHeaderField(encoding, "Content-Encoding");
  request.setHTTPBody(body);
  // The reply names its cipher as its Content-Encoding.
  request.setDecodesContent(false);
  fnd::NSHTTPURLResponse head;
  fnd::NSError error;
  std::optional<fnd::Bytes> data = fnd::NSURLConnection::sendSynchronousRequest(request, &head, &error);
  if (!data) {
    qivLog("Failed to send request for reason:%s", error.description().c_str());
    return false;
  }
  if (head.statusCode() != 200) {
    qivLog("[ERROR]%s", std::string(data->begin(), data->end()).c_str());
    return false;
  }
  if (data->empty()) return true;
  if (lowered(head.valueForHTTPHeaderField("Content-Encoding")).find("rc4") != std::string::npos) {
    QIVHelper::ChiperRC4(*data);
  }
  qivDebug("Report response content is %s with length:%d", std::string(data->begin(), data->end()).c_str(),
           int(data->size()));
  response = std::move(*data);
  return true;
}

std::vector<std::string> QIVDispatcher::splitSpeedString(const std::string& servers) {
  std::vector<std::string> urls;
  size_t start = 0;
  while (start <= servers.size()) {
    size_t semi = servers.find(';', start);
    std::string item = servers.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!item.empty()) {
      std::replace(item.begin(), item.end(), ',', ':');
      urls.push_back("http://" + item);
    }
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return urls;
}

QIVTestSpeed QIVDispatcher::taSocket(const std::string& url) {
  QIVTestSpeed r;
  std::optional<fnd::NSURL> u = fnd::NSURL::URLWithString(url);
  r.dm = u ? u->host() : std::string();
  r.pt = u && u->port() > 0 ? u->port() : kDefaultSpeedPort;
  r.ts = uint32_t(fnd::Clock::now());
  r.st = -1;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    qivLog("Failed to create socket.");
    return r;
  }
  const uint64_t startMs = fnd::Clock::nowMs();
  std::string dotted;
  if (!fnd::lookupIPv4(r.dm, kLookupTimeoutMs, dotted)) {
    ::close(fd);
    return r;
  }
  r.rip = dotted;
  if (fnd::connectWithin(fd, dotted, uint16_t(r.pt), kConnectTimeoutMs) != 0) {
    ::close(fd);
    qivLog("errorInfo socket.  >> Failed to connect to %s:%d", r.dm.c_str(), r.pt);
    return r;
  }
  r.tm = int((fnd::Clock::nowMs() - startMs) / 10);
  r.measured = true;
  r.st = 0;
  ::close(fd);
  return r;
}

void QIVDispatcher::speedTest(const std::string& servers) {
  std::string results = "[";
  bool first = true;
  for (const std::string& url : splitSpeedString(servers)) {
    QIVTestSpeed one = taSocket(url);
    results += (first ? "" : ",") + one.toJsonString();
    first = false;
  }
  results += "]";
  QIVConfig* cfg = QIVConfig::getInstance();
  cfg->setSp(results);
  Reach reach = internetReach();
  if (reach.wifi) {
    cfg->setCn("WIFI");
  } else if (reach.reachable) {
    cfg->setCn("CellNetwork");
  }
  const std::string& mccmnc = QIVHelper::getInstance()->getEnv().mccmnc;
  if (!mccmnc.empty()) cfg->setOp(mccmnc);
}

}  // namespace qiv
