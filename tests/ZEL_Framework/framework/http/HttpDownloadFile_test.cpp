#include "ZEL_Framework/framework/http/HttpDownloadFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelTask.h"
#include "support/net/NetTestUtil.h"

using zelframe::HttpDownloadFile;
using zeltest::readFileBytes;

namespace {

class DownloadFileTest : public ::testing::Test {
 protected:
  std::string target(std::string const& name = "sub/dir/target.bin") { return dir_.file(name); }
  static std::vector<uint8_t> bytesOf(std::string const& s) { return {s.begin(), s.end()}; }
  static std::string text(std::vector<uint8_t> const& v) { return {v.begin(), v.end()}; }
  zeltest::TempDir dir_;
};

struct Layout {
  unsigned total, n;
  bool bySize;
  std::vector<unsigned> sizes, offsets;
};

TEST_F(DownloadFileTest, FragmentLayouts) {
  const Layout cases[] = {
      {10, 3, false, {3, 3, 4}, {0, 3, 6}},
      {10, 4, true, {4, 4, 2}, {0, 4, 8}},
      {5, 8, false, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
      {7, 1, false, {7}, {0}},
      {7, 9, true, {7}, {0}},
  };
  for (auto const& c : cases) {
    HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
    ASSERT_EQ(1, c.bySize ? f.createWithFlagmentSize(c.total, c.n) : f.createWithFlagmentCount(c.total, c.n));
    ASSERT_EQ(c.sizes.size(), f.getFlagmentCount()) << c.total << "/" << c.n;
    for (unsigned i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(i, f.getFlagmentByIndex(i)->index);
      EXPECT_EQ(c.sizes[i], f.getFlagmentByIndex(i)->size) << c.total << "/" << c.n << " #" << i;
      EXPECT_EQ(c.offsets[i], f.getFlagmentByIndex(i)->offset) << c.total << "/" << c.n << " #" << i;
    }
    std::vector<uint8_t> temp;
    ASSERT_TRUE(readFileBytes(f.getTempFilePath(), temp));
    EXPECT_EQ(std::vector<uint8_t>(c.total, 0), temp);  // full length from the start
  }
  HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  EXPECT_EQ(0, f.createWithFlagmentCount(0, 3));
  EXPECT_EQ(0, f.createWithFlagmentCount(3, 0));
  EXPECT_EQ(0, f.createWithFlagmentSize(3, 0));
}

TEST_F(DownloadFileTest, FragmentFileBytes) {
  const std::string path = target("t");
  HttpDownloadFile f(path.c_str(), "U1", zelframe::eChecksumCRC32, "0123ABCD");
  ASSERT_EQ(1, f.createWithFlagmentCount(10, 3));
  ASSERT_EQ(1, f.appendBufferToTempFile(1, reinterpret_cast<unsigned char const*>("xy"), 2));

  std::vector<uint8_t> expected;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(111);
  u32(2);
  expected.push_back('U');
  expected.push_back('1');
  u32(static_cast<uint32_t>(path.size()));
  expected.insert(expected.end(), path.begin(), path.end());
  u32(2);   // downloaded
  u32(10);  // total
  u32(3);   // nominal fragment size
  u32(3);   // count
  u32(3);   // CRC-32 text
  const char sum[] = "0123ABCD";
  expected.insert(expected.end(), sum, sum + 8);
  expected.insert(expected.end(), 32, 0);
  for (uint32_t v : {0u, 3u, 0u, 0u, 1u, 3u, 3u, 2u, 2u, 4u, 6u, 0u}) u32(v);

  std::vector<uint8_t> fg;
  ASSERT_TRUE(readFileBytes(path + ".fg", fg));
  EXPECT_EQ(expected, fg);
  std::vector<uint8_t> td;
  ASSERT_TRUE(readFileBytes(path + ".td", td));
  EXPECT_EQ(std::string("\0\0\0xy\0\0\0\0\0", 10), text(td));
}

TEST_F(DownloadFileTest, ResumesAfterRestartWithTheMissingFragment) {
  {
    HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(10, 3));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("abc").data(), 3));
    ASSERT_EQ(1, f.appendBufferToTempFile(2, bytesOf("ghij").data(), 4));
    ASSERT_EQ(1, f.appendBufferToTempFile(1, bytesOf("d").data(), 1));
  }
  HttpDownloadFile again(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, again.loadFlagmentFile());
  EXPECT_EQ(10u, again.getFileSizeTotal());
  EXPECT_EQ(8u, again.getFileSizeDownloaded());
  ASSERT_NE(nullptr, again.getFlagmentForDownload(0));
  EXPECT_EQ(1u, again.getFlagmentForDownload(0)->index);
  EXPECT_EQ(1u, again.getFlagmentForDownload(0)->downloaded);
  EXPECT_EQ(nullptr, again.getFlagmentForDownload(2));
  ASSERT_EQ(1, again.appendBufferToTempFile(1, bytesOf("ef").data(), 2));
  EXPECT_TRUE(again.hasDownloadFinished());
  EXPECT_EQ(nullptr, again.getFlagmentForDownload(0));
  ASSERT_EQ(0, again.notifyFinishDownload());
  std::vector<uint8_t> done;
  ASSERT_TRUE(readFileBytes(target(), done));
  EXPECT_EQ("abcdefghij", text(done));
  EXPECT_FALSE(zeltest::fileExists(target() + ".td"));
  EXPECT_FALSE(zeltest::fileExists(target() + ".fg"));
}

