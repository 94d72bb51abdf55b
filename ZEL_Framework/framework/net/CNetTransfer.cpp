#include "ZEL_Framework/framework/net/CNetTransfer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/net/CNetTransferImp.h"
#include "base/util/CBuffer.h"
#include "base/system/zelSettings.h"

namespace zelframe {

namespace {
// Pacing of the socket threads. These are real waits on the network, not
// engine time, so they do not follow a test's fake clock.
const int kIdlePollMs = 50;           // idle transfer thread; reader before the connection is up
const int kSendPassMs = 100;          // between passes of a busy transfer thread
const int kConnectWaitMs = 12000;     // one wait for a pending connect
const int kSendWaitMs = 2000;         // one wait for room before a send
const int kRecvRetryMs = 50;          // reader's wait when nothing is there, or after an error
const int kRecvBufferSize = 0x8000;   // most bytes one socket read takes
const int kRecvQueueLimit = 1 << 20;  // default of "net.recv_queue_limit"

bool isRetryableSend(int e) {
  return e == EWOULDBLOCK || e == EAGAIN || e == EINTR || e == EINPROGRESS || e == ENOBUFS;
}

int recvQueueLimit() {
  int limit = Settings::getInt("net.recv_queue_limit", kRecvQueueLimit);
  return limit > 0 ? limit : kRecvQueueLimit;
}
}  // namespace

std::atomic<int> CNetTransferImp::s_live(0);

// ------------------------------------------------------------- signals

void CNetReadySignal::notify() {
  std::lock_guard<CThreadSync> guard(m_sync);
  m_pending = true;
  m_sync.signal();
}

bool CNetReadySignal::wait(int ms) {
  std::lock_guard<CThreadSync> guard(m_sync);
  if (!m_pending && ms > 0) m_sync.timedWait(ms);
  bool notified = m_pending;
  m_pending = false;
  return notified;
}

CWakeFd::CWakeFd() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CWakeFd::~CWakeFd() {
  if (m_fd >= 0) ::close(m_fd);
}

void CWakeFd::raise() {
  if (m_fd < 0) return;
  uint64_t one = 1;
  ssize_t written = ::write(m_fd, &one, sizeof one);
  (void)written;  // a full counter is readable all the same
}

// ---------------------------------------------------------------- worker

CNetTransferImp::CNetTransferImp(eProtocolType type)
    : CNetSocket(type),
      m_refCount(1),
      m_state(eSocketState::Idle),
      m_serverClosed(false),
      m_error(kNetNoError),
      m_recvBufferSize(kRecvBufferSize),
      m_recvQueueLimit(recvQueueLimit()),
      m_recvCount(0),
      m_recvBytes(0),
      m_stopTransfer(false),
      m_stopRecv(false),
      m_shutdown(false),
      m_transferRunning(false),
      m_recvRunning(false),
      m_recvHeld(false),
      m_readySignal(nullptr) {
  std::memset(&m_peer, 0, sizeof m_peer);
  ++s_live;
}

CNetTransferImp::~CNetTransferImp() {
  close();
  // The facade joins before it lets go; a thread object left over would
  // end the process, so make sure none is.
  for (std::thread* t : {&m_transferThread, &m_recvThread}) {
    if (!t->joinable()) continue;
    if (t->get_id() == std::this_thread::get_id())
      t->detach();
    else
      t->join();
  }
  CNetSocket::close();
  --s_live;
}

void CNetTransferImp::retain() {
  std::lock_guard<CThreadSync> guard(m_refLock);
  ++m_refCount;
}

void CNetTransferImp::release() {
  int left;
  {
    std::lock_guard<CThreadSync> guard(m_refLock);
    left = --m_refCount;
  }
  if (left == 0) delete this;
}

int CNetTransferImp::connect(unsigned int address, unsigned short port) {
  std::thread ended;  // a transfer thread on its way out, joined after the lock
  {
    // The reference lock also orders a new request against a transfer
    // thread that is on its way out.
    std::lock_guard<CThreadSync> guard(m_refLock);
    eSocketState state = m_state.load();
    if (state != eSocketState::Idle) return static_cast<int>(state) - 1;
    std::memset(&m_peer, 0, sizeof m_peer);
    m_peer.sin_family = AF_INET;
    m_peer.sin_port = htons(port);
    m_peer.sin_addr.s_addr = htonl(address);
    m_state = eSocketState::ConnectRequested;
    m_stopTransfer = false;  // also keeps a stopping thread in its loop
    if (!m_transferRunning) {
      ended = std::move(m_transferThread);
      ++m_refCount;
      m_transferRunning = true;
      try {
        m_transferThread = std::thread(&CNetTransferImp::thread_transfer, this);
      } catch (std::system_error const&) {
        m_transferRunning = false;
        --m_refCount;  // the facade still holds one
      }
    }
  }
  if (ended.joinable()) ended.join();
  std::lock_guard<CThreadSync> guard(m_sendSync);
  m_sendSync.signal();
  return 1;
}

int CNetTransferImp::send(void const* data, int length) {
  if (!data || length <= 0) return 0;
  std::unique_ptr<CBuffer> b(new CBuffer(length));
  b->attachBack(data, length, 0);
  std::lock_guard<CThreadSync> guard(m_sendSync);
  m_sendQueue.push_back(std::move(b));
  m_sendSync.signal();
  return length;
}

int CNetTransferImp::recv(void* buffer, int length) {
  if (!buffer || length <= 0 || m_recvCount.load() == 0) return 0;
  std::lock_guard<CThreadSync> guard(m_recvSync);
  if (m_recvQueue.empty()) return 0;
  // The front chunk is read from an offset: cutting its front off would
  // copy the rest for every small read.
  CBuffer& chunk = *m_recvQueue.front();
  int rest = chunk.getLength() - m_recvFrontRead;
  int n = rest < length ? rest : length;
  std::memcpy(buffer, chunk.getBuffer() + m_recvFrontRead, static_cast<size_t>(n));
  if (n == rest) {
    m_recvQueue.pop_front();
    m_recvFrontRead = 0;
    --m_recvCount;
  } else {
    m_recvFrontRead += n;
  }
  m_recvBytes -= n;
  if (m_recvHeld) m_recvSync.signal();  // room for a reader held at the limit
  return n;
}

int CNetTransferImp::available() {
  if (m_recvCount.load() == 0) return 0;
  std::lock_guard<CThreadSync> guard(m_recvSync);
  return m_recvBytes.load();
}

void CNetTransferImp::clearQueue(BufferQueue& queue, CThreadSync& sync) {
  std::lock_guard<CThreadSync> guard(sync);
  queue.clear();
}

void CNetTransferImp::stopThreads() {
  m_stopTransfer = true;
  {
    std::lock_guard<CThreadSync> guard(m_sendSync);
    m_sendSync.signal();
  }
  m_stopRecv = true;
  std::lock_guard<CThreadSync> guard(m_recvSync);
  m_recvSync.signal();
}

void CNetTransferImp::close() {
  stopThreads();
  {
    std::lock_guard<CThreadSync> guard(m_recvSync);
    m_recvQueue.clear();
    m_recvFrontRead = 0;
    m_recvCount = 0;
    m_recvBytes = 0;
    m_recvSync.signal();
  }
  clearQueue(m_sendQueue, m_sendSync);
  m_error = kNetNoError;
  m_state = eSocketState::Idle;
}

void CNetTransferImp::shutdown() {
  m_shutdown = true;
  m_wake.raise();
  close();
}

void CNetTransferImp::joinThreads() {
  // The transfer thread first: it is the one that starts a reader.
  if (m_transferThread.joinable()) m_transferThread.join();
  if (m_recvThread.joinable()) m_recvThread.join();
}

void CNetTransferImp::pause(int ms) {
  // Whole, unless shut down: the send pass's pause is the peer's rate, so
  // a signal must not cut it short.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  pollfd p;
  p.fd = m_wake.fd();
  p.events = POLLIN;
  if (p.fd < 0) {
    std::this_thread::sleep_until(until);
    return;
  }
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return;
    p.revents = 0;
    // Rounded up, so the wait never ends a fraction of a millisecond
    // early; only the wake fd (raised at shutdown) makes it return early.
    if (::poll(&p, 1, static_cast<int>(left) + 1) > 0 || stopping()) return;
  }
}

