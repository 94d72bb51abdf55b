#include "support/sdkpeer/PushPeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "support/net/NetTestUtil.h"

namespace zeltest {

PushPeer::PushPeer(uint16_t port, const std::string& tlsPkiDir) {
  if (!tlsPkiDir.empty() && !m_tls.start(tlsPkiDir)) {
    m_error = m_tls.error();
    return;
  }
  m_listen = listenOnLoopbackAt(8, port, m_port);
  if (m_listen < 0) m_error = "cannot listen on 127.0.0.1:" + std::to_string(port);
  if (m_listen >= 0) m_conns.start(m_listen, [this](int fd, int id) { serve(fd, id); });
}

PushPeer::~PushPeer() { stop(); }

void PushPeer::stop() {
  m_conns.stop();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

void PushPeer::script(int command, Reply reply) {
  std::lock_guard<std::mutex> g(m_lock);
  m_replies[command] = std::move(reply);
}

std::vector<PushPeer::Seen> PushPeer::seen() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_seen;
}

bool PushPeer::waitForSeen(size_t count, int timeoutMs) const {
  return waitFor([&] { return seen().size() >= count; }, timeoutMs);
}

int PushPeer::closedCount() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_closed;
}

std::vector<uint8_t> PushPeer::frame(int command, uint8_t result, const std::vector<uint8_t>& message) {
  const size_t kHead = 17;
  const uint32_t total = uint32_t(kHead + message.size());
  const uint8_t head[kHead] = {0x50,
                               0x0A,
                               0,
                               0,
                               0,
                               0,
                               uint8_t(total >> 24),
                               uint8_t(total >> 16),
                               uint8_t(total >> 8),
                               uint8_t(total),
                               0,
                               0,
                               0,
                               0,
                               1,
                               uint8_t(command & 0x7F),
                               result};
  // Made at its whole size: GCC 12 takes an insert behind a fixed-size
  // start for an overflow.
  std::vector<uint8_t> f(total);
  std::copy(head, head + kHead, f.begin());
  std::copy(message.begin(), message.end(), f.begin() + kHead);
  return f;
}

void PushPeer::serve(int fd, int id) {
  PeerStream stream(fd, &m_tls);
  std::vector<uint8_t> buffer;
  char chunk[4096];
  // A client that refuses the certificate ends the connection here.
  if (!stream.handshake()) goto done;
  for (;;) {
    if (!stream.pending()) {
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, 100);
      if (m_conns.stopping()) break;
      if (ready <= 0) continue;
    }
    long n = stream.read(chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.insert(buffer.end(), chunk, chunk + n);
    while (buffer.size() >= 17) {
      uint32_t length = (uint32_t(buffer[6]) << 24) | (uint32_t(buffer[7]) << 16) |
                        (uint32_t(buffer[8]) << 8) | uint32_t(buffer[9]);
      if (length < 17 || buffer.size() < length) break;
      Seen s;
      s.connection = id;
      s.command = buffer[15];
      s.lengthField = length;
      s.frame.assign(buffer.begin(), buffer.begin() + length);
      s.message.assign(buffer.begin() + 17, buffer.begin() + length);
      buffer.erase(buffer.begin(), buffer.begin() + length);
      Reply reply;
      {
        std::lock_guard<std::mutex> g(m_lock);
        m_seen.push_back(s);
        auto found = m_replies.find(s.command);
        if (found != m_replies.end()) reply = found->second;
      }
      if (reply.kind == Reply::Kind::Close) goto done;
      if (reply.kind == Reply::Kind::Silence) continue;
      std::vector<uint8_t> out = frame(s.command, reply.result, reply.message);
      if (reply.kind == Reply::Kind::Split) {
        size_t half = out.size() / 2;
        const char* bytes = reinterpret_cast<const char*>(out.data());
        if (!stream.write(bytes, half)) goto done;
        if (!m_conns.sleepUnlessStopped(150)) goto done;
        if (!stream.write(bytes + half, out.size() - half)) goto done;
      } else if (!stream.write(reinterpret_cast<const char*>(out.data()), out.size())) {
        goto done;
      }
    }
  }
done:
  std::lock_guard<std::mutex> g(m_lock);
  ++m_closed;
}

}  // namespace zeltest
