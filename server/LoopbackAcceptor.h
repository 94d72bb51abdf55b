// A loopback listener with its acceptor thread and one worker thread per
// connection, for the local server's services. Header only.
#pragma once
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/LoopbackListener.h"

namespace localserver {

class LoopbackAcceptor {
 public:
  using Serve = std::function<void(int fd)>;  // closes the connection when done

  LoopbackAcceptor() = default;
  ~LoopbackAcceptor() { stop(); }
  LoopbackAcceptor(const LoopbackAcceptor&) = delete;
  LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

  // `wanted` 0 takes a free port. False when it cannot listen.
  bool start(uint16_t wanted, int pollMs, Serve serve) {
    int fd = listenOnLoopback(16, wanted, m_port);
    if (fd < 0) return false;
    m_listen = fd;
    m_pollMs = pollMs;
    m_serve = std::move(serve);
    m_running = true;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
  }
  // Waits for every connection's worker, which see running() turn false.
  void stop() {
    if (!m_running.exchange(false)) return;
    if (m_acceptor.joinable()) m_acceptor.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      workers.swap(m_workers);
    }
    for (std::thread& t : workers) t.join();
    ::close(m_listen);
    m_listen = -1;
  }
  bool running() const { return m_running; }
  uint16_t port() const { return m_port; }

 private:
  void acceptLoop() {
    while (m_running) {
      pollfd p = {m_listen, POLLIN, 0};
      if (::poll(&p, 1, m_pollMs) <= 0) continue;
      int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> guard(m_lock);
      m_workers.emplace_back([this, fd] { m_serve(fd); });
    }
  }

  int m_listen = -1;
  uint16_t m_port = 0;
  int m_pollMs = 100;
  Serve m_serve;
  std::atomic<bool> m_running{false};
  std::thread m_acceptor;
  std::mutex m_lock;
  std::vector<std::thread> m_workers;
};

}  // namespace localserver
