// The row cache: hits refresh the stamp, Put never replaces, and eviction
// takes the last entry in key order older than the lowest key's.
#include "client/Scene/DBSearcher/RuntimeCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using zelframe::RuntimeCache;

// Stamps handed out in the order a test lists them.
std::vector<long> g_stamps;
size_t g_next = 0;
long scriptedStamp() { return g_next < g_stamps.size() ? g_stamps[g_next++] : 1000 + long(g_next++); }

struct ScriptedStamps {
  explicit ScriptedStamps(std::vector<long> stamps) {
    g_stamps = std::move(stamps);
    g_next = 0;
    zelframe::g_runtimeCacheStampSource = scriptedStamp;
  }
  ~ScriptedStamps() { zelframe::g_runtimeCacheStampSource = nullptr; }
};

std::vector<int> keys(const RuntimeCache<int, std::string>& c) {
  std::vector<int> k;
  c.visit([&](int key, const std::string&) { k.push_back(key); });
  return k;
}

// A cache of capacity 3 holding keys 1 to 3, stamped in that order.
RuntimeCache<int, std::string> fullOfThree() {
  RuntimeCache<int, std::string> cache(3);
  cache.Put(1, "one");
  cache.Put(2, "two");
  cache.Put(3, "three");
  return cache;
}

namespace {

// Keys 1 to 3 stamped s1 to s3, and the key one eviction takes.
struct StampEvictionCase {
  long s1, s2, s3;
  int evicted;
  // The keys the eviction leaves, in order.
  std::vector<int> left() const {
    std::vector<int> keys;
    for (int k : {1, 2, 3})
      if (k != evicted) keys.push_back(k);
    return keys;
  }
};
const StampEvictionCase kStampEvictionCases[] = {
    {50, 40, 60, 2},
    {50, 20, 40, 3},  // not 2, although 2 is the oldest
    {10, 40, 30, 1},
    {30, 30, 30, 1},  // nothing strictly older than the lowest key
};

}  // namespace

TEST(RuntimeCache, EvictionExamples) {
  for (const StampEvictionCase& c : kStampEvictionCases) {
    ScriptedStamps stamps({c.s1, c.s2, c.s3});
    RuntimeCache<int, std::string> cache;
    cache.Put(1, "one");
    cache.Put(2, "two");
    cache.Put(3, "three");
    cache.removeRencentlyLeastAccess();
    EXPECT_EQ(keys(cache), c.left()) << c.s1 << " " << c.s2 << " " << c.s3;
  }
  RuntimeCache<int, std::string> empty;
  empty.removeRencentlyLeastAccess();
  EXPECT_TRUE(empty.empty());
}

TEST(RuntimeCache, GetRefreshesTheStamp) {
  ScriptedStamps stamps({10, 20, 30, 40});
  RuntimeCache<int, std::string> cache;
  cache.Put(1, "one");
  cache.Put(2, "two");
  cache.Put(3, "three");
  ASSERT_NE(cache.Get(1), nullptr);  // key 1 now at 40: keys 2 and 3 are older
  EXPECT_EQ(cache.stampOf(1), 40);
  cache.removeRencentlyLeastAccess();
  EXPECT_EQ(keys(cache), (std::vector<int>{1, 2}));
  EXPECT_EQ(cache.Get(9), nullptr);
}

TEST(RuntimeCache, PutOnAFullCacheEvictsEvenForAPresentKey) {
  ScriptedStamps stamps({10, 40, 30});
  RuntimeCache<int, std::string> cache = fullOfThree();
  cache.Put(2, std::string("other"));
  EXPECT_EQ(keys(cache), (std::vector<int>{2, 3}));
  EXPECT_EQ(*cache.Get(2), "two");
  // Below the capacity nothing is evicted and a present key is kept.
  cache.Put(3, "again");
  EXPECT_EQ(keys(cache), (std::vector<int>{2, 3}));
  EXPECT_EQ(*cache.find(3), "three");
}

