// The engine's socket client. Never blocks its caller: connect records the
// request, send queues bytes, recv takes what a worker thread already read.
#pragma once
#include "ZEL_Framework/framework/net/CNetSocket.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CNetTransferImp;

// Error codes besides the platform's error numbers.
enum {
  kNetNoError = -10001,
  kNetServerClosed = -10025,
};

// Woken by the receive threads of the transfers that name it: when bytes
// arrive, when a connection comes up and when it ends. A poller waits on it
// instead of sleeping, so it runs as soon as there is something to take.
class CNetReadySignal {
 public:
  CNetReadySignal() : m_pending(false) {}
  void notify();
  // At once when notified since the last wait, else after at most `ms`
  // milliseconds or on the next notify; true when notified.
  bool wait(int ms);

 private:
  CThreadSync m_sync;
  bool m_pending;
};

class CNetTransfer {
 public:
  explicit CNetTransfer(eProtocolType type);
  virtual ~CNetTransfer();
  CNetTransfer(CNetTransfer const&) = delete;
  CNetTransfer& operator=(CNetTransfer const&) = delete;

  // Address in host byte order. 1 when a connect was requested now;
  // otherwise 0, 1 or 2 for requested, connecting or connected.
  int connect(unsigned int address, unsigned short port);
  // Queues the bytes in any state; returns `length` (0 for nothing to send).
  int send(void const* data, int length);
  // Takes bytes from the oldest received chunk only; 0 when none.
  int recv(void* buffer, int length);
  int available();
  bool error(int& code);
  bool isNotConnect();
  bool isConnected();
  bool isServerClosed();
  // The receive thread waits, the queue at its limit, until a recv makes
  // room (tests wait on it instead of a pause).
  bool isRecvHeld();
  // Signal to notify from the receive thread; null for none. It must
  // outlive this transfer.
  void setReadySignal(CNetReadySignal* signal);

  unsigned int lastAddress() const { return m_address; }
  unsigned short lastPort() const { return m_port; }

  // Workers not yet destroyed, process-wide (leak checks in tests). A
  // worker is destroyed, its threads ended, when its facade is.
  static int liveWorkers();

 private:
  CNetTransferImp* m_worker;
  unsigned int m_address;
  unsigned short m_port;
};

}  // namespace zelframe