TEST_F(DownloadFileTest, StateOfAnotherUrlIsNotResumed) {
  {
    HttpDownloadFile f(target().c_str(), "http://h/old", zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(10, 2));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("abcde").data(), 5));
  }
  HttpDownloadFile other(target().c_str(), "http://h/new", zelframe::eChecksumNone, "");
  EXPECT_EQ(1, other.loadFlagmentFile());
  EXPECT_EQ(0u, other.getFileSizeTotal());
  EXPECT_EQ(0u, other.getFileSizeDownloaded());
  HttpDownloadFile none(target("missing").c_str(), "http://h/new", zelframe::eChecksumNone, "");
  EXPECT_EQ(0, none.loadFlagmentFile());
}

TEST_F(DownloadFileTest, CrcTextComparedAsEightDigits) {
  // Contents whose CRC-32 has a leading zero digit.
  std::vector<uint8_t> data;
  uint32_t crc = 0;
  for (uint32_t seed = 1;; ++seed) {
    data = zeltest::patternBytes(64, seed);
    crc = static_cast<uint32_t>(::crc32(0, data.data(), 64));
    if (crc < 0x10000000u && crc != 0) break;
  }
  char good[9];
  std::snprintf(good, sizeof good, "%08X", crc);
  ASSERT_EQ('0', good[0]);
  std::string noZero = std::string(good + 1);

  struct Case {
    std::string sum;
    int result;
  };
  const Case cases[] = {{good, 0}, {std::string(good) + "trailing", 0}, {noZero, 2}, {"00000000", 2}};
  for (auto const& c : cases) {
    HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumCRC32, c.sum);
    ASSERT_EQ(1, f.createWithFlagmentCount(64, 1));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, data.data(), 64));
    EXPECT_EQ(c.result, f.notifyFinishDownload()) << c.sum;
    if (c.result == 2) {  // a mismatch keeps both files
      EXPECT_TRUE(zeltest::fileExists(target() + ".td"));
      EXPECT_TRUE(zeltest::fileExists(target() + ".fg"));
    } else {
      EXPECT_FALSE(zeltest::fileExists(target() + ".td"));
    }
  }
}

TEST_F(DownloadFileTest, OverlongWriteFailsAndLeavesBothFiles) {
  HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, f.createWithFlagmentCount(10, 3));
  ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("ab").data(), 2));
  std::vector<uint8_t> td0, fg0, td1, fg1;
  readFileBytes(target() + ".td", td0);
  readFileBytes(target() + ".fg", fg0);
  EXPECT_EQ(0, f.appendBufferToTempFile(0, bytesOf("cd").data(), 2));  // 1 byte left
  EXPECT_EQ(0, f.appendBufferToTempFile(3, bytesOf("c").data(), 1));   // no such fragment
  EXPECT_EQ(0, f.appendBufferToTempFile(1, nullptr, 1));
  EXPECT_EQ(0, f.appendBufferToTempFile(1, bytesOf("c").data(), 0));
  readFileBytes(target() + ".td", td1);
  readFileBytes(target() + ".fg", fg1);
  EXPECT_EQ(td0, td1);
  EXPECT_EQ(fg0, fg1);
  EXPECT_EQ(2u, f.getFileSizeDownloaded());
  EXPECT_EQ(3, f.notifyFinishDownload());
}

TEST_F(DownloadFileTest, VanishedFragmentFileRestartsFromZero) {
  HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, f.createWithFlagmentCount(10, 3));
  ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("abc").data(), 3));
  ASSERT_TRUE(zelframe::CPCUtils::removeFile((target() + ".fg").c_str()));
  // Fragment 0 is no longer empty: refused until the state is rebuilt.
  EXPECT_EQ(0, f.appendBufferToTempFile(0, bytesOf("a").data(), 1));
  ASSERT_EQ(1, f.appendBufferToTempFile(1, bytesOf("def").data(), 3));
  EXPECT_EQ(3u, f.getFileSizeDownloaded());
  EXPECT_EQ(0u, f.getFlagmentByIndex(0)->downloaded);
  EXPECT_EQ(3u, f.getFlagmentByIndex(1)->downloaded);
  HttpDownloadFile again(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, again.loadFlagmentFile());
  EXPECT_EQ(3u, again.getFileSizeDownloaded());
}

