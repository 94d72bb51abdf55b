// The ciphers of the safe login: Base64 against RFC 4648's examples and the
// capacity rules, the reply decipher against blocks worked out from the
// scheme (pad count, pad, salt, message, seven zero bytes), and raw RSA
// against the openssl command.
#include "client/Scene/AccessSdks/Belvo/TL/TLCrypto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fs/TestDir.h"

namespace {

using zelframe::base64_decode;
using zelframe::base64_encode;
using zelframe::COpensslRSA;
using zelframe::CSymmetryEncryption;
using zelframe::lumo_symmetry_decrypt2;

const char kKey[] = "0123456789abcdef";

std::vector<unsigned char> unhex(const std::string& h) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out.push_back((unsigned char)std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

std::string encode(const std::string& in, unsigned int room = 64) {
  std::vector<unsigned char> out(room + 1, 0xEE);
  unsigned int n = room;
  base64_encode(reinterpret_cast<const unsigned char*>(in.data()), unsigned(in.size()), out.data(), n);
  EXPECT_EQ(0, out[n]) << "always ends in a zero byte";
  return std::string(reinterpret_cast<char*>(out.data()), n);
}

std::string decode(const std::string& in, unsigned int room = 64) {
  std::vector<unsigned char> out(room, 0);
  unsigned int n = room;
  base64_decode(reinterpret_cast<const unsigned char*>(in.data()), unsigned(in.size()), out.data(), n);
  return std::string(reinterpret_cast<char*>(out.data()), n);
}

TEST(Base64, EncodesAndDecodesTheRfcExamples) {
  const struct {
    const char* plain;
    const char* text;
  } cases[] = {{"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, encode(c.plain)) << c.plain;
    EXPECT_EQ(c.plain, decode(c.text)) << c.text;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(all, decode(encode(all, 400), 300));
}

TEST(Base64, StopsWhereTheTextEndsAndKeepsToItsRoom) {
  EXPECT_EQ("f", decode("Zg==Zm9v")) << "an inner = ends the text";
  EXPECT_EQ("fo", decode("Zm8*Zm9v")) << "so does a foreign character";
  EXPECT_EQ("fo", decode("Zm9")) << "three characters carry two bytes";
  EXPECT_EQ("", decode("Z")) << "one carries none";
  EXPECT_EQ("Zm9v", encode("foo", 5)) << "room 5: four characters and the zero byte";
  EXPECT_EQ("Zm9", encode("foo", 4)) << "room 4: three characters and the zero byte";
  EXPECT_EQ("fooba", decode("Zm9vYmFy", 6)) << "at most room - 1 bytes";
  unsigned int n = 8;
  unsigned char out[8];
  base64_encode(nullptr, 3, out, n);
  EXPECT_EQ(0u, n);
  n = 0;
  base64_decode(reinterpret_cast<const unsigned char*>("Zm9v"), 4, out, n);
  EXPECT_EQ(0u, n);
}

// Worked out block by block under the key "0123456789abcdef": first byte
// 0xAC (pad count 4), pad 11 22 33 44, salt 55 66, "AB", seven zero bytes.
const char kGoldenAB[] = "2490fad3d143898e3bc331b66367b7de";
// Pad count 6, pad 01..06, salt 07 08, no message.
const char kEmptyPad6[] = "4e2ef8c5849db413c163e37601e41271";
// First byte 07: a pad count of 7 in 16 bytes.
const char kPad7[] = "5a5d88306779c529e0e99503e9bbc300";
// Pad count 4, pad 01..04, salt 05 06, "0123456789", seven zero bytes; then
// the same with the last byte 01.
const char kTen[] = "62fb929b96b1cada0e9a0d389c1ebf4005aac431c8516ad7";
const char kTenBadTrailer[] = "62fb929b96b1cada0e9a0d389c1ebf40d36f49e18d439909";

struct DecryptCase {
  const char* name;
  std::string cipher;  // hex
  int len;             // -1: the cipher's own
  int room;
  bool ok;
  std::string message;
};

TEST(ReplyDecipher, WorkedBlocksAndEveryRefusal) {
  const DecryptCase cases[] = {
      {"two-byte message", kGoldenAB, -1, 64, true, "AB"},
      {"empty message with pad 6", kEmptyPad6, -1, 64, true, ""},
      {"pad 7 leaves -1 bytes", kPad7, -1, 64, false, ""},
      {"ten-byte message over three blocks", kTen, -1, 64, true, "0123456789"},
      {"room one short of the message", kTen, -1, 9, false, ""},
      {"room exactly the message", kTen, -1, 10, true, "0123456789"},
      {"a non-zero trailer byte", kTenBadTrailer, -1, 64, false, ""},
      {"length 8", kTen, 8, 64, false, ""},
      {"length 12", kTen, 12, 64, false, ""},
      {"length 20", kTen, 20, 64, false, ""},
  };
  for (const DecryptCase& c : cases) {
    std::vector<unsigned char> in = unhex(c.cipher);
    int len = c.len < 0 ? int(in.size()) : c.len;
    std::vector<char> out(64, 'x');
    int n = c.room;
    bool ok = lumo_symmetry_decrypt2(reinterpret_cast<const char*>(in.data()), len, kKey, out.data(), &n);
    EXPECT_EQ(c.ok, ok) << c.name;
    if (ok && c.ok) {
      EXPECT_EQ(c.message, std::string(out.data(), size_t(n))) << c.name;
    }
  }
}

TEST(ReplyDecipher, DecryptDataChecksRoomFirstAndClearsTheLengthOnFailure) {
  std::vector<unsigned char> ten = unhex(kTen), bad = unhex(kTenBadTrailer);
  char out[64];
  short n = 23;  // below the 24 bytes in: refused before deciphering
  EXPECT_EQ(-2, CSymmetryEncryption::DecryptData(1, kKey, (const char*)ten.data(), 24, out, &n));
  n = 64;
  EXPECT_EQ(-3, CSymmetryEncryption::DecryptData(1, kKey, (const char*)bad.data(), 24, out, &n));
  EXPECT_EQ(0, n);
  n = 64;
  EXPECT_EQ(0, CSymmetryEncryption::DecryptData(1, kKey, (const char*)ten.data(), 24, out, &n));
  EXPECT_EQ("0123456789", std::string(out, size_t(n)));
  n = 64;
  EXPECT_EQ(0, CSymmetryEncryption::DecryptData(0, kKey, "abc", 3, out, &n));
  EXPECT_EQ(3, n);
  n = 2;
  EXPECT_EQ(-1, CSymmetryEncryption::DecryptData(0, kKey, "abc", 3, out, &n));
  n = 64;
  EXPECT_EQ(-4, CSymmetryEncryption::DecryptData(5, kKey, "abc", 3, out, &n));
  EXPECT_EQ(-1, CSymmetryEncryption::DecryptData(1, nullptr, "abc", 3, out, &n));
  n = 0;
  EXPECT_EQ(-1, CSymmetryEncryption::DecryptData(1, kKey, "abc", 3, out, &n));
}

TEST(ReplyDecipher, SymmetricDecBase64TellsTheTwoFailures) {
  COpensslRSA rsa;
  char out[512];
  short n = sizeof out;
  std::string text = "JJD609FDiY47wzG2Y2e33g==";  // Base64 of the two-byte golden
  EXPECT_EQ(0, rsa.SymmetricDecBase64(text.c_str(), short(text.size()), out, n, kKey));
  EXPECT_EQ("AB", std::string(out, size_t(n)));
  n = sizeof out;
  EXPECT_EQ(-1, rsa.SymmetricDecBase64("*", 1, out, n, kKey));
  EXPECT_STREQ("base64_decode failed!", rsa.message());
  n = sizeof out;
  EXPECT_EQ(-2, rsa.SymmetricDecBase64(text.c_str(), short(text.size()), out, n, "fedcba9876543210"));
  EXPECT_STREQ("DecryptData error!iRet = -3", rsa.message());
}

// Runs a shell command; its standard output.
std::string run(const std::string& cmd) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[256];
  while (p && std::fgets(buf, sizeof buf, p.get())) out += buf;
  return out;
}

class RawRsa : public ::testing::Test {
 protected:
  void SetUp() override {
    priv = zeltest::testFile("priv.pem");
    pub = zeltest::testFile("pub.pem");
    ASSERT_EQ(0, std::system(("openssl genrsa -out " + priv + " 2048 2>/dev/null").c_str()));
    ASSERT_EQ(
        0,
        std::system(("openssl rsa -in " + priv + " -RSAPublicKey_out -out " + pub + " 2>/dev/null").c_str()));
    pin = run("openssl rsa -RSAPublicKey_in -in " + pub +
              " -RSAPublicKey_out -outform DER 2>/dev/null | sha256sum");
    pin = pin.substr(0, 64);
    rsa.InitalKeyFile(pub.c_str(), "");
    rsa.setPin(pin);
  }
  // What the openssl command deciphers from the Base64 text.
  std::string opensslDecipher(const char* base64) {
    std::string c64 = zeltest::testFile("c.b64"), plain = zeltest::testFile("p.bin");
    std::ofstream(c64) << base64 << "\n";
    std::string cmd = "openssl base64 -d -A -in " + c64 + " | openssl pkeyutl -decrypt -inkey " + priv +
                      " -pkeyopt rsa_padding_mode:none -out " + plain + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return "<openssl failed>";
    std::ifstream in(plain, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string priv, pub, pin;
  COpensslRSA rsa;
};

TEST_F(RawRsa, WhatItEnciphersTheOpensslCommandDeciphers) {
  EXPECT_EQ(pin, COpensslRSA::pinOfKeyFile(pub));
  unsigned int len = 0;
  std::unique_ptr<char[]> text(rsa.PublicEncryptBase64("OPENID42", len));
  ASSERT_TRUE(text) << rsa.message();
  EXPECT_EQ(344u, len) << "256 bytes of cipher";
  EXPECT_EQ(std::string("OPENID42") + std::string(248, '\0'), opensslDecipher(text.get()));
  // Raw RSA is deterministic: the same text gives the same cipher.
  unsigned int again = 0;
  std::unique_ptr<char[]> second(rsa.PublicEncryptBase64("OPENID42", again));
  EXPECT_STREQ(text.get(), second.get());
}

TEST_F(RawRsa, RefusesAnOffPinKeyATextTooLongAndAMissingFile) {
  unsigned int len = 0;
  rsa.setPin(std::string(64, '0'));
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len));
  EXPECT_STREQ("public key does not match its pin", rsa.message());
  rsa.setPin("");
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len)) << "no pin, no key";
  rsa.setPin(pin);
  EXPECT_EQ(nullptr, rsa.PublicEncrypt(std::string(256, 'a').c_str(), len)) << "k bytes";
  std::unique_ptr<char[]> fits(rsa.PublicEncrypt(std::string(255, 'a').c_str(), len));
  EXPECT_TRUE(fits) << "k - 1 bytes of a small first byte fit";
  EXPECT_EQ(nullptr, rsa.PublicEncrypt(std::string(255, '\xff').c_str(), len))
      << "a number above the modulus";
  EXPECT_EQ(nullptr, rsa.PublicEncrypt(nullptr, len));
  std::ofstream(zeltest::testFile("junk.pem"))
      << "-----BEGIN RSA PUBLIC KEY-----\nAAAA\n-----END RSA PUBLIC KEY-----\n";
  rsa.InitalKeyFile(zeltest::testFile("junk.pem").c_str(), "");
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len));
  EXPECT_STREQ("PEM_read_RSAPublicKey failed", rsa.message());
  rsa.InitalKeyFile(zeltest::testFile("none.pem").c_str(), "");
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len));
  EXPECT_EQ("open public key file error, path is " + zeltest::testFile("none.pem"), rsa.message());
  EXPECT_EQ(-1, rsa.InitalKeyFile(nullptr, ""));
}

