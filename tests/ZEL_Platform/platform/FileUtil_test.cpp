#include "ZEL_Platform/platform/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/util/CCrypt.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelSettings.h"
#include "support/zip/ZipWriter.h"
#include "support/fs/TestDir.h"

namespace zelframe {
namespace {

std::string str(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

std::string noisy(size_t n, uint32_t seed = 2463534242u) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    s[i] = char(seed);
  }
  return s;
}

class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zeltest::testDir(); }
  void TearDown() override { run("rm -rf '" + dir_ + "'"); }
  static int run(const std::string& cmd) { return std::system(cmd.c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string slurp(const std::string& p) {
    std::string s;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return "<missing>";
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
  }
  static bool exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
  }
  std::string dir_;
};

TEST_F(FileUtilTest, PlainReadAndWrite) {
  std::string content = noisy(70000);
  EXPECT_EQ(FileUtil::setContentsOfFile(path("a").c_str(), content.data(), int(content.size())), 1);
  std::vector<char> out;
  EXPECT_TRUE(FileUtil::getContentsOfFile(path("a").c_str(), out));
  EXPECT_EQ(str(out), content);

  std::vector<char> kept = {'k', 'e', 'e', 'p'};
  put("empty", "");
  EXPECT_FALSE(FileUtil::getContentsOfFile(path("empty").c_str(), kept));
  EXPECT_FALSE(FileUtil::getContentsOfFile(path("missing").c_str(), kept));
  EXPECT_EQ(str(kept), "keep");

  // Length 0 truncates to an empty file but reports 0.
  EXPECT_EQ(FileUtil::setContentsOfFile(path("a").c_str(), content.data(), 0), 0);
  EXPECT_TRUE(exists(path("a")));
  EXPECT_EQ(slurp(path("a")), "");
  EXPECT_EQ(FileUtil::setContentsOfFile(path("no/such/folder").c_str(), "x", 1), 0);
}

const char kKey[17] = "0123456789abcdef";

TEST_F(FileUtilTest, EncipheredRoundTrip) {
  // A fixed generator: the padding and salt, so the ciphertexts, are the same every run.
  CCrypt::seedRandom(20130917u);
  for (int len : {1, 6, 7, 100, 5000}) {
    std::string content = noisy(size_t(len), uint32_t(len) * 77u + 1u);
    std::string p = path("enc" + std::to_string(len));
    ASSERT_EQ(FileUtil::setContentsOfFile(p.c_str(), content.data(), len, kKey, 16), 1);
    EXPECT_EQ(int(slurp(p).size()), CCrypt::encryptedLength(len));
    EXPECT_NE(slurp(p).compare(0, content.size(), content), 0) << len << ": stored in the clear";
    std::vector<char> out = {'T', 'A', 'I', 'L'};
    ASSERT_EQ(FileUtil::getContentsOfFile(p.c_str(), out, kKey, 16), 1) << len;
    EXPECT_EQ(str(out), content + "TAIL") << "plain bytes go in front";
  }
}

TEST_F(FileUtilTest, EncipheredFailures) {
  std::string p = path("enc");
  ASSERT_EQ(FileUtil::setContentsOfFile(p.c_str(), "secret", 6, kKey, 16), 1);
  std::vector<char> out;
  EXPECT_EQ(FileUtil::getContentsOfFile(p.c_str(), out, "fedcba9876543210", 16), 0);
  EXPECT_TRUE(out.empty());
  put("plain", "not a ciphertext, 29 bytes...");
  EXPECT_EQ(FileUtil::getContentsOfFile(path("plain").c_str(), out, kKey, 16), 0);
  put("empty", "");
  EXPECT_EQ(FileUtil::getContentsOfFile(path("empty").c_str(), out, kKey, 16), 0);
  EXPECT_EQ(FileUtil::getContentsOfFile(path("missing").c_str(), out, kKey, 16), 0);
  EXPECT_EQ(FileUtil::setContentsOfFile(path("no/dir/x").c_str(), "x", 1, kKey, 16), 0);
  EXPECT_TRUE(out.empty());
}

// Ciphertext of "Varnok" under the key 00 01 .. 0F, made by an independent
// encoder.
TEST_F(FileUtilTest, EncipheredGoldenFile) {
  const unsigned char c[] = {0x67, 0x32, 0x5b, 0xde, 0x2a, 0xf3, 0x14, 0xc2,
                             0xae, 0xdf, 0x55, 0x7d, 0x36, 0xd1, 0x7a, 0xd7};
  put("golden", std::string(reinterpret_cast<const char*>(c), sizeof c));
  char key[16];
  for (int i = 0; i < 16; ++i) key[i] = char(i);
  std::vector<char> out;
  ASSERT_EQ(FileUtil::getContentsOfFile(path("golden").c_str(), out, key, 16), 1);
  EXPECT_EQ(str(out), "Varnok");
}

