#include "server/VnyReportService.h"

#include <sys/socket.h>

#include <cstdio>

#include "server/LoopbackHttp.h"
#include "server/VnyAnswers.h"
#include "sources/common/utils/AnaWyzStream.h"
#include "sources/speedtrack/model/speedsource.h"

namespace zeltest {

namespace {

// Request commands.
const int kCommonQuery = 200;
const int kEventQuery = 201;
const int kCrashQuery = 202;
const int kSpeedQuery = 203;
const int kMixQuery = 204;
// Reply commands.
const int kCommonStrategy = 300;
const int kEventStrategy = 301;
const int kSpeedStrategy = 303;
const int kMixStrategy = 304;
// Upload mode 0: stored records go at start-up and after every batch.
const int kUploadAtOnce = 0;
const int kModuleEvent = 1;
const int kModuleCrash = 3;
const int kModuleSpeed = 2;

bool isQuery(int cmd) { return cmd >= kCommonQuery && cmd <= kMixQuery; }

std::string eventStrategy() { return vnyEventStrategyBody(50, 1, 10); }

}  // namespace

std::string vnySpeedSourceBody(const std::string& host, uint16_t port) {
  strategy::SpeedMonitorSource source;
  strategy::IpSource ip;
  ip.ip = host;
  ip.port = port;
  source.ipList.push_back(ip);
  const std::string origin = "http://" + host + ":" + std::to_string(port);
  source.domainUrlList.push_back(origin + kVnySpeedPath);
  strategy::OvHostSource byAddress;
  byAddress.ip = host;
  byAddress.port = port;
  byAddress.url = kVnySpeedPath;
  byAddress.host = origin + "/";
  source.hostList.push_back(byAddress);
  analyticsoyb::VnyWriter os;
  source.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

VnyReportService::VnyReportService(uint16_t port, std::string requestKey, std::string replyKey)
    : m_wanted(port), m_requestKey(std::move(requestKey)), m_replyKey(std::move(replyKey)) {}

VnyReportService::~VnyReportService() { stop(); }

std::string VnyReportService::url() const {
  return "http://127.0.0.1:" + std::to_string(port()) + kVnyReportPath;
}

bool VnyReportService::start() {
  return m_acceptor.start(m_wanted, [this](int fd) {
    localserver::serveHttpRequests(
        m_acceptor, fd,
        [this](int conn, const std::string& head, const std::string& body) { answer(conn, head, body); });
  });
}

void VnyReportService::stop() { m_acceptor.stop(); }

std::vector<VnyUpload> VnyReportService::uploads() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_uploads;
}

int VnyReportService::speedRequests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_speedRequests;
}

bool VnyReportService::answerFor(const VnyUpload& upload, VnyAnswer* answer) {
  return answerFor(upload, answer, std::string(), 0);
}

bool VnyReportService::answerFor(const VnyUpload& upload, VnyAnswer* answer, const std::string& speedHost,
                                 uint16_t speedPort) {
  *answer = VnyAnswer();
  const bool speed = !speedHost.empty();
  switch (upload.cmd) {
    case kCommonQuery:
      // Without a speed-test host the speed module stays off: it would have no targets.
      answer->cmd = kCommonStrategy;
      answer->body = vnyCommonStrategyBody(kUploadAtOnce,
                                           speed ? std::vector<int>{kModuleEvent, kModuleSpeed, kModuleCrash}
                                                 : std::vector<int>{kModuleEvent, kModuleCrash});
      return false;
    case kEventQuery:
      answer->cmd = kEventStrategy;
      answer->body = eventStrategy();
      return false;
    case kMixQuery:
      answer->cmd = kMixStrategy;
      if (speed)
        answer->body = vnyMixBody(
            {{kEventStrategy, eventStrategy()}, {kSpeedStrategy, vnySpeedSourceBody(speedHost, speedPort)}});
      else
        answer->body = vnyMixBody({{kEventStrategy, eventStrategy()}});
      return false;
    case kSpeedQuery:
      if (speed) {
        answer->cmd = kSpeedStrategy;
        answer->body = vnySpeedSourceBody(speedHost, speedPort);
      }
      return false;
    case kCrashQuery: return false;  // the client keeps its own
    default: break;
  }
  // The device identifier is a query of its own, not an upload.
  if (vnyOltanAnswer(upload, answer) || upload.cmd == kVnyOltanCmd) return false;
  return !isQuery(upload.cmd);
}

void VnyReportService::answer(int fd, const std::string& head, const std::string& body) {
  std::string method, path;
  localserver::httpRequestLine(head, &method, &path);
  if (method == "GET" && path == kVnySpeedPath && !m_speedHost.empty()) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      ++m_speedRequests;
    }
    if (m_log) {
      std::printf("zel_localserver vny speed target: GET %s\n", kVnySpeedPath);
      std::fflush(stdout);
    }
    localserver::sendHttpReply(fd, 200, "OK", "speed", "text/plain");
    // A speed test reads its answer to the end of the stream.
    ::shutdown(fd, SHUT_WR);
    return;
  }
  if (method != "POST" || path != kVnyReportPath) {
    localserver::sendHttpReply(fd, 404, "Not Found");
    return;
  }
  VnyUpload upload;
  upload.path = path;
  if (!openVnyUpload(body, m_requestKey, upload)) {
    if (m_log) {
      std::printf("zel_localserver vny upload refused: %s\n", upload.error.c_str());
      std::fflush(stdout);
    }
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_uploads.push_back(upload);
    }
    localserver::sendHttpReply(fd, 400, "Bad Request");
    return;
  }
  VnyAnswer reply;
  bool isUpload = answerFor(upload, &reply, m_speedHost, port());
  if (m_log) {
    if (upload.cmd == kVnyLogUploadCmd) {
      std::printf("zel_localserver vny upload: command %d (log, %zu characters)\n", upload.cmd,
                  upload.logLines.size());
    } else {
      const char* kind = isUpload                     ? "upload"
                         : upload.cmd == kVnyOltanCmd ? "device identifier"
                                                      : "strategy query";
      std::printf("zel_localserver vny %s: command %d (%zu bytes)\n", kind, upload.cmd, upload.bodyBytes);
    }
    std::fflush(stdout);
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_uploads.push_back(upload);
  }
  localserver::sendHttpReply(fd, 200, "OK", encodeVnyAnswer(reply, m_replyKey), "application/octet-stream");
}

}  // namespace zeltest
