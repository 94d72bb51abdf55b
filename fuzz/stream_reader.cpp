// Big-endian records read with the engine's stream reader. The input is a
// file followed by a script of reads and seeks; a read that runs past the
// end must leave its target as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/util/zel_ifstream.h"
#include "fuzz/FuzzTemp.h"

using zelframe::zel_ifstream;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<uint8_t> file = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, size));
  static std::string const path = zelfuzz::scratchDir() + "stream.bin";
  if (!zelfuzz::writeFile(path, file.data(), file.size())) return 0;
  long const length = static_cast<long>(file.size());

  zel_ifstream s(path.c_str());
  if (s.fail()) return 0;
  for (int step = 0; step < 256 && in.remaining_bytes() > 0; ++step) {
    long at = s.tell();
    long left = at >= 0 && at <= length ? length - at : -1;
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0: {
        int v = 0x5A5A5A5A;
        s >> v;
        if (left >= 0 && left < 4 && v != 0x5A5A5A5A) __builtin_trap();
        break;
      }
      case 1: {
        short v = 0x5A5A;
        s >> v;
        if (left >= 0 && left < 2 && v != 0x5A5A) __builtin_trap();
        break;
      }
      case 2: {
        unsigned char v = 0x5A;
        s >> v;
        if (left == 0 && v != 0x5A) __builtin_trap();
        break;
      }
      case 3: {
        signed char v = 0x5A;
        s >> v;
        break;
      }
      case 4: {
        std::string v = "sentinel";
        s >> v;
        if (left >= 0 && v.size() > static_cast<size_t>(left) && v != "sentinel") __builtin_trap();
        break;
      }
      case 5: {
        int n = in.ConsumeIntegralInRange<int>(-8, 4096);
        std::vector<char> buf(n > 0 ? static_cast<size_t>(n) : 1);
        int got = s.read(buf.data(), n);
        if (got < 0 || (n >= 0 && got > n)) __builtin_trap();
        break;
      }
      case 6:
        (void)s.seek(in.ConsumeIntegral<long>() % (length + 16), in.ConsumeIntegralInRange<int>(0, 2));
        break;
      default: (void)s.seek(in.ConsumeIntegralInRange<long>(0, length), 0); break;
    }
  }
  (void)s.close();
  return 0;
}
