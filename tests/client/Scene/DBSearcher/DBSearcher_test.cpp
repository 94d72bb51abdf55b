// Cached look-ups over table files written by the table writer: what is
// read when, what enters the cache, and the computations over whole tables.
#include "client/Scene/DBSearcher/DBSearcher.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "support/table/TableWriter.h"

namespace {

using namespace GameDBConfigProto;
using namespace ClientDataTable;
using zelframe::DBSearcher;
using zeltest::TableBytes;
using zeltest::TableRows;

struct DBSearcherTest : ::testing::Test {
  DBSearcherTest() { DBSearcher::destroyInstance(); }
  ~DBSearcherTest() override { DBSearcher::destroyInstance(); }
  DBSearcher* db() { return DBSearcher::sharedInstance(); }

  zeltest::TableRoot tables;
};

// Log lines of the searcher, kept from standard error while it lives.
struct LogCapture {
  LogCapture() {
    zelframe::setLogHook(
        [this](int, const char* tag, const char* text) { lines.push_back(std::string(tag) + " " + text); });
    zelframe::setLogToStderr(false);
  }
  ~LogCapture() {
    zelframe::setLogHook(nullptr);
    zelframe::setLogToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> lines;
};

// A table file that does not decode, and the reason its log line gives.
struct BrokenFile {
  const char* what;
  TableBytes bytes;
  const char* reason;
};

TRank rank(int id, int genExp, int equipExp) {
  TRank r;
  r.iID = id;
  r.iGenExp = genExp;
  r.iEquipExp = equipExp;
  return r;
}

TErrorInfo error(int code, const std::string& text) {
  TErrorInfo e;
  e.iID = code;
  e.sErrorDesc = text;
  return e;
}

TSkill skillLevel(int group, int level, int exp, int finalSkill = 0) {
  TSkill s;
  s.iGroup = group;
  s.iLevel = level;
  s.iSkillExp = exp;
  s.iFinalSkill = finalSkill;
  s.sName = "L" + std::to_string(level);
  return s;
}

// Five ranks 0..4, each needing 100 hero and 10 equipment experience.
TableRows<TDRank> fiveRanks() {
  TableRows<TDRank> rows;
  for (int k = 0; k < 5; ++k) rows[k] = rank(k, 100, 10);
  return rows;
}

TEST_F(DBSearcherTest, SingleFileTableIsReadOnceForEveryKey) {
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", fiveRanks()));
  ASSERT_NE(db()->searchRank(3), nullptr);
  // Whatever the file says now, the rows came in at the first miss.
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{5, rank(5, 0, 0)}}));
  ASSERT_NE(db()->searchRank(4), nullptr);
  EXPECT_EQ(db()->searchRank(4)->iGenExp, 100);
  EXPECT_EQ(db()->searchRank(5), nullptr);
}

TEST_F(DBSearcherTest, SingleFileMissAfterTheLoadReadsNothing) {
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", fiveRanks()));
  // The first look-up misses, yet loads the table.
  EXPECT_EQ(db()->searchRank(99), nullptr);
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{99, rank(99, 1, 1)}}));
  EXPECT_EQ(db()->searchRank(99), nullptr);
  ASSERT_NE(db()->searchRank(2), nullptr);
  EXPECT_EQ(db()->searchRank(2)->iID, 2);
}

TEST_F(DBSearcherTest, SingleFileThatCouldNotBeReadIsLookedForAgain) {
  EXPECT_EQ(db()->searcheItem(1), nullptr);
  TItem item;
  item.sName = "bag";
  ASSERT_TRUE(tables.writeFile<TDItem>("item.d", {{1, item}}));
  ASSERT_NE(db()->searcheItem(1), nullptr);
  EXPECT_EQ(db()->searcheItem(1)->sName, "bag");
}

