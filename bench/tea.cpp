// TEA in the engine's chained mode over one 16 MiB buffer, both directions.
#include <cstdio>
#include <vector>

#include "base/util/CCrypt.h"
#include "bench_report.h"

namespace {

const int kSize = 16 * 1024 * 1024;

}  // namespace

int main() {
  bool enc = zelbench::wanted("tea-encrypt"), dec = zelbench::wanted("tea-decrypt");
  if (!enc && !dec) return 0;
  std::vector<unsigned char> plain(kSize), cipher(kSize + 32), back(kSize + 256);
  for (int i = 0; i < kSize; ++i) plain[size_t(i)] = (unsigned char)(i * 131 + (i >> 9));
  unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  zelframe::CCrypt crypt;
  crypt.SetKey(key, 16);
  int cipherLength = 0;
  double encS = zelbench::bestSeconds([&] {
    cipherLength = int(cipher.size());
    crypt.Encrypt(plain.data(), kSize, cipher.data(), cipherLength);
  });
  int backLength = 0;
  int ok = 0;
  double decS = zelbench::bestSeconds([&] {
    backLength = int(back.size());
    ok = crypt.Decrypt(cipher.data(), cipherLength, back.data(), backLength);
  });
  if (ok != 1 || backLength != kSize) {
    std::fprintf(stderr, "tea: round trip failed\n");
    return 1;
  }
  const double mib = double(kSize) / (1024.0 * 1024.0);
  if (enc) zelbench::report("tea-encrypt", mib / encS, "MiB/s");
  if (dec) zelbench::report("tea-decrypt", mib / decS, "MiB/s");
  return 0;
}
