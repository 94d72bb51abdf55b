#include "support/sdkpeer/PeerTls.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <csignal>

#include "support/net/TestCa.h"

namespace zeltest {

void PeerTls::CtxFree::operator()(SSL_CTX* c) const { SSL_CTX_free(c); }

PeerTls::PeerTls() = default;
PeerTls::~PeerTls() = default;

bool PeerTls::start(const std::string& pkiDir) {
  // OpenSSL writes to the socket itself; a client that hangs up must not
  // end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  TestCa ca;
  if (!makeTestCa(pkiDir, ca)) {
    m_error = "openssl could not make the test certificates";
    return false;
  }
  m_caFile = ca.caFile;
  m_otherCaFile = ca.otherCaFile;
  m_ctx.reset(SSL_CTX_new(TLS_server_method()));
  if (!m_ctx || SSL_CTX_use_certificate_file(m_ctx.get(), ca.serverCert.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(m_ctx.get(), ca.serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
    m_ctx.reset();
    m_error = "the TLS context refused the test certificate";
    return false;
  }
  SSL_CTX_set_min_proto_version(m_ctx.get(), TLS1_2_VERSION);
  return true;
}

PeerStream::PeerStream(int fd, const PeerTls* tls) : m_fd(fd) {
  if (!tls || !tls->context()) return;
  m_ssl = SSL_new(tls->context());
  if (m_ssl) SSL_set_fd(m_ssl, fd);
}

PeerStream::~PeerStream() {
  if (m_ssl) SSL_free(m_ssl);
}

bool PeerStream::handshake() { return !m_ssl || SSL_accept(m_ssl) == 1; }

long PeerStream::read(char* buf, size_t size) {
  if (m_ssl) {
    int n = SSL_read(m_ssl, buf, static_cast<int>(size));
    return n > 0 ? n : -1;
  }
  ssize_t n = ::recv(m_fd, buf, size, 0);
  return n > 0 ? static_cast<long>(n) : -1;
}

bool PeerStream::write(const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    long n;
    if (m_ssl)
      n = SSL_write(m_ssl, data + done, static_cast<int>(size - done));
    else
      n = static_cast<long>(::send(m_fd, data + done, size - done, MSG_NOSIGNAL));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool PeerStream::pending() const { return m_ssl && SSL_pending(m_ssl) > 0; }

void PeerStream::finish() {
  if (m_ssl) SSL_shutdown(m_ssl);
}

}  // namespace zeltest