TEST_F(DBSearcherTest, FolderTableReadsOneRangeFilePerMissedRange) {
  TableRows<TDErrorInfo> rows;
  for (int code = 0; code < 30; ++code) rows[code] = error(code, "e" + std::to_string(code));
  ASSERT_TRUE(tables.writeRanges<TDErrorInfo>("errorinfo/", rows, 0, 10, 3));
  ASSERT_NE(db()->searchError(12), nullptr);
  EXPECT_EQ(db()->searchError(12)->sErrorDesc, "e12");
  // The rows of the file came with it; the other files were not read.
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 10, 19, {}));
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 20, 29, {{25, error(25, "changed")}}));
  EXPECT_EQ(db()->searchError(17)->sErrorDesc, "e17");
  EXPECT_EQ(db()->searchError(25)->sErrorDesc, "changed");
  // A code the range file lacks is not cached: it is read again each time.
  EXPECT_EQ(db()->searchError(24), nullptr);
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 20, 29, {{24, error(24, "now")}}));
  EXPECT_EQ(db()->searchError(24)->sErrorDesc, "now");
  EXPECT_EQ(db()->searchError(40), nullptr);
}

TEST_F(DBSearcherTest, FolderTableOverTheCapacityEvictsOneEntryPerNewRow) {
  TableRows<TDErrorInfo> big, next;
  for (int code = 0; code < 10000; ++code) big[code] = error(code, "");
  for (int code = 10000; code < 10100; ++code) next[code] = error(code, "");
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 0, 9999, big));
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 10000, 10099, next));
  ASSERT_NE(db()->searchError(5), nullptr);      // 10000 rows, code 5 refreshed last
  ASSERT_NE(db()->searchError(10050), nullptr);  // 100 more rows, 100 evictions
  // With the files gone only the cache answers. Codes 0..4 were the oldest
  // lowest keys; once code 5 (fresh) is lowest, the last older entries in
  // key order go: 9999 down to 9905.
  ASSERT_TRUE(tables.writeBytes("errorinfo/0_9999.d", TableBytes()));
  ASSERT_TRUE(tables.writeBytes("errorinfo/10000_10099.d", TableBytes()));
  LogCapture quiet;
  struct {
    int code;
    bool cached;
  } cases[] = {{0, false},    {4, false},    {5, true},     {6, true},    {9904, true},
               {9905, false}, {9999, false}, {10000, true}, {10099, true}};
  for (const auto& c : cases) EXPECT_EQ(db()->searchError(c.code) != nullptr, c.cached) << c.code;
  // An evicted code is read again from its file.
  big[0] = error(0, "back");
  ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 0, 9999, big));
  ASSERT_NE(db()->searchError(0), nullptr);
  EXPECT_EQ(db()->searchError(0)->sErrorDesc, "back");
  EXPECT_EQ(db()->searchError(5)->sErrorDesc, "");
}

// A file may hold a key of another file's range: the row read first stays,
// whichever file that was, and the rest of the later file still comes in.
TEST_F(DBSearcherTest, AKeyInTwoFilesKeepsTheRowReadFirst) {
  TableRows<TDErrorInfo> low, high;
  for (int code = 0; code < 10; ++code) low[code] = error(code, "low");
  low[15] = error(15, "in the low file");
  for (int code = 10; code < 20; ++code) high[code] = error(code, "high");
  ASSERT_TRUE(tables.writeFile<TDErrorInfo>("errorinfo/0_9.d", low));
  ASSERT_TRUE(tables.writeFile<TDErrorInfo>("errorinfo/10_19.d", high));
  struct Case {
    int first, second;
    const char* fifteen;
  } cases[] = {{5, 12, "in the low file"}, {12, 5, "high"}};
  for (const Case& c : cases) {
    DBSearcher::destroyInstance();
    ASSERT_NE(db()->searchError(c.first), nullptr);
    ASSERT_NE(db()->searchError(c.second), nullptr);
    for (int code : {0, 9, 10, 14, 16, 19}) EXPECT_NE(db()->searchError(code), nullptr) << code;
    ASSERT_NE(db()->searchError(15), nullptr);
    EXPECT_EQ(db()->searchError(15)->sErrorDesc, c.fifteen) << c.first;
  }
}

