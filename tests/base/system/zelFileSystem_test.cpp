#include "base/system/zelFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "support/fs/TestDir.h"

namespace {

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zeltest::testDir(); }
  void TearDown() override {
    zelframe::setRemoveFaultHook(nullptr);
    std::string cmd = "chmod -R u+rwx '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string p(const std::string& rel) const { return dir_ + "/" + rel; }
  void file(const std::string& rel, const std::string& content = "x") {
    FILE* f = std::fopen(p(rel).c_str(), "wb");
    ASSERT_NE(f, nullptr) << rel;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  void folder(const std::string& rel) { ASSERT_EQ(mkdir(p(rel).c_str(), 0755), 0) << rel; }
  bool isDir(const std::string& rel) const {
    struct stat st;
    return lstat(p(rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  bool there(const std::string& rel) const {
    struct stat st;
    return lstat(p(rel).c_str(), &st) == 0;
  }
  std::string dir_;
};

TEST_F(FileSystem, CreateDirectoryMakesEveryLevel) {
  EXPECT_TRUE(zelCreateDirectory(p("a/b/c").c_str()));
  EXPECT_TRUE(isDir("a") && isDir("a/b") && isDir("a/b/c"));
  struct stat st;
  ASSERT_EQ(stat(p("a/b/c").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "owner only";

  // Leading and trailing slash: the prefixes and the path itself, no more.
  EXPECT_TRUE(zelCreateDirectory(p("x/y/").c_str()));
  EXPECT_TRUE(isDir("x/y"));
  // Already there, or nothing to create.
  EXPECT_TRUE(zelCreateDirectory(p("a/b/c").c_str()));
  EXPECT_TRUE(zelCreateDirectory("/"));
  EXPECT_TRUE(zelCreateDirectory(""));
  EXPECT_FALSE(zelCreateDirectory(nullptr));
}

TEST_F(FileSystem, CreateDirectoryStopsAtFileInTheWay) {
  folder("a");
  file("a/b");
  EXPECT_FALSE(zelCreateDirectory(p("a/b/c").c_str()));
  EXPECT_TRUE(isDir("a"));
  EXPECT_FALSE(isDir("a/b"));
  EXPECT_FALSE(there("a/b/c"));
  file("stop");
  EXPECT_FALSE(zelCreateDirectory(p("stop").c_str()));
  EXPECT_FALSE(zelCreateDirectory(p("stop/q/").c_str()));
}

TEST_F(FileSystem, ExistenceTests) {
  file("f");
  folder("d");
  EXPECT_TRUE(zelCheckFileExist(p("f").c_str()));
  EXPECT_TRUE(zelCheckFileExist(p("d").c_str()));
  EXPECT_TRUE(zelCheckFolderExist(p("f").c_str()));  // the same test
  EXPECT_FALSE(zelCheckFileExist(p("none").c_str()));
  EXPECT_FALSE(zelCheckFileExist(nullptr));
  EXPECT_FALSE(zelCheckFolderExist(nullptr));
  EXPECT_TRUE(zelIsDirectory(p("d").c_str()));
  EXPECT_FALSE(zelIsDirectory(p("f").c_str()));
  EXPECT_FALSE(zelIsDirectory(p("none").c_str()));
  EXPECT_FALSE(zelIsDirectory(nullptr));
}

TEST_F(FileSystem, FilesInPath) {
  file("one");
  file(".hidden");
  folder("sub");
  std::vector<std::string> names = zelGetFilesInPath(dir_.c_str());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "one", "sub"}));
  EXPECT_TRUE(zelGetFilesInPath(p("none").c_str()).empty());
  EXPECT_TRUE(zelGetFilesInPath(p("one").c_str()).empty());
  EXPECT_TRUE(zelGetFilesInPath(nullptr).empty());
}

TEST_F(FileSystem, PathsRecursively) {
  file("only1");
  file("only2");
  EXPECT_TRUE(zelGetPathsInPathRecursively(dir_.c_str()).empty());

  ASSERT_TRUE(zelCreateDirectory(p("r/a/b").c_str()));
  file("r/a/b/f.txt");
  file("r/c.txt");
  EXPECT_EQ(zelGetPathsInPathRecursively(p("r").c_str()), (std::vector<std::string>{"a", "a/b"}));

  ASSERT_TRUE(zelCreateDirectory(p("r/a/b/c").c_str()));
  ASSERT_TRUE(zelCreateDirectory(p("r/d").c_str()));
  std::vector<std::string> all = zelGetPathsInPathRecursively(p("r").c_str());
  std::vector<std::string> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a", "a/b", "a/b/c", "d"}));
  // Each folder comes before what is inside it.
  auto at = [&](const std::string& s) { return std::find(all.begin(), all.end(), s) - all.begin(); };
  EXPECT_LT(at("a"), at("a/b"));
  EXPECT_LT(at("a/b"), at("a/b/c"));
  EXPECT_TRUE(zelGetPathsInPathRecursively(nullptr).empty());
}

TEST_F(FileSystem, PathsRecursivelyEndsOnLinkCycles) {
  ASSERT_TRUE(zelCreateDirectory(p("r/a").c_str()));
  ASSERT_EQ(symlink("..", p("r/a/up").c_str()), 0);
  std::vector<std::string> all = zelGetPathsInPathRecursively(p("r").c_str());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"a", "a/up"}));
}

