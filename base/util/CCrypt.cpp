#include "base/util/CCrypt.h"

#include <cstring>
#include <mutex>
#include <random>

namespace zelframe {

namespace {

const uint32_t kDelta = 0x9E3779B9u;
const int kRounds = 16;

inline uint32_t getBE(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void putBE(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

// One generator for the process, seeded once from the system's entropy and
// never from the wall clock, so ciphertexts do not repeat within a second.
struct Random {
  std::mutex lock;
  std::mt19937_64 gen{std::random_device{}()};
};
Random& random() {
  static Random r;
  return r;
}

void randomBytes(unsigned char* out, int n) {
  Random& r = random();
  std::lock_guard<std::mutex> g(r.lock);
  for (int i = 0; i < n; ++i) out[i] = (unsigned char)(r.gen() & 0xFF);
}

}  // namespace

CCrypt::CCrypt() : m_encipher(0), m_decipher(0) { std::memset(m_key, 0, sizeof m_key); }

CCrypt::~CCrypt() {}

void CCrypt::SetKey(const unsigned char* key, int length) {
  if (key && length == 16) std::memcpy(m_key, key, 16);
}

void CCrypt::SetArith(unsigned char encipher, unsigned char decipher) {
  m_encipher = encipher;
  m_decipher = decipher;
}

void CCrypt::seedRandom(uint64_t seed) {
  Random& r = random();
  std::lock_guard<std::mutex> g(r.lock);
  r.gen.seed(seed);
}

void CCrypt::TeaEncryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out) {
  uint32_t y = getBE(in), z = getBE(in + 4);
  const uint32_t k0 = getBE(key), k1 = getBE(key + 4), k2 = getBE(key + 8), k3 = getBE(key + 12);
  uint32_t sum = 0;
  for (int i = 0; i < kRounds; ++i) {
    sum += kDelta;
    y += ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
    z += ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
  }
  putBE(out, y);
  putBE(out + 4, z);
}

void CCrypt::TeaDecryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out) {
  uint32_t y = getBE(in), z = getBE(in + 4);
  const uint32_t k0 = getBE(key), k1 = getBE(key + 4), k2 = getBE(key + 8), k3 = getBE(key + 12);
  uint32_t sum = kDelta * uint32_t(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    z -= ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
    y -= ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
    sum -= kDelta;
  }
  putBE(out, y);
  putBE(out + 4, z);
}

int CCrypt::Encrypt(const unsigned char* in, int length, unsigned char* out, int& outLength) {
  if (m_encipher != 0) return m_encipher;
  if (length < 0) length = 0;
  if (encryptedLength(length) > outLength) {
    outLength = 0;
    return kNoRoom;
  }
  int pad = (length + 10) % 8;
  if (pad != 0) pad = 8 - pad;

  unsigned char block[8];
  unsigned char prevOut[8] = {0};    // previous output block
  unsigned char prevMixed[8] = {0};  // previous block before the cipher
  int pos = 0;
  outLength = 0;

  auto emit = [&]() {
    unsigned char mixed[8], enc[8];
    for (int i = 0; i < 8; ++i) mixed[i] = block[i] ^ prevOut[i];
    TeaEncryptECB(mixed, m_key, enc);
    for (int i = 0; i < 8; ++i) enc[i] ^= prevMixed[i];
    std::memcpy(out, enc, 8);
    out += 8;
    std::memcpy(prevMixed, mixed, 8);
    std::memcpy(prevOut, enc, 8);
    outLength += 8;
    pos = 0;
  };
  auto put = [&](unsigned char b) {
    block[pos++] = b;
    if (pos == 8) emit();
  };

  unsigned char rnd[10];
  randomBytes(rnd, 1 + pad + 2);
  put((unsigned char)((rnd[0] & 0xF8) | pad));
  for (int i = 0; i < pad + 2; ++i) put(rnd[1 + i]);
  int i = 0;
  while (i < length) {
    if (pos == 0 && length - i >= 8) {
      std::memcpy(block, in + i, 8);  // whole payload blocks
      pos = 8;
      emit();
      i += 8;
    } else {
      put(in[i++]);
    }
  }
  for (int k = 0; k < 7; ++k) put(0);
  return 0;
}

int CCrypt::Decrypt(const unsigned char* in, int length, unsigned char* out, int& outLength) {
  if (m_decipher != 0 || length % 8 != 0 || length < 16 || !in) return 0;

  unsigned char d[8];
  TeaDecryptECB(in, m_key, d);
  const int pad = d[0] & 7;
  const int plain = length - pad - 10;
  if (plain < 0 || plain > outLength) return 0;
  outLength = plain;

  const unsigned char* prevIn = nullptr;  // all zero for the first block
  const unsigned char* cur = in;
  int consumed = 8;
  int pos = pad + 1;

  // Next stream byte; false when the input runs out.
  auto next = [&](unsigned char& b) -> bool {
    if (pos == 8) {
      if (consumed + 8 > length) return false;
      const unsigned char* n = in + consumed;
      unsigned char x[8];
      for (int i = 0; i < 8; ++i) x[i] = d[i] ^ n[i];
      TeaDecryptECB(x, m_key, d);
      prevIn = cur;
      cur = n;
      consumed += 8;
      pos = 0;
    }
    b = d[pos] ^ (prevIn ? prevIn[pos] : 0);
    ++pos;
    return true;
  };

  unsigned char b;
  for (int i = 0; i < 2; ++i)
    if (!next(b)) return 0;
  int i = 0;
  while (i < plain) {
    if (pos == 8 && plain - i >= 8 && consumed + 8 <= length) {
      // A whole block of payload at once.
      const unsigned char* n = in + consumed;
      unsigned char x[8];
      for (int k = 0; k < 8; ++k) x[k] = d[k] ^ n[k];
      TeaDecryptECB(x, m_key, d);
      for (int k = 0; k < 8; ++k) out[i + k] = d[k] ^ cur[k];
      prevIn = cur;
      cur = n;
      consumed += 8;
      i += 8;
      continue;
    }
    if (!next(b)) return 0;
    out[i++] = b;
  }
  for (int k = 0; k < 7; ++k) {
    if (!next(b) || b != 0) return 0;
  }
  return 1;
}

}  // namespace zelframe
