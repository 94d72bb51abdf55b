// The tickets file in both of its forms. Decoding is all or nothing: what
// decodes re-encodes to the same bytes; a protected form under the fixed
// key either opens to a record or is refused.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/Tickets/TicketsProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelframe;
  static const std::vector<unsigned char> key(32, 0x42);
  TicketsFile::Record r;
  r.uin = "untouched";
  if (!TicketsFile::decodeFile(data, size, key, r)) {
    if (r.uin != "untouched") std::abort();
    return 0;
  }
  if (!TicketsFile::isSealed(data, size)) {
    std::vector<unsigned char> again = TicketsFile::encodePlain(r);
    if (again != std::vector<unsigned char>(data, data + size)) std::abort();
  }
  std::vector<unsigned char> sealed;
  if (!TicketsFile::seal(TicketsFile::encodePlain(r), key, sealed)) std::abort();
  TicketsFile::Record back;
  if (!TicketsFile::decodeFile(sealed.data(), sealed.size(), key, back)) std::abort();
  if (back.sessionKey != r.sessionKey || back.loginTime != r.loginTime || back.zoneId != r.zoneId)
    std::abort();
  return 0;
}
