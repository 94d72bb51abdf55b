// Debian's nginx on a loopback port as a child process, with its own prefix,
// temp folders and logs under a folder of the test. Serves files from
// root() with ranges, and 404 for what is missing.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zeltest {

class NginxServer {
 public:
  // `dir` must exist and outlive the server.
  explicit NginxServer(std::string const& dir);
  ~NginxServer();
  NginxServer(NginxServer const&) = delete;
  NginxServer& operator=(NginxServer const&) = delete;

  // Starts nginx and waits until it accepts connections.
  bool start();
  void stop();
  bool running() const { return m_pid > 0; }

  uint16_t port() const { return m_port; }
  std::string const& root() const { return m_root; }
  std::string url(std::string const& path) const;
  // Writes a file below root().
  bool put(std::string const& name, std::vector<uint8_t> const& bytes);
  // Lines of the access log (method, path, range, status) so far.
  std::vector<std::string> accessLog() const;
  std::string errorText() const { return m_error; }

 private:
  std::string m_dir;
  std::string m_root;
  uint16_t m_port;
  pid_t m_pid;
  std::string m_error;
};

}  // namespace zeltest