// Look-ups answer what the entries hold after every change: an evicted key
// is gone, a copy answers from its own rows (changed apart from the
// original's), and a moved cache keeps answering.
TEST(RuntimeCache, LookUpsFollowEvictionCopiesAndMoves) {
  ScriptedStamps stamps({10, 20, 30});
  RuntimeCache<int, std::string> cache = fullOfThree();
  cache.Put(4, "four");  // full: key 1 goes
  EXPECT_EQ(cache.Get(1), nullptr);
  RuntimeCache<int, std::string> copy = cache;
  *copy.Get(2) = "changed";
  RuntimeCache<int, std::string> assigned;
  assigned = copy;
  copy.removeRencentlyLeastAccess();  // key 2 was just read: key 4 goes
  RuntimeCache<int, std::string> moved = std::move(cache);
  struct Case {
    const char* name;
    RuntimeCache<int, std::string>& cache;
    std::vector<const char*> rows;  // of keys 1 to 4, null for none
  } cases[] = {
      {"moved", moved, {nullptr, "two", "three", "four"}},
      {"copy", copy, {nullptr, "changed", "three", nullptr}},
      {"assigned", assigned, {nullptr, "changed", "three", "four"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int key = 1; key <= 4; ++key) {
      const std::string* row = c.cache.Get(key);
      const char* want = c.rows[size_t(key - 1)];
      if (!want) {
        EXPECT_EQ(row, nullptr) << key;
      } else {
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(*row, want);
        EXPECT_EQ(row, c.cache.find(key));
      }
    }
  }
}

TEST(RuntimeCache, StampsWithoutASourceNeverRepeat) {
  RuntimeCache<int, std::string> cache;
  cache.Put(1, "one");
  cache.Put(2, "two");
  cache.Get(1);
  EXPECT_GT(cache.stampOf(1), cache.stampOf(2));
}

// The key index against an ordered map under the same inserts and erases:
// keys near each other, far apart and negative, so that runs of probed
// slots form, wrap round the array's end and are closed up by erases.
TEST(KeyIndex, AnswersAsAMapDoes) {
  std::vector<int> pool;
  for (int k = -40; k < 40; ++k) pool.push_back(k);
  for (int k = 1; k < 40; ++k) pool.push_back(k * (1 << 20));
  pool.push_back(INT_MIN);
  pool.push_back(INT_MAX);
  std::mt19937 random(7);
  zelframe::KeyIndex<int, long> index;
  std::map<int, long> want;
  for (int step = 0; step < 5000; ++step) {
    int key = pool[random() % pool.size()];
    if (random() % 3 == 0) {
      index.erase(key);
      want.erase(key);
    } else if (!index.find(key)) {
      index.insert(key, step);
      want[key] = step;
    }
    if (step % 50 != 0) continue;
    for (int k : pool) {
      const long* got = index.find(k);
      auto it = want.find(k);
      ASSERT_EQ(got != nullptr, it != want.end()) << "key " << k << " step " << step;
      if (got) {
        ASSERT_EQ(*got, it->second) << "key " << k;
      }
    }
    ASSERT_EQ(index.size(), want.size());
  }
}

}  // namespace

