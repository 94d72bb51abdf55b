// Ciphers and compressors by the strategy's algorithm numbers (cipher 1 =
// DES, compression 2 = gzip, -1 none), and the keys they use.
//
//   "vny.enc_key"      the DES key of upload bodies ["%~=Q&Z+?"]
//   "vny.enc_pub_key"  the DES key of the server's replies ["R[+W-J=]"]
// The record store's key is the install's own: 8 random characters made on
// first use and kept in the keychain.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Crypto.h"

namespace vny {

using fnd::Bytes;

enum : int {
  kAnaAlgNone = -1,
  kAnaEncAlgDES = 1,
  kAnaZipAlgGZip = 2,
};
// DES keys are exactly this long.
const size_t kAnaDESKeyLength = 8;

std::string anaDefaultEncKey();
std::string anaDefaultEncPubKey();
// The record store's key; nothing when the keychain cannot keep one.
std::optional<std::string> anaStoreKey();

class AnaEncrypt {
 public:
  virtual ~AnaEncrypt() = default;
  virtual std::optional<Bytes> encrypt(const Bytes& data, const std::string& key) = 0;
  virtual std::optional<Bytes> decrypt(const Bytes& data, const std::string& key) = 0;
};

class DESAnaEncryptUtil : public AnaEncrypt {
 public:
  std::optional<Bytes> encrypt(const Bytes& data, const std::string& key) override;
  std::optional<Bytes> decrypt(const Bytes& data, const std::string& key) override;
};

class AnaEncryptUtil {
 public:
  // The DES cipher for 1; null (with a log line) for any other number.
  static AnaEncrypt* getEncrypt(int type);
  // DES-CBC with PKCS#7 padding, the key's first 8 bytes also the IV. A key
  // shorter than 8 bytes is refused; nothing on failure.
  static std::optional<Bytes> enCryptDES(const Bytes& data, const std::string& key);
  static std::optional<Bytes> deCryptDES(const Bytes& data, const std::string& key);
  // 32 upper-case hex digits of the text up to its first zero character.
  static std::string MD5(const std::string& text);
};

class AnaZip {
 public:
  virtual ~AnaZip() = default;
  virtual std::optional<Bytes> zip(const Bytes& data) = 0;
  virtual std::optional<Bytes> unzip(const Bytes& data) = 0;
};

class GZipAnaZipUtil : public AnaZip {
 public:
  // Empty data is given back as it is.
  std::optional<Bytes> zip(const Bytes& data) override;
  // A gzip or zlib stream; one cut short gives what it held so far. What
  // it may inflate to is bounded by "zel.inflate_limit_mb" (64).
  std::optional<Bytes> unzip(const Bytes& data) override;
};

class AnaZipUtil {
 public:
  // The gzip compressor for 2; null (with a log line) for any other number.
  static AnaZip* getAnaZipUtil(int type);
};

}  // namespace vny
