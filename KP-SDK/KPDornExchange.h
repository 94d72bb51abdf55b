// One short exchange with the push server on a connection of its own:
// register, unregister, tag, click report. The exchange keeps itself alive
// from `connect` until its connection is gone; results go to the log only.
// Replies are reassembled across reads by their length field, and every
// connect, write and read waits at most "kp.timeout_s" seconds (30). With
// "kp.tls" at 1 the connection runs TLS, the server's certificate and name
// checked against the system's CAs or the PEM file "kp.ca_file"; it never
// falls back to the clear.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "KP-SDK/KPWyz.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/net/AsyncTcpSocket.h"

namespace zelframe {
class CTlsSession;
}

namespace kp {

class KPDornReconnectReq;

class KPDornExchange : public fnd::AsyncTcpSocketDelegate,
                       public std::enable_shared_from_this<KPDornExchange> {
 public:
  ~KPDornExchange() override;

  // Starts connecting to "kp.server" on "kp.port" (8080); false (and
  // nothing sent) when it cannot start or no server is set.
  bool connect();
  void closeSocket();

  // The queue of the socket's call-backs: the main queue unless set.
  static void setCallbackQueue(fnd::dispatch_queue_t queue);
  // Exchanges alive now.
  static int liveCount();

  void socketDidConnectToHostPort(fnd::AsyncTcpSocket*, const std::string&, uint16_t) override;
  void socketDidReadDataWithTag(fnd::AsyncTcpSocket*, const fnd::Bytes& data, long tag) override;
  void socketDidDisconnectWithError(fnd::AsyncTcpSocket*, const fnd::NSError* error) override;

 protected:
  KPDornExchange();
  // Frames the message and writes it with the tag; true when it went.
  bool sendMessage(const fnd::Bytes& message, int cmd, long tag);
  void readReply(long tag);
  // The reconnect message for the token, as the two-step exchanges send it.
  void sendReconnect(const std::string& token);
  // A whole reply frame of the read with this tag.
  virtual void onReply(long tag, const std::optional<fnd::Bytes>& message) = 0;

 private:
  void writeRaw(const fnd::Bytes& bytes, long tag);
  // Plain reply bytes: a whole frame goes to onReply, a part waits for more.
  void takeReplyBytes(const fnd::Bytes& data, long tag);
  // Sends what TLS has to send; false (the exchange closed) when TLS failed.
  bool flushTls(long tag);

  std::unique_ptr<fnd::AsyncTcpSocket> socket_;
  std::unique_ptr<zelframe::CTlsSession> tls_;
  fnd::Bytes waiting_;  // frames written before the handshake ended
  std::shared_ptr<KPDornExchange> self_;
  KPFrameReader frames_;
};

class KPDornRegister : public KPDornExchange {
 public:
  static std::shared_ptr<KPDornRegister> create() {
    return std::shared_ptr<KPDornRegister>(new KPDornRegister());
  }
  void send(const std::string& token, uint32_t appId, const std::string& appKey,
            const std::optional<std::string>& account);

 private:
  KPDornRegister() = default;
  void onReply(long tag, const std::optional<fnd::Bytes>& message) override;
};

// The exchanges that send the reconnect message first: its reply (any
// result) brings the second message, the reply to that ends the exchange.
class KPDornTwoStep : public KPDornExchange {
 public:
  virtual void sendSecond() = 0;

 protected:
  void onReply(long tag, const std::optional<fnd::Bytes>& message) override;
  // Logs a second reply that does not decode as the exchange's.
  virtual void checkSecondReply(const std::optional<fnd::Bytes>& message) = 0;
};

class KPDornUnregister : public KPDornTwoStep {
 public:
  static std::shared_ptr<KPDornUnregister> create() {
    return std::shared_ptr<KPDornUnregister>(new KPDornUnregister());
  }
  void send(const std::string& token);
  void sendSecond() override;

 private:
  KPDornUnregister() = default;
  void checkSecondReply(const std::optional<fnd::Bytes>& message) override;
  std::string token_;
};

class KPDornTokenTag : public KPDornTwoStep {
 public:
  static std::shared_ptr<KPDornTokenTag> create() {
    return std::shared_ptr<KPDornTokenTag>(new KPDornTokenTag());
  }
  void send(const std::string& tag, uint8_t flag);
  void sendSecond() override;
  const std::string& tag() const { return tag_; }
  uint8_t flag() const { return flag_; }

 private:
  KPDornTokenTag() = default;
  void checkSecondReply(const std::optional<fnd::Bytes>& message) override;
  std::string tag_;
  uint8_t flag_ = 0;
};

class KPDornPushClick : public KPDornTwoStep {
 public:
  static std::shared_ptr<KPDornPushClick> create() {
    return std::shared_ptr<KPDornPushClick>(new KPDornPushClick());
  }
  void setBid(uint32_t bid) { bid_ = bid; }
  void setTs(uint32_t ts) { ts_ = ts; }
  void send(uint32_t type);
  void sendSecond() override;

 private:
  KPDornPushClick() = default;
  void checkSecondReply(const std::optional<fnd::Bytes>& message) override;
  uint32_t bid_ = 0, ts_ = 0, type_ = 0;
};

// The reconnect message of the two-step exchanges.
std::shared_ptr<KPDornReconnectReq> reconnectMessage(const std::string& token);

}  // namespace kp
