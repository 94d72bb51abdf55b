// The VNY report server of the local server: POST /analytics/upload on its
// own loopback port. It opens each envelope under the request key, answers
// the common query with a plain strategy that lets the client upload (mode
// 0, the event and crash modules, no upload address of its own so the
// client keeps this one), the event queries with an event strategy and the
// device-identifier request with an identifier; every other command (the
// uploads, log uploads among them) is taken with result 0. Each request is
// logged ("vny strategy query: ...", "vny device identifier: ..." or "vny
// upload: ...") and kept. Given a speed-test host, the common strategy
// enables the speed module too and the speed queries name targets on that
// host at this service's own port (vnySpeedSource), which answers GET of
// kVnySpeedPath.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/LoopbackAcceptor.h"
#include "server/VnyEnvelope.h"

namespace zeltest {

const char* const kVnySpeedPath = "/analytics/speed";

// The speed strategy naming `host`:`port`: a bare connection to the port, a
// GET of the speed path by URL and one by address under the host's name.
std::string vnySpeedSourceBody(const std::string& host, uint16_t port);

class VnyReportService {
 public:
  explicit VnyReportService(uint16_t port = 0, std::string requestKey = "%~=Q&Z+?",
                            std::string replyKey = "R[+W-J=]");
  ~VnyReportService();
  VnyReportService(const VnyReportService&) = delete;
  VnyReportService& operator=(const VnyReportService&) = delete;

  bool start();
  void stop();
  uint16_t port() const { return m_acceptor.port(); }
  std::string url() const;  // "http://127.0.0.1:<port>/analytics/upload"
  std::vector<VnyUpload> uploads() const;
  void setLog(bool on) { m_log = on; }
  // Before start: the host the speed strategy names (none: no speed module).
  void setSpeedHost(std::string host) { m_speedHost = std::move(host); }
  // GET requests of the speed path taken so far.
  int speedRequests() const;

  // The answer to an opened request (the strategy of its query, the device
  // identifier, else result 0 without a body); true for an upload, false
  // for a query.
  static bool answerFor(const VnyUpload& upload, VnyAnswer* answer);
  static bool answerFor(const VnyUpload& upload, VnyAnswer* answer, const std::string& speedHost,
                        uint16_t speedPort);

 private:
  void answer(int fd, const std::string& head, const std::string& body);

  uint16_t m_wanted;
  std::string m_requestKey, m_replyKey;
  bool m_log = true;
  std::string m_speedHost;
  int m_speedRequests = 0;
  localserver::LoopbackAcceptor m_acceptor;
  mutable std::mutex m_lock;
  std::vector<VnyUpload> m_uploads;
};

}  // namespace zeltest
