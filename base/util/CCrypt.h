// TEA (16 rounds, big-endian words) in a chained mode with random padding,
// two salt bytes and a seven-zero trailer, so equal plaintexts differ and a
// wrong key or damaged data shows on deciphering. Keys come from callers.
#pragma once
#include <cstdint>

namespace zelframe {

class CCrypt {
 public:
  CCrypt();
  virtual ~CCrypt();

  // Copies the key when `length` is 16; any other length keeps the old key.
  void SetKey(const unsigned char* key, int length);
  void SetArith(unsigned char encipher, unsigned char decipher);

  // Refused (nothing written) when the output does not fit its capacity.
  static constexpr int kNoRoom = -1;

  // outLength: capacity on entry, enciphered length on success (the
  // smallest multiple of 8 that is at least length + 10). Returns 0; the
  // selector when it is not TEA (nothing written, outLength kept); kNoRoom
  // when the capacity is short (nothing written, outLength 0).
  int Encrypt(const unsigned char* in, int length, unsigned char* out, int& outLength);
  // outLength: capacity on entry, payload length on success. 1 on success.
  // On a failed trailer check outLength is already set and out holds
  // garbage: discard both on 0.
  int Decrypt(const unsigned char* in, int length, unsigned char* out, int& outLength);

  // Counted wide, so a length near the int limit does not wrap.
  static int64_t encryptedLength(int64_t plainLength) { return (plainLength + 10 + 7) / 8 * 8; }

  static void TeaEncryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out);
  static void TeaDecryptECB(const unsigned char* in, const unsigned char* key, unsigned char* out);

  // Padding and salt are drawn from a private generator; tests seed it to
  // get a fixed ciphertext. Reseeding affects every CCrypt.
  static void seedRandom(uint64_t seed);

 private:
  unsigned char m_key[16];
  unsigned char m_encipher;
  unsigned char m_decipher;
};

}  // namespace zelframe
