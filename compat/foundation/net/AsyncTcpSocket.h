// An asynchronous TCP client socket with tagged reads and writes. Reads and
// writes may be queued before the connection is up; each is done in turn,
// and its delegate call-back (with the tag given) runs on the delegate
// queue, as do the connect and disconnect call-backs. Clearing the delegate
// stops every call-back not yet run. The socket's own thread does the I/O.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace fnd {

extern const char* const AsyncTcpSocketErrorDomain;

enum AsyncTcpSocketError : long {
  AsyncTcpSocketNoError = 0,
  AsyncTcpSocketBadConfigError = 1,  // already connected, or no such host
  AsyncTcpSocketConnectTimeoutError = 2,
  AsyncTcpSocketReadTimeoutError = 3,
  AsyncTcpSocketWriteTimeoutError = 4,
  AsyncTcpSocketClosedError = 5,  // the peer closed the connection
  AsyncTcpSocketOtherError = 6,   // the system's error is in the description
};

class AsyncTcpSocket;

class AsyncTcpSocketDelegate {
 public:
  virtual ~AsyncTcpSocketDelegate() = default;
  // socket:didConnectToHost:port:
  virtual void socketDidConnectToHostPort(AsyncTcpSocket*, const std::string& /*host*/, uint16_t /*port*/) {}
  // socket:didReadData:withTag:
  virtual void socketDidReadDataWithTag(AsyncTcpSocket*, const Bytes& /*data*/, long /*tag*/) {}
  // socket:didWriteDataWithTag:
  virtual void socketDidWriteDataWithTag(AsyncTcpSocket*, long /*tag*/) {}
  // socketDidDisconnect:withError: null after disconnect() or a clean close.
  virtual void socketDidDisconnectWithError(AsyncTcpSocket*, const NSError* /*error*/) {}
};

class AsyncTcpSocket {
 public:
  // A negative time-out waits for ever.
  static constexpr double kNoTimeout = -1;

  AsyncTcpSocket(AsyncTcpSocketDelegate* delegate, dispatch_queue_t delegateQueue);
  ~AsyncTcpSocket();
  AsyncTcpSocket(const AsyncTcpSocket&) = delete;
  AsyncTcpSocket& operator=(const AsyncTcpSocket&) = delete;

  void setDelegate(AsyncTcpSocketDelegate* delegate);
  AsyncTcpSocketDelegate* delegate() const;

  // connectToHost:onPort:error: / ...withTimeout:error: starts connecting;
  // false (with the error) when it cannot start.
  bool connectToHost(const std::string& host, uint16_t port, NSError* error, double timeout = kNoTimeout);

  // writeData:withTimeout:tag:
  void writeData(const Bytes& data, double timeout, long tag);
  // readDataWithTimeout:tag: whatever arrives next.
  void readDataWithTimeout(double timeout, long tag);
  // readDataToLength:withTimeout:tag: exactly `length` bytes.
  void readDataToLength(size_t length, double timeout, long tag);
  // readDataToData:withTimeout:tag: up to and including `delimiter`.
  void readDataToData(const Bytes& delimiter, double timeout, long tag);

  // Closes at once; pending reads and writes are dropped.
  void disconnect();
  // Closes once the queued writes are out.
  void disconnectAfterWriting();

  bool isConnected() const;
  bool isDisconnected() const;
  std::string connectedHost() const;
  uint16_t connectedPort() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace fnd