// Taking over a decoded file's rows: a new key's row is the very row the
// file decoded (its node moves, nothing is copied), a present key keeps
// the cache's row and leaves the file's behind, and a full cache evicts
// before each row as Put does.
TEST(RuntimeCache, TakeMovesTheRowsOwnNodes) {
  struct Case {
    const char* name;
    uint32_t capacity;
    std::vector<int> keysAfter;
    std::vector<int> leftInFile;
  } cases[] = {
      {"room for all", 10, {1, 2, 3, 4, 5}, {2}},
      {"full", 3, {3, 4, 5}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedStamps stamps({10, 20, 30, 40, 50, 60, 70});
    RuntimeCache<int, std::string> cache(c.capacity);
    cache.Put(1, "one");
    cache.Put(2, "two");
    std::map<int, std::string> file{{2, "file two"}, {3, "three"}, {4, "four"}, {5, "five"}};
    const std::string* four = &file.at(4);
    cache.take(file);
    EXPECT_EQ(keys(cache), c.keysAfter);
    std::vector<int> left;
    for (const auto& e : file) left.push_back(e.first);
    EXPECT_EQ(left, c.leftInFile);
    EXPECT_EQ(cache.Get(4), four);
    if (const std::string* two = cache.Get(2)) {
      EXPECT_EQ(*two, "two");
    }
  }
}

namespace {

// Files taken one after another (their keys) and the keys cached then.
struct FilesCase {
  const char* name;
  uint32_t capacity;
  std::vector<std::vector<int>> files;
  std::vector<int> keysAfter;
};
const FilesCase kFilesAroundTheCachedRows[] = {
    {"apart", 100, {{10, 11}, {1, 2}, {20, 21}, {5, 6}}, {1, 2, 5, 6, 10, 11, 20, 21}},
    {"interleaved", 100, {{10, 20}, {5, 15, 25}, {12}}, {5, 10, 12, 15, 20, 25}},
    {"present keys", 100, {{1, 2, 3}, {3, 4}, {0, 1}}, {0, 1, 2, 3, 4}},
    {"full mid-file", 4, {{1, 2, 3}, {4, 5, 6}}, {3, 4, 5, 6}},
    {"full, below the rows", 3, {{5, 6}, {1, 2}}, {1, 2, 5}},  // 1 is the newest lowest key: 6 goes
};

}  // namespace

// Files taken one after another: rows between or below the cached ones,
// a range that meets cached rows, a key already cached, and a capacity
// passed in the middle of a file. Whatever path a file takes, the rows
// answer by key and walk in key order, and the evicted ones are gone.
TEST(RuntimeCache, TakeOfFilesAroundTheCachedRows) {
  for (const FilesCase& c : kFilesAroundTheCachedRows) {
    SCOPED_TRACE(c.name);
    RuntimeCache<int, std::string> cache(c.capacity);
    std::map<int, const std::string*> taken;
    for (const std::vector<int>& keysOfFile : c.files) {
      std::map<int, std::string> file;
      for (int k : keysOfFile) file[k] = "row " + std::to_string(k);
      std::map<int, const std::string*> rows;
      for (const auto& e : file) rows[e.first] = &e.second;
      cache.take(file);
      for (const auto& r : rows)
        if (!file.count(r.first)) taken[r.first] = r.second;
    }
    EXPECT_EQ(keys(cache), c.keysAfter);
    EXPECT_EQ(cache.size(), c.keysAfter.size());
    for (const auto& t : taken) {
      bool kept = std::find(c.keysAfter.begin(), c.keysAfter.end(), t.first) != c.keysAfter.end();
      EXPECT_EQ(cache.Get(t.first), kept ? t.second : nullptr) << t.first;
    }
    // An evicted key comes back with the next file that has it.
    std::map<int, std::string> again{{c.files[0][0], "again"}};
    cache.take(again);
    ASSERT_NE(cache.Get(c.files[0][0]), nullptr);
  }
}

TEST(RuntimeCache, VisitFromWalksEveryBlockInKeyOrder) {
  RuntimeCache<int, std::string> cache;
  for (std::map<int, std::string> file :
       std::vector<std::map<int, std::string>>{{{10, "a"}, {11, "b"}}, {{1, "c"}, {2, "d"}}, {{20, "e"}}})
    cache.take(file);
  cache.Put(15, "f");
  struct Case {
    int low;
    std::vector<int> keys;
  } cases[] = {
      {INT_MIN, {1, 2, 10, 11, 15, 20}},
      {2, {2, 10, 11, 15, 20}},
      {5, {10, 11, 15, 20}},
      {11, {11, 15, 20}},
      {16, {20}},
      {21, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> seen;
    cache.visitFrom(c.low, [&](int key, const std::string& row) {
      EXPECT_EQ(&row, cache.find(key));
      seen.push_back(key);
      return true;
    });
    EXPECT_EQ(seen, c.keys) << c.low;
  }
  std::vector<int> firstTwo;
  cache.visitFrom(0, [&](int key, const std::string&) {
    firstTwo.push_back(key);
    return firstTwo.size() < 2;
  });
  EXPECT_EQ(firstTwo, (std::vector<int>{1, 2}));
}

namespace {

using RowArray = RuntimeCache<int, std::string>::Run;

// "row k" for each key, "again k" for a key met before in the array.
RowArray rowArrayOf(const std::vector<int>& keysOfFile) {
  RowArray run;
  for (size_t i = 0; i < keysOfFile.size(); ++i) {
    const int k = keysOfFile[i];
    bool before =
        std::find(keysOfFile.begin(), keysOfFile.begin() + long(i), k) != keysOfFile.begin() + long(i);
    run.emplace_back(k, (before ? "again " : "row ") + std::to_string(k));
  }
  return run;
}

}  // namespace

// Files taken as arrays go the same ways as files taken as maps: the same
// cases as above, and files of both kinds taken one after another.
TEST(RuntimeCache, TakeOfArraysAroundTheCachedRows) {
  // A negative first key: that file is taken as a map, its keys negated.
  std::vector<FilesCase> cases(std::begin(kFilesAroundTheCachedRows), std::end(kFilesAroundTheCachedRows));
  cases.insert(cases.end(), {
                                {"maps between arrays",
                                 100,
                                 {{10, 20, 30}, {-15, -25}, {12, 40}, {-5, -35}},
                                 {5, 10, 12, 15, 20, 25, 30, 35, 40}},
                                {"full, maps and arrays", 5, {{1, 2, 3}, {-4, -5}, {6, 7}}, {3, 4, 5, 6, 7}},
                                {"keys not ascending", 100, {{7, 3, 7, 5}, {1, 9}}, {1, 3, 5, 7, 9}},
                            });
  for (const FilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeCache<int, std::string> cache(c.capacity);
    for (const std::vector<int>& keysOfFile : c.files) {
      if (keysOfFile[0] < 0) {
        std::map<int, std::string> file;
        for (int k : keysOfFile) file[-k] = "row " + std::to_string(-k);
        cache.take(file);
      } else {
        RowArray run = rowArrayOf(keysOfFile);
        cache.take(run);
        EXPECT_TRUE(run.empty());
      }
    }
    EXPECT_EQ(keys(cache), c.keysAfter);
    EXPECT_EQ(cache.size(), c.keysAfter.size());
    for (int k : c.keysAfter) {
      ASSERT_NE(cache.Get(k), nullptr) << k;
      EXPECT_EQ(*cache.Get(k), "row " + std::to_string(k));
    }
    for (int k = 0; k <= 41; ++k)
      if (std::find(c.keysAfter.begin(), c.keysAfter.end(), k) == c.keysAfter.end()) {
        EXPECT_EQ(cache.Get(k), nullptr) << k;
      }
    // An evicted key comes back with the next file that has it.
    RowArray again{{std::abs(c.files[0][0]), "again"}};
    cache.take(again);
    ASSERT_NE(cache.Get(std::abs(c.files[0][0])), nullptr);
  }
}

// A row handed out stays where it is until its own entry goes: an array
// taken whole keeps its rows in place while others of it are evicted,
// rows are added between them, an evicted key comes back and the cache
// moves.
TEST(RuntimeCache, ArrayRowsStayWhereTheyLie) {
  ScriptedStamps stamps({50, 10, 40, 60, 70});  // keys 10 .. 50 of the array
  RuntimeCache<int, std::string> cache;
  RowArray run = rowArrayOf({10, 20, 30, 40, 50});
  std::map<int, const std::string*> at;
  for (const auto& row : run) at[row.first] = &row.second;
  cache.take(run);
  for (const auto& a : at) EXPECT_EQ(cache.find(a.first), a.second) << a.first;
  // 20 and 30 are older than the lowest key, 10: the last of them goes.
  cache.removeRencentlyLeastAccess();
  EXPECT_EQ(cache.find(30), nullptr);
  cache.Put(15, "fifteen");
  cache.Put(35, "thirty-five");
  RowArray back = rowArrayOf({30, 40});  // 30 comes back; 40 is present and stays
  back[1].second = "other";
  cache.take(back);
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(keys(cache), (std::vector<int>{10, 15, 20, 30, 35, 40, 50}));
  RuntimeCache<int, std::string> moved = std::move(cache);
  for (int k : {10, 20, 40, 50}) {
    EXPECT_EQ(moved.find(k), at[k]) << k;
    EXPECT_EQ(*moved.find(k), "row " + std::to_string(k));
  }
  EXPECT_EQ(*moved.find(30), "row 30");
  EXPECT_EQ(*moved.find(35), "thirty-five");
  std::vector<int> fromTwenty;
  moved.visitFrom(20, [&](int key, const std::string& row) {
    EXPECT_EQ(&row, moved.find(key));
    fromTwenty.push_back(key);
    return key < 40;
  });
  EXPECT_EQ(fromTwenty, (std::vector<int>{20, 30, 35, 40}));
  // A copy answers from rows of its own, each stamp as it was.
  RuntimeCache<int, std::string> copy = moved;
  EXPECT_EQ(keys(copy), keys(moved));
  for (int k : keys(moved)) {
    ASSERT_NE(copy.find(k), nullptr) << k;
    EXPECT_NE(copy.find(k), moved.find(k)) << k;
    EXPECT_EQ(*copy.find(k), *moved.find(k)) << k;
    EXPECT_EQ(copy.stampOf(k), moved.stampOf(k)) << k;
  }
  for (int i = 0; i < 7; ++i) moved.removeRencentlyLeastAccess();
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(keys(moved).empty());
  EXPECT_EQ(copy.size(), 7u);
}

// The eviction rule over an array's rows, as over rows put one by one.
TEST(RuntimeCache, EvictionOverArrayRows) {
  for (const StampEvictionCase& c : kStampEvictionCases) {
    ScriptedStamps stamps({c.s1, c.s2, c.s3});
    RuntimeCache<int, std::string> cache;
    RowArray run = rowArrayOf({1, 2, 3});
    cache.take(run);
    cache.removeRencentlyLeastAccess();
    EXPECT_EQ(keys(cache), c.left()) << c.s1 << " " << c.s2 << " " << c.s3;
    EXPECT_EQ(cache.find(c.evicted), nullptr);
    EXPECT_EQ(cache.size(), 2u);
  }
}