TEST_F(FileSystem, DeleteTreesAndFiles) {
  ASSERT_TRUE(zelCreateDirectory(p("t/a/b").c_str()));
  file("t/a/b/f");
  file("t/g");
  file("t/.h");
  file("plain");
  EXPECT_FALSE(zelDeleteDirectory(p("plain").c_str()));
  EXPECT_TRUE(there("plain"));
  EXPECT_TRUE(zelDeleteFile(p("plain").c_str()));
  EXPECT_FALSE(there("plain"));

  EXPECT_TRUE(zelDeleteFile(p("t").c_str()));  // falls back to the tree
  EXPECT_FALSE(there("t"));

  ASSERT_TRUE(zelCreateDirectory(p("u/v").c_str()));
  EXPECT_TRUE(zelDeleteDirectory((p("u") + "/").c_str()));
  EXPECT_FALSE(there("u"));
  EXPECT_FALSE(zelDeleteDirectory(p("none").c_str()));
  EXPECT_FALSE(zelDeleteFile(p("none").c_str()));
  EXPECT_FALSE(zelDeleteFile(nullptr));
  EXPECT_FALSE(zelDeleteDirectory(nullptr));
}

TEST_F(FileSystem, DeleteNeverFollowsLinks) {
  ASSERT_TRUE(zelCreateDirectory(p("keep").c_str()));
  file("keep/precious");
  ASSERT_TRUE(zelCreateDirectory(p("t").c_str()));
  ASSERT_EQ(symlink(p("keep").c_str(), p("t/link").c_str()), 0);
  ASSERT_EQ(symlink(p("keep").c_str(), p("toplink").c_str()), 0);

  EXPECT_FALSE(zelDeleteDirectory(p("toplink").c_str()));
  EXPECT_TRUE(there("keep/precious"));
  EXPECT_TRUE(zelDeleteDirectory(p("t").c_str()));
  EXPECT_FALSE(there("t"));
  EXPECT_TRUE(there("keep/precious"));
}

// Removals the fault hook was asked about; it refuses the path in
// g_refused, or the very first one asked when g_refused is empty.
std::vector<std::string> g_asked;
std::string g_refused;
bool refuse(const char* path) {
  g_asked.push_back(path);
  return g_refused.empty() ? g_asked.size() == 1 : g_refused == path;
}

TEST_F(FileSystem, DeleteStopsAtFirstFailure) {
  // A refused file deep down: it and every folder above it stay.
  ASSERT_TRUE(zelCreateDirectory(p("t/locked").c_str()));
  file("t/locked/f");
  g_asked.clear();
  g_refused = p("t/locked/f");
  zelframe::setRemoveFaultHook(refuse);
  EXPECT_FALSE(zelDeleteDirectory(p("t").c_str()));
  EXPECT_TRUE(there("t/locked/f"));
  EXPECT_TRUE(isDir("t/locked"));

  // The first refusal ends the walk, whichever entry the system lists first.
  folder("u");
  for (const char* name : {"u/a", "u/b", "u/c"}) file(name);
  g_asked.clear();
  g_refused.clear();
  EXPECT_FALSE(zelDeleteDirectory(p("u").c_str()));
  EXPECT_EQ(g_asked.size(), 1u);
  for (const char* name : {"u/a", "u/b", "u/c"}) EXPECT_TRUE(there(name)) << name;

  // Without the hook the same trees go.
  zelframe::setRemoveFaultHook(nullptr);
  EXPECT_TRUE(zelDeleteDirectory(p("t").c_str()));
  EXPECT_TRUE(zelDeleteDirectory(p("u").c_str()));
}

