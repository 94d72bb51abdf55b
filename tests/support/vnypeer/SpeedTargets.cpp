#include "support/vnypeer/SpeedTargets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/LoopbackHttp.h"
#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

namespace {

const size_t kProbeLength = 22;
const size_t kMaxRequestHead = 8192;
const int kTargetReadPollMs = 50;
const int kStallSliceMs = 100;
// A backlog of 0 holds one connection; the second filler waits, so the
// next connection is dropped as well.
const int kBacklogFillers = 2;

int connectNonBlocking(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(kLoopback);
  (void)::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

}  // namespace

const char* const SpeedTarget::kHttpBody = "speed target answer";

std::string SpeedTarget::otherBytes() { return std::string(kProbeLength, 'x'); }

std::string SpeedTarget::httpAnswer() {
  std::string body = kHttpBody;
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

SpeedTarget::SpeedTarget(Kind kind) : m_kind(kind) {
  switch (kind) {
    case Kind::Echo: m_raw.reset(new RawListener(RawBehaviour::echo())); break;
    case Kind::OtherBytes: m_raw.reset(new RawListener(RawBehaviour::fixedReply(otherBytes()))); break;
    case Kind::CloseAfter10: m_raw.reset(new RawListener(RawBehaviour::closeAfterBytes(10))); break;
    case Kind::NeverAccept: m_raw.reset(new RawListener(RawBehaviour::neverAccept())); break;
    case Kind::Closed:
      m_port = unusedLoopbackPort();
      m_ready = m_port != 0;
      return;
    case Kind::FullBacklog:
      m_listen = listenOnLoopbackAt(0, 0, m_port);
      if (m_listen < 0) return;
      for (int i = 0; i < kBacklogFillers; ++i) m_fillers.push_back(connectNonBlocking(m_port));
      // The first filler settles in the backlog once its connection completes.
      if (m_fillers[0] >= 0) {
        pollfd p{m_fillers[0], POLLOUT, 0};
        (void)::poll(&p, 1, 5000);
      }
      m_ready = true;
      return;
    case Kind::HttpAnswer:
    case Kind::HttpStall:
      m_listen = listenOnLoopbackAt(8, 0, m_port);
      if (m_listen < 0) return;
      m_conns.start(m_listen, [this](int fd, int id) { serveHttp(fd, id); });
      m_ready = true;
      return;
  }
  m_port = m_raw->port();
  m_ready = m_raw->listening();
}

SpeedTarget::~SpeedTarget() { stop(); }

void SpeedTarget::stop() {
  if (m_raw) m_raw->stop();
  m_conns.stop();
  for (int fd : m_fillers) {
    if (fd >= 0) ::close(fd);
  }
  m_fillers.clear();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

std::vector<std::string> SpeedTarget::received() const {
  if (m_raw) return m_raw->received();
  std::lock_guard<std::mutex> g(m_lock);
  return m_received;
}

void SpeedTarget::serveHttp(int fd, int id) {
  // The local server's own request reader finds the request's end; the
  // record is every byte the connection sent up to it (or to its close).
  std::string sent;
  const localserver::HttpRequestReader::Read socket = localserver::socketReader(
      fd, [this] { return !m_conns.stopping(); }, kTargetReadPollMs);
  localserver::HttpRequestReader reader(
      [&](char* room, size_t size) {
        const long got = socket(room, size);
        if (got > 0) sent.append(room, static_cast<size_t>(got));
        return got;
      },
      localserver::HttpRequestReader::Write(), {kMaxRequestHead, kMaxRequestHead});
  localserver::HttpRequest request;
  (void)reader.next(request);
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_received.size() < static_cast<size_t>(id)) m_received.resize(static_cast<size_t>(id));
    m_received[static_cast<size_t>(id - 1)] = sent;
  }
  if (m_kind == Kind::HttpStall) {
    while (m_conns.sleepUnlessStopped(kStallSliceMs)) {
    }
    return;
  }
  std::string answer = httpAnswer();
  size_t done = 0;
  while (done < answer.size()) {
    ssize_t n = ::send(fd, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
}

}  // namespace zeltest
