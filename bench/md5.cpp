// MD5 of one 64 MiB buffer, against OpenSSL's EVP MD5 on the same bytes.
#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/util/CMD5.h"
#include "bench_report.h"

namespace {

const unsigned kSize = 64u * 1024u * 1024u;

}  // namespace

int main() {
  if (!zelbench::wanted("md5")) return 0;
  std::vector<unsigned char> data(kSize);
  for (unsigned i = 0; i < kSize; ++i) data[i] = (unsigned char)(i * 2654435761u >> 24);

  unsigned char ours[16], theirs[16];
  zelframe::CMD5 md5;
  double oursS = zelbench::bestSeconds([&] { md5.MessageDigest(data.data(), kSize, ours, 1); });
  double theirsS = zelbench::bestSeconds([&] {
    unsigned int n = 0;
    EVP_Digest(data.data(), kSize, theirs, &n, EVP_md5(), nullptr);
  });
  if (std::memcmp(ours, theirs, 16) != 0) {
    std::fprintf(stderr, "md5: digests differ\n");
    return 1;
  }
  const double mib = double(kSize) / (1024.0 * 1024.0);
  zelbench::report("md5", mib / oursS, "MiB/s", theirsS / oursS, "openssl-md5");
  return 0;
}