// A range file that is empty or cut short, beside one already cached:
// its keys answer nothing, the cached rows stay, and nothing crashes.
TEST_F(DBSearcherTest, ABrokenRangeFileLeavesTheCachedRows) {
  TableRows<TDErrorInfo> rows;
  for (int code = 0; code < 20; ++code) rows[code] = error(code, "e" + std::to_string(code));
  TableBytes whole = zeltest::tableFileBytes<TDErrorInfo>(
      {{10, error(10, "ten")}, {11, error(11, "eleven")}, {12, error(12, "twelve")}});
  BrokenFile cases[] = {
      {"empty", {}, "require field not exist, tag: 0"},
      {"cut in the last row", TableBytes(whole.begin(), whole.end() - 3), "buffer overflow"},
  };
  for (const BrokenFile& c : cases) {
    DBSearcher::destroyInstance();
    ASSERT_TRUE(tables.writeRangeFile<TDErrorInfo>("errorinfo/", 0, 9, rows));
    ASSERT_TRUE(tables.writeBytes("errorinfo/10_19.d", c.bytes));
    ASSERT_NE(db()->searchError(3), nullptr) << c.what;
    LogCapture log;
    EXPECT_EQ(db()->searchError(10), nullptr) << c.what;
    EXPECT_EQ(db()->searchError(11), nullptr) << c.what;
    ASSERT_FALSE(log.lines.empty()) << c.what;
    EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    for (int code = 0; code < 10; ++code) {
      ASSERT_NE(db()->searchError(code), nullptr) << c.what << " " << code;
      EXPECT_EQ(db()->searchError(code)->sErrorDesc, "e" + std::to_string(code));
    }
    // Mended, the file is read again.
    ASSERT_TRUE(tables.writeBytes("errorinfo/10_19.d", whole));
    ASSERT_NE(db()->searchError(12), nullptr) << c.what;
    EXPECT_EQ(db()->searchError(12)->sErrorDesc, "twelve");
  }
}

