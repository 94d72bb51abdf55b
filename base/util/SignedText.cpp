#include "base/util/SignedText.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "base/util/TextCodec.h"

namespace zelframe {
namespace SignedText {

const char* const kSignaturePrefix = "#sig ed25519 ";

namespace {

const size_t kFileChunk = 256 * 1024;
const size_t kSha256Bytes = 32;

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<EVP_PKEY, PkeyFree> Pkey;
typedef std::unique_ptr<EVP_MD_CTX, MdCtxFree> MdCtx;

std::string hexOf(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[p[i] >> 4]);
    out.push_back(digits[p[i] & 0xF]);
  }
  return out;
}

char lowerHex(char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; }

Pkey privateKeyOf(const Bytes& raw) {
  if (raw.size() != kKeyBytes) return Pkey();
  return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

Pkey publicKeyOf(const Bytes& raw) {
  if (raw.size() != kKeyBytes) return Pkey();
  return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()));
}

bool verifyOne(const std::string& body, const Bytes& signature, const Bytes& publicKey) {
  Pkey key = publicKeyOf(publicKey);
  MdCtx ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return false;
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                          reinterpret_cast<const unsigned char*>(body.data()), body.size()) == 1;
}

std::string pemOf(EVP_PKEY* key, bool privatePart) {
  if (!key) return std::string();
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (!bio) return std::string();
  int ok = privatePart ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                       : PEM_write_bio_PUBKEY(bio.get(), key);
  if (ok != 1) return std::string();
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return n > 0 ? std::string(data, size_t(n)) : std::string();
}

Pkey pemKey(const std::string& pem, bool privatePart) {
  if (pem.empty() || pem.size() > 64 * 1024) return Pkey();
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  if (!bio) return Pkey();
  Pkey key(privatePart ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                       : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
  return key;
}

bool rawOf(EVP_PKEY* key, bool privatePart, Bytes& out) {
  size_t n = kKeyBytes;
  Bytes raw(n);
  int ok = privatePart ? EVP_PKEY_get_raw_private_key(key, raw.data(), &n)
                       : EVP_PKEY_get_raw_public_key(key, raw.data(), &n);
  if (ok != 1 || n != kKeyBytes) return false;
  out = raw;
  return true;
}

}  // namespace

std::string base64Encode(const Bytes& bytes) { return base64::encode(bytes); }

bool base64Decode(const std::string& text, Bytes& out) {
  std::optional<Bytes> bytes = base64::decode(text, base64::DecodeRules::strict());
  if (!bytes) return false;
  out = *bytes;
  return true;
}

bool split(const std::string& text, std::string& body, Bytes& signature) {
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  start = (start == std::string::npos || start >= end) ? 0 : start + 1;
  if (end == 0) return false;
  const std::string line = text.substr(start, end - start);
  const std::string prefix = kSignaturePrefix;
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  Bytes sig;
  if (!base64Decode(line.substr(prefix.size()), sig) || sig.size() != kSignatureBytes) return false;
  body = text.substr(0, start);
  signature = sig;
  return true;
}

std::string sign(const std::string& body, const Bytes& privateKey) {
  Pkey key = privateKeyOf(privateKey);
  MdCtx ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return std::string();
  std::string text = body;
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  Bytes sig(kSignatureBytes);
  size_t n = sig.size();
  if (EVP_DigestSign(ctx.get(), sig.data(), &n, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size()) != 1 ||
      n != kSignatureBytes)
    return std::string();
  return text + kSignaturePrefix + base64Encode(sig) + "\n";
}

bool verify(const std::string& text, const std::vector<Bytes>& publicKeys, std::string& body) {
  std::string signedPart;
  Bytes signature;
  if (!split(text, signedPart, signature)) return false;
  for (const Bytes& key : publicKeys) {
    if (verifyOne(signedPart, signature, key)) {
      body = signedPart;
      return true;
    }
  }
  return false;
}

bool generateKeyPair(Bytes& privateKey, Bytes& publicKey) {
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
  EVP_PKEY* made = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1) return false;
  Pkey key(made);
  return rawOf(key.get(), true, privateKey) && rawOf(key.get(), false, publicKey);
}

bool readPrivateKeyPem(const std::string& pem, Bytes& privateKey) {
  Pkey key = pemKey(pem, true);
  return key && rawOf(key.get(), true, privateKey);
}

bool readPublicKeyPem(const std::string& pem, Bytes& publicKey) {
  Pkey key = pemKey(pem, false);
  return key && rawOf(key.get(), false, publicKey);
}

std::string privateKeyPem(const Bytes& privateKey) { return pemOf(privateKeyOf(privateKey).get(), true); }

std::string publicKeyPem(const Bytes& publicKey) { return pemOf(publicKeyOf(publicKey).get(), false); }

std::string sha256Hex(const void* data, size_t length) {
  unsigned char digest[kSha256Bytes];
  unsigned int n = 0;
  if (EVP_Digest(data, length, digest, &n, EVP_sha256(), nullptr) != 1 || n != kSha256Bytes)
    return std::string();
  return hexOf(digest, n);
}

std::string sha256OfFile(const std::string& path) {
  std::unique_ptr<FILE, FileClose> f(std::fopen(path.c_str(), "rb"));
  MdCtx ctx(EVP_MD_CTX_new());
  if (!f || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::string();
  std::vector<unsigned char> chunk(kFileChunk);
  for (;;) {
    size_t got = std::fread(chunk.data(), 1, chunk.size(), f.get());
    if (got > 0 && EVP_DigestUpdate(ctx.get(), chunk.data(), got) != 1) return std::string();
    if (got < chunk.size()) break;
  }
  if (std::ferror(f.get())) return std::string();
  unsigned char digest[kSha256Bytes];
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &n) != 1 || n != kSha256Bytes) return std::string();
  return hexOf(digest, n);
}

bool isSha256Text(const std::string& text) {
  if (text.size() != 2 * kSha256Bytes) return false;
  for (char c : text) {
    char l = lowerHex(c);
    if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) return false;
  }
  return true;
}

bool sameSha256(const std::string& a, const std::string& b) {
  if (!isSha256Text(a) || !isSha256Text(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerHex(a[i]) != lowerHex(b[i])) return false;
  return true;
}

}  // namespace SignedText
}  // namespace zelframe
