#include "base/util/CCrypt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zelframe {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes fromHex(const std::string& h) {
  Bytes b;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    b.push_back((unsigned char)std::stoi(h.substr(i, 2), nullptr, 16));
  return b;
}
std::string toHex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

const Bytes kKey = fromHex("000102030405060708090a0b0c0d0e0f");

// Vectors of the 16-round, big-endian block cipher, computed independently.
TEST(Tea, BlockVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "0001020304050607", "6328a50896bde3c8"},
      {"00000000000000000000000000000000", "0000000000000000", "a889f798182d8083"},
      {"ffffffffffffffffffffffffffffffff", "ffffffffffffffff", "b06c79416d10fe9f"},
  };
  for (const Case& c : cases) {
    Bytes key = fromHex(c.key), plain = fromHex(c.plain);
    unsigned char out[8];
    CCrypt::TeaEncryptECB(plain.data(), key.data(), out);
    EXPECT_EQ(toHex(out, 8), c.cipher);
    CCrypt::TeaDecryptECB(out, key.data(), out);  // in place
    EXPECT_EQ(toHex(out, 8), c.plain);
  }
}

class Cipher : public ::testing::Test {
 protected:
  void SetUp() override { crypt_.SetKey(kKey.data(), 16); }
  Bytes encrypt(const Bytes& plain) {
    Bytes out(plain.size() + 17, 0xEE);
    int n = int(out.size());
    EXPECT_EQ(crypt_.Encrypt(plain.data(), int(plain.size()), out.data(), n), 0);
    out.resize(size_t(n));
    return out;
  }
  int decrypt(const Bytes& cipher, Bytes& plain, int capacity = 4096) {
    plain.assign(size_t(capacity), 0);
    int n = capacity;
    int r = crypt_.Decrypt(cipher.data(), int(cipher.size()), plain.data(), n);
    plain.resize(size_t(n));
    return r;
  }
  CCrypt crypt_;
};

// Ciphertexts made by an independent encoder with fixed random bytes.
TEST_F(Cipher, DecryptsGoldenCiphertexts) {
  struct Case {
    const char* cipher;
    std::string plain;
  } cases[] = {
      {"67325bde2af314c2aedf557d36d17ad7", "Varnok"},
      {"aa4ff86742aa3665b6ea2e5ab19ca109d54f8d0d647db34c", "hello, world"},
  };
  for (const Case& c : cases) {
    Bytes plain;
    EXPECT_EQ(decrypt(fromHex(c.cipher), plain), 1) << c.cipher;
    EXPECT_EQ(std::string(plain.begin(), plain.end()), c.plain);
  }
}

TEST_F(Cipher, LengthRule) {
  struct Case {
    int plain, cipher;
  } cases[] = {{0, 16}, {1, 16}, {6, 16}, {7, 24}, {14, 24}, {15, 32}, {100, 112}, {1000, 1016}};
  for (const Case& c : cases) {
    EXPECT_EQ(int(encrypt(Bytes(size_t(c.plain), 'p')).size()), c.cipher) << c.plain;
    EXPECT_EQ(CCrypt::encryptedLength(c.plain), c.cipher) << c.plain;
  }
}

TEST_F(Cipher, RoundTripEveryLength) {
  for (int len = 0; len <= 300; ++len) {
    Bytes plain(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) plain[size_t(i)] = (unsigned char)(i * 7 + len);
    Bytes c = encrypt(plain), back;
    ASSERT_EQ(decrypt(c, back), 1) << len;
    ASSERT_EQ(back, plain) << len;
    // Exactly the needed capacity suffices.
    ASSERT_EQ(decrypt(c, back, len), 1) << len;
  }
}

// The capacity given in outLength bounds what is written: a short one is
// refused before a byte goes out, and exactly the enciphered length works.
TEST_F(Cipher, EncipheringRefusesAnOutputThatDoesNotFit) {
  const unsigned char plain[40] = {1, 2, 3};
  struct Case {
    int length, capacity;
    bool fits;
  } cases[] = {
      {0, 16, true},
      {0, 15, false},
      {6, 16, true},
      {7, 23, false},
      {30, 40, true},
      {30, 39, false},
      {30, 0, false},
      {30, -8, false},
      // A length near the int limit must not wrap its way past the check.
      {2147483647, 65536, false},
      {2147483640, 2147483647, false},
  };
  for (const Case& c : cases) {
    unsigned char out[96];
    std::fill(out, out + sizeof out, 0xCD);
    int n = c.capacity;
    int r = crypt_.Encrypt(plain, c.length, out, n);
    if (c.fits) {
      EXPECT_EQ(r, 0) << c.length << " in " << c.capacity;
      EXPECT_EQ(n, CCrypt::encryptedLength(c.length)) << c.length;
      EXPECT_EQ(out[n], 0xCD) << c.length;
    } else {
      EXPECT_EQ(r, CCrypt::kNoRoom) << c.length << " in " << c.capacity;
      EXPECT_EQ(n, 0) << c.length;
      EXPECT_EQ(out[0], 0xCD) << c.length;
    }
  }
}

