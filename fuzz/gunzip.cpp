// gzip and zlib streams of the SDKs' replies: inflating stops at its bound
// and never reports more than it produced; what gzip makes inflates back.
#include <cstdint>
#include <cstdlib>

#include "compat/foundation/Crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  fnd::Bytes in(data, data + size);
  fnd::Inflated r = fnd::gunzip(in, 1u << 20);
  if (r.bytes.size() > (1u << 20)) std::abort();
  auto packed = fnd::gzip(in, size ? data[0] % 11 - 1 : -1);
  if (!packed) std::abort();
  fnd::Inflated back = fnd::gunzip(*packed);
  if (!back.complete() || back.bytes != in) std::abort();
  return 0;
}
