// The analytics report endpoint of the local server: POST /mstat/report on
// its own loopback port, bodies opened under the shared key, the events of
// each report counted and logged ("qiv report: ..."), answered 200 with no
// body.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  uint16_t port() const { return m_port; }
  std::string url() const;  // "http://127.0.0.1:<port>/mstat/report"
  std::vector<Report> reports() const;
  void setLog(bool on) { m_log = on; }

 private:
  void acceptLoop();
  void serve(int fd);

  std::string m_key;
  uint16_t m_wanted;
  uint16_t m_port = 0;
  int m_listen = -1;
  std::atomic<bool> m_running{false};
  bool m_log = true;
  std::thread m_acceptor;
  mutable std::mutex m_lock;
  std::vector<std::thread> m_workers;
  std::vector<Report> m_reports;
};

}  // namespace zeltest
