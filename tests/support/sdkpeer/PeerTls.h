// TLS for the SDK test peer's servers (HTTP and push): one server context
// per peer, on a test CA made at start, and one stream per connection that
// passes bytes through TLS when the peer has it, or plain otherwise.
#pragma once
#include <memory>
#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace zeltest {

class PeerTls {
 public:
  PeerTls();
  ~PeerTls();
  PeerTls(const PeerTls&) = delete;
  PeerTls& operator=(const PeerTls&) = delete;

  // Makes the test CA in `pkiDir` (must exist) and the server's context;
  // false with error() set.
  bool start(const std::string& pkiDir);
  SSL_CTX* context() const { return m_ctx.get(); }
  const std::string& caFile() const { return m_caFile; }
  const std::string& otherCaFile() const { return m_otherCaFile; }
  const std::string& error() const { return m_error; }

 private:
  struct CtxFree {
    void operator()(SSL_CTX* c) const;
  };
  std::unique_ptr<SSL_CTX, CtxFree> m_ctx;
  std::string m_caFile, m_otherCaFile, m_error;
};

// One connection's bytes; TLS when `tls` is given and started.
class PeerStream {
 public:
  PeerStream(int fd, const PeerTls* tls);
  ~PeerStream();
  PeerStream(const PeerStream&) = delete;
  PeerStream& operator=(const PeerStream&) = delete;

  // The server's side of the handshake; true at once without TLS.
  bool handshake();
  // Bytes read (blocking), or -1 at the end or on an error.
  long read(char* buf, size_t size);
  bool write(const char* data, size_t size);
  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  // Decrypted bytes already held, which a poll of the socket does not see.
  bool pending() const;
  // A clean end tells a TLS client that the body is complete.
  void finish();

 private:
  int m_fd;
  SSL* m_ssl = nullptr;
};

}  // namespace zeltest
