// The accepting side of the local server's HTTP services: a listener on
// 127.0.0.1, a thread that accepts, and one worker thread per connection
// running the service's own serve(fd). Header only, beside the listener.
#pragma once
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/LoopbackListener.h"

namespace localserver {

class LoopbackAcceptor {
 public:
  using Serve = std::function<void(int fd)>;

  ~LoopbackAcceptor() { stop(); }

  // `wanted` 0 takes a free port. False when it cannot be had.
  bool start(uint16_t wanted, Serve serve) {
    int fd = listenOnLoopback(8, wanted, m_port);
    if (fd < 0) return false;
    m_listen = fd;
    m_serve = std::move(serve);
    m_running = true;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
  }

  // Waits for the acceptor and every worker; workers see running() false.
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
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

  // Every byte, or false.
  static bool sendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
      ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      n -= size_t(w);
    }
    return true;
  }
  static std::string lowerText(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
  }
  static std::string trimText(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }

 private:
  static const int kPollMs = 20;

  void acceptLoop() {
    while (m_running) {
      pollfd p = {m_listen, POLLIN, 0};
      if (::poll(&p, 1, kPollMs) <= 0) continue;
      int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> guard(m_lock);
      m_workers.emplace_back([this, fd] { m_serve(fd); });
    }
  }

  Serve m_serve;
  int m_listen = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_running{false};
  std::thread m_acceptor;
  std::mutex m_lock;
  std::vector<std::thread> m_workers;
};

}  // namespace localserver
