#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "base/util/CCrypt.h"
#include "base/util/TextCodec.h"

namespace zelframe {

namespace tlcrypto {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct DecoderFree {
  void operator()(OSSL_DECODER_CTX* c) const { OSSL_DECODER_CTX_free(c); }
};
struct OpensslFree {
  void operator()(unsigned char* p) const { OPENSSL_free(p); }
};
struct EncoderFree {
  void operator()(OSSL_ENCODER_CTX* c) const { OSSL_ENCODER_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// A PKCS#1 RSA public key in PEM form ("RSA PUBLIC KEY"); null when the
// file's first block is anything else, a SubjectPublicKeyInfo "PUBLIC KEY"
// included: the service serves only that form, so another is not its key.
Pkey readPublicKey(FILE* f) {
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* der = nullptr;
  long derLen = 0;
  if (PEM_read(f, &name, &header, &der, &derLen) != 1) return nullptr;
  bool pkcs1 = std::strcmp(name, PEM_STRING_RSA_PUBLIC) == 0 && derLen > 0;
  OPENSSL_free(name);
  OPENSSL_free(header);
  std::unique_ptr<unsigned char, OpensslFree> owned(der);
  if (!pkcs1) return nullptr;
  EVP_PKEY* raw = nullptr;
  std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> dec(OSSL_DECODER_CTX_new_for_pkey(
      &raw, "DER", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr));
  const unsigned char* at = der;
  size_t left = size_t(derLen);
  // The whole block is the key: nothing may follow it.
  if (!dec || !OSSL_DECODER_from_data(dec.get(), &at, &left) || left != 0) {
    EVP_PKEY_free(raw);
    return nullptr;
  }
  Pkey key(raw);
  // The decoder also unwraps a SubjectPublicKeyInfo body: only a block that
  // is the key's own PKCS#1 encoding, byte for byte, is taken.
  std::unique_ptr<OSSL_ENCODER_CTX, EncoderFree> enc(
      OSSL_ENCODER_CTX_new_for_pkey(key.get(), EVP_PKEY_PUBLIC_KEY, "DER", "type-specific", nullptr));
  unsigned char* again = nullptr;
  size_t againLen = 0;
  if (!enc || !OSSL_ENCODER_to_data(enc.get(), &again, &againLen)) return nullptr;
  bool same = againLen == size_t(derLen) && std::memcmp(again, der, againLen) == 0;
  OPENSSL_free(again);
  if (!same) return nullptr;
  return key;
}

std::string pinOf(EVP_PKEY* key) {
  std::unique_ptr<OSSL_ENCODER_CTX, EncoderFree> enc(
      OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "DER", "type-specific", nullptr));
  unsigned char* der = nullptr;
  size_t derLen = 0;
  if (!enc || !OSSL_ENCODER_to_data(enc.get(), &der, &derLen)) return std::string();
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int mdLen = 0;
  bool ok = EVP_Digest(der, derLen, md, &mdLen, EVP_sha256(), nullptr) == 1;
  OPENSSL_free(der);
  if (!ok) return std::string();
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < mdLen; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

bool samePin(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'F') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'F') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace tlcrypto

void base64_encode(const unsigned char* in, unsigned int inLen, unsigned char* out, unsigned int& outLen) {
  unsigned int room = outLen;
  outLen = 0;
  if (!out || room == 0) return;
  out[0] = 0;
  if (!in || inLen == 0) return;
  outLen = unsigned(base64::encodeInto(in, inLen, reinterpret_cast<char*>(out), room));
}

void base64_decode(const unsigned char* in, unsigned int inLen, unsigned char* out, unsigned int& outLen) {
  unsigned int room = outLen;
  outLen = 0;
  if (!in || inLen == 0 || !out || room == 0) return;
  // "=" or a foreign character ends the text; a final group of k
  // characters carries k - 1 bytes.
  base64::DecodeRules rules;
  rules.foreign = base64::DecodeRules::Foreign::End;
  rules.pad = base64::DecodeRules::Pad::End;
  rules.shortGroup = base64::DecodeRules::Short::Cut;
  std::optional<base64::Bytes> bytes = base64::decode(reinterpret_cast<const char*>(in), inLen, rules);
  if (!bytes) return;
  size_t n = std::min<size_t>(bytes->size(), room - 1);
  // An empty result may have no storage at all, which memcpy must not get.
  if (n > 0) std::memcpy(out, bytes->data(), n);
  outLen = unsigned(n);
}

void TeaDecryptECB(const char* in, const char* key, char* out) {
  CCrypt::TeaDecryptECB(reinterpret_cast<const unsigned char*>(in),
                        reinterpret_cast<const unsigned char*>(key), reinterpret_cast<unsigned char*>(out));
}

// The reply keys use the engine's own chained TEA (pad count, pad, two salt
// bytes, message, seven zero bytes), so the engine's decipher serves.
bool lumo_symmetry_decrypt2(const char* in, int len, const char* key, char* out, int* outLen) {
  if (!in || !key || !out || !outLen) return false;
  if (len % 8 != 0 || len < 16) return false;
  CCrypt crypt;
  crypt.SetKey(reinterpret_cast<const unsigned char*>(key), 16);
  int n = *outLen;
  if (!crypt.Decrypt(reinterpret_cast<const unsigned char*>(in), len, reinterpret_cast<unsigned char*>(out),
                     n))
    return false;
  *outLen = n;
  return true;
}

int CSymmetryEncryption::DecryptData(short mode, const char* key, const char* in, short inLen, char* out,
                                     short* outLen) {
  if (!key || !in || !out || !outLen || inLen <= 0 || *outLen <= 0) return -1;
  if (mode == kModeTea) {
    if (*outLen < inLen) return -2;
    int n = *outLen;
    if (!lumo_symmetry_decrypt2(in, inLen, key, out, &n)) {
      *outLen = 0;
      return -3;
    }
    *outLen = static_cast<short>(n);
    return 0;
  }
  if (mode == kModePlain) {
    if (*outLen < inLen) return -1;
    std::memcpy(out, in, size_t(inLen));
    *outLen = inLen;
    return 0;
  }
  return -4;
}

COpensslRSA::COpensslRSA() {
  std::memset(m_message, 0, sizeof m_message);
  std::memset(m_keyFile, 0, sizeof m_keyFile);
  std::memset(m_passPhrase, 0, sizeof m_passPhrase);
}

int COpensslRSA::InitalKeyFile(const char* keyFile, const char* passPhrase) {
  if (!keyFile || !passPhrase) return -1;
  std::snprintf(m_keyFile, sizeof m_keyFile, "%s", keyFile);
  std::snprintf(m_passPhrase, sizeof m_passPhrase, "%s", passPhrase);
  return 0;
}

char* COpensslRSA::PublicEncrypt(const char* text, unsigned int& outLen) {
  outLen = 0;
  if (!text) return nullptr;
  std::unique_ptr<FILE, tlcrypto::FileCloser> f(std::fopen(m_keyFile, "rb"));
  if (!f) {
    std::snprintf(m_message, sizeof m_message, "open public key file error, path is %s", m_keyFile);
    return nullptr;
  }
  tlcrypto::Pkey key = tlcrypto::readPublicKey(f.get());
  if (!key) {
    std::snprintf(m_message, sizeof m_message, "PEM_read_RSAPublicKey failed");
    return nullptr;
  }
  // Raw RSA authenticates nothing: only the pinned key is used.
  if (!tlcrypto::samePin(tlcrypto::pinOf(key.get()), m_pin)) {
    std::snprintf(m_message, sizeof m_message, "public key does not match its pin");
    return nullptr;
  }
  const size_t k = size_t(EVP_PKEY_get_size(key.get()));
  const size_t textLen = std::strlen(text);
  if (k == 0 || textLen >= k) {
    std::snprintf(m_message, sizeof m_message, "text of %zu bytes does not fit the modulus", textLen);
    return nullptr;
  }
  std::vector<unsigned char> block(k, 0);
  std::memcpy(block.data(), text, textLen);
  std::unique_ptr<EVP_PKEY_CTX, tlcrypto::PkeyCtxFree> ctx(
      EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  size_t cipherLen = k;
  std::unique_ptr<char[]> out(new char[k + 1]);
  // The service speaks raw RSA: no padding mode is open to us.
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) <= 0 ||
      EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.get()), &cipherLen, block.data(), k) <=
          0 ||
      cipherLen != k) {
    // A text whose number is not below the modulus ends here too.
    std::snprintf(m_message, sizeof m_message, "RSA_public_encrypt failed");
    return nullptr;
  }
  out[k] = 0;
  outLen = static_cast<unsigned int>(k);
  return out.release();
}

