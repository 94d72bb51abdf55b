// The shared worker behind CNetTransfer: the facade and each running
// thread hold a reference; the last one to let go destroys it. The facade
// shuts the worker down and joins its threads before letting go, so a
// transfer is gone, threads and all, when its facade is.
#pragma once
#include <netinet/in.h>

#include <atomic>
#include <list>
#include <memory>
#include <thread>

#include "ZEL_Framework/framework/net/CNetSocket.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CBuffer;
class CNetReadySignal;

enum class eSocketState {
  Idle = 0,
  ConnectRequested = 1,
  Connecting = 2,
  Connected = 3,
};

// An eventfd that wakes the worker's waits when the facade goes away.
class CWakeFd {
 public:
  CWakeFd();
  ~CWakeFd();
  CWakeFd(CWakeFd const&) = delete;
  CWakeFd& operator=(CWakeFd const&) = delete;
  int fd() const { return m_fd; }
  // Stays readable from then on.
  void raise();

 private:
  int m_fd;
};

class CNetTransferImp : public CNetSocket {
 public:
  explicit CNetTransferImp(eProtocolType type);
  ~CNetTransferImp() override;

  void retain();
  void release();  // may delete this

  int connect(unsigned int address, unsigned short port);
  int send(void const* data, int length);
  int recv(void* buffer, int length);
  int available();
  int getError() const { return m_error.load(); }
  eSocketState getState() const { return m_state.load(); }
  bool isServerClosed() const { return m_serverClosed.load(); }
  bool isRecvHeld() const { return m_recvHeld.load(); }
  void close();
  // For good: stops both threads at once, wherever they wait, and
  // empties the queues. joinThreads then returns promptly.
  void shutdown();
  void joinThreads();
  void setReadySignal(CNetReadySignal* signal) { m_readySignal = signal; }

  static std::atomic<int> s_live;

 private:
  typedef std::list<std::unique_ptr<CBuffer>> BufferQueue;

  static void thread_transfer(CNetTransferImp* self);
  static void thread_recv(CNetTransferImp* self);
  void transferLoop();
  void recvLoop();
  void thread_transfer_connect();
  // True when the pass took a buffer to write (sent or not).
  bool thread_transfer_send();
  void startRecvThread();
  void stopThreads();
  void addRecvBuffer(unsigned char const* data, int length);
  // Waits until the receive queue has room; false when asked to stop.
  bool waitForRecvRoom();
  // Sleeps `ms`, or less when the worker is shut down.
  void pause(int ms);
  // poll on the socket and the wake fd; the socket's revents in `revents`.
  int pollSocket(short events, int ms, short& revents);
  bool stopping() const { return m_shutdown.load(); }
  void notifyReady();
  static void clearQueue(BufferQueue& queue, CThreadSync& sync);

  CThreadSync m_refLock;
  int m_refCount;
  sockaddr_in m_peer;
  std::atomic<eSocketState> m_state;
  std::atomic<bool> m_serverClosed;
  std::atomic<int> m_error;
  int m_recvBufferSize;
  int m_recvQueueLimit;
  BufferQueue m_sendQueue;
  CThreadSync m_sendSync;
  BufferQueue m_recvQueue;
  int m_recvFrontRead = 0;       // bytes of the front chunk already read, under m_recvSync
  std::atomic<int> m_recvCount;  // chunks queued: lock-free emptiness test
  std::atomic<int> m_recvBytes;  // bytes queued, changed under m_recvSync
  CThreadSync m_recvSync;
  std::atomic<bool> m_stopTransfer;
  std::atomic<bool> m_stopRecv;
  std::atomic<bool> m_shutdown;
  std::atomic<bool> m_transferRunning;
  std::atomic<bool> m_recvRunning;
  std::atomic<bool> m_recvHeld;  // the reader waits for room
  std::atomic<CNetReadySignal*> m_readySignal;
  CWakeFd m_wake;
  std::thread m_transferThread;
  std::thread m_recvThread;
};

}  // namespace zelframe