int CNetTransferImp::pollSocket(short events, int ms, short& revents) {
  pollfd p[2];
  p[0].fd = m_socket;
  p[0].events = events;
  p[0].revents = 0;
  p[1].fd = m_wake.fd();  // a negative fd is left out by poll
  p[1].events = POLLIN;
  p[1].revents = 0;
  int r = ::poll(p, 2, ms);
  revents = p[0].revents;
  return r;
}

void CNetTransferImp::notifyReady() {
  if (CNetReadySignal* signal = m_readySignal.load()) signal->notify();
}

void CNetTransferImp::addRecvBuffer(unsigned char const* data, int length) {
  std::unique_ptr<CBuffer> b(new CBuffer(length));
  b->attachBack(data, length, 0);
  std::lock_guard<CThreadSync> guard(m_recvSync);
  m_recvQueue.push_back(std::move(b));
  ++m_recvCount;
  m_recvBytes += length;
}

bool CNetTransferImp::waitForRecvRoom() {
  std::lock_guard<CThreadSync> guard(m_recvSync);
  // Held here, the socket fills and TCP holds the sender back.
  while (m_recvBytes.load() >= m_recvQueueLimit) {
    if (m_stopRecv || stopping()) {
      m_recvHeld = false;
      return false;
    }
    m_recvHeld = true;
    m_recvSync.timedWait(kIdlePollMs);
  }
  m_recvHeld = false;
  return !m_stopRecv && !stopping();
}

