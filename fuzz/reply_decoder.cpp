// The reply stream of the game connection: any bytes in, (id, structure)
// pairs out. Fed whole and in small pieces, buffered or decoded as they
// arrive, the stream must give the same replies; every structure handed out
// is deleted again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "client/MsgMgr/MsgDecoder.h"
#include "client/Tickets/TicketsProtocol.h"

namespace {

// The key the seed corpus is enciphered with.
const char kKey[] = "0123456789abcdef";

std::vector<int> decodeAll(const uint8_t* data, size_t size, size_t piece, bool asArriving) {
  zelframe::MsgDecoder decoder;
  std::vector<zelframe::DecodedReply> out;
  for (size_t at = 0; at < size; at += piece) {
    size_t n = size - at < piece ? size - at : piece;
    if (asArriving) {
      decoder.receive(data + at, int(n), out);
    } else {
      decoder.input(data + at, int(n));
      decoder.decode(out);
    }
  }
  std::vector<int> ids;
  for (auto& r : out) {
    ids.push_back(r.first);
    delete r.second;
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    zelframe::setLogToStderr(false);
    zelframe::TicketsProtocol::tickets.sessionKey = kKey;
    return true;
  }();
  (void)ready;
  std::vector<int> whole = decodeAll(data, size, size ? size : 1, false);
  if (decodeAll(data, size, 7, false) != whole || decodeAll(data, size, 7, true) != whole ||
      decodeAll(data, size, 2048, true) != whole)
    std::abort();
  return 0;
}
