// Signed texts: the signature line over every byte before it, against the
// first worked example of Ed25519's own definition (an empty message), and
// the texts a signature must not let in.
#include "base/util/SignedText.h"

#include <gtest/gtest.h>

namespace {

using namespace zelframe;
using SignedText::Bytes;

Bytes hex(const std::string& h) {
  Bytes out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(uint8_t(std::stoi(h.substr(i, 2), nullptr, 16)));
  return out;
}

// The key pair and signature of the empty message in Ed25519's definition.
const char* const kSecret = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
const char* const kPublic = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
const char* const kEmptySigned =
    "#sig ed25519 5VZDAMNgrHKQhuLMgG6CioSHfx645dl02HPgZSJJAVVfuIIVkKM7rMYeOXAc+bRr0lv18FlbviRlUUFDjnoQCw==\n";

TEST(SignedText, TheWorkedExampleSignsAndVerifies) {
  EXPECT_EQ(SignedText::sign("", hex(kSecret)), kEmptySigned);
  std::string body = "unchanged";
  ASSERT_TRUE(SignedText::verify(kEmptySigned, {hex(kPublic)}, body));
  EXPECT_EQ(body, "");
  // The key files carry the same raw keys.
  Bytes back;
  ASSERT_TRUE(SignedText::readPrivateKeyPem(SignedText::privateKeyPem(hex(kSecret)), back));
  EXPECT_EQ(back, hex(kSecret));
  ASSERT_TRUE(SignedText::readPublicKeyPem(SignedText::publicKeyPem(hex(kPublic)), back));
  EXPECT_EQ(back, hex(kPublic));
  EXPECT_FALSE(
      SignedText::readPublicKeyPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", back));
}

TEST(SignedText, OnlyTheWholeTextAsSignedVerifies) {
  Bytes priv, pub, otherPriv, otherPub;
  ASSERT_TRUE(SignedText::generateKeyPair(priv, pub));
  ASSERT_TRUE(SignedText::generateKeyPair(otherPriv, otherPub));
  const std::string body = "[Main]\nResPkgMaxVer = 10000460\n";
  const std::string text = SignedText::sign(body, priv);
  ASSERT_EQ(text.compare(0, body.size(), body), 0);
  std::string got;
  ASSERT_TRUE(SignedText::verify(text, {otherPub, pub}, got));
  EXPECT_EQ(got, body);
  // A body without a final line break gets one before the signature line.
  EXPECT_TRUE(SignedText::verify(SignedText::sign("[Main]", priv), {pub}, got));
  EXPECT_EQ(got, "[Main]\n");

  const std::string sigLine = text.substr(body.size());
  struct Case {
    const char* what;
    std::string text;
  };
  const Case refused[] = {
      {"unsigned", body},
      {"a changed byte", "[Main]\nResPkgMaxVer = 10000461\n" + sigLine},
      {"a line added before", "; x\n" + text},
      {"a line after the signature", text + "[Evil]\n"},
      {"a blank line after it", text + "\n"},
      {"a carriage return", text.substr(0, text.size() - 1) + "\r\n"},
      {"another kind", body + "#sig rsa " + sigLine.substr(13)},
      {"a short signature", body + "#sig ed25519 AAAA\n"},
      {"bad base64", body + "#sig ed25519 " + std::string(86, '*') + "==\n"},
      {"the empty text", ""},
  };
  for (const Case& c : refused) EXPECT_FALSE(SignedText::verify(c.text, {pub}, got)) << c.what;
  EXPECT_FALSE(SignedText::verify(text, {otherPub}, got));
  EXPECT_FALSE(SignedText::verify(text, {}, got));
  EXPECT_FALSE(SignedText::verify(text, {Bytes(5, 1)}, got));
  EXPECT_TRUE(SignedText::sign(body, Bytes(3, 0)).empty());
}

TEST(SignedText, Base64AndDigests) {
  const struct {
    const char* plain;
    const char* coded;
  } pairs[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
               {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
  for (const auto& p : pairs) {
    std::string plain = p.plain;
    Bytes bytes(plain.begin(), plain.end()), back;
    EXPECT_EQ(SignedText::base64Encode(bytes), p.coded);
    ASSERT_TRUE(SignedText::base64Decode(p.coded, back)) << p.coded;
    EXPECT_EQ(back, bytes);
  }
  Bytes out;
  for (const char* bad : {"Zg=", "Zh==", "Z===", "Zg==Zg==", "Zm9v!", "=Zm9"})
    EXPECT_FALSE(SignedText::base64Decode(bad, out)) << bad;
  EXPECT_EQ(SignedText::sha256Hex("abc", 3),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(SignedText::sameSha256("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
                                     SignedText::sha256Hex("abc", 3)));
  EXPECT_FALSE(SignedText::sameSha256("", ""));
  EXPECT_FALSE(SignedText::isSha256Text(std::string(63, 'a')));
  EXPECT_FALSE(SignedText::isSha256Text(std::string(64, 'g')));
  EXPECT_TRUE(SignedText::sha256OfFile("/nonexistent/file").empty());
}

}  // namespace
