#include "ZEL_Framework/framework/http/CHttpTransfer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ZEL_Framework/framework/net/CNameLookup.h"
#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTlsSession.h"

namespace zelframe {

const char* const kHttpCaFileSetting = "http.ca_file";

namespace {
const int kMaxSizeLine = 63;  // longest chunk-size line, extensions included
const char kLogTag[] = "HTTP";

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return 10 + c - 'a';
  if (c >= 'A' && c <= 'F') return 10 + c - 'A';
  return -1;
}

// Finds "\r\n" in [from, end); -1 when absent.
int findLineEnd(unsigned char const* s, int from, int end) {
  for (int i = from; i + 1 < end; ++i)
    if (s[i] == '\r' && s[i + 1] == '\n') return i;
  return -1;
}
}  // namespace

unsigned int htoi(unsigned char const* text) {
  if (!text) return 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  unsigned int v = 0;
  for (int d; (d = hexValue(*text)) >= 0; ++text) v = v * 16 + static_cast<unsigned>(d);
  return v;
}

int _find_key(unsigned char const* data, int length, char const* key, int keyLength, int* position) {
  if (!data || !key || !position || keyLength <= 0) return 0;
  int start = *position;
  if (start < 0 || start > length - keyLength) return 0;
  for (int i = start; i <= length - keyLength; ++i) {
    if (std::memcmp(data + i, key, static_cast<size_t>(keyLength)) == 0) {
      *position = i;
      return 1;
    }
  }
  return 0;
}

int de_chunked_from(unsigned char const* source, int length, int* position, std::vector<uint8_t>& out) {
  if (!source || !position || length < 0) return -1;
  for (;;) {
    int p = *position;
    int lineLimit = p + kMaxSizeLine + 2;
    int end = findLineEnd(source, p, length < lineLimit ? length : lineLimit);
    if (end < 0) return length >= lineLimit ? -1 : 0;
    // Size: hexadecimal digits, then nothing, blanks or a ";" extension.
    int i = p;
    unsigned long long n = 0;
    int digits = 0;
    for (int d; i < end && (d = hexValue(source[i])) >= 0; ++i, ++digits) {
      n = n * 16 + static_cast<unsigned>(d);
      if (n > 0x7FFFFFFFull) return -1;
    }
    if (digits == 0) return -1;
    while (i < end && (source[i] == ' ' || source[i] == '\t')) ++i;
    if (i < end && source[i] != ';') return -1;
    int data = end + 2;
    if (n == 0) {
      // Trailer fields up to the blank line.
      int q = data;
      for (;;) {
        int e = findLineEnd(source, q, length);
        if (e < 0) return 0;
        if (e == q) return 1;
        q = e + 2;
      }
    }
    long long after = static_cast<long long>(data) + static_cast<long long>(n);
    if (after + 2 > length) return 0;
    if (source[after] != '\r' || source[after + 1] != '\n') return -1;
    out.insert(out.end(), source + data, source + after);
    *position = static_cast<int>(after) + 2;
  }
}

int de_chunked(unsigned char const* source, int length, unsigned char* target, int* targetLength) {
  if (!source || !target || !targetLength || length < 0) return -1;
  int position = 0;
  std::vector<uint8_t> out;
  int r = de_chunked_from(source, length, &position, out);
  if (r == 1) {
    if (!out.empty()) std::memcpy(target, out.data(), out.size());
    *targetLength = static_cast<int>(out.size());
  }
  return r;
}

CHttpTransfer::CHttpTransfer()
    : m_tcp(new CNetTransfer(eProtocolTCP)),
      m_sink(*this),
      m_response(m_sink),
      m_callback(nullptr),
      m_lookup(nullptr),
      m_connectStarted(0),
      m_error(0),
      m_chunkState(0),
      m_chunkPos(0),
      m_maxReply(kDefaultMaxReplyBytes) {
  m_maxReply = httpReplyLimit();
}

void CHttpTransfer::setMaxReplyBytes(uint64_t bytes) { m_maxReply = boundedReplyLimit(bytes); }

bool CHttpTransfer::refuseOversized(uint64_t more) {
  if (m_error.load() == eBodyTooLarge) return true;
  uint64_t held = uint64_t(m_content.size());
  uint64_t announced = announcedLength(m_response.getField("Content-Length"));
  if (!replyGoesPast(m_maxReply, held, more, announced)) return false;
  m_error.store(eBodyTooLarge);
  log(kLogTag, "reply from %s refused: its body goes past %llu bytes", m_url.url.c_str(),
      static_cast<unsigned long long>(m_maxReply));
  std::vector<uint8_t>().swap(m_content);
  std::vector<uint8_t>().swap(m_decoded);
  m_chunkPos = 0;
  m_chunkState = -1;
  return true;
}

CHttpTransfer::CHttpTransfer(char const* url) : CHttpTransfer() { setURL(url); }

CHttpTransfer::~CHttpTransfer() {
  if (m_lookup) m_lookup->release();
}

void CHttpTransfer::applyURL() {
  m_request.setRequestURI(m_url.path);
  m_request.setField("Host", m_url.hostField());
}

int CHttpTransfer::setURL(char const* url) {
  if (!m_url.parse(url)) return 0;
  applyURL();
  return 1;
}

void CHttpTransfer::connect() {
  uint32_t address = 0;
  if (CNetUtility::parseDottedIPv4(m_url.host.c_str(), address)) {
    m_tcp->connect(address, static_cast<unsigned short>(m_url.port));
    return;
  }
  if (!m_lookup) {
    m_lookup = CNameLookup::start(m_url.host, &m_error, eHostNotResolved);
    return;
  }
  if (m_tcp->isNotConnect() && m_lookup->address() != 0) m_connectStarted = 0;
}

