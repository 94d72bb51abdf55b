// TEA deciphering of payloads and files from outside: a key, a capacity and
// the enciphered bytes. Whatever was enciphered under a key must also come
// back whole under it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/util/CCrypt.h"

using zelframe::CCrypt;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzedDataProvider in(data, size);
  std::vector<unsigned char> key = in.ConsumeBytes<unsigned char>(16);
  key.resize(16);
  int keyLength = in.ConsumeBool() ? 16 : in.ConsumeIntegralInRange<int>(0, 16);
  bool tight = in.ConsumeBool();
  std::vector<unsigned char> cipher = in.ConsumeRemainingBytes<unsigned char>();
  int const length = static_cast<int>(cipher.size());

  CCrypt crypt;
  crypt.SetKey(key.data(), keyLength);
  // Exactly the room the caller gave, so a write past it shows.
  int capacity = tight ? (length > 10 ? length - 10 : 0) : length;
  std::vector<unsigned char> plain(static_cast<size_t>(capacity));
  int outLength = capacity;
  int ok = crypt.Decrypt(cipher.data(), length, plain.empty() ? nullptr : plain.data(), outLength);
  if (ok == 1 && (outLength < 0 || outLength > capacity)) __builtin_trap();

  // Round trip of the same bytes as plain text.
  CCrypt::seedRandom(size);
  std::vector<unsigned char> sealed(static_cast<size_t>(CCrypt::encryptedLength(length)));
  int sealedLength = int(sealed.size());
  if (crypt.Encrypt(cipher.data(), length, sealed.data(), sealedLength) != 0) __builtin_trap();
  if (sealedLength != CCrypt::encryptedLength(length)) __builtin_trap();
  std::vector<unsigned char> back(static_cast<size_t>(sealedLength));
  int backLength = sealedLength;
  if (crypt.Decrypt(sealed.data(), sealedLength, back.data(), backLength) != 1) __builtin_trap();
  if (backLength != length || (length && std::memcmp(back.data(), cipher.data(), length) != 0))
    __builtin_trap();
  return 0;
}
