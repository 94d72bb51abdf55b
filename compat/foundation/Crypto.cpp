// The DES and RC4 ciphers are legacy ones: OpenSSL 3 keeps their low-level
// functions (deprecated, but built into libcrypto whatever providers load).
#define OPENSSL_SUPPRESS_DEPRECATED
#include "compat/foundation/Crypto.h"

#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>

#include "compat/foundation/Text.h"

namespace fnd {

namespace {

constexpr size_t kDesBlock = 8;

void desKey(const std::string& key, DES_cblock& out) {
  std::memset(out, 0, sizeof(out));
  std::memcpy(out, key.data(), std::min(key.size(), sizeof(out)));
}

}  // namespace

std::optional<Bytes> desEncrypt(const Bytes& data, const std::string& key) {
  DES_cblock k;
  desKey(key, k);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&k, &schedule);
  size_t pad = kDesBlock - data.size() % kDesBlock;
  Bytes in(data);
  in.insert(in.end(), pad, static_cast<uint8_t>(pad));
  Bytes out(in.size());
  DES_cblock iv;
  std::memcpy(iv, k, sizeof(iv));
  DES_ncbc_encrypt(in.data(), out.data(), static_cast<long>(in.size()), &schedule, &iv, DES_ENCRYPT);
  return out;
}

std::optional<Bytes> desDecrypt(const Bytes& data, const std::string& key) {
  if (data.empty() || data.size() % kDesBlock != 0 || data.size() > LONG_MAX) return std::nullopt;
  DES_cblock k;
  desKey(key, k);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&k, &schedule);
  Bytes out(data.size());
  DES_cblock iv;
  std::memcpy(iv, k, sizeof(iv));
  DES_ncbc_encrypt(data.data(), out.data(), static_cast<long>(data.size()), &schedule, &iv, DES_DECRYPT);
  size_t pad = out.back();
  if (pad == 0 || pad > kDesBlock) return std::nullopt;
  for (size_t i = out.size() - pad; i < out.size(); ++i) {
    if (out[i] != pad) return std::nullopt;
  }
  out.resize(out.size() - pad);
  return out;
}

void rc4(Bytes& data, const std::string& key) {
  if (key.empty() || data.empty()) return;
  RC4_KEY state;
  RC4_set_key(&state, static_cast<int>(std::min<size_t>(key.size(), INT_MAX)),
              reinterpret_cast<const unsigned char*>(key.data()));
  RC4(&state, data.size(), data.data(), data.data());
}

std::string md5Hex(const void* data, size_t size, bool upperCase) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
  Bytes d(digest, digest + length);
  return upperCase ? hexUpper(d) : hexLower(d);
}

namespace {

// The gzip wrapper: 15 window bits plus 16.
constexpr int kGzipWindowBits = 31;
// Either wrapper, detected from the header: 15 window bits plus 32.
constexpr int kDetectWindowBits = 47;
constexpr int kMemLevel = 8;
constexpr size_t kChunk = 16384;

}  // namespace

std::optional<Bytes> gzip(const Bytes& data, int level) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  Bytes out;
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  if (data.size() > UINT_MAX) {
    deflateEnd(&zs);
    return std::nullopt;
  }
  int rc = Z_OK;
  while (rc == Z_OK) {
    size_t have = out.size();
    out.resize(have + kChunk);
    zs.next_out = out.data() + have;
    zs.avail_out = static_cast<uInt>(kChunk);
    rc = deflate(&zs, Z_FINISH);
    out.resize(have + (kChunk - zs.avail_out));
  }
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

Inflated gunzip(const Bytes& data, size_t maxOutput) {
  Inflated result;
  z_stream zs{};
  if (data.size() > UINT_MAX || inflateInit2(&zs, kDetectWindowBits) != Z_OK) {
    result.error = true;
    return result;
  }
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  Bytes& out = result.bytes;
  while (true) {
    size_t have = out.size();
    if (have >= maxOutput) {
      result.error = true;
      break;
    }
    size_t room = std::min(kChunk, maxOutput - have);
    out.resize(have + room);
    zs.next_out = out.data() + have;
    zs.avail_out = static_cast<uInt>(room);
    int rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(have + (room - zs.avail_out));
    if (rc == Z_STREAM_END) {
      result.ended = true;
      break;
    }
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ran out first
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      result.error = true;
      break;
    }
    if (zs.avail_in == 0 && zs.avail_out != 0) break;
  }
  inflateEnd(&zs);
  return result;
}

bool randomBytes(void* out, size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  while (size > 0) {
    int n = static_cast<int>(std::min<size_t>(size, INT_MAX));
    if (RAND_bytes(p, n) != 1) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

Bytes randomBytes(size_t size) {
  Bytes b(size);
  if (!randomBytes(b.data(), b.size())) b.clear();
  return b;
}

std::string uuidString() {
  uint8_t u[16];
  if (!randomBytes(u, sizeof(u))) return std::string();
  u[6] = static_cast<uint8_t>((u[6] & 0x0F) | 0x40);  // version 4
  u[8] = static_cast<uint8_t>((u[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text = hexUpper(Bytes(u, u + sizeof(u)));
  for (size_t at : {20, 16, 12, 8}) text.insert(at, 1, '-');
  return text;
}

namespace {

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

}  // namespace

std::optional<Bytes> seal(const Bytes& plain, const Bytes& key) {
  if (key.size() != kSealKeySize || plain.size() > INT_MAX - 64) return std::nullopt;
  Bytes out(kNonceSize + plain.size() + kTagSize);
  if (!randomBytes(out.data(), kNonceSize)) return std::nullopt;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len, plain.data(),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out.data() + kNonceSize + plain.size()) != 1) {
    return std::nullopt;
  }
  return out;
}

std::optional<Bytes> unseal(const Bytes& sealed, const Bytes& key) {
  if (key.size() != kSealKeySize || sealed.size() < kNonceSize + kTagSize || sealed.size() > INT_MAX) {
    return std::nullopt;
  }
  size_t textSize = sealed.size() - kNonceSize - kTagSize;
  Bytes out(textSize);
  Bytes tag(sealed.end() - kTagSize, sealed.end());
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out.data(), &len, sealed.data() + kNonceSize,
                        static_cast<int>(textSize)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out.data() + len, &len) != 1) {
    return std::nullopt;
  }
  return out;
}

}  // namespace fnd
