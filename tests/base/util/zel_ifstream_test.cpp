#include "base/util/zel_ifstream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/fs/TestDir.h"

namespace zelframe {
namespace {

class StreamFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zeltest::testDir(); }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string write(const std::string& bytes) {
    std::string path = dir_ + "/f" + std::to_string(files_.size());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(StreamFile, BigEndianGoldenReads) {
  std::string p =
      write(std::string("\x00\x00\x01\x2C"
                        "\xFF\xFE"
                        "\xFF"
                        "\xFF"
                        "\x80\x00\x00\x00",
                        12));
  zel_ifstream in(p.c_str());
  ASSERT_FALSE(in.fail());
  int i = 0;
  short s = 0;
  unsigned char u = 0;
  signed char c = 0;
  int m = 0;
  in >> i >> s >> u >> c >> m;
  EXPECT_EQ(i, 300);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(u, 255);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(m, int(0x80000000u));
  EXPECT_EQ(in.tell(), 12);
  EXPECT_FALSE(in.eof());
}

TEST_F(StreamFile, Strings) {
  std::string p =
      write(std::string("\x00\x03"
                        "ABC"
                        "\x00\x00"
                        "\x00\x02\xD6\xF7"
                        "\x00\x05"
                        "xy",
                        15));
  zel_ifstream in(p.c_str());
  std::string a = "old", b = "old", gbk, cut;
  in >> a;
  EXPECT_EQ(a, "ABC");
  EXPECT_EQ(in.tell(), 5);
  in >> b;
  EXPECT_EQ(b, "");
  EXPECT_EQ(in.tell(), 7);
  in >> gbk;
  EXPECT_EQ(gbk, "\xD6\xF7");  // raw bytes, no conversion
  in >> cut;                   // declared 5, only 2 left
  EXPECT_EQ(cut, "xy");
  std::string after = "keep?";
  in >> after;  // no length to read at all
  EXPECT_EQ(after, "");
}

TEST_F(StreamFile, NegativeStringLengthReadsNothingMore) {
  std::string p =
      write(std::string("\xFF\xFF"
                        "ABCD",
                        6));
  zel_ifstream in(p.c_str());
  std::string s = "old";
  in >> s;
  EXPECT_EQ(s, "");
  EXPECT_EQ(in.tell(), 2);
}

// Past the end every target keeps its value, including inside a value.
TEST_F(StreamFile, ReadsPastEndLeaveTargets) {
  std::string p = write(std::string("\x01\x02\x03", 3));
  zel_ifstream in(p.c_str());
  int i = 77;
  in >> i;  // only 3 bytes
  EXPECT_EQ(i, 77);
  in.seek(0, 0);
  short s = 5;
  unsigned char u = 9;
  in >> s >> u;
  EXPECT_EQ(s, 0x0102);
  EXPECT_EQ(u, 3);
  in >> s >> u >> i;
  EXPECT_EQ(s, 0x0102);
  EXPECT_EQ(u, 3);
  EXPECT_EQ(i, 77);
  char buf[4];
  EXPECT_EQ(in.read(buf, 4), 0);
  EXPECT_FALSE(in.eof());
}

TEST_F(StreamFile, WholeFilePattern) {
  std::string content(100000, '\0');
  for (size_t k = 0; k < content.size(); ++k) content[k] = char(k * 31 + 7);
  std::string p = write(content);
  zel_ifstream in(p.c_str());
  ASSERT_FALSE(in.fail());
  EXPECT_EQ(in.seek(0, 2), 0);
  long size = in.tell();
  ASSERT_EQ(size, 100000);
  EXPECT_EQ(in.seek(0, 0), 0);
  std::string got(size_t(size), '\0');
  EXPECT_EQ(in.read(&got[0], int(size)), int(size));
  EXPECT_EQ(got, content);
}

TEST_F(StreamFile, MissingFileAndCounter) {
  int before = zel_ifstream::fileCounter.load();
  {
    zel_ifstream missing((dir_ + "/none").c_str());
    EXPECT_TRUE(missing.fail());
    EXPECT_EQ(missing.tell(), 0);
    EXPECT_EQ(missing.seek(10, 0), 0);
    int i = 42;
    missing >> i;
    EXPECT_EQ(i, 42);
    EXPECT_EQ(missing.close(), 0);
    EXPECT_EQ(zel_ifstream::fileCounter.load(), before);
  }
  std::string p = write("abc");
  {
    zel_ifstream a(p.c_str());
    zel_ifstream b(p.c_str());
    EXPECT_EQ(zel_ifstream::fileCounter.load(), before + 2);
    EXPECT_EQ(a.close(), 1);
    EXPECT_EQ(a.close(), 0);
    EXPECT_TRUE(a.fail());
    EXPECT_EQ(zel_ifstream::fileCounter.load(), before + 1);
  }
  EXPECT_EQ(zel_ifstream::fileCounter.load(), before);
  zel_ifstream nul(nullptr);
  EXPECT_TRUE(nul.fail());
}

// A small in-memory asset provider.
struct Asset {
  std::string data;
  size_t pos = 0;
};
std::map<std::string, std::string> g_assets;
std::vector<std::string> g_asked;
int g_closed = 0;

void* assetOpen(void*, const char* path, int mode) {
  g_asked.push_back(path);
  EXPECT_EQ(mode, 0);
  auto it = g_assets.find(path);
  if (it == g_assets.end()) return nullptr;
  Asset* a = new Asset;
  a->data = it->second;
  return a;
}
void assetClose(void* p) {
  ++g_closed;
  delete static_cast<Asset*>(p);
}
int64_t assetSeek(void* p, int64_t off, int whence) {
  Asset* a = static_cast<Asset*>(p);
  int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(a->pos) : int64_t(a->data.size());
  a->pos = size_t(base + off);
  return int64_t(a->pos);
}
int assetRead(void* p, void* buf, size_t n) {
  Asset* a = static_cast<Asset*>(p);
  size_t k = std::min(n, a->data.size() - a->pos);
  std::copy(a->data.begin() + long(a->pos), a->data.begin() + long(a->pos + k), static_cast<char*>(buf));
  a->pos += k;
  return int(k);
}
int64_t assetLength(void* p) { return int64_t(static_cast<Asset*>(p)->data.size()); }
int64_t assetRemaining(void* p) {
  Asset* a = static_cast<Asset*>(p);
  return int64_t(a->data.size() - a->pos);
}

class AssetStream : public StreamFile {
 protected:
  void SetUp() override {
    StreamFile::SetUp();
    static int manager;
    globalAassetMgr = &manager;
    zel_AAssetManager_open = &assetOpen;
    zel_AAsset_close = &assetClose;
    zel_AAsset_seek = &assetSeek;
    zel_AAsset_read = &assetRead;
    zel_AAsset_getLength = &assetLength;
    zel_AAsset_getRemainingLength = &assetRemaining;
    g_assets.clear();
    g_asked.clear();
    g_closed = 0;
  }
  void TearDown() override {
    globalAassetMgr = nullptr;
    zel_AAssetManager_open = nullptr;
    zel_AAsset_close = nullptr;
    zel_AAsset_seek = nullptr;
    zel_AAsset_read = nullptr;
    zel_AAsset_getLength = nullptr;
    zel_AAsset_getRemainingLength = nullptr;
    StreamFile::TearDown();
  }
};

TEST_F(AssetStream, PathIsNormalisedAndAssetRead) {
  g_assets["res/a/b.pak"] = std::string(
      "\x00\x00\x00\x07"
      "tail",
      8);
  int before = zel_ifstream::fileCounter.load();
  {
    zel_ifstream in("/res//a///b.pak");
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], "res/a/b.pak");
    EXPECT_FALSE(in.fail());
    int v = 0;
    in >> v;
    EXPECT_EQ(v, 7);
    EXPECT_EQ(in.tell(), 4);
    EXPECT_EQ(zel_ifstream::fileCounter.load(), before);
  }
  EXPECT_EQ(g_closed, 1);
}

TEST_F(AssetStream, FallsBackToNormalisedFilePath) {
  std::string p = write("xyz");  // dir_ is an absolute path
  std::string messy = p.substr(0, 4) + "///" + p.substr(4);
  std::string rel = p.substr(1);
  // Relative to "/" the normalised path names the same file.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir("/"), 0);
  zel_ifstream in(messy.c_str());
  EXPECT_EQ(chdir(cwd), 0);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0], rel);
  EXPECT_FALSE(in.fail());
  char buf[3];
  EXPECT_EQ(in.read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "xyz");
}

}  // namespace
}  // namespace zelframe
