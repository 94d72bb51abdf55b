#include "base/util/CMD5.h"

#include <openssl/evp.h>

#include <cstring>

namespace zelframe {

CMD5::CMD5() : m_context(EVP_MD_CTX_new()) {}

CMD5::~CMD5() { EVP_MD_CTX_free(m_context); }

void CMD5::MessageDigest(const unsigned char* data, unsigned int length, unsigned char* digest, int repeat) {
  const size_t kDigestBytes = 16;
  bool ok = m_context && EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) == 1;
  for (int i = 0; ok && i < repeat; ++i) ok = EVP_DigestUpdate(m_context, data, length) == 1;
  unsigned int n = 0;
  ok = ok && EVP_DigestFinal_ex(m_context, digest, &n) == 1 && n == kDigestBytes;
  if (!ok) std::memset(digest, 0, kDigestBytes);
}

}  // namespace zelframe