TEST_F(DBSearcherTest, FileThatFailsToDecodeIsLoggedAndAnswersNothing) {
  LogCapture log;
  std::vector<std::string>& lines = log.lines;
  BrokenFile cases[] = {
      {"empty file", {}, "require field not exist, tag: 0"},
      {"no map at tag 0", {0x18, 0x0C}, "require field not exist, tag: 0"},
      {"tag 0 of another type", {0x06, 0x01, 'x'}, "read 'map' type mismatch"},
      {"negative map size", {0x08, 0x00, 0xFF}, "invalid map"},
      {"truncated row", {0x08, 0x00, 0x01, 0x00, 0x07, 0x1A, 0x00}, "buffer overflow"},
  };
  for (const BrokenFile& c : cases) {
    DBSearcher::destroyInstance();
    lines.clear();
    ASSERT_TRUE(tables.writeBytes("buff/7.d", c.bytes));
    ASSERT_TRUE(tables.writeBytes("item.d", c.bytes));
    EXPECT_EQ(db()->searchBuf(7), nullptr) << c.what;
    EXPECT_EQ(db()->searcheItem(7), nullptr) << c.what;
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_NE(lines[0].find(tables.path("buff/7.d")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(tables.path("item.d")), std::string::npos) << lines[1];
  }
  // A good file beside a broken one still answers.
  TBuff b;
  b.iID = 8;
  b.fValue = 0.25f;
  ASSERT_TRUE(tables.writeIdFile<TDBuff>("buff/", 8, {{8, b}}));
  DBSearcher::destroyInstance();
  ASSERT_NE(db()->searchBuf(8), nullptr);
  EXPECT_EQ(db()->searchBuf(8)->fValue, 0.25f);
}

// A broken file is read once: further look-ups, of the same key or another
// the file covers, neither read nor log it again until the file changes.
TEST_F(DBSearcherTest, AFileThatFailedIsNotReadAgainUntilItChanges) {
  TBuff b;
  b.iID = 7;
  b.fValue = 0.5f;
  TItem item;
  item.sName = "bag";
  struct Case {
    const char* file;
    std::function<bool()> found;
    std::function<bool()> writeGood;
  } cases[] = {
      {"buff/7.d", [this] { return db()->searchBuf(7) != nullptr; },
       [&] {
         return tables.writeIdFile<TDBuff>("buff/", 7, {{7, b}});
       }},
      {"item.d", [this] { return db()->searcheItem(7) != nullptr || db()->searcheItem(8) != nullptr; },
       [&] {
         return tables.writeFile<TDItem>("item.d", {{7, item}});
       }},
  };
  for (const Case& c : cases) {
    DBSearcher::destroyInstance();
    LogCapture log;
    ASSERT_TRUE(tables.writeBytes(c.file, {0x08, 0x00, 0xFF}));
    for (int i = 0; i < 50; ++i) {
      EXPECT_FALSE(c.found()) << c.file;
      // Held-back repeats of a line are counted out here.
      zelframe::flushLog();
    }
    EXPECT_EQ(log.lines.size(), 1u) << c.file << ": " << log.lines.back();
    ASSERT_TRUE(c.writeGood());
    EXPECT_TRUE(c.found()) << c.file;
  }
}

TEST_F(DBSearcherTest, ARequiredFieldMissingFailsTheFile) {
  // A row whose only field is the key, at tag 0, is fine: every row field
  // is optional; the file's own map is the required one.
  ASSERT_TRUE(tables.writeBytes("currency.d", {0x08, 0x00, 0x01, 0x00, 0x03, 0x1A, 0x00, 0x03, 0x0B}));
  ASSERT_NE(db()->searchCurrency(3), nullptr);
  EXPECT_EQ(db()->searchCurrency(3)->iID, 3);
  EXPECT_EQ(db()->searchCurrency(3)->sName, "");
  LogCapture quiet;
  ASSERT_TRUE(tables.writeBytes("develop.d", {0x16, 0x01, 'x'}));
  EXPECT_EQ(db()->searchDevelop(0), nullptr);
}

TEST_F(DBSearcherTest, TwoKeyTables) {
  TableRows<TDSkill> levels;
  for (int l = 1; l <= 2; ++l) levels[l] = skillLevel(40007, l, 100);
  EXPECT_EQ(db()->searchSkill(40007, 1), nullptr);  // no file covers the skill
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40007, levels));
  DBSearcher::destroyInstance();
  TSkill* one = db()->searchSkill(40007, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->sName, "L1");
  // A level the file lacks: null, and the skill's cache is left as it was.
  EXPECT_EQ(db()->searchSkill(40007, 3), nullptr);
  EXPECT_EQ(db()->searchSkill(40007, 1), one);
  // When the file does hold the missed level, its cache is rebuilt.
  levels[3] = skillLevel(40007, 3, 100);
  levels[1].sName = "new";
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40007, levels));
  ASSERT_NE(db()->searchSkill(40007, 3), nullptr);
  EXPECT_EQ(db()->searchSkill(40007, 1)->sName, "new");

  TQuest q;
  q.iID = 1003;
  ASSERT_TRUE(tables.writeIdFile<TDQuest>(
      "quest/", 0, {{0, TQuest()}, {1, TQuest()}, {2, q}, {3, TQuest()}, {4, TQuest()}}));
  ASSERT_TRUE(tables.writeIdFile<TDQuest>("quest/", 1, {{0, TQuest()}, {1, TQuest()}, {2, TQuest()}}));
  DBSearcher::destroyInstance();
  EXPECT_EQ(db()->getChapterSize(), 2);
  EXPECT_EQ(db()->getQuestsOfChapter(0), 5);
  EXPECT_EQ(db()->getQuestsOfChapter(1), 3);
  EXPECT_EQ(db()->getQuestsOfChapter(2), 0);
  ASSERT_NE(db()->searchQuest(0, 2), nullptr);
  EXPECT_EQ(db()->searchQuest(0, 2)->iID, 1003);
  EXPECT_EQ(db()->searchQuest(1, 3), nullptr);

  TBossSkill slot;
  slot.iSkillID = 50001;
  slot.iLvlValue = 30;
  TBossSkillLvl lordLevel;
  lordLevel.iSoulValue = 700;
  ASSERT_TRUE(tables.writeFile<TDBossSkill>("boss/skill.d", {{1, slot}}));
  ASSERT_TRUE(tables.writeIdFile<TDBossSkillLvl>("boss/", 50001, {{2, lordLevel}}));
  DBSearcher::destroyInstance();
  ASSERT_NE(db()->searchBossSkill(1), nullptr);
  ASSERT_NE(db()->searcheBossSkill(db()->searchBossSkill(1)->iSkillID, 2), nullptr);
  EXPECT_EQ(db()->searcheBossSkill(50001, 2)->iSoulValue, 700);
  EXPECT_EQ(db()->searcheBossSkill(50001, 3), nullptr);
}

