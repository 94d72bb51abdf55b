// Images whose kind the engine guesses from their first bytes, the
// scrambled image container included.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "fuzz/ImageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<char> copy(data, data + size);
  char const* bytes = copy.empty() ? "" : copy.data();
  std::string inner;
  bool broken = false;
  if (ZAduzev::unwrapImageContainer(bytes, static_cast<unsigned>(size), inner, broken) && broken)
    __builtin_trap();  // unwrapped and broken at once
  std::unique_ptr<ZAduzev::G_ABaseTexture> image(
      zelDecodeTexture(bytes, static_cast<unsigned>(size), ZAduzev::IMAGE_TYPE_AUTO));
  if (image) zelfuzz::checkDecoded(*image);
  std::vector<char> after(data, data + size);
  if (after != copy) __builtin_trap();  // the buffer is never modified
  return 0;
}
