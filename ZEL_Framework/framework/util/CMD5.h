// MD5 as published in RFC 1321. The network file cache names its files by
// it. One object is not for two threads at once.
#pragma once

namespace zelframe {

class CMD5 {
 public:
  struct __MD5_CTX__ {
    unsigned int state[4];
    unsigned int count[2];  // bits, low word first
    unsigned char buffer[64];
  };

  CMD5();
  ~CMD5();

  // Digest of `length` bytes fed `repeat` times in a row (callers pass 1).
  void MessageDigest(const unsigned char* data, unsigned int length, unsigned char* digest, int repeat = 1);

  void Init(__MD5_CTX__* context);
  void Update(__MD5_CTX__* context, const unsigned char* data, unsigned int length);
  void Transform(unsigned int* state, const unsigned char* block);
  void Final(unsigned char* digest, __MD5_CTX__* context);

 private:
  unsigned char m_padding[64];
  __MD5_CTX__ m_context;
};

}  // namespace zelframe
