#include "ZEL_Framework/framework/net/CNetTransfer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ZEL_Framework/framework/net/CNetTransferImp.h"
#include "ZEL_Framework/framework/util/CBuffer.h"
#include "ZEL_Platform/platform/zelSettings.h"

namespace zelframe {

namespace {
// Pacing of the socket threads is a real wait on the network, not engine
// time, so it does not follow a test's fake clock.
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool isRetryableSend(int e) {
    return e == EWOULDBLOCK || e == EAGAIN || e == EINTR || e == EINPROGRESS || e == ENOBUFS;
}
}  // namespace

std::atomic<int> CNetTransferImp::s_live(0);

// ---------------------------------------------------------------- worker

CNetTransferImp::CNetTransferImp(eProtocolType type)
    : CNetSocket(type),
      m_refCount(1),
      m_state(0),
      m_serverClosed(false),
      m_error(kNetNoError),
      m_recvBufferSize(0x8000),
      m_recvCount(0),
      m_stopTransfer(false),
      m_stopRecv(false),
      m_transferRunning(false),
      m_recvRunning(false),
      m_transferThread(),
      m_recvThread() {
    std::memset(&m_peer, 0, sizeof m_peer);
    ++s_live;
}

CNetTransferImp::~CNetTransferImp() {
    close();
    CNetSocket::close();
    --s_live;
}

void CNetTransferImp::retain() {
    m_refLock.lock();
    ++m_refCount;
    m_refLock.unlock();
}

void CNetTransferImp::release() {
    m_refLock.lock();
    int left = --m_refCount;
    m_refLock.unlock();
    if (left == 0) delete this;
}

int CNetTransferImp::connect(unsigned int address, unsigned short port) {
    // The reference lock also orders a new request against a transfer
    // thread that is on its way out.
    m_refLock.lock();
    int state = m_state.load();
    if (state >= 1 && state <= 3) {
        m_refLock.unlock();
        return state - 1;
    }
    std::memset(&m_peer, 0, sizeof m_peer);
    m_peer.sin_family = AF_INET;
    m_peer.sin_port = htons(port);
    m_peer.sin_addr.s_addr = htonl(address);
    m_state = 1;
    if (m_transferRunning) {
        m_stopTransfer = false;  // keeps a stopping thread in its loop
    } else {
        ++m_refCount;
        m_stopTransfer = false;
        m_transferRunning = true;
        if (!CPCUtils::createNormalThread(&CNetTransferImp::thread_transfer, this,
                                          m_transferThread)) {
            m_transferRunning = false;
            --m_refCount;  // the facade still holds one
        }
    }
    m_refLock.unlock();
    m_sendSync.lock();
    m_sendSync.signal();
    m_sendSync.unlock();
    return 1;
}

int CNetTransferImp::send(void const* data, int length) {
    if (!data || length <= 0) return 0;
    CBuffer* b = new CBuffer(length);
    b->attachBack(data, length, 0);
    m_sendSync.lock();
    m_sendQueue.push_back(b);
    m_sendSync.signal();
    m_sendSync.unlock();
    return length;
}

int CNetTransferImp::recv(void* buffer, int length) {
    if (!buffer || length <= 0 || m_recvCount.load() == 0) return 0;
    m_recvSync.lock();
    if (m_recvQueue.empty()) {
        m_recvSync.unlock();
        return 0;
    }
    CBuffer* chunk = m_recvQueue.front();
    int n = chunk->getLength() < length ? chunk->getLength() : length;
    std::memcpy(buffer, chunk->getBuffer(), static_cast<size_t>(n));
    if (n == chunk->getLength()) {
        m_recvQueue.pop_front();
        --m_recvCount;
        delete chunk;
    } else {
        chunk->detachFront(n);
    }
    m_recvSync.unlock();
    return n;
}

int CNetTransferImp::available() {
    if (m_recvCount.load() == 0) return 0;
    int total = 0;
    m_recvSync.lock();
    for (CBuffer* b : m_recvQueue) total += b->getLength();
    m_recvSync.unlock();
    return total;
}

void CNetTransferImp::clearQueue(std::list<CBuffer*>& queue, CThreadSync& sync) {
    sync.lock();
    for (CBuffer* b : queue) delete b;
    queue.clear();
    sync.unlock();
}

void CNetTransferImp::stopThreads() {
    m_stopTransfer = true;
    m_sendSync.lock();
    m_sendSync.signal();
    m_sendSync.unlock();
    m_stopRecv = true;
    m_recvSync.lock();
    m_recvSync.signal();
    m_recvSync.unlock();
}

void CNetTransferImp::close() {
    stopThreads();
    clearQueue(m_recvQueue, m_recvSync);
    m_recvCount = 0;
    clearQueue(m_sendQueue, m_sendSync);
    m_error = kNetNoError;
    m_state = 0;
}

void CNetTransferImp::addRecvBuffer(unsigned char const* data, int length) {
    CBuffer* b = new CBuffer(length);
    b->attachBack(data, length, 0);
    m_recvSync.lock();
    m_recvQueue.push_back(b);
    ++m_recvCount;
    m_recvSync.unlock();
}

void CNetTransferImp::startRecvThread() {
    retain();
    m_recvRunning = true;
    if (!CPCUtils::createNormalThread(&CNetTransferImp::thread_recv, this, m_recvThread)) {
        m_recvRunning = false;
        release();
    }
}

// ------------------------------------------------------- transfer thread

void* CNetTransferImp::thread_transfer(void* self) {
    CNetTransferImp* imp = static_cast<CNetTransferImp*>(self);
    imp->transferLoop();
    imp->release();
    return nullptr;
}

void CNetTransferImp::transferLoop() {
    for (;;) {
        if (m_stopTransfer) {
            m_refLock.lock();
            if (m_stopTransfer) {
                m_state = 0;
                m_stopTransfer = false;
                m_transferRunning = false;
                m_refLock.unlock();
                return;
            }
            m_refLock.unlock();  // a new connect kept this thread alive
            continue;
        }
        if (m_state == 0) {
            pause(50);
            continue;
        }
        thread_transfer_connect();
        thread_transfer_send();
        pause(100);
    }
}

void CNetTransferImp::thread_transfer_connect() {
    int state = m_state.load();
    if (state == 1) {
        // The reader of an earlier connection still owns the socket.
        if (m_recvRunning) return;
        m_stopRecv = false;
        m_serverClosed = false;
        m_state = 2;
        m_error = kNetNoError;
        int r = CNetSocket::connect(reinterpret_cast<sockaddr*>(&m_peer), sizeof m_peer);
        if (r == -1) {
            int e = errno;
            if (e == ENETUNREACH || e == EHOSTUNREACH || e == EHOSTDOWN) {
                m_state = 0;
                m_error = e;
            }
        } else if (r == 0) {
            m_state = 3;
            startRecvThread();
        } else {
            m_state = 0;
        }
    } else if (state == 2) {
        int ms = Settings::getInt("net.connect_wait_ms", 12000);
        pollfd p;
        p.fd = m_socket;
        p.events = POLLOUT | POLLPRI;
        p.revents = 0;
        if (p.fd < 0) {
            m_state = 0;
            return;
        }
        int r = ::poll(&p, 1, ms);
        if (r == 0 || (r < 0 && errno == EINTR)) return;
        if (r > 0 && (p.revents & (POLLOUT | POLLERR))) {
            m_state = 3;
            startRecvThread();
        } else {
            m_state = 0;
        }
    }
}

void CNetTransferImp::thread_transfer_send() {
    if (m_state != 3) return;
    m_sendSync.lock();
    if (m_sendQueue.empty() && !m_stopTransfer && m_state == 3) m_sendSync.wait();
    bool empty = m_sendQueue.empty();
    m_sendSync.unlock();
    if (empty || m_stopTransfer) return;

    pollfd p;
    p.fd = m_socket;
    p.events = POLLOUT;
    p.revents = 0;
    int r = ::poll(&p, 1, 2000);
    if (r == 0 || (r < 0 && errno == EINTR)) return;
    if (r < 0) {
        int e = errno;
        m_stopTransfer = true;
        m_stopRecv = true;
        m_error = e;
        return;
    }

    m_sendSync.lock();
    // The state is checked again under the lock the reader takes to drop it,
    // so bytes queued after a close never leave on the dead socket.
    if (m_sendQueue.empty() || m_state != 3 || m_stopTransfer) {
        m_sendSync.unlock();
        return;
    }
    CBuffer* b = m_sendQueue.front();
    m_sendQueue.pop_front();
    int e = 0;
    int sent = CNetSocket::send(b->getBuffer(), static_cast<unsigned int>(b->getLength()), 0, &e);
    if (sent == b->getLength()) {
        delete b;
    } else if (sent >= 0) {
        if (sent > 0) b->detachFront(sent);
        m_sendQueue.push_front(b);
    } else {
        m_sendQueue.push_front(b);
        if (!isRetryableSend(e)) {
            m_stopTransfer = true;
            m_stopRecv = true;
            m_error = e;
        }
    }
    m_sendSync.unlock();
}

// -------------------------------------------------------- receive thread

void* CNetTransferImp::thread_recv(void* self) {
    CNetTransferImp* imp = static_cast<CNetTransferImp*>(self);
    imp->recvLoop();
    imp->release();
    return nullptr;
}

void CNetTransferImp::recvLoop() {
    unsigned char* buffer = new unsigned char[static_cast<size_t>(m_recvBufferSize)];
    while (!m_stopRecv) {
        if (m_state != 3) {
            pause(50);
            continue;
        }
        int e = 0;
        int r = CNetSocket::recv(buffer, static_cast<unsigned int>(m_recvBufferSize), 0, 0,
                                 nullptr, nullptr, &e);
        if (r > 0) {
            addRecvBuffer(buffer, r);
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
            pause(50);
            continue;
        }
        m_stopRecv = true;
        m_stopTransfer = true;
        m_error = e;
        pause(50);
        break;
    }
    delete[] buffer;
    m_stopRecv = false;
    m_sendSync.lock();
    m_state = 0;
    m_sendSync.signal();
    m_sendSync.unlock();
    // Last: a new connection waits for this before it replaces the socket.
    m_recvRunning = false;
}

// ---------------------------------------------------------------- facade

CNetTransfer::CNetTransfer(eProtocolType type)
    : m_worker(new CNetTransferImp(type)), m_address(0), m_port(0) {}

CNetTransfer::~CNetTransfer() {
    m_worker->close();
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

bool CNetTransfer::isNotConnect() { return m_worker->getState() == 0; }

bool CNetTransfer::isConnected() { return m_worker->getState() == 3; }

bool CNetTransfer::isServerClosed() { return m_worker->isServerClosed(); }

int CNetTransfer::liveWorkers() { return CNetTransferImp::s_live.load(); }

}  // namespace zelframe
