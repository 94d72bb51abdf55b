// A raw TCP peer on 127.0.0.1 that the test drives by hand: accept, read,
// write, shrink the receive buffer, close.
#pragma once
#include <cstdint>
#include <string>

namespace zeltest {

class LoopbackListener {
 public:
  // Listens on an ephemeral port; `backlog` as listen(2) takes it.
  explicit LoopbackListener(int backlog = 8);
  ~LoopbackListener();
  LoopbackListener(LoopbackListener const&) = delete;
  LoopbackListener& operator=(LoopbackListener const&) = delete;

  uint16_t port() const { return m_port; }
  // Waits up to `timeoutMs` for a connection; true when one was taken.
  // The accepted connection replaces an earlier one.
  bool accept(int timeoutMs = 5000);
  // Reads whatever arrives within `timeoutMs` until `count` bytes are in.
  std::string readExactly(size_t count, int timeoutMs = 5000);
  // Reads until the peer closes or `timeoutMs` passes.
  std::string readUntilClosed(int timeoutMs = 5000);
  bool write(std::string const& bytes);
  void setReceiveBuffer(int bytes);
  void closeConnection();
  void closeListener();
  int connection() const { return m_conn; }

 private:
  int m_listen;
  int m_conn;
  uint16_t m_port;
};

}  // namespace zeltest
