// Which file of a table holds a key, read whole; names that choose no key;
// reads that stay below the table root.
#include "client/Scene/DBSearcher/FileSearcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "base/system/zelFileSystem.h"
#include "support/table/TableWriter.h"

namespace {

using zelframe::FileSearcher;
using zeltest::TableBytes;

TableBytes bytesOf(const std::string& text) { return TableBytes(text.begin(), text.end()); }

std::string loaded(FileSearcher& fs, int key) {
  int len = -7;
  const char* data = fs.loadData(&len, key);
  if (!data) return len == -7 ? "<null>" : "<null, length written>";
  return std::string(data, size_t(len));
}

TEST(FileDataInfo, RangeFromName) {
  struct Case {
    const char* name;
    int from, to;
  } cases[] = {
      {"7.d", 7, 7},
      {"100_199.d", 100, 199},
      {"1_999.d", 1, 999},
      {"0.d", 0, 0},
      {"_5.d", 0, 5},      // an empty part reads 0
      {"100_.d", 100, 0},  // covers nothing
      {".d", 0, 0},
      {"12_abc.d", -1, -1},
      {"abc.d", -1, -1},
      {"12_34", -1, -1},  // no extension
      {"7", -1, -1},
      {"-3.d", -1, -1},  // a sign is not a digit
      {"general_level.d", -1, -1},
      {"skill.d", -1, -1},
      {"3_4_5.d", -1, -1},     // the first "_" separates, "4_5" is no number
      {"5.1.d", -1, -1},       // the last "." is the extension's
      {"\xb6\xfe.d", -1, -1},  // GBK bytes are not digits
      {"99999999999.d", INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    FileSearcher::FileDataInfo info;
    info.init(c.name);
    EXPECT_EQ(info.from, c.from) << c.name;
    EXPECT_EQ(info.to, c.to) << c.name;
  }
}

TEST(FileDataInfo, DigitTest) {
  EXPECT_TRUE(FileSearcher::FileDataInfo::isNum("abc", 0, 0));
  EXPECT_TRUE(FileSearcher::FileDataInfo::isNum("abc", 1, -2));
  EXPECT_TRUE(FileSearcher::FileDataInfo::isNum("a12", 1, 2));
  EXPECT_FALSE(FileSearcher::FileDataInfo::isNum("a12", 0, 2));
  // Positions past the end are not looked at.
  EXPECT_TRUE(FileSearcher::FileDataInfo::isNum("12", 0, 5));
  EXPECT_FALSE(FileSearcher::FileDataInfo::isNum("1\x80", 0, 2));
}

struct FileSearcherTest : ::testing::Test {
  zeltest::TableRoot tables;
};

TEST_F(FileSearcherTest, ChapterFolderChoosesTheFileOfTheKey) {
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(tables.writeBytes("quest/" + std::to_string(i) + ".d", bytesOf("ch" + std::to_string(i))));
  FileSearcher fs("quest/", true);
  EXPECT_EQ(fs.fullPath(), tables.root() + "quest/");
  EXPECT_EQ(loaded(fs, 2), "ch2");
  EXPECT_EQ(fs.lastPath(), tables.path("quest/2.d"));
  EXPECT_EQ(loaded(fs, 3), "<null>");
  EXPECT_EQ(fs.getFilesCount(), 3);
}

TEST_F(FileSearcherTest, UnparsedNamesCountButAreNeverChosen) {
  ASSERT_TRUE(tables.writeBytes("general/1_999.d", bytesOf("low")));
  ASSERT_TRUE(tables.writeBytes("general/1000_1999.d", bytesOf("high")));
  ASSERT_TRUE(tables.writeBytes("general/general_level.d", bytesOf("levels")));
  FileSearcher fs("general/", true);
  EXPECT_EQ(loaded(fs, 1000), "high");
  EXPECT_EQ(loaded(fs, 999), "low");
  EXPECT_EQ(loaded(fs, 0), "<null>");
  EXPECT_EQ(loaded(fs, 2000), "<null>");
  EXPECT_EQ(fs.getFilesCount(), 3);
  for (const auto& e : fs.entries())
    if (e.path == tables.path("general/general_level.d")) {
      EXPECT_EQ(e.from, -1);
      EXPECT_EQ(e.to, -1);
    }

  for (const char* name : {"12_abc.d", "abc.d", "12_34", "-3.d"})
    ASSERT_TRUE(tables.writeBytes(std::string("odd/") + name, bytesOf(name)));
  FileSearcher odd("odd/", true);
  for (int key : {0, 3, 12, 34}) EXPECT_EQ(loaded(odd, key), "<null>") << key;
  EXPECT_EQ(odd.getFilesCount(), 4);
}

TEST_F(FileSearcherTest, OverlappingRangesGoToTheFileListedFirst) {
  ASSERT_TRUE(tables.writeBytes("buff/0_50.d", bytesOf("a")));
  ASSERT_TRUE(tables.writeBytes("buff/40_90.d", bytesOf("b")));
  std::vector<std::string> names = zelGetFilesInPath((tables.root() + "buff/").c_str());
  ASSERT_EQ(names.size(), 2u);
  const std::string first = names[0] == "0_50.d" ? "a" : "b";
  FileSearcher fs("buff/", true);
  EXPECT_EQ(loaded(fs, 45), first);
  EXPECT_EQ(loaded(fs, 10), "a");
  EXPECT_EQ(loaded(fs, 60), "b");
}

TEST_F(FileSearcherTest, SingleFileAnswersTheWholeTableKeyOnly) {
  ASSERT_TRUE(tables.writeBytes("rank.d", bytesOf("ranks")));
  FileSearcher fs("rank.d", false);
  EXPECT_EQ(loaded(fs, FileSearcher::kWholeTableKey), "ranks");
  EXPECT_EQ(loaded(fs, 0), "<null>");
  EXPECT_EQ(loaded(fs, 3), "<null>");
  EXPECT_EQ(fs.getFilesCount(), 1);

  FileSearcher missing("level.d", false);
  EXPECT_EQ(loaded(missing, FileSearcher::kWholeTableKey), "<null>");
  EXPECT_EQ(missing.getFilesCount(), 1);

  ASSERT_TRUE(tables.writeBytes("empty.d", TableBytes()));
  FileSearcher empty("empty.d", false);
  EXPECT_EQ(loaded(empty, FileSearcher::kWholeTableKey), "");
}

TEST_F(FileSearcherTest, FolderMissingAtTheFirstLookUpStaysEmpty) {
  FileSearcher fs("npc/", true);
  EXPECT_EQ(loaded(fs, 1), "<null>");
  EXPECT_EQ(fs.getFilesCount(), 0);
  ASSERT_TRUE(tables.writeBytes("npc/1.d", bytesOf("late")));
  EXPECT_EQ(loaded(fs, 1), "<null>");
  EXPECT_EQ(fs.getFilesCount(), 0);
  FileSearcher fresh("npc/", true);
  EXPECT_EQ(loaded(fresh, 1), "late");
}

TEST_F(FileSearcherTest, ReadsStayBelowTheTableRoot) {
  const std::string secret = tables.outside("secret.d");
  ASSERT_TRUE(zeltest::writeFileBytes(secret, bytesOf("secret")));
  ASSERT_TRUE(tables.writeBytes("inner/1.d", bytesOf("inner")));
  ASSERT_TRUE(zelCreateDirectory(tables.outside("elsewhere").c_str()));
  ASSERT_TRUE(zeltest::writeFileBytes(tables.outside("elsewhere/1.d"), bytesOf("elsewhere")));

  // Links in a folder table: one leading out, one to a file of the tables.
  ASSERT_TRUE(tables.writeBytes("soul/1.d", bytesOf("one")));
  ASSERT_EQ(symlink(secret.c_str(), tables.path("soul/2.d").c_str()), 0);
  ASSERT_EQ(symlink(tables.path("inner/1.d").c_str(), tables.path("soul/3.d").c_str()), 0);
  // A folder that is no file.
  ASSERT_TRUE(zelCreateDirectory(tables.path("soul/4.d").c_str()));
  FileSearcher soul("soul/", true);
  EXPECT_EQ(loaded(soul, 1), "one");
  EXPECT_EQ(loaded(soul, 2), "<null>");
  EXPECT_EQ(loaded(soul, 3), "inner");
  EXPECT_EQ(loaded(soul, 4), "<null>");
  EXPECT_EQ(soul.getFilesCount(), 4);

  // A table folder that is a link out of the root, a single file that is
  // one, and relative paths that climb out.
  ASSERT_EQ(symlink(tables.outside("elsewhere").c_str(), tables.path("dropbox").c_str()), 0);
  FileSearcher dropbox("dropbox/", true);
  EXPECT_EQ(loaded(dropbox, 1), "<null>");
  EXPECT_EQ(dropbox.getFilesCount(), 0);
  ASSERT_EQ(symlink(secret.c_str(), tables.path("item.d").c_str()), 0);
  FileSearcher item("item.d", false);
  EXPECT_EQ(loaded(item, FileSearcher::kWholeTableKey), "<null>");
  FileSearcher climbing("../../../../../secret.d", false);
  EXPECT_EQ(climbing.fullPath(), tables.root() + "../../../../../secret.d");
  EXPECT_EQ(loaded(climbing, FileSearcher::kWholeTableKey), "<null>");
  FileSearcher climbingFolder("../../../../../elsewhere/", true);
  EXPECT_EQ(loaded(climbingFolder, 1), "<null>");
}

}  // namespace