TEST_F(Cipher, BadShapesRejectedWithoutTouchingOutput) {
  Bytes good = encrypt(Bytes(20, 'x'));  // 32 bytes, payload 20
  struct Case {
    Bytes in;
    int capacity;
  } cases[] = {
      {Bytes(8, 0), 100},
      {Bytes(20, 0), 100},
      {Bytes(good.begin(), good.begin() + 15), 100},
      {good, 19},  // capacity below the payload
  };
  for (const Case& c : cases) {
    unsigned char out[128];
    std::fill(out, out + sizeof out, 0xAB);
    int n = c.capacity;
    EXPECT_EQ(crypt_.Decrypt(c.in.data(), int(c.in.size()), out, n), 0) << c.in.size();
    EXPECT_EQ(n, c.capacity);
    EXPECT_EQ(out[0], 0xAB);
  }
}

TEST_F(Cipher, TamperedOrWrongKeyFails) {
  Bytes plain(30, 'q');
  Bytes c = encrypt(plain);
  for (size_t i = 0; i < c.size(); ++i) {
    for (unsigned char flip : {0x01, 0x80}) {
      Bytes t = c;
      t[i] ^= flip;
      Bytes back;
      EXPECT_EQ(decrypt(t, back), 0) << "byte " << i;
    }
  }
  CCrypt other;
  Bytes wrong = fromHex("0f0e0d0c0b0a09080706050403020100");
  other.SetKey(wrong.data(), 16);
  unsigned char out[64];
  int n = sizeof out;
  EXPECT_EQ(other.Decrypt(c.data(), int(c.size()), out, n), 0);
  // Truncating by whole blocks breaks the trailer too.
  Bytes shortened(c.begin(), c.end() - 8), back;
  EXPECT_EQ(decrypt(shortened, back), 0);
}

// Random data of every shape: never a write past the capacity.
TEST_F(Cipher, RandomInputNeverOverrunsOutput) {
  uint32_t x = 123456789u;
  for (int round = 0; round < 3000; ++round) {
    int len = (round % 12) * 8 + (round % 7 == 0 ? 3 : 0);
    Bytes in(static_cast<size_t>(len));
    for (unsigned char& b : in) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = (unsigned char)x;
    }
    int capacity = round % 50;
    Bytes out(size_t(capacity) + 16, 0x5A);
    int n = capacity;
    int r = crypt_.Decrypt(in.data(), len, out.data(), n);
    ASSERT_LE(n, capacity);
    ASSERT_GE(n, 0);
    ASSERT_TRUE(r == 0 || r == 1);
    for (int i = capacity; i < capacity + 16; ++i) ASSERT_EQ(out[size_t(i)], 0x5A) << "overrun";
  }
}

TEST_F(Cipher, KeyOfOtherLengthIsIgnored) {
  Bytes c = encrypt(Bytes(5, 'k'));
  Bytes junk(15, 0x55);
  crypt_.SetKey(junk.data(), 15);
  Bytes back;
  EXPECT_EQ(decrypt(c, back), 1);

  // A fresh object never given a 16-byte key works under the zero key.
  CCrypt zeroKey, explicitZero;
  Bytes zero(16, 0);
  explicitZero.SetKey(zero.data(), 16);
  zeroKey.SetKey(junk.data(), 15);
  unsigned char enc[32];
  int n = sizeof enc;
  explicitZero.Encrypt(reinterpret_cast<const unsigned char*>("abc"), 3, enc, n);
  unsigned char out[32];
  int m = sizeof out;
  EXPECT_EQ(zeroKey.Decrypt(enc, n, out, m), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(m)), "abc");
}

TEST_F(Cipher, OtherSelectorsDecline) {
  crypt_.SetArith(3, 2);
  unsigned char out[32];
  std::fill(out, out + 32, 0xCD);
  int n = 1234;
  EXPECT_EQ(crypt_.Encrypt(reinterpret_cast<const unsigned char*>("abc"), 3, out, n), 3);
  EXPECT_EQ(n, 1234);
  EXPECT_EQ(out[0], 0xCD);
  crypt_.SetArith(0, 2);
  Bytes c = encrypt(Bytes(3, 'a')), back;
  EXPECT_EQ(decrypt(c, back), 0);
  crypt_.SetArith(0, 0);
  EXPECT_EQ(decrypt(c, back), 1);
}

// Padding and salt come from a private generator: equal plaintexts differ
// from call to call, the process-wide rand() sequence is left alone, and a
// seeded generator repeats.
TEST_F(Cipher, RandomnessIsPrivate) {
  Bytes plain(12, 'z');
  std::srand(99);
  int first = std::rand();
  std::srand(99);
  Bytes a = encrypt(plain), b = encrypt(plain);
  EXPECT_EQ(std::rand(), first);
  EXPECT_NE(a, b);

  CCrypt::seedRandom(7);
  Bytes s1 = encrypt(plain);
  CCrypt::seedRandom(7);
  Bytes s2 = encrypt(plain);
  EXPECT_EQ(s1, s2);
  Bytes back;
  EXPECT_EQ(decrypt(s1, back), 1);
  EXPECT_EQ(back, plain);
}

}  // namespace
}  // namespace zelframe