int CHttpTransfer::send(char const* data, int length) {
  if (!m_pending.empty()) return 0;
  if (!data || length <= 0) return 0;
  m_pending.assign(data, data + length);
  if (m_tcp->isNotConnect()) connect();
  return 1;
}

int CHttpTransfer::sendData(char const* data, int length) {
  if (!m_tcp->isConnected()) return 0;
  if (m_url.tls && (!m_tls || !m_tls->ready())) return 0;
  if (length < 0 || (!data && length > 0)) return 0;
  m_request.setContentLength(static_cast<unsigned int>(length));
  std::string whole;
  m_request.compose(whole);
  if (length > 0) whole.append(data, static_cast<size_t>(length));
  if (m_url.tls) {
    m_tls->write(whole.data(), static_cast<int>(whole.size()));
    flushTls();
  } else {
    m_tcp->send(whole.data(), static_cast<int>(whole.size()));
  }
  return 1;
}

void CHttpTransfer::flushTls() {
  std::vector<char> out = m_tls->takeOutgoing();
  if (!out.empty()) m_tcp->send(out.data(), static_cast<int>(out.size()));
}

void CHttpTransfer::handleTls() {
  if (!m_tls) m_tls.reset(new CTlsSession(m_url.host, Settings::get(kHttpCaFileSetting)));
  char piece[4096];
  int n;
  while ((n = m_tcp->recv(piece, sizeof piece)) > 0) m_tls->feed(piece, n);
  bool wasReady = m_tls->ready();
  m_tls->handshake();
  flushTls();
  if (m_tls->failed()) {
    // Never fall back to the clear: the request is given up.
    m_error.store(eTlsFailed);
    return;
  }
  if (!m_tls->ready()) return;
  if (!wasReady) m_tls->handshake();
  if (!m_pending.empty()) {
    sendData(reinterpret_cast<char const*>(m_pending.data()), static_cast<int>(m_pending.size()));
    m_pending.clear();
  }
  while (m_error.load() == 0 && (n = m_tls->read(piece, sizeof piece)) > 0) m_response.input(piece, n);
  flushTls();
  if (m_tls->failed()) m_error.store(eTlsFailed);
}

void CHttpTransfer::handle() {
  if (m_lookup && m_lookup->address() != 0 && !m_connectStarted) {
    m_connectStarted = 1;
    m_tcp->connect(m_lookup->address(), static_cast<unsigned short>(m_url.port));
  }
  if (m_url.tls) {
    if (m_tcp->isConnected() && m_error.load() == 0) handleTls();
    dropOversized();
    int code = 0;
    m_tcp->error(code);
    return;
  }
  if (m_tcp->isConnected() && !m_pending.empty()) {
    sendData(reinterpret_cast<char const*>(m_pending.data()), static_cast<int>(m_pending.size()));
    m_pending.clear();
  }
  if (m_tcp->available() > 0) {
    char piece[1024];
    int n;
    while (m_error.load() == 0 && (n = m_tcp->recv(piece, sizeof piece)) > 0) m_response.input(piece, n);
  }
  dropOversized();
  int code = 0;
  m_tcp->error(code);  // network errors show only as a reply that never completes
}

void CHttpTransfer::dropOversized() {
  // A head alone may announce too much.
  if (m_response.hasHeaderParsed()) refuseOversized(0);
  if (m_error.load() != eBodyTooLarge || m_tcp->isNotConnect()) return;
  // The rest of the reply is not wanted: the connection goes with it.
  m_tls.reset();
  m_tcp.reset(new CNetTransfer(eProtocolTCP));
}

void CHttpTransfer::OnRecvContentData(char const* data, int length) {
  if (length <= 0 || !data) return;
  if (refuseOversized(uint64_t(length))) return;
  char const* te = m_response.getField("Transfer-Encoding");
  if (!te || std::strcmp(te, "chunked") != 0) {
    m_content.insert(m_content.end(), data, data + length);
    return;
  }
  // Bytes after the last chunk belong to no body; a broken body stays raw.
  if (m_chunkState == 1) return;
  m_content.insert(m_content.end(), data, data + length);
  if (m_chunkState < 0) return;
  // Decoding resumes at the first chunk not yet complete, so a long body
  // costs one pass over its bytes.
  int r = de_chunked_from(m_content.data(), static_cast<int>(m_content.size()), &m_chunkPos, m_decoded);
  if (r == 1) {
    m_content.swap(m_decoded);
    m_decoded.clear();
    m_chunkState = 1;
  } else if (r < 0) {
    m_chunkState = -1;
    m_decoded.clear();
  }
}

int CHttpTransfer::recvContentData(char* buffer, int length) {
  if (!buffer || length <= 0) return 0;
  int n = length < static_cast<int>(m_content.size()) ? length : static_cast<int>(m_content.size());
  if (n > 0) std::memcpy(buffer, m_content.data(), static_cast<size_t>(n));
  return n;
}

bool CHttpTransfer::error(EError& code) const {
  int e = m_error.load();
  code = static_cast<EError>(e);
  return e != 0;
}

bool CHttpTransfer::isNotConnect() { return m_tcp->isNotConnect(); }

bool CHttpTransfer::isConnected() { return m_tcp->isConnected(); }

void CHttpTransfer::clearOnce() {
  m_content.clear();
  m_decoded.clear();
  m_chunkPos = 0;
  m_chunkState = 0;
  m_request.clear();
  m_response.clear();
  applyURL();
}

}  // namespace zelframe
