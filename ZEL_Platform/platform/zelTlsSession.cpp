#include "ZEL_Platform/platform/zelTlsSession.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "base/util/zelLog.h"

namespace zelframe {

namespace {
const char* const kTlsLogTag = "TLS";
const int kChunk = 4096;

bool inet_pton_check(const std::string& host, unsigned char* out) {
  return inet_pton(AF_INET, host.c_str(), out) == 1 || inet_pton(AF_INET6, host.c_str(), out) == 1;
}
}  // namespace

void CTlsSession::CtxCloser::operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
void CTlsSession::SslCloser::operator()(SSL* s) const { SSL_free(s); }

CTlsSession::CTlsSession(const std::string& host, const std::string& caFile) {
  m_ctx.reset(SSL_CTX_new(TLS_client_method()));
  if (!m_ctx) {
    fail("no TLS context");
    return;
  }
  SSL_CTX_set_min_proto_version(m_ctx.get(), TLS1_2_VERSION);
  SSL_CTX_set_verify(m_ctx.get(), SSL_VERIFY_PEER, nullptr);
  int loaded = caFile.empty() ? SSL_CTX_set_default_verify_paths(m_ctx.get())
                              : SSL_CTX_load_verify_locations(m_ctx.get(), caFile.c_str(), nullptr);
  if (loaded != 1) {
    fail("cannot load the trusted certificates");
    return;
  }
  m_ssl.reset(SSL_new(m_ctx.get()));
  if (!m_ssl) {
    fail("no TLS session");
    return;
  }
  BIO* in = BIO_new(BIO_s_mem());
  BIO* out = BIO_new(BIO_s_mem());
  if (!in || !out) {
    BIO_free(in);
    BIO_free(out);
    fail("no TLS buffers");
    return;
  }
  SSL_set_bio(m_ssl.get(), in, out);  // the session owns both now
  SSL_set_connect_state(m_ssl.get());
  // The name is both sent (SNI, not for addresses) and checked in the certificate.
  unsigned char addr[16];
  bool isAddress = inet_pton_check(host, addr);
  if (!isAddress) SSL_set_tlsext_host_name(m_ssl.get(), host.c_str());
  X509_VERIFY_PARAM* param = SSL_get0_param(m_ssl.get());
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  int named = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                        : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
  if (named != 1) {
    fail("cannot set the host name to verify");
    return;
  }
}

CTlsSession::~CTlsSession() = default;

void CTlsSession::fail(const char* what) {
  if (m_failed) return;
  m_failed = true;
  m_failure = what;
  unsigned long e = ERR_get_error();
  if (e) {
    char text[256];
    ERR_error_string_n(e, text, sizeof text);
    m_failure += std::string(": ") + text;
  }
  if (m_ssl) {
    long v = SSL_get_verify_result(m_ssl.get());
    if (v != X509_V_OK) m_failure += std::string(" (") + X509_verify_cert_error_string(v) + ")";
  }
  ERR_clear_error();
  log(kTlsLogTag, "%s", m_failure.c_str());
}

void CTlsSession::feed(const char* data, int length) {
  if (!m_failed && m_ssl && length > 0) BIO_write(SSL_get_rbio(m_ssl.get()), data, length);
}

bool CTlsSession::handshake() {
  if (m_failed || !m_ssl) return false;
  if (m_ready) return true;
  int r = SSL_do_handshake(m_ssl.get());
  if (r == 1) {
    m_ready = true;
    return true;
  }
  int e = SSL_get_error(m_ssl.get(), r);
  if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) fail("handshake failed");
  return false;
}

void CTlsSession::write(const char* data, int length) {
  if (!m_ready || m_failed || length <= 0) return;
  if (SSL_write(m_ssl.get(), data, length) <= 0) fail("write failed");
}

int CTlsSession::read(char* buffer, int length) {
  if (!m_ready || m_failed || length <= 0) return 0;
  int r = SSL_read(m_ssl.get(), buffer, length);
  if (r > 0) return r;
  int e = SSL_get_error(m_ssl.get(), r);
  if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE && e != SSL_ERROR_ZERO_RETURN)
    fail("read failed");
  return 0;
}

std::vector<char> CTlsSession::takeOutgoing() {
  std::vector<char> out;
  if (!m_ssl) return out;
  BIO* b = SSL_get_wbio(m_ssl.get());
  char chunk[kChunk];
  int n;
  while ((n = BIO_read(b, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
  return out;
}

}  // namespace zelframe
