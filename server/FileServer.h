// The update file server of the local server: plain HTTP/1.1 on loopback
// serving the files of one folder, whole (200) or by byte range (206, as
// resumable downloads ask), with keep-alive; HEAD gives the size alone.
// Paths stay inside the folder. The campaign's mission pages
// (/g/mission/<stage>.html) and the activities' notice pages
// (/g/activity/<name>.html) are its own.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/LoopbackAcceptor.h"
#include "server/LoopbackHttp.h"

namespace zeltest {

class FileServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string range;  // the Range field as sent, empty without one
    int status = 0;
  };

  // `root` must exist while the server runs.
  explicit FileServer(std::string root, uint16_t port = 0);
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  bool start();
  void stop();
  uint16_t port() const { return m_acceptor.port(); }
  std::string url() const;  // "http://127.0.0.1:<port>/"
  std::vector<Request> requests() const;
  void setLog(bool on) { m_log = on; }

  // The next GET of `path` with a body sends half of it, then closes the
  // connection or holds it silent until the client gives up (once).
  enum class BodyFault { None, Close, Stall };
  void setBodyFault(const std::string& path, BodyFault fault);

  // What a Range field asks of a file of `size` bytes: false when it is
  // not a single satisfiable range; `first` and `last` are inclusive.
  static bool parseRange(const std::string& field, uint64_t size, uint64_t& first, uint64_t& last);

 private:
  void serve(int fd);
  // One request from its head; false when the connection should close.
  bool answer(int fd, const localserver::HttpRequest& request);
  bool answerMission(int fd, Request r, const std::string& page, bool keepAlive);

  std::string m_root;
  uint16_t m_wanted;
  bool m_log = false;
  mutable std::mutex m_lock;
  std::vector<Request> m_requests;
  std::string m_faultPath;
  BodyFault m_fault = BodyFault::None;
  // Last: its workers end before the members they use.
  localserver::LoopbackAcceptor m_acceptor;
};

}  // namespace zeltest
