#include "base/util/PrivateFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fs/TestDir.h"

using zelframe::openPrivateFile;
using zelframe::writePrivateFile;

namespace {

std::string p(const std::string& name) { return zeltest::testFile(name); }

void put(const std::string& name, const std::string& text, mode_t mode) {
  FILE* f = std::fopen(p(name).c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  ASSERT_EQ(0, ::chmod(p(name).c_str(), mode));
}

std::string content(const std::string& name) {
  FILE* f = std::fopen(p(name).c_str(), "rb");
  if (!f) return "<none>";
  std::string s;
  char b[64];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
  std::fclose(f);
  return s;
}

// The permission bits, or -1 when nothing is there.
int modeOf(const std::string& name) {
  struct stat st;
  return ::lstat(p(name).c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  DIR* d = ::opendir(zeltest::testDir().c_str());
  while (dirent* e = d ? ::readdir(d) : nullptr)
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
  if (d) ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// Whatever the umask and whatever was there, a whole write leaves the
// owner's file alone: a planted link is replaced, never followed.
TEST(PrivateFile, AWholeWriteIsTheOwnersAloneAndLeavesNoTemporary) {
  const mode_t mask = ::umask(0);
  put("shared", "old", 0644);
  EXPECT_TRUE(writePrivateFile(p("shared"), "new", 3));
  put("target", "kept", 0644);
  ASSERT_EQ(0, ::symlink(p("target").c_str(), p("planted").c_str()));
  EXPECT_TRUE(writePrivateFile(p("planted"), "mine", 4));
  EXPECT_FALSE(writePrivateFile(p("missing/file"), "x", 1));
  ::umask(mask);
  EXPECT_EQ("new", content("shared"));
  EXPECT_EQ(0600, modeOf("shared"));
  EXPECT_EQ("kept", content("target"));
  EXPECT_EQ(0644, modeOf("target"));
  EXPECT_EQ("mine", content("planted"));
  EXPECT_EQ(0600, modeOf("planted"));
  EXPECT_EQ((std::vector<std::string>{"planted", "shared", "target"}), names());
}

// Files written in place: each mode on a missing file, on one of another
// mode, and through a link (refused, the target untouched).
TEST(PrivateFile, InPlaceOpensNeverFollowALinkAndTightenTheMode) {
  struct Case {
    const char* mode;
    const char* before;  // "missing", "shared" (0644, "old") or "link" (to a 0644 "old")
    bool opens;
    const char* after;  // the content once "+" is written, as the file reads then
    int fileMode;
  };
  const Case cases[] = {
      {"wb", "missing", true, "+", 0600},      {"wb", "shared", true, "+", 0600},
      {"wb", "link", false, nullptr, 0},       {"ab", "missing", true, "+", 0600},
      {"ab", "shared", true, "old+", 0600},    {"ab", "link", false, nullptr, 0},
      {"rb+", "missing", false, nullptr, -1},  {"rb+", "shared", true, "+ld", 0600},
      {"rb+", "link", false, nullptr, 0},      {"wbx", "missing", true, "+", 0600},
      {"wbx", "shared", false, nullptr, 0644}, {"wb+", "shared", true, "+", 0600},
      {"a+", "shared", true, "old+", 0600},    {"rb", "shared", true, "old", 0644},
  };
  const mode_t mask = ::umask(0);
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "f" + std::to_string(i++);
    std::string target = name + ".target";
    std::string what = std::string(c.mode) + " on " + c.before;
    if (std::string(c.before) == "shared") put(name, "old", 0644);
    if (std::string(c.before) == "link") {
      put(target, "old", 0644);
      ASSERT_EQ(0, ::symlink(p(target).c_str(), p(name).c_str()));
    }
    FILE* f = openPrivateFile(p(name), c.mode);
    EXPECT_EQ(c.opens, f != nullptr) << what;
    if (f) {
      if (c.mode[0] != 'r' || std::string(c.mode).find('+') != std::string::npos) std::fputs("+", f);
      EXPECT_EQ(0, std::fclose(f)) << what;
      EXPECT_EQ(c.after, content(name)) << what;
    }
    if (std::string(c.before) == "link") {
      EXPECT_EQ("old", content(target)) << what;
      EXPECT_EQ(0644, modeOf(target)) << what;
    } else {
      EXPECT_EQ(c.fileMode, modeOf(name)) << what;
    }
  }
  ::umask(mask);
  EXPECT_EQ(nullptr, openPrivateFile(p("bad"), "q"));
  EXPECT_EQ(nullptr, openPrivateFile("", "wb"));
}

}  // namespace
