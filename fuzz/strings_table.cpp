// Localised strings tables of the resources, in their text form.
#include <cstdint>
#include <string>

#include "compat/foundation/NSBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)fnd::parseStringsTable(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
