// Response bytes as a server may send them: the head parser, the fields it
// exposes and, for "Transfer-Encoding: chunked", the body decoder, fed in
// pieces of the sizes a socket might hand over.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpHeadUnPacker.h"
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/http/CHttpURL.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"

using namespace zelframe;

namespace {

struct Sink : CHttpHeadUnPackerObserver {
  size_t bytes = 0;
  void notifyContentData(char const* data, int length) override {
    if (length > 0 && data) bytes += static_cast<size_t>(length);
  }
};

void touchFields(CHttpHeadUnPacker const& head) {
  volatile size_t sum = head.getStatusCode().size() + head.getVersion().size() + head.getReason().size();
  (void)sum;
  for (char const* name :
       {"Content-Length", "Transfer-Encoding", "Location", "Content-Range", "Connection", ""}) {
    char const* v = head.getField(name);
    if (v) (void)std::strlen(v);
  }
  (void)head.getContentLength();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // First byte: piece size for the socket-like feed (0 means all at once).
  size_t piece = size ? data[0] : 0;
  char const* bytes = reinterpret_cast<char const*>(data);
  int const n = static_cast<int>(size);

  // The transfer owns a socket worker; one for the whole run.
  static CHttpTransfer* transfer = new CHttpTransfer("http://127.0.0.1:1/f");
  transfer->clearOnce();
  CHttpHeadUnPacker& head = transfer->getHttpHeadUnPacker();
  if (piece == 0) {
    head.input(bytes, n);
  } else {
    for (int at = 0; at < n; at += static_cast<int>(piece)) {
      int len = n - at < static_cast<int>(piece) ? n - at : static_cast<int>(piece);
      head.input(bytes + at, len);
    }
  }
  touchFields(head);
  int got = transfer->getReceivedContentDataLen();
  if (got < 0 || got > n) __builtin_trap();
  std::vector<char> body(static_cast<size_t>(got) + 1);
  if (transfer->recvContentData(body.data(), got + 1) != got) __builtin_trap();
  (void)transfer->isChunkedBodyComplete();

  // The head parser on its own, with its own observer.
  Sink sink;
  CHttpHeadUnPacker alone(sink);
  (void)alone.parseHttpHeadBuffer(bytes, n);
  touchFields(alone);
  alone.clear();
  alone.input(bytes, n);
  if (sink.bytes > size) __builtin_trap();

  // The body decoders over the raw bytes: whole and resumed must agree.
  std::vector<unsigned char> target(size + 1);
  int targetLength = -1;
  unsigned char const* u = data;
  int whole = de_chunked(u, n, target.data(), &targetLength);
  if (whole == 1 && (targetLength < 0 || targetLength > n)) __builtin_trap();
  // Resumed over growing prefixes, as bytes arrive.
  int position = 0;
  std::vector<uint8_t> out;
  int resumed = 0;
  int step = piece ? static_cast<int>(piece) : n;
  for (int end = 0; resumed == 0 && end < n;) {
    end = n - end < step ? n : end + step;
    resumed = de_chunked_from(u, end, &position, out);
  }
  if (whole != resumed) __builtin_trap();
  if (whole == 1 && (out.size() != static_cast<size_t>(targetLength) ||
                     (targetLength > 0 && std::memcmp(out.data(), target.data(), out.size()) != 0)))
    __builtin_trap();
  std::string text(bytes, size);
  (void)htoi(reinterpret_cast<unsigned char const*>(text.c_str()));
  int pos = 0;
  (void)_find_key(u, n, "\r\n\r\n", 4, &pos);

  // Redirect targets come from the same replies.
  CHttpURL url;
  if (url.parse(text.c_str())) {
    (void)url.hostField();
    uint32_t address = 0;
    (void)CNetUtility::parseDottedIPv4(url.host.c_str(), address);
  }
  std::vector<char> trimmed(std::strlen(text.c_str()) + 1);
  (void)CNetUtility::trim(text.c_str(), trimmed.data());
  return 0;
}
