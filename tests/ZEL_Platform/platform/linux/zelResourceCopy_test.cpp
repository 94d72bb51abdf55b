#include "ZEL_Platform/platform/zelResourceCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "support/fs/TestDir.h"

namespace {

struct Reply {
  int type;
  std::string text;
  int length;
};
std::vector<Reply> g_replies;
std::vector<Reply> g_otherReplies;

void onReply(int type, const char* data, int length) {
  g_replies.push_back({type, std::string(data, length), length});
}
void onOtherReply(int type, const char* data, int length) {
  g_otherReplies.push_back({type, std::string(data, length), length});
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
  zelCreateDirectory(path.substr(0, path.rfind('/')).c_str());
  std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names = zelGetFilesInPath(folder.c_str());
  std::sort(names.begin(), names.end());
  return names;
}

// Refuses every removal below the folder named here.
std::string g_guarded;
bool refuseGuarded(const char* path) {
  return std::string(path).compare(0, g_guarded.size(), g_guarded) == 0;
}

const char kRecord916[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>keyGameVersion</key><string>916</string></dict></plist>\n";

class ResourceCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = zeltest::testDir();
    bundle = base + "/bundle";
    caches = base + "/Caches";
    zelframe::Settings::set("zel.res_root", bundle);
    zelframe::Settings::set("zel.flash_root", caches);
    zelframe::reloadStorageRoots();
    zelCreateDirectory(caches.c_str());
    shipped = bundle + "/res/Varnok/ScreenSize.640x1024";
    writeText(shipped + "/Script/main.lua", "print('hi')");
    writeText(shipped + "/Script/ui/deep/w.lua", "w");
    writeText(shipped + "/ClientDataTable/items.tbl", std::string("\0\1\2", 3));
    writeText(shipped + "/Activity/a.txt", "act");
    writeText(shipped + "/Other/not-copied.txt", "x");
    target = caches + "/res/Varnok/ScreenSize.640x1024";
    g_replies.clear();
    g_otherReplies.clear();
  }
  void TearDown() override {
    zelframe::setRemoveFaultHook(nullptr);
    zelDeleteDirectory(base.c_str());
    zelframe::Settings::unset("zel.res_root");
    zelframe::Settings::unset("zel.flash_root");
    zelframe::reloadStorageRoots();
  }
  // Runs main-thread tasks until a reply arrives (bounded).
  bool waitForReply(const std::vector<Reply>& replies) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (replies.empty() && std::chrono::steady_clock::now() < deadline) {
      if (!zelframe::mainThreadTasks().execute()) std::this_thread::yield();
    }
    return !replies.empty();
  }
  std::string base, bundle, caches, shipped, target;
};

TEST_F(ResourceCopyTest, FirstStartCopiesThenSecondFindsNothingToDo) {
  EXPECT_EQ(zelGeneralPlatformRequest(1, nullptr, 0, onReply), 1);
  ASSERT_TRUE(waitForReply(g_replies));
  ASSERT_EQ(g_replies.size(), 1u);
  EXPECT_EQ(g_replies[0].type, 1);
  EXPECT_EQ(g_replies[0].text, "Copy");
  EXPECT_EQ(g_replies[0].length, 4);
  EXPECT_EQ(readText(target + "/Script/main.lua"), "print('hi')");
  EXPECT_EQ(readText(target + "/Script/ui/deep/w.lua"), "w");
  EXPECT_EQ(readText(target + "/ClientDataTable/items.tbl"), std::string("\0\1\2", 3));
  EXPECT_EQ(readText(target + "/Activity/a.txt"), "act");
  EXPECT_FALSE(exists(target + "/Other"));
  EXPECT_EQ(globalResponser.loadGameVersion(), 917);
  std::string record = readText(caches + "/gameVersion");
  EXPECT_NE(record.find("<key>keyGameVersion</key>"), std::string::npos);
  EXPECT_NE(record.find("<string>917</string>"), std::string::npos);

  // The second start answers at once, with the first four letters of "Nothing".
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_EQ(g_replies.size(), 2u);
  EXPECT_EQ(g_replies[1].text, "Noth");
  EXPECT_EQ(g_replies[1].length, 4);
  EXPECT_FALSE(globalResponser.isCopying());
}

TEST_F(ResourceCopyTest, OlderRecordReplacesTheWholeResourceFolder) {
  writeText(caches + "/gameVersion", kRecord916);
  writeText(caches + "/res/update/patch.bin", "old update");
  writeText(target + "/Script/stale.lua", "stale");
  EXPECT_EQ(globalResponser.loadGameVersion(), 916);
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_TRUE(waitForReply(g_replies));
  EXPECT_EQ(g_replies[0].text, "Copy");
  EXPECT_FALSE(exists(caches + "/res/update"));
  EXPECT_FALSE(exists(target + "/Script/stale.lua"));
  EXPECT_TRUE(exists(target + "/Script/main.lua"));
  EXPECT_EQ(globalResponser.loadGameVersion(), 917);
}

