#include "BVPlatform/BelvoDBHelper/DBHelper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/fs/TestDir.h"

namespace {

using belvo::DBHelper;
using fnd::Array;
using fnd::Dictionary;
using fnd::Value;

Dictionary schema(bool keyed) {
  Dictionary structure{{Value("name"), Value("text")}, {Value("score"), Value("integer")}};
  Dictionary s{{Value("tableName"), Value("T")}, {Value("structure"), Value(structure)}};
  if (keyed) s.setObject(Value(Array{Value("name")}), Value("primaryKey"));
  return s;
}

// What sqlite itself keeps of the table.
std::string storedSchema(const std::string& path, const char* table) {
  sqlite3* db = nullptr;
  std::string sql;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return sql;
}

class DBHelperTest : public ::testing::Test {
 protected:
  std::string path = zeltest::testFile("store.sqlite");
  DBHelper store{path};
  Dictionary row(const char* name, int score) {
    return Dictionary{{Value("name"), Value(name)}, {Value("score"), Value(score)}};
  }
};

TEST_F(DBHelperTest, CreateStatementsAreWrittenInTheirOwnForm) {
  ASSERT_TRUE(store.createTable(schema(true)));
  EXPECT_EQ("CREATE TABLE T(name text, score integer, PRIMARY KEY(name))", storedSchema(path, "T"));
  Dictionary loose = schema(false);
  loose.setObject(Value("U"), Value("tableName"));
  ASSERT_TRUE(store.createTable(loose));
  EXPECT_EQ("CREATE TABLE U(name text, score integer)", storedSchema(path, "U"));
  // Again: nothing changes.
  ASSERT_TRUE(store.insert(schema(true), row("a", 1)));
  EXPECT_TRUE(store.createTable(schema(true)));
  EXPECT_EQ(1u, store.query("T", nullptr, nullptr, nullptr).size());
}

TEST_F(DBHelperTest, ThePrimaryKeyReplacesAndAKeylessTableGrows) {
  Dictionary keyedSchema = schema(true);
  Dictionary loose = schema(false);
  loose.setObject(Value("U"), Value("tableName"));
  ASSERT_TRUE(store.createTable(keyedSchema));
  ASSERT_TRUE(store.createTable(loose));
  for (const Dictionary* s : {&keyedSchema, &loose}) {
    ASSERT_TRUE(store.insert(*s, row("same", 1)));
    ASSERT_TRUE(store.insert(*s, row("same", 2)));
  }
  Array keyed = store.query("T", nullptr, nullptr, nullptr);
  ASSERT_EQ(1u, keyed.size());
  EXPECT_EQ(2, keyed[0]["score"].intValue());
  EXPECT_EQ(2u, store.query("U", nullptr, nullptr, nullptr).size());
}

TEST_F(DBHelperTest, ValuesTravelBoundAndUnknownKeysAreDropped) {
  ASSERT_TRUE(store.createTable(schema(true)));
  const std::string hostile = "x'); DROP TABLE T; --";
  Dictionary data = row(hostile.c_str(), 3);
  data.setObject(Value(1), Value("score) VALUES (1); DROP TABLE T; --"));
  ASSERT_TRUE(store.insert(schema(true), data));
  Dictionary where{{Value("name"), Value(hostile)}};
  Array rows = store.query("T", nullptr, &where, nullptr);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(hostile, rows[0]["name"].str());
  EXPECT_EQ(2u, rows[0].count());
}

TEST_F(DBHelperTest, EdgesOfTheVocabulary) {
  ASSERT_TRUE(store.createTable(schema(true)));
  ASSERT_TRUE(store.insert(schema(true), row("b", 2)));
  ASSERT_TRUE(store.insert(schema(true), row("a", 1)));
  ASSERT_TRUE(store.insert(schema(true), row("c", 3)));
  Dictionary none;
  Dictionary foreign{{Value("other"), Value(1)}};

  // A data dictionary with no column of the schema: rejected.
  EXPECT_FALSE(store.insert(schema(true), foreign));
  // A present but empty condition leaves a dangling WHERE.
  EXPECT_TRUE(store.query("T", nullptr, &none, nullptr).empty());
  EXPECT_FALSE(store.deleteCondiction("T", &none));
  EXPECT_FALSE(store.update(schema(true), row("z", 9), &none));
  // No condition: every row; an update needs one.
  EXPECT_EQ(3u, store.query("T", nullptr, nullptr, nullptr).size());
  EXPECT_FALSE(store.update(schema(true), row("z", 9), nullptr));
  // Order: "type" alone sorts nothing; "by" with "desc" sorts.
  Dictionary typeOnly{{Value("type"), Value("desc")}};
  Dictionary byDesc{{Value("by"), Value("score")}, {Value("type"), Value("desc")}};
  Array unsorted = store.query("T", nullptr, nullptr, &typeOnly);
  ASSERT_EQ(3u, unsorted.size());
  Array sorted = store.query("T", nullptr, nullptr, &byDesc);
  ASSERT_EQ(3u, sorted.size());
  EXPECT_EQ("c", sorted[0]["name"].str());
  EXPECT_EQ("a", sorted[2]["name"].str());
  // A target selects its columns only.
  Dictionary target{{Value("score"), Value(1)}};
  Array scores = store.query("T", &target, nullptr, &byDesc);
  ASSERT_EQ(3u, scores.size());
  EXPECT_EQ(1u, scores[0].count());
  // An update with data outside the schema has no columns: rejected.
  Dictionary whereA{{Value("name"), Value("a")}};
  EXPECT_FALSE(store.update(schema(true), foreign, &whereA));
  EXPECT_TRUE(store.update(schema(true), Dictionary{{Value("score"), Value(10)}}, &whereA));
  EXPECT_EQ(10, store.query("T", nullptr, &whereA, nullptr)[0]["score"].intValue());
  // A missing table: false and no rows.
  EXPECT_FALSE(store.deleteCondiction("Missing", nullptr));
  EXPECT_TRUE(store.query("Missing", nullptr, nullptr, nullptr).empty());
  // No condition on delete: the table empties.
  EXPECT_TRUE(store.deleteCondiction("T", nullptr));
  EXPECT_TRUE(store.query("T", nullptr, nullptr, nullptr).empty());
}

TEST_F(DBHelperTest, FilesAreMadeOnlyWhereMissing) {
  EXPECT_TRUE(DBHelper::createFileAtPath(zeltest::testFile("new.sqlite")));
  EXPECT_TRUE(DBHelper::createFileAtPath(zeltest::testFile("new.sqlite")));
  EXPECT_FALSE(DBHelper::createFileAtPath(zeltest::testFile("no/such/folder/x.sqlite")));
}

}  // namespace
