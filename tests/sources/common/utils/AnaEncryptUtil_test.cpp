#include "sources/common/utils/AnaEncryptUtil.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "compat/foundation/Paths.h"
#include "compat/foundation/Text.h"
#include "support/vny/VnyFixture.h"
#include "support/fs/TestDir.h"

namespace {

using vny::AnaEncryptUtil;
using vny::Bytes;

// The openssl command's DES-CBC (PKCS#7, the key as IV) of the bytes.
std::optional<Bytes> opensslDes(const Bytes& in, const std::string& key, bool decrypt) {
  std::string src = zeltest::testFile("des.in"), dst = zeltest::testFile("des.out");
  fnd::writeFileAtomically(src, in);
  std::string hex = fnd::hexUpper(Bytes(key.begin(), key.begin() + 8));
  std::string cmd = "openssl enc -des-cbc -provider legacy -provider default " +
                    std::string(decrypt ? "-d " : "") + "-K " + hex + " -iv " + hex + " -in '" + src +
                    "' -out '" + dst + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  return fnd::readFile(dst);
}

TEST(AnaEncryptUtilTest, DesMatchesTheOpensslCommand) {
  struct Case {
    std::string plain;
    size_t cipherLength;
  } cases[] = {{"", 8}, {"abcdefgh", 16}, {"a longer report body of 33 bytes!", 40}};
  for (const std::string key : {"%~=Q&Z+?", "R[+W-J=]and more"}) {
    for (const Case& c : cases) {
      Bytes plain(c.plain.begin(), c.plain.end());
      std::optional<Bytes> ours = AnaEncryptUtil::enCryptDES(plain, key);
      ASSERT_TRUE(ours);
      EXPECT_EQ(c.cipherLength, ours->size());
      std::optional<Bytes> theirs = opensslDes(plain, key, false);
      ASSERT_TRUE(theirs) << "openssl enc failed";
      EXPECT_EQ(*theirs, *ours) << key << " / " << c.plain;
      EXPECT_EQ(plain, AnaEncryptUtil::deCryptDES(*theirs, key).value_or(Bytes{1}));
      EXPECT_EQ(plain, opensslDes(*ours, key, true).value_or(Bytes{1}));
    }
  }
}

TEST(AnaEncryptUtilTest, DesRefusesShortKeysAndBadCipherText) {
  Bytes plain = {1, 2, 3};
  EXPECT_FALSE(AnaEncryptUtil::enCryptDES(plain, "short"));
  std::optional<Bytes> sealed = AnaEncryptUtil::enCryptDES(plain, "%~=Q&Z+?");
  ASSERT_TRUE(sealed);
  EXPECT_FALSE(AnaEncryptUtil::deCryptDES(*sealed, "short"));
  EXPECT_FALSE(AnaEncryptUtil::deCryptDES(*sealed, "R[+W-J=]")) << "wrong key: bad padding";
  Bytes cut(sealed->begin(), sealed->end() - 1);
  EXPECT_FALSE(AnaEncryptUtil::deCryptDES(cut, "%~=Q&Z+?"));
}

TEST(AnaEncryptUtilTest, FactoriesKnowOnlyTheirNumbers) {
  EXPECT_NE(nullptr, AnaEncryptUtil::getEncrypt(1));
  EXPECT_EQ(AnaEncryptUtil::getEncrypt(1), AnaEncryptUtil::getEncrypt(1));
  EXPECT_NE(nullptr, vny::AnaZipUtil::getAnaZipUtil(2));
  EXPECT_EQ(vny::AnaZipUtil::getAnaZipUtil(2), vny::AnaZipUtil::getAnaZipUtil(2));
  for (int n : {-1, 0, 2, 3}) EXPECT_EQ(nullptr, AnaEncryptUtil::getEncrypt(n)) << n;
  for (int n : {-1, 0, 1, 3}) EXPECT_EQ(nullptr, vny::AnaZipUtil::getAnaZipUtil(n)) << n;
}

TEST(AnaEncryptUtilTest, Md5IsUpperHexUpToTheFirstZero) {
  EXPECT_EQ("900150983CD24FB0D6963F7D28E17F72", AnaEncryptUtil::MD5("abc"));
  EXPECT_EQ("900150983CD24FB0D6963F7D28E17F72", AnaEncryptUtil::MD5(std::string("abc\0def", 7)));
  EXPECT_EQ("D41D8CD98F00B204E9800998ECF8427E", AnaEncryptUtil::MD5(""));
}

TEST(AnaEncryptUtilTest, GzipWritesGzipAndReadsBothWrappers) {
  vny::AnaZip* zip = vny::AnaZipUtil::getAnaZipUtil(2);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "event " + std::to_string(i) + ";";
  Bytes plain(text.begin(), text.end());
  std::optional<Bytes> packed = zip->zip(plain);
  ASSERT_TRUE(packed && packed->size() > 2);
  EXPECT_EQ(0x1F, (*packed)[0]);
  EXPECT_EQ(0x8B, (*packed)[1]);
  EXPECT_EQ(plain, zip->unzip(*packed).value_or(Bytes()));

  uLongf n = compressBound(uLong(plain.size()));
  Bytes zlibbed(n);
  ASSERT_EQ(Z_OK, compress2(zlibbed.data(), &n, plain.data(), uLong(plain.size()), 6));
  zlibbed.resize(n);
  EXPECT_EQ(plain, zip->unzip(zlibbed).value_or(Bytes()));

  EXPECT_EQ(Bytes(), zip->zip(Bytes()).value_or(Bytes{1}));
  EXPECT_EQ(Bytes(), zip->unzip(Bytes()).value_or(Bytes{1}));
  Bytes cut(packed->begin(), packed->begin() + long(packed->size() / 2));
  std::optional<Bytes> part = zip->unzip(cut);
  ASSERT_TRUE(part) << "a stream cut short gives what it held";
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + long(part->size())), *part);
  EXPECT_FALSE(zip->unzip(Bytes{'n', 'o', 't', ' ', 'g', 'z'}));
}

class AnaStoreKeyTest : public vnytest::VnyTest {};

TEST_F(AnaStoreKeyTest, TheStoreKeyIsTheInstallsOwn) {
  std::optional<std::string> key = vny::anaStoreKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(8u, key->size());
  EXPECT_NE("R[+W-J=]", *key);
  EXPECT_EQ(key, vny::anaStoreKey());
  EXPECT_TRUE(fnd::readFile(fnd::libraryDirectory() + "/Keychains/keychain.plist"));
  EXPECT_EQ("%~=Q&Z+?", vny::anaDefaultEncKey());
  EXPECT_EQ("R[+W-J=]", vny::anaDefaultEncPubKey());
}

}  // namespace