void CNetTransferImp::startRecvThread() {
  // The reader of the last connection has ended (see the connect step).
  if (m_recvThread.joinable()) m_recvThread.join();
  retain();
  m_recvRunning = true;
  try {
    m_recvThread = std::thread(&CNetTransferImp::thread_recv, this);
  } catch (std::system_error const&) {
    m_recvRunning = false;
    release();
  }
}

// ------------------------------------------------------- transfer thread

void CNetTransferImp::thread_transfer(CNetTransferImp* self) {
  self->transferLoop();
  self->release();
}

void CNetTransferImp::transferLoop() {
  for (;;) {
    if (m_stopTransfer || stopping()) {
      std::lock_guard<CThreadSync> guard(m_refLock);
      if (m_stopTransfer || stopping()) {
        m_state = eSocketState::Idle;
        m_stopTransfer = false;
        m_transferRunning = false;
        return;
      }
      continue;  // a new connect kept this thread alive
    }
    if (m_state == eSocketState::Idle) {
      pause(kIdlePollMs);
      continue;
    }
    thread_transfer_connect();
    // The pause paces the send queue; a connect that is still pending
    // has nothing to send and is waited for at once.
    if (m_state == eSocketState::Connecting) continue;
    // One buffer a pass and a whole pause after it, a burst included: a
    // peer may count on that rate. A pass that wrote nothing waited for
    // the queue and pauses not, so a message after a quiet spell leaves
    // at once.
    if (thread_transfer_send() || m_state != eSocketState::Connected) pause(kSendPassMs);
  }
}

void CNetTransferImp::thread_transfer_connect() {
  eSocketState state = m_state.load();
  if (state == eSocketState::ConnectRequested) {
    // The reader of an earlier connection still owns the socket.
    if (m_recvRunning) return;
    m_stopRecv = false;
    m_serverClosed = false;
    m_state = eSocketState::Connecting;
    m_error = kNetNoError;
    int r = CNetSocket::connect(reinterpret_cast<sockaddr*>(&m_peer), sizeof m_peer);
    if (r == -1) {
      int e = errno;
      if (e == ENETUNREACH || e == EHOSTUNREACH || e == EHOSTDOWN) {
        m_state = eSocketState::Idle;
        m_error = e;
      }
    } else if (r == 0) {
      m_state = eSocketState::Connected;
      startRecvThread();
    } else {
      m_state = eSocketState::Idle;
    }
  } else if (state == eSocketState::Connecting) {
    if (m_socket < 0) {
      m_state = eSocketState::Idle;
      return;
    }
    short revents = 0;
    int r = pollSocket(POLLOUT | POLLPRI, Settings::getInt("net.connect_wait_ms", kConnectWaitMs), revents);
    if (stopping()) return;
    if (r == 0 || (r < 0 && errno == EINTR)) return;
    if (r > 0 && (revents & (POLLOUT | POLLERR))) {
      m_state = eSocketState::Connected;
      startRecvThread();
    } else {
      m_state = eSocketState::Idle;
    }
  }
}

