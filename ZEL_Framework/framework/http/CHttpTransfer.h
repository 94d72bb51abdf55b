// The engine's HTTP/1.1 client for one POST at a time, polled once a frame
// by its owner through handle(); never blocks.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpHeadPacker.h"
#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"
#include "ZEL_Framework/framework/http/CHttpURL.h"
#include "base/system/zelReplyLimit.h"

namespace zelframe {

class CNetTransfer;
class CNameLookup;

// A PEM file of trusted CAs used instead of the system's store for https.
extern const char* const kHttpCaFileSetting;  // "http.ca_file"
// A reply's body counts against its limit (zelReplyLimit.h) as sent, chunk
// framing included.

// The owner's own callback object; the transfer only keeps it.
class CTlsSession;

class HttpCallback {
 public:
  virtual ~HttpCallback() {}
  // A completed reply, decoded by the owner of the transfer (the game's
  // communication manager hands over its envelope record).
  virtual void handleMessage(void* reply) { (void)reply; }
};

class CHttpTransfer {
 public:
  // eTlsFailed: the TLS handshake or the peer's certificate failed.
  // eBodyTooLarge: the reply's body went past the limit; what it held is
  // freed and the connection dropped.
  enum EError { eNoError = 0, eHostNotResolved = 1, eTlsFailed = 2, eBodyTooLarge = 3 };

  class CHttpHeadUnPackerAdapter : public CHttpHeadUnPackerObserver {
   public:
    explicit CHttpHeadUnPackerAdapter(CHttpTransfer& owner) : m_owner(owner) {}
    void notifyContentData(char const* data, int length) override { m_owner.OnRecvContentData(data, length); }

   private:
    CHttpTransfer& m_owner;
  };

  CHttpTransfer();
  explicit CHttpTransfer(char const* url);
  virtual ~CHttpTransfer();
  CHttpTransfer(CHttpTransfer const&) = delete;
  CHttpTransfer& operator=(CHttpTransfer const&) = delete;

  virtual void OnRecvContentData(char const* data, int length);
  // Keeps the body for the next handle(); 0 while one is still pending.
  virtual int send(char const* data, int length);

  int setURL(char const* url);
  void connect();
  int sendData(char const* data, int length);
  void handle();

  // The most body bytes this transfer keeps (clamped to
  // kLargestMaxReplyBytes); by default the setting kHttpMaxReplySetting.
  void setMaxReplyBytes(uint64_t bytes);
  uint64_t maxReplyBytes() const { return m_maxReply; }

  int recvContentData(char* buffer, int length);
  int getReceivedContentDataLen() const { return static_cast<int>(m_content.size()); }
  CHttpHeadUnPacker& getHttpHeadUnPacker() { return m_response; }
  CHttpHeadPacker& getHttpHeadPacker() { return m_request; }
  void setHttpCallback(HttpCallback* callback) { m_callback = callback; }
  HttpCallback* getHttpCallback() const { return m_callback; }
  bool error(EError& code) const;
  bool isNotConnect();
  bool isConnected();
  void clearOnce();

  std::string const& getHost() const { return m_url.host; }
  int getPort() const { return m_url.port; }
  std::string const& getPath() const { return m_url.path; }
  std::string const& getURL() const { return m_url.url; }
  // True once a chunked body ended with its size-0 chunk.
  bool isChunkedBodyComplete() const { return m_chunkState == 1; }

 private:
  void applyURL();
  // True (after refusing the reply) when `more` body bytes, or the length
  // the head announces, go past the limit.
  bool refuseOversized(uint64_t more);
  void dropOversized();
  void handleTls();
  void flushTls();

  std::unique_ptr<CNetTransfer> m_tcp;
  std::unique_ptr<CTlsSession> m_tls;
  CHttpHeadUnPackerAdapter m_sink;
  CHttpHeadUnPacker m_response;
  CHttpHeadPacker m_request;
  CHttpURL m_url;
  std::vector<uint8_t> m_content;
  std::vector<uint8_t> m_pending;
  HttpCallback* m_callback;
  CNameLookup* m_lookup;
  int m_connectStarted;
  std::atomic<int> m_error;
  int m_chunkState;  // 0 gathering, 1 decoded, -1 malformed
  int m_chunkPos;    // raw offset of the first chunk not yet decoded
  std::vector<uint8_t> m_decoded;
  uint64_t m_maxReply;
};

// Value of the hexadecimal digits at the start of `text` (after an optional
// "0x"); reading stops at the first other character.
unsigned int htoi(unsigned char const* text);
// Offset of `key` in data at or after *position; 1 when found.
int _find_key(unsigned char const* data, int length, char const* key, int keyLength, int* position);
// Decodes a whole chunked body chunk by chunk: 1 complete (with
// *targetLength set), 0 not complete yet, -1 malformed. `target` must hold
// `length` bytes.
int de_chunked(unsigned char const* source, int length, unsigned char* target, int* targetLength);
// The same from *position on, appending complete chunks to `out` and
// moving *position past them; an incomplete chunk is left for a later call.
int de_chunked_from(unsigned char const* source, int length, int* position, std::vector<uint8_t>& out);

}  // namespace zelframe
