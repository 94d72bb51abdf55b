#include "ConnectionThreads.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace zeltest {

namespace {
// How often the accept loop looks whether it must stop.
const int kAcceptPollMs = 20;
}  // namespace

void ConnectionThreads::start(int listenFd, Serve serve) {
  m_listen = listenFd;
  m_serve = std::move(serve);
  m_acceptThread = std::thread([this] { acceptLoop(); });
}

void ConnectionThreads::stop() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_stopping) return;
    m_stopping = true;
    for (int fd : m_fds)
      if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
  m_stopped.notify_all();
  if (m_acceptThread.joinable()) m_acceptThread.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> g(m_lock);
    threads.swap(m_threads);
  }
  for (auto& t : threads) t.join();
}

bool ConnectionThreads::sleepUnlessStopped(int ms) {
  std::unique_lock<std::mutex> g(m_lock);
  return !m_stopped.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

void ConnectionThreads::waitUntilStopped() {
  std::unique_lock<std::mutex> g(m_lock);
  m_stopped.wait(g, [this] { return m_stopping.load(); });
}

void ConnectionThreads::acceptLoop() {
  while (!m_stopping) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, kAcceptPollMs) <= 0) continue;
    int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int id = ++m_connections;
    std::lock_guard<std::mutex> g(m_lock);
    if (m_stopping) {
      ::close(fd);
      break;
    }
    m_fds.push_back(fd);
    m_threads.emplace_back([this, fd, id] {
      m_serve(fd, id);
      std::lock_guard<std::mutex> lg(m_lock);
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
      for (auto& f : m_fds)
        if (f == fd) f = -1;
    });
  }
}

}  // namespace zeltest
