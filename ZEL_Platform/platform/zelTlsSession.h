// TLS over a transport the caller drives: ciphertext goes in and out
// through memory buffers, so the polled HTTP transfer and the push client's
// socket can run TLS over their own TCP. TLS 1.2 or later; the peer's
// certificate and host name are verified against the system's CA store, or
// against the CA file given.
#pragma once
#include <memory>
#include <string>
#include <vector>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace zelframe {

class CTlsSession {
 public:
  // `caFile`: a PEM file of trusted CAs used instead of the system's store
  // (empty: the system's).
  CTlsSession(const std::string& host, const std::string& caFile);
  ~CTlsSession();
  CTlsSession(const CTlsSession&) = delete;
  CTlsSession& operator=(const CTlsSession&) = delete;

  // Ciphertext from the peer.
  void feed(const char* data, int length);
  // Advances the handshake; true once it is complete.
  bool handshake();
  // Plaintext to the peer (after the handshake).
  void write(const char* data, int length);
  // Decrypted bytes; 0 when none are ready.
  int read(char* buffer, int length);
  // Ciphertext waiting to be sent to the peer.
  std::vector<char> takeOutgoing();

  bool ready() const { return m_ready; }
  bool failed() const { return m_failed; }
  const std::string& failure() const { return m_failure; }

 private:
  void fail(const char* what);

  struct CtxCloser {
    void operator()(SSL_CTX* c) const;
  };
  struct SslCloser {
    void operator()(SSL* s) const;
  };
  std::unique_ptr<SSL_CTX, CtxCloser> m_ctx;
  std::unique_ptr<SSL, SslCloser> m_ssl;
  bool m_ready = false;
  bool m_failed = false;
  std::string m_failure;
};

}  // namespace zelframe