// With a key of another length the cipher keeps its all-zero key.
TEST_F(FileUtilTest, ShortKeyMeansZeroKey) {
  char zero[16] = {0};
  std::string p = path("zero");
  ASSERT_EQ(FileUtil::setContentsOfFile(p.c_str(), "abc", 3, zero, 16), 1);
  std::vector<char> out;
  EXPECT_EQ(FileUtil::getContentsOfFile(p.c_str(), out, "short", 5), 1);
  EXPECT_EQ(str(out), "abc");
  std::vector<char> none;
  ASSERT_EQ(FileUtil::setContentsOfFile(p.c_str(), "abc", 3, kKey, 16), 1);
  EXPECT_EQ(FileUtil::getContentsOfFile(p.c_str(), none, "short", 5), 0);
}

TEST_F(FileUtilTest, CompressIsReadByZlibOneShot) {
  for (size_t n : {size_t(0), size_t(1), size_t(1000), size_t(300000)}) {
    std::string in = n > 1000 ? std::string(n / 2, 'a') + noisy(n / 2) : noisy(n);
    for (int level : {-1, 0, 1, 9}) {
      std::vector<char> out = {'P'};
      ASSERT_EQ(FileUtil::compress(in.data(), int(in.size()), out, level), 1);
      ASSERT_EQ(out[0], 'P') << "appends";
      ASSERT_GE(out.size(), 1u + 2 + 4);
      EXPECT_EQ((unsigned char)out[1], 0x78) << "zlib header";
      std::string back(n + 1, '\0');
      uLongf backLen = uLongf(back.size());
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&back[0]), &backLen,
                           reinterpret_cast<const Bytef*>(out.data() + 1), uLong(out.size() - 1)),
                Z_OK)
          << n << " level " << level;
      back.resize(backLen);
      EXPECT_EQ(back, in) << n << " level " << level;
    }
  }
}

TEST_F(FileUtilTest, UncompressReadsZlibStreams) {
  std::string in = std::string(400000, 'z') + noisy(200000);
  std::string packed(compressBound(uLong(in.size())), '\0');
  uLongf packedLen = uLongf(packed.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedLen,
                      reinterpret_cast<const Bytef*>(in.data()), uLong(in.size()), 6),
            Z_OK);
  packed.resize(packedLen);

  std::vector<char> out = {'P'};
  ASSERT_EQ(FileUtil::unCompress(packed.data(), int(packed.size()), out), 1);
  EXPECT_EQ(str(out), "P" + in);

  // Bytes after the end of the stream are ignored.
  std::string trailing = packed + "garbage";
  out.clear();
  EXPECT_EQ(FileUtil::unCompress(trailing.data(), int(trailing.size()), out), 1);
  EXPECT_EQ(str(out), in);
}

TEST_F(FileUtilTest, UncompressRejectsBrokenStreams) {
  std::string in = noisy(50000);
  std::vector<char> packed;
  ASSERT_EQ(FileUtil::compress(in.data(), int(in.size()), packed, 6), 1);
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"cut in the middle", std::string(packed.begin(), packed.begin() + long(packed.size() / 2))},
      {"checksum missing", std::string(packed.begin(), packed.end() - 4)},
      {"header only", std::string(packed.begin(), packed.begin() + 2)},
      {"empty", std::string()},
      {"not zlib", "this is plain text, not a zlib stream"},
  };
  for (const Case& c : cases) {
    std::vector<char> out;
    EXPECT_EQ(FileUtil::unCompress(c.data.data(), int(c.data.size()), out), 0) << c.what;
    EXPECT_LE(out.size(), in.size()) << c.what;
    EXPECT_EQ(str(out), in.substr(0, out.size())) << c.what << ": only real bytes appended";
  }
  std::string flipped(packed.begin(), packed.end());
  flipped[flipped.size() - 1] ^= 1;  // Adler-32
  std::vector<char> out;
  EXPECT_EQ(FileUtil::unCompress(flipped.data(), int(flipped.size()), out), 0);
}

TEST_F(FileUtilTest, UncompressRejectsRandomlyDamagedStreams) {
  std::vector<char> packed;
  std::string in = noisy(4000);
  ASSERT_EQ(FileUtil::compress(in.data(), int(in.size()), packed, 9), 1);
  uint32_t x = 977u;
  for (int round = 0; round < 500; ++round) {
    std::vector<char> data = packed;
    for (int k = 0; k < 3; ++k) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      data[x % data.size()] ^= char(1 + (x >> 24) % 255);
    }
    std::vector<char> out;
    int r = FileUtil::unCompress(data.data(), int(data.size()), out);
    // Three changed bytes never get past the block checks and the Adler-32.
    EXPECT_EQ(r, 0) << "round " << round;
  }
}

