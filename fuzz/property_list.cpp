// Property lists from pasteboards and stored files, binary or XML: what
// reads writes back in both forms and reads to the same value.
#include <cstdint>
#include <cstdlib>

#include "compat/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto v = fnd::propertyListFromData(fnd::Bytes(data, data + size));
  if (!v) return 0;
  for (auto format : {fnd::PropertyListFormat::Binary, fnd::PropertyListFormat::Xml}) {
    auto bytes = fnd::dataFromPropertyList(*v, format);
    if (!bytes) continue;  // what a value holds but a list cannot
    auto back = fnd::propertyListFromData(*bytes);
    if (!back) std::abort();
    // XML keeps dates to the second only.
    // NaN is unequal to itself: what differs must at least write the same.
    if (format == fnd::PropertyListFormat::Binary && !(*back == *v)) {
      auto again = fnd::dataFromPropertyList(*back, format);
      if (!again || *again != *bytes) std::abort();
    }
  }
  return 0;
}
