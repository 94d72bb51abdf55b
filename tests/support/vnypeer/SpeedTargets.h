// The speed tests' targets on 127.0.0.1: an echo port, a port that answers
// other bytes, one that closes after 10 bytes, a closed port, a listener
// that never accepts (and one whose backlog is full, so a connection never
// completes), an HTTP port that answers and closes, and one that takes the
// request and stalls. Each records what every connection sent it.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/net/ConnectionThreads.h"

namespace zeltest {

class RawListener;

class SpeedTarget {
 public:
  enum class Kind {
    Echo,
    OtherBytes,    // 22 bytes that are not the probe, at once
    CloseAfter10,  // echoes 10 bytes, then closes
    Closed,        // nothing listens: the connection is refused
    NeverAccept,   // connections complete in the backlog, no byte comes back
    FullBacklog,   // the backlog is full: a connection never completes
    HttpAnswer,    // reads the request head, answers kHttpBody and closes
    HttpStall,     // reads the request head and never answers
  };

  static const char* const kHttpBody;
  // The 22 bytes OtherBytes answers.
  static std::string otherBytes();
  // The whole answer of HttpAnswer.
  static std::string httpAnswer();

  explicit SpeedTarget(Kind kind);
  ~SpeedTarget();
  SpeedTarget(const SpeedTarget&) = delete;
  SpeedTarget& operator=(const SpeedTarget&) = delete;

  uint16_t port() const { return m_port; }
  bool ready() const { return m_ready; }
  // Bytes received on each connection, in the order they were taken.
  std::vector<std::string> received() const;
  void stop();

 private:
  void serveHttp(int fd, int id);

  Kind m_kind;
  uint16_t m_port = 0;
  bool m_ready = false;
  std::unique_ptr<RawListener> m_raw;
  int m_listen = -1;
  std::vector<int> m_fillers;
  mutable std::mutex m_lock;
  std::vector<std::string> m_received;
  ConnectionThreads m_conns;
};

}  // namespace zeltest
