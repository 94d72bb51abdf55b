// The analytics report endpoint of the local server: POST /mstat/report on
// its own loopback port, bodies opened under the shared key, the events of
// each report counted and logged ("qiv report: ..."), answered 200 with no
// body.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/LoopbackAcceptor.h"

namespace zeltest {

class QivReportService {
 public:
  struct Report {
    std::string encoding;
    std::string json;  // empty when the body did not open
    int events = -1;   // -1: not a JSON array
  };

  explicit QivReportService(std::string key = std::string(), uint16_t port = 0);
  ~QivReportService();
  QivReportService(const QivReportService&) = delete;
  QivReportService& operator=(const QivReportService&) = delete;

  bool start();
  void stop();
  uint16_t port() const { return m_acceptor.port(); }
  std::string url() const;  // "http://127.0.0.1:<port>/mstat/report"
  std::vector<Report> reports() const;
  void setLog(bool on) { m_log = on; }

 private:
  void serve(int fd);
  // One request of `head` and `body`; answers it.
  void answer(int fd, const std::string& head, const std::string& body);

  std::string m_key;
  uint16_t m_wanted;
  bool m_log = true;
  localserver::LoopbackAcceptor m_acceptor;
  mutable std::mutex m_lock;
  std::vector<Report> m_reports;
};

}  // namespace zeltest
