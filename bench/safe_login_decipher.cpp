// The safe login's reply decipher over 1 MiB, against the engine's own TEA
// decipher of the same bytes.
#include <cstdio>
#include <vector>

#include "base/util/CCrypt.h"
#include "bench_report.h"
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"

namespace {

const int kSize = 1024 * 1024;

}  // namespace

int main() {
  if (!zelbench::wanted("safe-login-decipher")) return 0;
  std::vector<unsigned char> plain(kSize), cipher(kSize + 32), back(kSize + 256);
  for (int i = 0; i < kSize; ++i) plain[size_t(i)] = (unsigned char)(i * 131 + (i >> 9));
  const char key[17] = "0123456789abcdef";
  zelframe::CCrypt crypt;
  crypt.SetKey(reinterpret_cast<const unsigned char*>(key), 16);
  int cipherLength = int(cipher.size());
  crypt.Encrypt(plain.data(), kSize, cipher.data(), cipherLength);
  bool ok = true;
  int n = int(back.size());
  // Alternating rounds on warm buffers, the best of each, so that a busy
  // machine weighs on both alike.
  crypt.Decrypt(cipher.data(), cipherLength, back.data(), n);
  double replyS = 1e30, engineS = 1e30;
  for (int round = 0; round < 7; ++round) {
    double r = zelbench::bestSeconds([&] {
      n = int(back.size());
      ok = ok &&
           zelframe::lumo_symmetry_decrypt2(reinterpret_cast<const char*>(cipher.data()), cipherLength, key,
                                            reinterpret_cast<char*>(back.data()), &n) &&
           n == kSize;
    });
    double e = zelbench::bestSeconds([&] {
      n = int(back.size());
      ok = ok && crypt.Decrypt(cipher.data(), cipherLength, back.data(), n) == 1;
    });
    if (r < replyS) replyS = r;
    if (e < engineS) engineS = e;
  }
  if (!ok) {
    std::fprintf(stderr, "safe-login-decipher: round trip failed\n");
    return 1;
  }
  const double mib = double(kSize) / (1024.0 * 1024.0);
  zelbench::report("safe-login-decipher", mib / replyS, "MiB/s", replyS / engineS, "CCrypt decipher");
  return 0;
}
