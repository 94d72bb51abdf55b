#include "ZEL_Framework/framework/util/CMD5.h"

#include <cstring>

namespace zelframe {

namespace {

inline unsigned int rotl(unsigned int x, int n) { return (x << n) | (x >> (32 - n)); }

inline unsigned int F(unsigned int x, unsigned int y, unsigned int z) { return (x & y) | (~x & z); }
inline unsigned int G(unsigned int x, unsigned int y, unsigned int z) { return (x & z) | (y & ~z); }
inline unsigned int H(unsigned int x, unsigned int y, unsigned int z) { return x ^ y ^ z; }
inline unsigned int I(unsigned int x, unsigned int y, unsigned int z) { return y ^ (x | ~z); }

#define ZEL_MD5_STEP(f, a, b, c, d, x, s, ac) \
  do {                                        \
    (a) += f((b), (c), (d)) + (x) + (ac);     \
    (a) = rotl((a), (s)) + (b);               \
  } while (0)

void encodeLE(unsigned char* out, const unsigned int* in, unsigned int len) {
  for (unsigned int i = 0, j = 0; j < len; ++i, j += 4) {
    out[j] = (unsigned char)(in[i] & 0xFF);
    out[j + 1] = (unsigned char)((in[i] >> 8) & 0xFF);
    out[j + 2] = (unsigned char)((in[i] >> 16) & 0xFF);
    out[j + 3] = (unsigned char)((in[i] >> 24) & 0xFF);
  }
}

}  // namespace

CMD5::CMD5() {
  std::memset(m_padding, 0, sizeof m_padding);
  m_padding[0] = 0x80;
  Init(&m_context);
}

CMD5::~CMD5() {}

void CMD5::Init(__MD5_CTX__* context) {
  context->count[0] = context->count[1] = 0;
  context->state[0] = 0x67452301u;
  context->state[1] = 0xEFCDAB89u;
  context->state[2] = 0x98BADCFEu;
  context->state[3] = 0x10325476u;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void CMD5::MessageDigest(const unsigned char* data, unsigned int length, unsigned char* digest, int repeat) {
  Init(&m_context);
  for (int i = 0; i < repeat; ++i) Update(&m_context, data, length);
  Final(digest, &m_context);
}

void CMD5::Update(__MD5_CTX__* context, const unsigned char* data, unsigned int length) {
  if (length == 0) return;
  unsigned int index = (context->count[0] >> 3) & 0x3F;
  unsigned int bitsLow = length << 3;
  context->count[0] += bitsLow;
  if (context->count[0] < bitsLow) context->count[1]++;
  context->count[1] += length >> 29;
  unsigned int partLen = 64 - index;
  unsigned int i = 0;
  if (length >= partLen) {
    std::memcpy(&context->buffer[index], data, partLen);
    Transform(context->state, context->buffer);
    for (i = partLen; i + 63 < length; i += 64) Transform(context->state, &data[i]);
    index = 0;
  }
  std::memcpy(&context->buffer[index], &data[i], length - i);
}

void CMD5::Final(unsigned char* digest, __MD5_CTX__* context) {
  unsigned char bits[8];
  encodeLE(bits, context->count, 8);
  unsigned int index = (context->count[0] >> 3) & 0x3F;
  unsigned int padLen = index < 56 ? 56 - index : 120 - index;
  Update(context, m_padding, padLen);
  Update(context, bits, 8);
  encodeLE(digest, context->state, 16);
  // Nothing of the message stays behind in the context.
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void CMD5::Transform(unsigned int* state, const unsigned char* block) {
  unsigned int a = state[0], b = state[1], c = state[2], d = state[3], x[16];
  for (int i = 0, j = 0; i < 16; ++i, j += 4)
    x[i] = (unsigned int)block[j] | ((unsigned int)block[j + 1] << 8) | ((unsigned int)block[j + 2] << 16) |
           ((unsigned int)block[j + 3] << 24);

  ZEL_MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478);
  ZEL_MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756);
  ZEL_MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070db);
  ZEL_MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceee);
  ZEL_MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0faf);
  ZEL_MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62a);
  ZEL_MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613);
  ZEL_MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501);
  ZEL_MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8);
  ZEL_MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7af);
  ZEL_MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1);
  ZEL_MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7be);
  ZEL_MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122);
  ZEL_MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193);
  ZEL_MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438e);
  ZEL_MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821);

  ZEL_MD5_STEP(G, a, b, c, d, x[1], 5, 0xf61e2562);
  ZEL_MD5_STEP(G, d, a, b, c, x[6], 9, 0xc040b340);
  ZEL_MD5_STEP(G, c, d, a, b, x[11], 14, 0x265e5a51);
  ZEL_MD5_STEP(G, b, c, d, a, x[0], 20, 0xe9b6c7aa);
  ZEL_MD5_STEP(G, a, b, c, d, x[5], 5, 0xd62f105d);
  ZEL_MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453);
  ZEL_MD5_STEP(G, c, d, a, b, x[15], 14, 0xd8a1e681);
  ZEL_MD5_STEP(G, b, c, d, a, x[4], 20, 0xe7d3fbc8);
  ZEL_MD5_STEP(G, a, b, c, d, x[9], 5, 0x21e1cde6);
  ZEL_MD5_STEP(G, d, a, b, c, x[14], 9, 0xc33707d6);
  ZEL_MD5_STEP(G, c, d, a, b, x[3], 14, 0xf4d50d87);
  ZEL_MD5_STEP(G, b, c, d, a, x[8], 20, 0x455a14ed);
  ZEL_MD5_STEP(G, a, b, c, d, x[13], 5, 0xa9e3e905);
  ZEL_MD5_STEP(G, d, a, b, c, x[2], 9, 0xfcefa3f8);
  ZEL_MD5_STEP(G, c, d, a, b, x[7], 14, 0x676f02d9);
  ZEL_MD5_STEP(G, b, c, d, a, x[12], 20, 0x8d2a4c8a);

  ZEL_MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942);
  ZEL_MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681);
  ZEL_MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122);
  ZEL_MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380c);
  ZEL_MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44);
  ZEL_MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9);
  ZEL_MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60);
  ZEL_MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70);
  ZEL_MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6);
  ZEL_MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fa);
  ZEL_MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085);
  ZEL_MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05);
  ZEL_MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039);
  ZEL_MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5);
  ZEL_MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8);
  ZEL_MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665);

  ZEL_MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244);
  ZEL_MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97);
  ZEL_MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7);
  ZEL_MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039);
  ZEL_MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3);
  ZEL_MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92);
  ZEL_MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47d);
  ZEL_MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1);
  ZEL_MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4f);
  ZEL_MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
  ZEL_MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314);
  ZEL_MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1);
  ZEL_MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82);
  ZEL_MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235);
  ZEL_MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bb);
  ZEL_MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef ZEL_MD5_STEP

}  // namespace zelframe