TEST_F(DownloadFileTest, DamagedFragmentFilesAreRefused) {
  std::vector<uint8_t> good;
  {
    HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(10, 3));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("abc").data(), 3));
    ASSERT_TRUE(readFileBytes(target() + ".fg", good));
  }
  const size_t records = good.size() - 48;
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  const Damage damages[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"cut in the url", [](std::vector<uint8_t>& b) { b.resize(9); }},
      {"huge url length", [](std::vector<uint8_t>& b) { b[4] = b[5] = b[6] = b[7] = 0xFF; }},
      {"cut in the records", [&](std::vector<uint8_t>& b) { b.resize(records + 20); }},
      {"downloaded above size", [&](std::vector<uint8_t>& b) { b[records + 12] = 9; }},
      {"offset moved", [&](std::vector<uint8_t>& b) { b[records + 16 + 8] = 7; }},
      {"count beyond records", [&](std::vector<uint8_t>& b) { b[records - 48] = 200; }},
      {"count of zero", [&](std::vector<uint8_t>& b) { b[records - 48] = 0; }},
  };
  for (auto const& d : damages) {
    std::vector<uint8_t> bad = good;
    d.apply(bad);
    ASSERT_TRUE(zeltest::writeFileBytes(target() + ".fg", bad));
    HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
    EXPECT_EQ(0, f.loadFlagmentFile()) << d.what;
    EXPECT_EQ(0u, f.getFileSizeDownloaded()) << d.what;
  }
}

TEST_F(DownloadFileTest, FinishingReplacesAnOlderTarget) {
  ASSERT_TRUE(zeltest::writeFileBytes(target("old.bin"), bytesOf("stale contents")));
  HttpDownloadFile f(target("old.bin").c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, f.createWithFlagmentCount(3, 1));
  EXPECT_EQ(3, f.notifyFinishDownload());
  ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("new").data(), 3));
  EXPECT_EQ(0, f.appendBufferToTempFile(0, bytesOf("x").data(), 1));  // already complete
  ASSERT_EQ(0, f.notifyFinishDownload());
  std::vector<uint8_t> done;
  ASSERT_TRUE(readFileBytes(target("old.bin"), done));
  EXPECT_EQ("new", text(done));
}

TEST_F(DownloadFileTest, ResetRemovesBothFiles) {
  HttpDownloadFile f(target().c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, f.createWithFlagmentCount(10, 2));
  ASSERT_EQ(1, f.appendBufferToTempFile(1, bytesOf("fghij").data(), 5));
  f.resetFlagmentByIndex(1);
  EXPECT_EQ(0u, f.getFileSizeDownloaded());
  f.reset();
  EXPECT_FALSE(zeltest::fileExists(target() + ".td"));
  EXPECT_FALSE(zeltest::fileExists(target() + ".fg"));
  EXPECT_EQ(2u, f.getFlagmentCount());
}

// The download's files are the user's alone from the first byte to the
// finished target, and a link planted as the data or fragment file is
// never written through.
TEST_F(DownloadFileTest, FilesAreTheUsersAloneAndNoLinkIsFollowed) {
  auto modeOf = [](std::string const& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  };
  const mode_t mask = ::umask(0);
  HttpDownloadFile f(target("pkg.zip").c_str(), "http://h/a", zelframe::eChecksumNone, "");
  ASSERT_EQ(1, f.createWithFlagmentCount(6, 2));
  EXPECT_EQ(0600, modeOf(target("pkg.zip.td")));
  EXPECT_EQ(0600, modeOf(target("pkg.zip.fg")));
  ASSERT_EQ(1, f.appendBufferToTempFile(0, bytesOf("abc").data(), 3));
  ASSERT_EQ(1, f.appendBufferToTempFile(1, bytesOf("def").data(), 3));
  ASSERT_EQ(0, f.notifyFinishDownload());
  EXPECT_EQ(0600, modeOf(target("pkg.zip")));

  ASSERT_TRUE(zeltest::writeFileBytes(target("theirs"), bytesOf("keep")));
  ASSERT_EQ(0, ::chmod(target("theirs").c_str(), 0644));
  for (const char* planted : {"p.bin.td", "p.bin.fg"}) {
    ASSERT_EQ(0, ::symlink(target("theirs").c_str(), target(planted).c_str())) << planted;
    HttpDownloadFile g(target("p.bin").c_str(), "http://h/a", zelframe::eChecksumNone, "");
    EXPECT_EQ(0, g.createWithFlagmentCount(4, 1)) << planted;
    ::unlink(target(planted).c_str());
  }
  ::umask(mask);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(readFileBytes(target("theirs"), kept));
  EXPECT_EQ("keep", text(kept));
  EXPECT_EQ(0644, modeOf(target("theirs")));
}

}  // namespace
