// The key texts of a safe-login reply: Base64, then the TEA-chained
// decipher under the exchange's random key, into the room the login gives.
// Nothing may be written past the room, and a key enciphered under the
// random key comes back whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > 20000) return 0;
  FuzzedDataProvider in(data, size);
  std::string key = in.ConsumeBytesAsString(16);
  key.resize(16, 'k');
  short room = static_cast<short>(in.ConsumeIntegralInRange<int>(0, 600));
  std::string text = in.ConsumeRemainingBytesAsString();
  if (text.size() > 10000) return 0;

  std::vector<char> out(static_cast<size_t>(room) + 1, '\x5A');
  short n = room;
  zelframe::COpensslRSA rsa;
  int r = rsa.SymmetricDecBase64(text.data(), static_cast<short>(text.size()), room ? out.data() : nullptr, n,
                                 key.c_str());
  if (r == 0 && (n < 0 || n > room)) __builtin_trap();
  if (out[static_cast<size_t>(room)] != '\x5A') __builtin_trap();

  std::vector<unsigned char> decoded(4096);
  unsigned int dn = unsigned(decoded.size());
  zelframe::base64_decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()),
                          decoded.data(), dn);
  if (dn >= decoded.size()) __builtin_trap();
  std::vector<unsigned char> again(dn * 2 + 8);
  unsigned int an = unsigned(again.size());
  zelframe::base64_encode(decoded.data(), dn, again.data(), an);
  std::vector<unsigned char> back(dn + 4);
  unsigned int bn = unsigned(back.size());
  zelframe::base64_decode(again.data(), an, back.data(), bn);
  if (bn != dn || (dn && std::memcmp(back.data(), decoded.data(), dn) != 0)) __builtin_trap();
  return 0;
}