char* COpensslRSA::PublicEncryptBase64(const char* text, unsigned int& len) {
  len = 0;
  unsigned int cipherLen = 0;
  std::unique_ptr<char[]> cipher(PublicEncrypt(text, cipherLen));
  if (!cipher) return nullptr;
  std::unique_ptr<char[]> out(new char[kBase64Room]);
  unsigned int n = kBase64Room;
  base64_encode(reinterpret_cast<unsigned char*>(cipher.get()), cipherLen,
                reinterpret_cast<unsigned char*>(out.get()), n);
  if (n == 0) return nullptr;
  len = n;
  return out.release();
}

int COpensslRSA::SymmetricDecBase64(const char* text, short textLen, char* out, short& outLen,
                                    const char* key) {
  std::vector<unsigned char> decoded(kDecodeRoom, 0);
  unsigned int n = kDecodeRoom;
  base64_decode(reinterpret_cast<const unsigned char*>(text), textLen > 0 ? unsigned(textLen) : 0u,
                decoded.data(), n);
  if (n == 0) {
    std::snprintf(m_message, sizeof m_message, "base64_decode failed!");
    return -1;
  }
  int r =
      CSymmetryEncryption::DecryptData(CSymmetryEncryption::kModeTea, key,
                                       reinterpret_cast<const char*>(decoded.data()), short(n), out, &outLen);
  if (r != 0) {
    std::snprintf(m_message, sizeof m_message, "DecryptData error!iRet = %d", r);
    return -2;
  }
  return 0;
}

std::string COpensslRSA::pinOfKeyFile(const std::string& path) {
  std::unique_ptr<FILE, tlcrypto::FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return std::string();
  tlcrypto::Pkey key = tlcrypto::readPublicKey(f.get());
  return key ? tlcrypto::pinOf(key.get()) : std::string();
}

bool COpensslRSA::keyFileMatchesPin(const std::string& path, const std::string& sha256Hex) {
  return tlcrypto::samePin(pinOfKeyFile(path), sha256Hex);
}

namespace TAVVIUtil {

std::string genRandomString() {
  static const char table[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  const unsigned kChoices = sizeof table - 1;  // 63
  std::string out;
  while (out.size() < 16) {
    unsigned char b[32];
    if (RAND_bytes(b, sizeof b) != 1) return std::string();
    for (unsigned char c : b) {
      // Six bits at a time, the one value beyond the table drawn again.
      unsigned v = c & 63u;
      if (v < kChoices && out.size() < 16) out += table[v];
    }
  }
  return out;
}

}  // namespace TAVVIUtil

}  // namespace zelframe
