// MD5 as published in RFC 1321, computed by OpenSSL's digest. The network
// file cache names its files by it. One object is not for two threads at
// once.
#pragma once

struct evp_md_ctx_st;

namespace zelframe {

class CMD5 {
 public:
  CMD5();
  ~CMD5();
  CMD5(const CMD5&) = delete;
  CMD5& operator=(const CMD5&) = delete;

  // Digest of `length` bytes fed `repeat` times in a row (callers pass 1).
  // All zero should the digest be unavailable.
  void MessageDigest(const unsigned char* data, unsigned int length, unsigned char* digest, int repeat = 1);

 private:
  evp_md_ctx_st* m_context;
};

}  // namespace zelframe
