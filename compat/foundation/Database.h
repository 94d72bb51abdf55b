// SQLite for the SDKs' stores (Debian's libsqlite3): a connection whose
// statements take their values only as bound arguments, prepared
// statements for stores that keep one, result sets that give rows as
// dictionaries, and a serial database queue.
//
//   "zel.sqlite.busy_timeout_ms"  how long a statement waits for a lock
//                                 another connection holds [2000]
// New database files are made with mode 0600.
#pragma once
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "compat/foundation/Value.h"

namespace fnd {

class Database;

// One prepared statement. Values bind to the '?' or named parameters in
// order (1-based for bind()); numbers bind as integers or reals by their
// type code, dates as seconds since 1970, data as blobs, null as NULL.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int parameterCount() const;
  // SQLITE_OK, or SQLITE_MISMATCH for a value of no column kind
  // (an array or a dictionary) and SQLITE_RANGE for a bad index.
  int bind(int index, const Value& value);
  // Binds all parameters; SQLITE_RANGE when the counts differ.
  int bindAll(const Array& values);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  void reset();
  void clearBindings();

  int columnCount() const;
  std::string columnName(int i) const;
  // The current row's column: integer, real, text, data or null.
  Value column(int i) const;
  Dictionary row() const;

  sqlite3_stmt* handle() { return m_stmt; }

 private:
  friend class Database;
  explicit Statement(sqlite3_stmt* s) : m_stmt(s) {}
  sqlite3_stmt* m_stmt;
};

// The rows of a query, one at a time.
class ResultSet {
 public:
  // Moves to the next row; false at the end or on an error.
  bool next();
  Dictionary resultDictionary() const { return m_stmt->row(); }
  Value objectForColumnName(const std::string& name) const;
  Value objectForColumnIndex(int i) const { return m_stmt->column(i); }
  int columnCount() const { return m_stmt->columnCount(); }
  // SQLITE_DONE after the last row, else the error that stopped it.
  int lastCode() const { return m_last; }
  void close() { m_stmt.reset(); }

 private:
  friend class Database;
  explicit ResultSet(std::unique_ptr<Statement> s) : m_stmt(std::move(s)) {}
  std::unique_ptr<Statement> m_stmt;
  int m_last = SQLITE_OK;
};

class Database {
 public:
  explicit Database(std::string path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return m_path; }
  // Opens (making the file when missing); true when open. Opening an open
  // database does nothing.
  bool open();
  void close();
  bool isOpen() const { return m_db != nullptr; }

  // Runs one statement with its arguments; true on completion.
  bool executeUpdate(const std::string& sql, const Array& arguments = Array());
  // The rows of one statement, or null when it does not prepare or bind.
  std::unique_ptr<ResultSet> executeQuery(const std::string& sql, const Array& arguments = Array());
  // A prepared statement the caller keeps (null on failure).
  std::unique_ptr<Statement> prepare(const std::string& sql);
  // Several fixed statements (schema set-up); never for text built from
  // outside values.
  bool executeStatements(const std::string& sql);

  // The last failure (0 and "" when the last call succeeded).
  int lastErrorCode() const { return m_errorCode; }
  std::string lastErrorMessage() const { return m_errorMessage; }
  long long lastInsertRowId() const;
  int changes() const;
  bool tableExists(const std::string& name);

  sqlite3* handle() { return m_db; }

 private:
  void noteResult(int code);
  std::unique_ptr<Statement> prepareBound(const std::string& sql, const Array& arguments);
  std::string m_path;
  sqlite3* m_db = nullptr;
  int m_errorCode = 0;
  std::string m_errorMessage;
};

// A serial queue of database work on one file: each block runs alone, on
// the calling thread, which waits for the blocks before it. The database
// is opened when the queue is made. A block that asks the same queue again
// would wait for itself: it is refused (logged, not run) instead.
class DatabaseQueue {
 public:
  explicit DatabaseQueue(const std::string& path);
  ~DatabaseQueue();
  DatabaseQueue(const DatabaseQueue&) = delete;
  DatabaseQueue& operator=(const DatabaseQueue&) = delete;

  const std::string& path() const { return m_db.path(); }
  // False when the block was refused.
  bool inDatabase(const std::function<void(Database& db)>& block);
  // The block inside BEGIN ... COMMIT; setting `rollback` rolls back.
  bool inTransaction(const std::function<void(Database& db, bool& rollback)>& block);
  void close();

 private:
  std::mutex m_lock;
  std::atomic<std::thread::id> m_owner{};
  Database m_db;
};

}  // namespace fnd
