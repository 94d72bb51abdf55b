#include "compat/foundation/Crypto.h"
#include "compat/foundation/Text.h"

#include <gtest/gtest.h>

#include <set>

#include "support/fs/TestDir.h"
#include "support/media/MediaFiles.h"

using fnd::Bytes;
using fnd::bytesOf;

namespace {

std::string hexOf(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

// The openssl command's DES-CBC (the legacy provider holds it).
std::string opensslDes(const std::string& mode, const std::string& key) {
  return "openssl enc " + mode + " -des-cbc -provider legacy -provider default -K " + hexOf(key) + " -iv " +
         hexOf(key);
}

}  // namespace

TEST(Des, MatchesTheOpensslCommandBothWays) {
  const std::string key = "%~=Q&Z+?";
  for (size_t n : {0, 1, 7, 8, 9, 100}) {
    Bytes plain(n);
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 1);
    std::string in = zeltest::testFile("plain.bin");
    std::string enc = zeltest::testFile("enc.bin");
    ASSERT_TRUE(zeltest::writeBytes(in, plain));
    ASSERT_TRUE(zeltest::runCommand(opensslDes("-e", key) + " -in " + zeltest::shellQuote(in) + " -out " +
                                    zeltest::shellQuote(enc)));
    Bytes reference = zeltest::readBytes(enc);
    auto ours = fnd::desEncrypt(plain, key);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(*ours, reference) << n << " bytes";
    EXPECT_EQ(ours->size(), (n / 8 + 1) * 8);

    auto back = fnd::desDecrypt(reference, key);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, plain);
  }
}

TEST(Des, UsesOnlyTheFirstEightKeyBytesAndFillsShortKeysWithZeros) {
  Bytes plain = bytesOf("report body");
  EXPECT_EQ(fnd::desEncrypt(plain, "12345678tail"), fnd::desEncrypt(plain, "12345678"));
  EXPECT_EQ(fnd::desEncrypt(plain, "abc"), fnd::desEncrypt(plain, std::string("abc\0\0\0\0\0", 8)));
}

TEST(Des, RefusesBadLengthsWrongPaddingAndWrongKeys) {
  auto enc = fnd::desEncrypt(bytesOf("twelve bytes"), "k1k1k1k1");
  ASSERT_TRUE(enc.has_value());
  EXPECT_FALSE(fnd::desDecrypt(Bytes(), "k1k1k1k1"));
  EXPECT_FALSE(fnd::desDecrypt(Bytes(enc->begin(), enc->end() - 1), "k1k1k1k1"));
  // A wrong key almost always leaves padding that does not check.
  int opened = 0;
  for (const char* k : {"k2k2k2k2", "k3k3k3k3", "xxxxxxxx", "12345678"}) {
    if (fnd::desDecrypt(*enc, k)) ++opened;
  }
  EXPECT_LE(opened, 1);
}

