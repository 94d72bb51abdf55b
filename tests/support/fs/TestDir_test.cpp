#include "support/fs/TestDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

TEST(TestDir, OneFolderPerTestNamedAfterTestAndProcess) {
  const std::string d = zeltest::testDir();
  EXPECT_EQ(zeltest::testDir(), d);
  EXPECT_EQ(zeltest::testFile("a.bin"), d + "/a.bin");
  struct stat st;
  ASSERT_EQ(stat(d.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(d.find("TestDir.OneFolderPerTestNamedAfterTestAndProcess"), std::string::npos) << d;
  EXPECT_NE(d.find("-" + std::to_string(getpid()) + "-"), std::string::npos) << d;
  std::ofstream(zeltest::testFile("a.bin")) << "x";
  EXPECT_TRUE(exists(d + "/a.bin"));
}

TEST(TestDir, FolderFollowsTmpdir) {
  const std::string d = zeltest::testDir();
  const char* base = std::getenv("TMPDIR");
  const std::string want = std::string(base && *base ? base : "/tmp") + "/zeltest-";
  EXPECT_EQ(d.rfind(want, 0), 0u) << d;
}

// The two cases below each leave a folder with a locked sub-folder behind
// and check that the other's is gone, whichever runs first.
std::string g_leftBy[2];

void leaveAndCheck(int self) {
  const std::string other = g_leftBy[1 - self];
  if (!other.empty()) {
    EXPECT_FALSE(exists(other)) << other;
  }
  const std::string d = zeltest::testDir();
  for (const std::string& seen : g_leftBy) EXPECT_NE(d, seen);
  ASSERT_EQ(mkdir((d + "/locked").c_str(), 0700), 0);
  std::ofstream(d + "/locked/f.txt") << "x";
  ASSERT_EQ(chmod((d + "/locked").c_str(), 0), 0);
  g_leftBy[self] = d;
}

TEST(TestDir, RemovedAfterTheTestFirst) { leaveAndCheck(0); }
TEST(TestDir, RemovedAfterTheTestSecond) { leaveAndCheck(1); }

}  // namespace