bool CNetTransferImp::thread_transfer_send() {
  if (m_state != eSocketState::Connected) return false;
  {
    std::lock_guard<CThreadSync> guard(m_sendSync);
    if (m_sendQueue.empty() && !m_stopTransfer && !stopping() && m_state == eSocketState::Connected)
      m_sendSync.wait();
    if (m_sendQueue.empty() || m_stopTransfer || stopping()) return false;
  }

  short revents = 0;
  int r = pollSocket(POLLOUT, kSendWaitMs, revents);
  if (r < 0 && errno != EINTR) {
    int e = errno;
    m_stopTransfer = true;
    m_stopRecv = true;
    m_error = e;
    return false;
  }
  if (stopping() || r <= 0 || revents == 0) return false;

  std::lock_guard<CThreadSync> guard(m_sendSync);
  // The state is checked again under the lock the reader takes to drop it,
  // so bytes queued after a close never leave on the dead socket.
  if (m_sendQueue.empty() || m_state != eSocketState::Connected || m_stopTransfer) return false;
  std::unique_ptr<CBuffer> b = std::move(m_sendQueue.front());
  m_sendQueue.pop_front();
  int e = 0;
  int sent = CNetSocket::send(b->getBuffer(), static_cast<unsigned int>(b->getLength()), 0, &e);
  if (sent == b->getLength()) return true;
  if (sent > 0) b->detachFront(sent);
  m_sendQueue.push_front(std::move(b));
  if (sent < 0 && !isRetryableSend(e)) {
    m_stopTransfer = true;
    m_stopRecv = true;
    m_error = e;
  }
  return true;
}

// -------------------------------------------------------- receive thread

void CNetTransferImp::thread_recv(CNetTransferImp* self) {
  self->recvLoop();
  self->release();
}

void CNetTransferImp::recvLoop() {
  std::vector<unsigned char> buffer(static_cast<size_t>(m_recvBufferSize));
  notifyReady();  // the connection is up
  while (!m_stopRecv && !stopping()) {
    if (m_state != eSocketState::Connected) {
      pause(kIdlePollMs);
      continue;
    }
    if (!waitForRecvRoom()) break;
    int room = m_recvQueueLimit - m_recvBytes.load();
    int size = room < m_recvBufferSize ? room : m_recvBufferSize;
    int e = 0;
    int r = CNetSocket::recv(buffer.data(), static_cast<unsigned int>(size), 0, 0, nullptr, nullptr, &e);
    if (r > 0) {
      addRecvBuffer(buffer.data(), r);
      notifyReady();
      continue;
    }
    if (r == 0) {
      m_serverClosed = true;
      m_stopRecv = true;
      m_stopTransfer = true;
      m_error = kNetServerClosed;
      break;
    }
    if (e == EAGAIN || e == EWOULDBLOCK || e == EINTR) {
      short revents = 0;
      pollSocket(POLLIN, kRecvRetryMs, revents);
      continue;
    }
    m_stopRecv = true;
    m_stopTransfer = true;
    m_error = e;
    pause(kRecvRetryMs);
    break;
  }
  m_stopRecv = false;
  {
    std::lock_guard<CThreadSync> guard(m_sendSync);
    m_state = eSocketState::Idle;
    m_sendSync.signal();
  }
  notifyReady();  // the connection has ended
  // Last: a new connection waits for this before it replaces the socket.
  m_recvRunning = false;
}

// ---------------------------------------------------------------- facade

CNetTransfer::CNetTransfer(eProtocolType type)
    : m_worker(new CNetTransferImp(type)), m_address(0), m_port(0) {}

CNetTransfer::~CNetTransfer() {
  // Every wait of the threads wakes on shutdown, so the join is short.
  m_worker->shutdown();
  m_worker->joinThreads();
  m_worker->release();
}

int CNetTransfer::connect(unsigned int address, unsigned short port) {
  m_address = address;
  m_port = port;
  return m_worker->connect(address, port);
}

int CNetTransfer::send(void const* data, int length) { return m_worker->send(data, length); }

int CNetTransfer::recv(void* buffer, int length) { return m_worker->recv(buffer, length); }

int CNetTransfer::available() { return m_worker->available(); }

bool CNetTransfer::error(int& code) {
  int e = m_worker->getError();
  if (e == kNetNoError) return false;
  code = e;
  return true;
}

bool CNetTransfer::isNotConnect() { return m_worker->getState() == eSocketState::Idle; }

bool CNetTransfer::isConnected() { return m_worker->getState() == eSocketState::Connected; }

void CNetTransfer::setReadySignal(CNetReadySignal* signal) { m_worker->setReadySignal(signal); }

bool CNetTransfer::isServerClosed() { return m_worker->isServerClosed(); }

bool CNetTransfer::isRecvHeld() { return m_worker->isRecvHeld(); }

int CNetTransfer::liveWorkers() { return CNetTransferImp::s_live.load(); }

}  // namespace zelframe
