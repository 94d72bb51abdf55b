// The connections of a loopback test server, each served on a thread of its
// own; stop() ends them all and joins every thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zeltest {

class ConnectionThreads {
 public:
  // Serves one connection (`id` 1 for the first taken); the socket is
  // closed when it returns.
  using Serve = std::function<void(int fd, int id)>;

  ConnectionThreads() = default;
  ~ConnectionThreads() { stop(); }
  ConnectionThreads(const ConnectionThreads&) = delete;
  ConnectionThreads& operator=(const ConnectionThreads&) = delete;

  // Takes connections from the listening socket until stop().
  void start(int listenFd, Serve serve);
  // Shuts every open connection down and joins the threads; the listening
  // socket stays the caller's.
  void stop();
  bool stopping() const { return m_stopping.load(); }
  int connectionCount() const { return m_connections.load(); }
  // Sleeps `ms` unless stop() comes first; false when it did.
  bool sleepUnlessStopped(int ms);
  void waitUntilStopped();

 private:
  void acceptLoop();

  int m_listen = -1;
  Serve m_serve;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_connections{0};
  std::thread m_acceptThread;
  std::mutex m_lock;
  std::condition_variable m_stopped;
  std::vector<std::thread> m_threads;
  std::vector<int> m_fds;
};

}  // namespace zeltest
