// The SDK's one database file, "BelvoINFO.sqlite" in Documents: a serial
// queue of statements built from a small dictionary vocabulary (schema,
// data, condition, order). Values always travel as bound arguments; the
// names in a statement come only from the schema and the callers' own
// constants, and data keys that are not columns of the schema are dropped.
#pragma once
#include <memory>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {
class DatabaseQueue;
}

namespace belvo {

class DBHelper {
 public:
  static constexpr const char* kFileName = "BelvoINFO.sqlite";

  // The store of the Documents folder, made on the first call.
  static DBHelper* shareInstance();
  // Tests: forget the store and the tables built on it, so that the next
  // call opens the file of the Documents folder now set.
  static void resetForTesting();

  explicit DBHelper(const std::string& path);
  ~DBHelper();
  DBHelper(const DBHelper&) = delete;
  DBHelper& operator=(const DBHelper&) = delete;

  const std::string& path() const { return m_path; }

  // schema: "tableName", "structure" (column -> type word), optional
  // "primaryKey" (array of columns).
  bool createTable(const fnd::Dictionary& schema);
  // INSERT OR REPLACE of the schema's columns the data holds.
  bool insert(const fnd::Dictionary& schema, const fnd::Dictionary& data);
  // Runs the text as it is, with no arguments (fixed statements only).
  fnd::Array query(const std::string& sql);
  // SELECT with optional target columns, equality conditions joined by AND
  // and an order ("by" column, optional "type" word). Rows as dictionaries.
  fnd::Array query(const std::string& tableName, const fnd::Dictionary* target,
                   const fnd::Dictionary* condiction, const fnd::Dictionary* order);
  // UPDATE of the schema's columns the data holds; the WHERE part is always
  // written, so a missing or empty condition fails.
  bool update(const fnd::Dictionary& schema, const fnd::Dictionary& newData,
              const fnd::Dictionary* condiction);
  // DELETE; without a condition every row goes.
  bool deleteCondiction(const std::string& tableName, const fnd::Dictionary* condiction);

  fnd::Array sqlQueryOperation(const std::string& sql, const fnd::Array* arguments);
  bool sqlUpdateOperation(const std::string& sql, const fnd::Array* arguments);

  // True when a file is at the path or an empty one could be made there.
  static bool createFileAtPath(const std::string& path);

 private:
  std::string m_path;
  std::unique_ptr<fnd::DatabaseQueue> m_queue;
};

}  // namespace belvo