TEST_F(FileSystem, FileStat) {
  file("f", std::string(1234, 'q'));
  struct utimbuf times = {1000000000, 1300000000};
  ASSERT_EQ(utime(p("f").c_str(), &times), 0);
  _ZEL_FILE_STATE st = {9, 9, 9};
  ASSERT_TRUE(zelGetFileStat(p("f").c_str(), &st));
  EXPECT_EQ(st.modifyTime, 1300000000u);
  EXPECT_EQ(st.otherTime, 0u);
  EXPECT_EQ(st.size, 1234u);
  EXPECT_FALSE(zelGetFileStat(p("f").c_str(), nullptr));
  EXPECT_FALSE(zelGetFileStat(p("none").c_str(), &st));
  EXPECT_FALSE(zelGetFileStat(nullptr, &st));
}

// The new content takes exactly the mode asked for, whatever the umask and
// whatever was there before; a link in the target's place is replaced, not
// followed; a failed write leaves the old file and no temporary behind.
TEST_F(FileSystem, AtomicWriteMakesAFreshFileOfItsOwn) {
  auto mode = [&](const std::string& rel) {
    struct stat st;
    return lstat(p(rel).c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
  };
  auto content = [&](const std::string& rel) {
    std::string s;
    if (FILE* f = std::fopen(p(rel).c_str(), "rb")) {
      char buf[64];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
      std::fclose(f);
    }
    return s;
  };
  file("old", "before");
  ASSERT_EQ(chmod(p("old").c_str(), 0644), 0);
  const mode_t mask = umask(0077);
  EXPECT_TRUE(zelWriteFileAtomically(p("old").c_str(), "after", 5, 0640));
  umask(mask);
  EXPECT_EQ(content("old"), "after");
  EXPECT_EQ(mode("old"), 0640u);

  file("target", "kept");
  ASSERT_EQ(symlink(p("target").c_str(), p("link").c_str()), 0);
  EXPECT_TRUE(zelWriteFileAtomically(p("link").c_str(), "new", 3, 0600));
  EXPECT_EQ(content("target"), "kept");
  EXPECT_EQ(content("link"), "new");
  EXPECT_EQ(mode("link"), 0600u);
  EXPECT_TRUE(zelWriteFileAtomically(p("empty").c_str(), nullptr, 0, 0600));
  EXPECT_EQ(content("empty"), "");

  EXPECT_FALSE(zelWriteFileAtomically(p("missing/f").c_str(), "x", 1, 0600));
  // A folder in the way: the rename fails after the temporary was written.
  folder("d");
  EXPECT_FALSE(zelWriteFileAtomically(p("d").c_str(), "x", 1, 0600));
  EXPECT_TRUE(isDir("d"));
  std::vector<std::string> names = zelGetFilesInPath(dir_.c_str());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"d", "empty", "link", "old", "target"}));
}

TEST_F(FileSystem, RootsComeFromSettings) {
  zelframe::Settings::set("zel.data_dir", p("data/"));
  zelframe::Settings::set("zel.res_root", p("bundle/"));
  zelframe::reloadStorageRoots();
  const std::string& flash = zelGetFlashResRoot();
  EXPECT_EQ(flash, p("data/Caches"));
  EXPECT_EQ(zelGetAppDataRoot(), flash);
  EXPECT_EQ(zelGetRomDataRoot(), p("data/Documents"));
  EXPECT_EQ(zelGetResRoot(), p("bundle"));
  EXPECT_TRUE(isDir("data/Caches"));
  EXPECT_TRUE(isDir("data/Documents"));
  EXPECT_EQ(zelGetApplicationSourceDir(), "");

  zelframe::Settings::set("zel.rom_root", p("rom"));
  zelframe::reloadStorageRoots();
  EXPECT_EQ(zelGetRomDataRoot(), p("rom"));
  EXPECT_EQ(&zelGetFlashResRoot(), &flash) << "references stay valid";

  zelframe::Settings::unset("zel.data_dir");
  zelframe::Settings::unset("zel.res_root");
  zelframe::Settings::unset("zel.rom_root");
  zelframe::Settings::set("zel.flash_root", p("f"));
  zelframe::Settings::set("zel.rom_root", p("r"));
  zelframe::reloadStorageRoots();
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string exeDir(exe, size_t(n));
  exeDir = exeDir.substr(0, exeDir.rfind('/'));
  EXPECT_EQ(zelGetResRoot(), exeDir);
  zelframe::Settings::unset("zel.flash_root");
  zelframe::Settings::unset("zel.rom_root");
}

}  // namespace