TEST(Rc4, KnownStreamAndInPlaceRoundTrip) {
  // The classic test vector: key "Key", text "Plaintext".
  Bytes data = bytesOf("Plaintext");
  fnd::rc4(data, "Key");
  EXPECT_EQ(data, (Bytes{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
  fnd::rc4(data, "Key");
  EXPECT_EQ(data, bytesOf("Plaintext"));

  // A 32-character key is used as its 32 characters, and every call starts
  // a new key stream.
  const std::string key = "b85d1e47c290fa63d7b1e05c94a82f6e";
  Bytes a = bytesOf("same text"), b = bytesOf("same text");
  fnd::rc4(a, key);
  fnd::rc4(b, key);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, bytesOf("same text"));

  // The openssl command's RC4 takes 16-byte keys.
  Bytes c = bytesOf("same text");
  fnd::rc4(c, key.substr(0, 16));
  std::string cmd = "printf 'same text' | openssl enc -rc4 -provider legacy -provider default -K " +
                    hexOf(key.substr(0, 16));
  EXPECT_EQ(c, zeltest::commandOutput(cmd));
}

TEST(Md5, LowerAndUpperHex) {
  EXPECT_EQ(fnd::md5Lower(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(fnd::md5Upper(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(fnd::md5Lower("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Gzip, OutputIsReadByGzipCommandAtEveryLevel) {
  Bytes text;
  for (int i = 0; i < 5000; ++i) text.push_back(static_cast<uint8_t>("abcdefgh"[i % 8] + (i % 97 == 0)));
  for (int level : {fnd::kDefaultCompression, fnd::kBestCompression}) {
    auto z = fnd::gzip(text, level);
    ASSERT_TRUE(z.has_value());
    ASSERT_GE(z->size(), 2u);
    EXPECT_EQ((*z)[0], 0x1F);
    EXPECT_EQ((*z)[1], 0x8B);
    std::string file = zeltest::testFile("body.gz");
    ASSERT_TRUE(zeltest::writeBytes(file, *z));
    EXPECT_EQ(zeltest::commandOutput("gzip -dc " + zeltest::shellQuote(file)), text);
  }
  // Empty input still makes a whole stream.
  auto empty = fnd::gzip(Bytes());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(fnd::gunzip(*empty).complete());
}

TEST(Gunzip, ReadsGzipAndZlibStreamsAndTellsCutAndBrokenOnes) {
  Bytes text = bytesOf(std::string(3000, 'x') + "end");
  std::string file = zeltest::testFile("text.txt");
  ASSERT_TRUE(zeltest::writeBytes(file, text));
  Bytes gz = zeltest::commandOutput("gzip -c " + zeltest::shellQuote(file));
  Bytes zl = zeltest::commandOutput("openssl zlib -in " + zeltest::shellQuote(file) + " 2>/dev/null || true");

  auto a = fnd::gunzip(gz);
  EXPECT_TRUE(a.complete());
  EXPECT_EQ(a.bytes, text);
  if (!zl.empty()) {  // openssl may be built without zlib
    auto b = fnd::gunzip(zl);
    EXPECT_TRUE(b.complete());
    EXPECT_EQ(b.bytes, text);
  }
  // A hand-made zlib stream of "hi" (stored block).
  auto c = fnd::gunzip(Bytes{0x78, 0x01, 0x01, 0x02, 0x00, 0xFD, 0xFF, 'h', 'i', 0x01, 0x3B, 0x00, 0xD2});
  EXPECT_TRUE(c.complete());
  EXPECT_EQ(c.bytes, bytesOf("hi"));

  auto cut = fnd::gunzip(Bytes(gz.begin(), gz.begin() + gz.size() / 2));
  EXPECT_FALSE(cut.ended);
  EXPECT_FALSE(cut.error);
  EXPECT_FALSE(cut.complete());

  Bytes broken = gz;
  broken[broken.size() - 6] ^= 0xFF;  // the stored CRC
  EXPECT_FALSE(fnd::gunzip(broken).complete());
  EXPECT_TRUE(fnd::gunzip(bytesOf("not compressed")).error);
  EXPECT_FALSE(fnd::gunzip(Bytes()).complete());
}

TEST(Gunzip, StopsAtTheOutputBound) {
  auto z = fnd::gzip(Bytes(1 << 20, 0));
  ASSERT_TRUE(z.has_value());
  auto r = fnd::gunzip(*z, 4096);
  EXPECT_TRUE(r.error);
  EXPECT_LE(r.bytes.size(), 4096u);
}

TEST(RandomAndUuid, UuidsAreVersionFourUpperCaseAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string u = fnd::uuidString();
    ASSERT_EQ(u.size(), 36u);
    EXPECT_EQ(u[8], '-');
    EXPECT_EQ(u[13], '-');
    EXPECT_EQ(u[14], '4');
    EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos);
    for (char ch : u)
      EXPECT_TRUE(ch == '-' || std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'A' && ch <= 'F'));
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_NE(fnd::randomBytes(16), fnd::randomBytes(16));
}

TEST(Seal, RoundTripsAndRefusesChangedBytesOrOtherKeys) {
  Bytes key = fnd::randomBytes(fnd::kSealKeySize);
  Bytes other = fnd::randomBytes(fnd::kSealKeySize);
  Bytes secret = bytesOf("access token");
  auto s = fnd::seal(secret, key);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->size(), secret.size() + 28);
  EXPECT_NE(*s, *fnd::seal(secret, key));  // a fresh nonce each time
  EXPECT_EQ(fnd::unseal(*s, key), secret);
  EXPECT_FALSE(fnd::unseal(*s, other));
  Bytes changed = *s;
  changed[14] ^= 1;
  EXPECT_FALSE(fnd::unseal(changed, key));
  EXPECT_FALSE(fnd::unseal(Bytes(10), key));
  EXPECT_FALSE(fnd::seal(secret, Bytes(16)));
  EXPECT_EQ(fnd::unseal(*fnd::seal(Bytes(), key), key), Bytes());
}
