// zlib streams from downloaded resources, inflated by FileUtil; what
// FileUtil compresses must inflate back to the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZEL_Platform/platform/FileUtil.h"

using zelframe::FileUtil;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 14)) return 0;  // inflating is bounded by about 1000 to 1
  char const* bytes = reinterpret_cast<char const*>(data);
  int const n = static_cast<int>(size);

  std::vector<char> out = {'k', 'e', 'p', 't'};
  (void)FileUtil::unCompress(bytes, n, out);
  if (out.size() < 4 || std::memcmp(out.data(), "kept", 4) != 0) __builtin_trap();

  std::vector<char> packed;
  int level = size ? data[0] % 11 - 1 : -1;
  if (FileUtil::compress(bytes, n, packed, level) != 1) __builtin_trap();
  std::vector<char> back;
  if (FileUtil::unCompress(packed.data(), static_cast<int>(packed.size()), back) != 1) __builtin_trap();
  if (back.size() != size || (size && std::memcmp(back.data(), bytes, size) != 0)) __builtin_trap();
  return 0;
}
