#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/util/CMD5.h"
#include "base/util/CRC32.h"
#include "support/fs/TestDir.h"

namespace zelframe {
namespace {

std::string md5Hex(const std::string& s, int repeat = 1) {
  CMD5 md5;
  unsigned char d[16];
  md5.MessageDigest(reinterpret_cast<const unsigned char*>(s.data()), unsigned(s.size()), d, repeat);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
  return hex;
}

TEST(Md5, Rfc1321Vectors) {
  struct Case {
    const char* in;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(md5Hex(c.in), c.digest) << '"' << c.in << '"';
}

TEST(Md5, RepeatFeedsInputAgain) {
  EXPECT_EQ(md5Hex("abc", 2), md5Hex("abcabc"));
  EXPECT_EQ(md5Hex("", 5), md5Hex(""));
  // Pieces that straddle the 64-byte block edge.
  std::string s(37, 'x');
  EXPECT_EQ(md5Hex(s, 3), md5Hex(s + s + s));
}

TEST(Md5, ObjectIsReusable) {
  CMD5 md5;
  unsigned char a[16], b[16];
  std::string big(1000, 'q');
  md5.MessageDigest(reinterpret_cast<const unsigned char*>(big.data()), 1000, a, 1);
  md5.MessageDigest(reinterpret_cast<const unsigned char*>("abc"), 3, b, 1);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", b[i]);
  EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

class DigestFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zeltest::testDir(); }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  static std::string pattern(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < n; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      s[i] = char(x);
    }
    return s;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(DigestFiles, Md5MatchesMd5sum) {
  std::string content = pattern(3 * 65536 + 17);
  std::string path = write("m.bin", content);
  std::string cmd = "md5sum '" + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[256] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
  pclose(p);
  EXPECT_EQ(md5Hex(content), std::string(line, 32));
}

TEST_F(DigestFiles, Crc32) {
  EXPECT_EQ(CRC32::getCrc32(write("check", "123456789").c_str()), 0xCBF43926u);
  for (size_t n : {size_t(1), size_t(1048576), size_t(1048577), size_t(2 * 1048576 + 5)}) {
    std::string content = pattern(n);
    std::string path = write("f" + std::to_string(n), content);
    unsigned long want = crc32(0L, reinterpret_cast<const Bytef*>(content.data()), uInt(n));
    EXPECT_EQ(CRC32::getCrc32(path.c_str(), 12345), (unsigned int)want) << n;
  }
}

TEST_F(DigestFiles, Crc32Failures) {
  EXPECT_EQ(CRC32::getCrc32(write("empty", "").c_str()), 0u);
  EXPECT_EQ(CRC32::getCrc32((dir_ + "/missing").c_str()), 0u);
  EXPECT_EQ(CRC32::getCrc32(dir_.c_str()), 0u);
  EXPECT_EQ(CRC32::getCrc32(nullptr), 0u);
  EXPECT_EQ(CRC32::getCrc32(""), 0u);
}

}  // namespace
}  // namespace zelframe