TEST_F(DBSearcherTest, WholeTableKeyAndFolderKeys) {
  // A folder look-up with -1 may choose a name that gives no range; its
  // rows are of another table and fail to decode: nothing, no crash.
  TGeneralLvl lvl;
  lvl.iLvl = 1;
  lvl.fPropertyBonus = 1.5f;
  ASSERT_TRUE(tables.writeFile<TDGeneralLevel>("general/general_level.d", {{1, lvl}}));
  ASSERT_TRUE(tables.writeRangeFile<TDGeneral>("general/", 1, 999, {{1, TGeneral()}}));
  LogCapture quiet;
  EXPECT_EQ(db()->searchHeroGeneral(-1), nullptr);
  ASSERT_EQ(quiet.lines.size(), 1u);
  EXPECT_NE(quiet.lines[0].find("general_level.d"), std::string::npos) << quiet.lines[0];
  ASSERT_NE(db()->searchHeroGeneral(1), nullptr);
  ASSERT_NE(db()->searchHeroGeneralLvl(1), nullptr);
  EXPECT_EQ(db()->searchHeroGeneralLvl(1)->fPropertyBonus, 1.5f);
}

TEST_F(DBSearcherTest, Sums) {
  ASSERT_TRUE(tables.writeFile<TDRank>(
      "rank.d", {{0, rank(0, 100, 10)}, {1, rank(1, 200, 20)}, {3, rank(3, 400, 40)}}));
  TableRows<TDGeneralLevel> heroLevels;
  for (int k = 0; k < 4; ++k) heroLevels[k].iExp = 1 << k;
  ASSERT_TRUE(tables.writeFile<TDGeneralLevel>("general/general_level.d", heroLevels));
  TSkillItem item;
  item.iSkillExp = 50;
  ASSERT_TRUE(tables.writeRangeFile<TDSkillItem>("skillitem/", 40000, 40999, {{40001, item}}));
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001,
                                          {{1, skillLevel(40001, 1, 100)}, {2, skillLevel(40001, 2, 100)}}));
  struct {
    int bound, heroRank, equipRank, heroLevel, skill;
  } cases[] = {
      {-5, 0, 0, 0, 50},     {0, 0, 0, 0, 50},
      {1, 100, 10, 1, 50},                          // row 0 only; the skill has no level 0
      {2, 300, 30, 3, 150},  {3, 300, 30, 7, 250},  // rank 2 is absent and counts 0
      {4, 700, 70, 15, 250}, {INT_MAX, 700, 70, 15, 250},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db()->getHeroTotalExpWithRank(c.bound), c.heroRank) << c.bound;
    EXPECT_EQ(db()->getEquipTotalExpWithRank(c.bound), c.equipRank) << c.bound;
    EXPECT_EQ(db()->getHeroTotalExpWithLevel(c.bound), c.heroLevel) << c.bound;
    EXPECT_EQ(db()->getSkillTotalExpWithLevel(40001, c.bound), c.skill) << c.bound;
  }
  EXPECT_EQ(db()->getSkillTotalExpWithLevel(49999, 5), 0);
}