TEST_F(ResourceCopyTest, FailedCopyKeepsFolderAndRecordAndNextStartRetries) {
  writeText(caches + "/gameVersion", kRecord916);
  writeText(caches + "/res/update/patch.bin", "old update");
  writeText(target + "/Script/main.lua", "updated script");
  zelDeleteDirectory((shipped + "/Activity").c_str());
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_TRUE(waitForReply(g_replies));
  EXPECT_EQ(g_replies[0].text, "Fail");
  EXPECT_EQ(g_replies[0].length, 4);
  EXPECT_EQ(globalResponser.loadGameVersion(), 916);
  // The downloaded updates are still there, as the record says.
  EXPECT_EQ(readText(caches + "/res/update/patch.bin"), "old update");
  EXPECT_EQ(readText(target + "/Script/main.lua"), "updated script");
  EXPECT_EQ(entries(caches), (std::vector<std::string>{"gameVersion", "res"})) << "no half copy is left";

  writeText(shipped + "/Activity/a.txt", "act");
  g_replies.clear();
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_TRUE(waitForReply(g_replies));
  EXPECT_EQ(g_replies[0].text, "Copy");
  EXPECT_EQ(readText(target + "/Activity/a.txt"), "act");
  EXPECT_EQ(readText(target + "/Script/main.lua"), "print('hi')");
  EXPECT_FALSE(exists(caches + "/res/update"));
}

TEST_F(ResourceCopyTest, LeftoversOfAnEarlierCopyAreClearedFirst) {
  writeText(caches + "/res.copying/res/Varnok/ScreenSize.640x1024/Script/half.lua", "half");
  writeText(caches + "/res.old/update/patch.bin", "old");
  writeText(caches + "/res/update/patch.bin", "old update");
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_TRUE(waitForReply(g_replies));
  EXPECT_EQ(g_replies[0].text, "Copy");
  EXPECT_EQ(entries(caches), (std::vector<std::string>{"gameVersion", "res"}));
  EXPECT_EQ(entries(target + "/Script"), (std::vector<std::string>{"main.lua", "ui"}));
}

TEST_F(ResourceCopyTest, LeftoversThatCannotBeClearedFailTheCopy) {
  writeText(caches + "/res.copying/stuck.txt", "stuck");
  writeText(caches + "/res/update/patch.bin", "old update");
  g_guarded = caches + "/res.copying";
  zelframe::setRemoveFaultHook(refuseGuarded);
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  bool replied = waitForReply(g_replies);
  zelframe::setRemoveFaultHook(nullptr);
  ASSERT_TRUE(replied);
  EXPECT_EQ(g_replies[0].text, "Fail");
  EXPECT_EQ(readText(caches + "/res/update/patch.bin"), "old update");
  EXPECT_EQ(globalResponser.loadGameVersion(), -1);
}

TEST_F(ResourceCopyTest, TargetThatCannotBeMadeFails) {
  // A file where the writable root should be: nothing can go below it.
  zelDeleteDirectory(caches.c_str());
  writeText(caches, "not a folder");
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  ASSERT_TRUE(waitForReply(g_replies));
  EXPECT_EQ(g_replies[0].text, "Fail");
  EXPECT_EQ(readText(caches), "not a folder");
}

TEST_F(ResourceCopyTest, SecondRequestDuringACopyOnlyTakesOverTheReply) {
  zelGeneralPlatformRequest(1, nullptr, 0, onReply);
  zelGeneralPlatformRequest(1, nullptr, 0, onOtherReply);
  ASSERT_TRUE(waitForReply(g_otherReplies));
  EXPECT_TRUE(g_replies.empty());
  ASSERT_EQ(g_otherReplies.size(), 1u);
  EXPECT_EQ(g_otherReplies[0].text, "Copy");
  // Only one copy ran: no second reply is queued.
  while (zelframe::mainThreadTasks().execute()) {
  }
  EXPECT_EQ(g_otherReplies.size(), 1u);
}

TEST_F(ResourceCopyTest, OtherRequestTypesDoNothing) {
  EXPECT_EQ(zelGeneralPlatformRequest(2, "x", 1, onReply), 2);
  EXPECT_EQ(zelGeneralPlatformRequest(0, nullptr, 0, onReply), 0);
  while (zelframe::mainThreadTasks().execute()) {
  }
  EXPECT_TRUE(g_replies.empty());
  EXPECT_FALSE(exists(target));
}

TEST_F(ResourceCopyTest, UnusableRecordsCountAsMinusOne) {
  struct Case {
    const char* name;
    std::string content;
    int version;
  };
  const Case cases[] = {
      {"empty", "", -1},
      {"garbage", "\x01\x02garbage", -1},
      {"wrong key", "<plist version=\"1.0\"><dict><key>v</key><string>917</string></dict></plist>", -1},
      {"number node",
       "<plist version=\"1.0\"><dict><key>keyGameVersion</key><integer>917</integer></dict></plist>", -1},
      {"not decimal",
       "<plist version=\"1.0\"><dict><key>keyGameVersion</key><string>9x</string></dict></plist>", -1},
      {"array", "<plist version=\"1.0\"><array><string>917</string></array></plist>", -1},
      // A NUL inside the text once tripped an assertion in the plist reader.
      {"nul in the text",
       std::string("<plist version=\"1.0\"><dict><key>keyGameVersion</key><string>9\0"
                   "17</string></dict></plist>",
                   88),
       -1},
      {"oversized", std::string(kRecord916) + std::string(100000, ' '), -1},
      {"good", kRecord916, 916},
  };
  EXPECT_EQ(globalResponser.loadGameVersion(), -1);  // no record at all
  for (const Case& c : cases) {
    writeText(caches + "/gameVersion", c.content);
    EXPECT_EQ(globalResponser.loadGameVersion(), c.version) << c.name;
  }
  EXPECT_TRUE(globalResponser.saveGameVersion(12));
  EXPECT_EQ(globalResponser.loadGameVersion(), 12);
}

}  // namespace
