// The ciphers of the safe login: Base64, the raw RSA of the request fields
// under the service's public key, the TEA-based decipher of the reply keys
// and the random key of one exchange.
#pragma once
#include <string>
#include <vector>

namespace zelframe {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). outLen
// holds the capacity on entry and the count written on return. The encoder
// always ends with a zero byte and writes a character only while room for
// it remains; the decoder stops at the first "=" or foreign character and
// writes at most capacity - 1 bytes.
void base64_encode(const unsigned char* in, unsigned int inLen, unsigned char* out, unsigned int& outLen);
void base64_decode(const unsigned char* in, unsigned int inLen, unsigned char* out, unsigned int& outLen);

// One 8-byte block, 16 rounds, big-endian words.
void TeaDecryptECB(const char* in, const char* key, char* out);
// The chained decipher of the reply keys under the first 16 bytes of `key`;
// *outLen: capacity on entry, message length on success.
bool lumo_symmetry_decrypt2(const char* in, int len, const char* key, char* out, int* outLen);

class CSymmetryEncryption {
 public:
  enum { kModePlain = 0, kModeTea = 1 };
  // 0 on success; -1 bad arguments, -2 no room, -3 the decipher failed
  // (*outLen 0), -4 an unknown mode.
  static int DecryptData(short mode, const char* key, const char* in, short inLen, char* out, short* outLen);
};

class COpensslRSA {
 public:
  COpensslRSA();

  // -1 when either is null; otherwise keeps both (each cut to 255
  // characters) and returns 0.
  int InitalKeyFile(const char* keyFile, const char* passPhrase);
  // The pin every key must match: the SHA-256 of the key's PKCS#1 DER form
  // in hexadecimal. Without one, no key is used.
  void setPin(const std::string& sha256Hex) { m_pin = sha256Hex; }

  // Raw RSA (no padding) of the text padded with zero bytes to the modulus;
  // a new buffer of k + 1 bytes owned by the caller, null on a failure.
  char* PublicEncrypt(const char* text, unsigned int& outLen);
  // Base64 of PublicEncrypt's cipher in a new buffer of 10240 bytes.
  char* PublicEncryptBase64(const char* text, unsigned int& len);
  // 0, -1 (nothing decoded) or -2 (the decipher failed).
  int SymmetricDecBase64(const char* text, short textLen, char* out, short& outLen, const char* key);

  const char* message() const { return m_message; }

  // Whether the PEM file holds a PKCS#1 public key matching the pin.
  static bool keyFileMatchesPin(const std::string& path, const std::string& sha256Hex);
  // The pin of a PEM file's key; empty when it holds none.
  static std::string pinOfKeyFile(const std::string& path);

  static const unsigned int kBase64Room = 10240;
  static const int kDecodeRoom = 4096;

 private:
  char m_message[1024];
  char m_keyFile[256];
  char m_passPhrase[256];
  std::string m_pin;
};

namespace TAVVIUtil {
// 16 characters of digits, letters and the underscore from RAND_bytes.
std::string genRandomString();
}  // namespace TAVVIUtil

}  // namespace zelframe