TEST_F(DBSearcherTest, WalksToTheReachedRow) {
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", fiveRanks()));
  struct {
    int start, exp, rank;  // -1: null
  } cases[] = {
      {0, 250, 2},                        // rank 3 needs 300
      {0, 300, 3},      {0, 100000, 4},   // runs out: the last row
      {3, 100, 0},                        // over at once: rank row 0
      {4, 400, 4},      {5, 100000, -1},  // at the number of rows
      {-1, 100000, -1}, {INT_MIN, 0, -1},
  };
  for (const auto& c : cases) {
    TRank* r = db()->getHeroRankWithExp(c.start, c.exp);
    EXPECT_EQ(r ? r->iID : -1, c.rank) << c.start << " " << c.exp;
  }
  // Equipment walks by each row's own id.
  EXPECT_EQ(db()->getEquipPreviewRankWithTotalExp(0, 25)->iID, 2);
  EXPECT_EQ(db()->getEquipPreviewRankWithTotalExp(6, 25), nullptr);

  TableRows<TDGeneralLevel> heroLevels;
  for (int k = 0; k < 3; ++k) {
    heroLevels[k].iLvl = k;
    heroLevels[k].iExp = 10;
  }
  ASSERT_TRUE(tables.writeFile<TDGeneralLevel>("general/general_level.d", heroLevels));
  EXPECT_EQ(db()->getHeroLevelWithExp(0, 15)->iLvl, 1);
  EXPECT_EQ(db()->getHeroLevelWithExp(0, 1000)->iLvl, 2);
  EXPECT_EQ(db()->getHeroLevelWithExp(3, 0), nullptr);

  TableRows<TDSkill> levels;
  for (int l = 1; l <= 4; ++l) levels[l] = skillLevel(40001, l, 100);
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, levels));
  struct {
    int start, exp, level;
  } skills[] = {
      {1, 250, 3},                     // level 4 needs 300
      {1, 1000, 4},       {3, 50, 3},  // over at once: the row examined
      {4, 1000, 4},       {5, 0, -1},  // past the number of rows
      {INT_MIN, 1000, 4},
  };
  for (const auto& c : skills) {
    TSkill* s = db()->getSkillPreviewLevelWithTotalExp(40001, c.start, c.exp);
    EXPECT_EQ(s ? s->iLevel : -1, c.level) << c.start << " " << c.exp;
  }
  EXPECT_EQ(db()->getSkillPreviewLevelWithTotalExp(49999, 0, 0), nullptr);
}

TEST_F(DBSearcherTest, EmptyTablesGiveNoRowAndNoFault) {
  EXPECT_EQ(db()->getHeroTotalExpWithRank(5), 0);
  EXPECT_EQ(db()->getHeroTotalExpWithLevel(5), 0);
  EXPECT_EQ(db()->getSkillTotalExpWithLevel(40001, 5), 0);
  EXPECT_EQ(db()->getHeroRankWithExp(0, 0), nullptr);
  EXPECT_EQ(db()->getEquipPreviewRankWithTotalExp(0, 0), nullptr);
  EXPECT_EQ(db()->getHeroLevelWithExp(0, 0), nullptr);
  EXPECT_EQ(db()->getSkillPreviewLevelWithTotalExp(40001, 0, 0), nullptr);
  EXPECT_EQ(db()->searchMaxRank(), nullptr);
  EXPECT_EQ(db()->searchMaxEquipLvl(), nullptr);
  EXPECT_EQ(db()->searchSkillNextLvl(40001, 1), -1);
  EXPECT_EQ(db()->searchMaxVip(), -1);
  EXPECT_EQ(db()->getChapterSize(), 0);
  EXPECT_EQ(db()->getQuestsOfChapter(0), 0);
  EXPECT_TRUE(db()->getTerritoryCityMap().empty());

  // Tables that hold rows, but none of those the computations start from.
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{7, rank(7, 1, 1)}}));
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, {}));
  DBSearcher::destroyInstance();
  EXPECT_EQ(db()->getHeroRankWithExp(0, 0), nullptr);
  EXPECT_EQ(db()->searchMaxRank(), nullptr);  // only keys below the row count count
  EXPECT_EQ(db()->getSkillPreviewLevelWithTotalExp(40001, 0, 0), nullptr);
}

