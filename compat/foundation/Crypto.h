// Ciphers, digests, compression and random bytes the SDKs share, on
// OpenSSL's libcrypto and zlib.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

using Bytes = std::vector<uint8_t>;

// DES in CBC mode with PKCS#7 padding; the first 8 key bytes are both the
// key and the initialisation vector. A key shorter than 8 bytes is filled
// up with zero bytes. Nothing on failure (bad length or padding).
std::optional<Bytes> desEncrypt(const Bytes& data, const std::string& key);
std::optional<Bytes> desDecrypt(const Bytes& data, const std::string& key);

// RC4 over `data` in place, the key stream started afresh from `key`.
// Enciphering and deciphering are the same call. An empty key does nothing.
void rc4(Bytes& data, const std::string& key);

// MD5 of the bytes as 32 hexadecimal digits.
std::string md5Hex(const void* data, size_t size, bool upperCase);
inline std::string md5Lower(const std::string& text) { return md5Hex(text.data(), text.size(), false); }
inline std::string md5Upper(const std::string& text) { return md5Hex(text.data(), text.size(), true); }

// zlib's levels: -1 the default, 0 to 9.
constexpr int kDefaultCompression = -1;
constexpr int kBestCompression = 9;

// A gzip stream (gzip wrapper, deflate, memory level 8, default strategy)
// of the bytes; nothing when zlib fails.
std::optional<Bytes> gzip(const Bytes& data, int level = kDefaultCompression);

// What inflating gave: the bytes so far, whether the stream reached its
// end, and whether zlib stopped on an error. A stream cut short gives
// ended == false and no error.
struct Inflated {
  Bytes bytes;
  bool ended = false;
  bool error = false;
  bool complete() const { return ended && !error; }
};
// Inflates a gzip or a zlib stream (the header tells which). Output is
// bounded by `maxOutput` bytes (an error beyond it), so that a small hostile
// input cannot fill memory.
constexpr size_t kMaxInflated = size_t(256) << 20;
Inflated gunzip(const Bytes& data, size_t maxOutput = kMaxInflated);

// Bytes from the cryptographic random source; false only when the source
// fails (the buffer then holds nothing usable).
bool randomBytes(void* out, size_t size);
Bytes randomBytes(size_t size);

// A fresh random (version 4) UUID in its 36-character upper-case form.
std::string uuidString();

// AES-256-GCM sealing of stored secrets: a random 12-byte nonce, the
// cipher text and the 16-byte tag, in that order. The key is 32 bytes.
constexpr size_t kSealKeySize = 32;
std::optional<Bytes> seal(const Bytes& plain, const Bytes& key);
// The plain bytes, or nothing when the key is wrong or the bytes changed.
std::optional<Bytes> unseal(const Bytes& sealed, const Bytes& key);

}  // namespace fnd