TEST_F(FileUtilTest, ZipFromZipCommand) {
  ASSERT_EQ(run("mkdir -p '" + path("src/a/b/c") + "' '" + path("src/emptydir") + "'"), 0);
  put("src/top.txt", "top");
  put("src/a/one.bin", noisy(100000));
  put("src/a/b/c/deep.txt", "deep");
  put("src/a/b/empty.txt", "");
  ASSERT_EQ(run("cd '" + path("src") + "' && zip -q -r ../a.zip top.txt a emptydir"), 0);
  ASSERT_EQ(run("mkdir '" + path("out") + "'"), 0);
  ASSERT_EQ(FileUtil::unCompressFile(path("a.zip").c_str(), (path("out") + "/").c_str()), 1);
  EXPECT_EQ(slurp(path("out/top.txt")), "top");
  EXPECT_EQ(slurp(path("out/a/one.bin")), noisy(100000));
  EXPECT_EQ(slurp(path("out/a/b/c/deep.txt")), "deep");
  EXPECT_EQ(slurp(path("out/a/b/empty.txt")), "");
  struct stat st;
  EXPECT_TRUE(stat(path("out/emptydir").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

TEST_F(FileUtilTest, ZipFileEntryNeedsItsFolder) {
  ASSERT_EQ(run("mkdir -p '" + path("src/sub") + "' '" + path("out") + "'"), 0);
  put("src/sub/f.txt", "f");
  // -D: no folder entries.
  ASSERT_EQ(run("cd '" + path("src") + "' && zip -q -r -D ../nodirs.zip sub"), 0);
  EXPECT_EQ(FileUtil::unCompressFile(path("nodirs.zip").c_str(), (path("out") + "/").c_str()), 0);
  ASSERT_EQ(run("mkdir '" + path("out/sub") + "'"), 0);
  EXPECT_EQ(FileUtil::unCompressFile(path("nodirs.zip").c_str(), (path("out") + "/").c_str()), 1);
  EXPECT_EQ(slurp(path("out/sub/f.txt")), "f");
}

TEST_F(FileUtilTest, WriterArchivesAreValidZips) {
  zeltest::ZipWriter w;
  w.add("d/", "");
  w.add("d/stored.txt", "stored text");
  w.add("d/packed.txt", std::string(5000, 'p'), true);
  ASSERT_TRUE(w.writeTo(path("w.zip")));
  EXPECT_EQ(run("unzip -tqq '" + path("w.zip") + "'"), 0);
  ASSERT_EQ(run("mkdir '" + path("out") + "'"), 0);
  ASSERT_EQ(FileUtil::unCompressFile(path("w.zip").c_str(), (path("out") + "/").c_str()), 1);
  EXPECT_EQ(slurp(path("out/d/stored.txt")), "stored text");
  EXPECT_EQ(slurp(path("out/d/packed.txt")), std::string(5000, 'p'));
}

// A small input may inflate into far more than any resource needs: the
// stream and the zip entry are refused beyond the limit, at it they pass.
TEST_F(FileUtilTest, InflatingStopsAtTheLimit) {
  Settings::set("zel.inflate_limit_mb", "1");
  std::vector<std::string> logged;
  setLogHook([&](int, const char*, const char* text) { logged.push_back(text); });
  const std::string atLimit(1u << 20, ' ');
  const std::string beyond = atLimit + "x";
  std::vector<char> packed, out;
  ASSERT_EQ(FileUtil::compress(beyond.data(), int(beyond.size()), packed, 9), 1);
  EXPECT_LT(packed.size(), 4096u);
  out.assign(3, 'k');
  EXPECT_EQ(FileUtil::kInflateTooLarge, FileUtil::unCompress(packed.data(), int(packed.size()), out));
  EXPECT_EQ("kkk", str(out)) << "out as it was";
  ASSERT_EQ(1u, logged.size());
  EXPECT_EQ("inflating a zlib stream refused: it grows beyond 1 MiB (setting zel.inflate_limit_mb)",
            logged[0]);
  packed.clear();
  out.clear();
  ASSERT_EQ(FileUtil::compress(atLimit.data(), int(atLimit.size()), packed, 9), 1);
  EXPECT_EQ(1, FileUtil::unCompress(packed.data(), int(packed.size()), out));
  EXPECT_EQ(atLimit.size(), out.size());

  zeltest::ZipWriter w;
  w.add("big.txt", beyond, true);
  ASSERT_TRUE(w.writeTo(path("big.zip")));
  ASSERT_EQ(run("mkdir '" + path("out") + "'"), 0);
  EXPECT_EQ(0, FileUtil::unCompressFile(path("big.zip").c_str(), (path("out") + "/").c_str()));
  EXPECT_FALSE(exists(path("out/big.txt"))) << "no part of the entry is left";
  ASSERT_EQ(2u, logged.size());
  EXPECT_EQ("inflating big.txt refused: it grows beyond 1 MiB (setting zel.inflate_limit_mb)", logged[1]);
  setLogHook(LogHook());
  Settings::unset("zel.inflate_limit_mb");
  EXPECT_EQ(size_t(64) << 20, FileUtil::inflateLimit()) << "the default";
}

TEST_F(FileUtilTest, ZipWithoutEntries) {
  zeltest::ZipWriter w;
  ASSERT_TRUE(w.writeTo(path("none.zip")));
  ASSERT_EQ(run("mkdir '" + path("out") + "'"), 0);
  EXPECT_EQ(FileUtil::unCompressFile(path("none.zip").c_str(), (path("out") + "/").c_str()), 1);
  EXPECT_EQ(run("[ -z \"$(ls -A '" + path("out") + "')\" ]"), 0);
}

// Names that would land outside the target folder fail the archive and
// write nothing outside it.
TEST_F(FileUtilTest, ZipEntriesEscapingTheFolderAreRefused) {
  ASSERT_EQ(run("mkdir -p '" + path("out/inner") + "'"), 0);
  std::string outside = path("escaped.txt");
  struct Case {
    std::string name;
  } cases[] = {
      {"../escaped.txt"},        {"inner/../../escaped.txt"}, {".."}, {"inner/.."}, {outside},  // absolute
      {"/" + outside.substr(1)},
  };
  for (const Case& c : cases) {
    zeltest::ZipWriter w;
    w.add("ok.txt", "fine");
    w.add(c.name, "evil");
    ASSERT_TRUE(w.writeTo(path("evil.zip")));
    EXPECT_EQ(FileUtil::unCompressFile(path("evil.zip").c_str(), (path("out/inner") + "/").c_str()), 0)
        << c.name;
    EXPECT_FALSE(exists(outside)) << c.name;
    EXPECT_FALSE(exists(path("out/escaped.txt"))) << c.name;
  }
  // Dots that are not a ".." component are ordinary names.
  zeltest::ZipWriter w;
  w.add("..dots", "a");
  w.add("x..y/", "");
  w.add("x..y/...", "b");
  ASSERT_TRUE(w.writeTo(path("dots.zip")));
  EXPECT_EQ(FileUtil::unCompressFile(path("dots.zip").c_str(), (path("out/inner") + "/").c_str()), 1);
  EXPECT_EQ(slurp(path("out/inner/..dots")), "a");
  EXPECT_EQ(slurp(path("out/inner/x..y/...")), "b");
}

TEST_F(FileUtilTest, DamagedArchivesFail) {
  zeltest::ZipWriter w;
  w.add("a.txt", noisy(3000), true);
  w.add("b.txt", "second");
  std::string good = w.bytes();
  ASSERT_EQ(run("mkdir '" + path("out") + "'"), 0);
  std::string target = path("out") + "/";

  std::string badData = good;
  badData[30 + 5 + 100] ^= 0x55;  // inside a.txt's deflate data
  put("bad.zip", badData);
  EXPECT_EQ(FileUtil::unCompressFile(path("bad.zip").c_str(), target.c_str()), 0);

  // An entry record that cannot be read leaves the rest unpacked: failure.
  std::string badEntry = good;
  size_t central = badEntry.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  badEntry[central + 2] = 9;
  put("badentry.zip", badEntry);
  EXPECT_EQ(FileUtil::unCompressFile(path("badentry.zip").c_str(), target.c_str()), 0);

  put("cut.zip", good.substr(0, good.size() / 2));
  EXPECT_EQ(FileUtil::unCompressFile(path("cut.zip").c_str(), target.c_str()), 0);
  put("junk.zip", "PK not really");
  EXPECT_EQ(FileUtil::unCompressFile(path("junk.zip").c_str(), target.c_str()), 0);
  EXPECT_EQ(FileUtil::unCompressFile(path("missing.zip").c_str(), target.c_str()), 0);
  EXPECT_EQ(FileUtil::unCompressFile(nullptr, target.c_str()), 0);
}

}  // namespace
}  // namespace zelframe
