#include "LoopbackListener.h"

#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace zeltest {

namespace {
int msLeft(std::chrono::steady_clock::time_point end) {
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return d.count() > 0 ? static_cast<int>(d.count()) : 0;
}
}  // namespace

LoopbackListener::LoopbackListener(int backlog) : m_listen(-1), m_conn(-1), m_port(0) {
  m_listen = listenOnLoopback(backlog, m_port);
}

LoopbackListener::~LoopbackListener() {
  closeConnection();
  closeListener();
}

bool LoopbackListener::accept(int timeoutMs) {
  if (m_listen < 0) return false;
  pollfd p{m_listen, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return false;
  closeConnection();
  m_conn = c;
  return true;
}

std::string LoopbackListener::readExactly(size_t count, int timeoutMs) {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[65536];
  while (m_conn >= 0 && out.size() < count) {
    pollfd p{m_conn, POLLIN, 0};
    if (::poll(&p, 1, msLeft(end)) <= 0) break;
    size_t want = count - out.size() < sizeof buf ? count - out.size() : sizeof buf;
    ssize_t n = ::recv(m_conn, buf, want, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

std::string LoopbackListener::readUntilClosed(int timeoutMs) {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[65536];
  while (m_conn >= 0) {
    pollfd p{m_conn, POLLIN, 0};
    if (::poll(&p, 1, msLeft(end)) <= 0) break;
    ssize_t n = ::recv(m_conn, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

bool LoopbackListener::write(std::string const& bytes) {
  size_t done = 0;
  while (m_conn >= 0 && done < bytes.size()) {
    ssize_t n = ::send(m_conn, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return done == bytes.size();
}

void LoopbackListener::setReceiveBuffer(int bytes) {
  if (m_conn >= 0) ::setsockopt(m_conn, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void LoopbackListener::closeConnection() {
  if (m_conn >= 0) {
    ::close(m_conn);
    m_conn = -1;
  }
}

void LoopbackListener::closeListener() {
  if (m_listen >= 0) {
    ::close(m_listen);
    m_listen = -1;
  }
}

}  // namespace zeltest