// The same key in the SubjectPublicKeyInfo form ("PUBLIC KEY") is not the
// service's key file, although its PKCS#1 pin would match.
TEST_F(RawRsa, TakesOnlyThePkcs1Form) {
  std::string spki = zeltest::testFile("spki.pem");
  ASSERT_EQ(0, std::system(("openssl rsa -in " + priv + " -pubout -out " + spki + " 2>/dev/null").c_str()));
  ASSERT_NE(std::string::npos, run("head -1 " + spki).find("-----BEGIN PUBLIC KEY-----"));
  EXPECT_EQ("", COpensslRSA::pinOfKeyFile(spki));
  rsa.InitalKeyFile(spki.c_str(), "");
  unsigned int len = 0;
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len));
  EXPECT_STREQ("PEM_read_RSAPublicKey failed", rsa.message());
  // A PKCS#1 file with a SubjectPublicKeyInfo body under its label is
  // refused too.
  std::string body = run("sed -n '2,$p' " + spki + " | grep -v END");
  std::string relabelled = zeltest::testFile("relabelled.pem");
  std::ofstream(relabelled) << "-----BEGIN RSA PUBLIC KEY-----\n" << body << "-----END RSA PUBLIC KEY-----\n";
  rsa.InitalKeyFile(relabelled.c_str(), "");
  EXPECT_EQ(nullptr, rsa.PublicEncrypt("x", len));
  // The PKCS#1 file itself still serves.
  rsa.InitalKeyFile(pub.c_str(), "");
  std::unique_ptr<char[]> cipher(rsa.PublicEncrypt("x", len));
  EXPECT_TRUE(cipher) << rsa.message();
}

TEST(RandomKey, SixteenCharactersOfTheTableAndNeverTheSame) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string k = zelframe::TAVVIUtil::genRandomString();
    ASSERT_EQ(16u, k.size());
    for (char c : k) EXPECT_TRUE(std::isalnum((unsigned char)c) || c == '_') << k;
    seen.insert(k);
  }
  EXPECT_EQ(200u, seen.size()) << "drawn, not seeded from the clock";
}

}  // namespace