TEST_F(DBSearcherTest, LargestRows) {
  ASSERT_TRUE(tables.writeFile<TDRank>(
      "rank.d",
      {{0, rank(0, 0, 0)}, {1, rank(5, 0, 0)}, {2, rank(5, 1, 0)}, {3, rank(2, 0, 0)}, {9, rank(9, 0, 0)}}));
  // Keys 0..n-1 only; on a tie the first row stays.
  ASSERT_NE(db()->searchMaxRank(), nullptr);
  EXPECT_EQ(db()->searchMaxRank()->iGenExp, 0);
  EXPECT_EQ(db()->searchMaxRank()->iID, 5);

  TEquipLvl a, b, c;
  a.iLvl = 3;
  b.iLvl = 3;
  b.iExp = 1;
  c.iLvl = -1;
  ASSERT_TRUE(tables.writeFile<TDEquipLevel>("equip/equip_level.d", {{0, a}, {1, b}, {2, c}}));
  // On a tie the later row wins; a negative level never does.
  ASSERT_NE(db()->searchMaxEquipLvl(), nullptr);
  EXPECT_EQ(db()->searchMaxEquipLvl()->iExp, 1);
}

TEST_F(DBSearcherTest, NextSkillLevelAndHighestVip) {
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40002,
                                          {{1, skillLevel(40002, 1, 1)}, {2, skillLevel(40002, 2, 1, -1)}}));
  EXPECT_EQ(db()->searchSkillNextLvl(40002, 1), 2);
  EXPECT_EQ(db()->searchSkillNextLvl(40002, 2), -1);
  EXPECT_EQ(db()->searchSkillNextLvl(40002, 3), -1);

  struct {
    const char* param;
    int vip;
  } cases[] = {{"15", 15}, {"", 0}, {"abc", 0}, {"12abc", 12}, {"99999999999", INT_MAX}};
  for (const auto& c : cases) {
    TGlobalVariable v;
    v.iID = 2;
    v.sParam = c.param;
    ASSERT_TRUE(tables.writeFile<TDGlobalVariable>("globalvariable.d", {{2, v}}));
    DBSearcher::destroyInstance();
    EXPECT_EQ(db()->searchMaxVip(), c.vip) << c.param;
  }
  ASSERT_TRUE(tables.writeFile<TDGlobalVariable>("globalvariable.d", {{3, TGlobalVariable()}}));
  DBSearcher::destroyInstance();
  EXPECT_EQ(db()->searchMaxVip(), -1);
}

TEST_F(DBSearcherTest, CityMapHoldsEveryCity) {
  TableRows<TDTerritory> cities;
  for (int id = 1; id <= 4; ++id) {
    cities[id].iID = id;
    cities[id].sName = "c" + std::to_string(id);
  }
  ASSERT_TRUE(tables.writeFile<TDTerritory>("territory.d", cities));
  ASSERT_NE(db()->getTerritoryCityInfo(1), nullptr);
  std::map<int, TTerritory> all = db()->getTerritoryCityMap();
  EXPECT_EQ(all, cities);
  EXPECT_EQ(db()->searchPvpPeriodReward(1), nullptr);
}

TEST_F(DBSearcherTest, DestroyForgetsEveryRow) {
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", fiveRanks()));
  ASSERT_NE(db()->searchRank(1), nullptr);
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{1, rank(1, 7, 7)}}));
  DBSearcher::destroyInstance();
  EXPECT_EQ(db()->searchRank(1)->iGenExp, 7);
  EXPECT_EQ(db()->searchRank(0), nullptr);
}

}  // namespace
