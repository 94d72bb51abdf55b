#include "compat/foundation/Database.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"

namespace fnd {

namespace {

const char* const kLogTag = "Database";

int busyTimeoutMs() { return zelframe::Settings::getInt("zel.sqlite.busy_timeout_ms", 2000); }

}  // namespace

// ---------------------------------------------------------------- statement

Statement::~Statement() { sqlite3_finalize(m_stmt); }

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

int Statement::bind(int index, const Value& v) {
  if (index < 1 || index > parameterCount()) return SQLITE_RANGE;
  switch (v.kind()) {
    case Value::Kind::Null: return sqlite3_bind_null(m_stmt, index);
    case Value::Kind::Bool: return sqlite3_bind_int64(m_stmt, index, v.boolValue() ? 1 : 0);
    case Value::Kind::Number:
      if (v.isFloatingPoint()) return sqlite3_bind_double(m_stmt, index, v.doubleValue());
      return sqlite3_bind_int64(m_stmt, index, static_cast<sqlite3_int64>(v.longLongValue()));
    case Value::Kind::String:
      return sqlite3_bind_text64(m_stmt, index, v.str().data(), v.str().size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    case Value::Kind::Data:
      return sqlite3_bind_blob64(m_stmt, index, v.bytes().data(), v.bytes().size(), SQLITE_TRANSIENT);
    case Value::Kind::Date: return sqlite3_bind_double(m_stmt, index, v.timeIntervalSince1970());
    case Value::Kind::List:
    case Value::Kind::Map:
    case Value::Kind::Object: break;
  }
  return SQLITE_MISMATCH;
}

int Statement::bindAll(const Array& values) {
  if (static_cast<int>(values.size()) != parameterCount()) return SQLITE_RANGE;
  for (size_t i = 0; i < values.size(); ++i) {
    int rc = bind(static_cast<int>(i) + 1, values[i]);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int Statement::step() { return sqlite3_step(m_stmt); }
void Statement::reset() { sqlite3_reset(m_stmt); }
void Statement::clearBindings() { sqlite3_clear_bindings(m_stmt); }
int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

std::string Statement::columnName(int i) const {
  const char* n = sqlite3_column_name(m_stmt, i);
  return n ? n : "";
}

Value Statement::column(int i) const {
  switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_column_text(m_stmt, i);
      int n = sqlite3_column_bytes(m_stmt, i);
      return Value(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)));
    }
    case SQLITE_BLOB: {
      const void* b = sqlite3_column_blob(m_stmt, i);
      int n = sqlite3_column_bytes(m_stmt, i);
      return Value::data(b, static_cast<size_t>(n));
    }
    default: return Value();
  }
}

Dictionary Statement::row() const {
  Dictionary d;
  for (int i = 0; i < columnCount(); ++i) d.setObject(column(i), Value(columnName(i)));
  return d;
}

// --------------------------------------------------------------- result set

bool ResultSet::next() {
  if (!m_stmt) return false;
  m_last = m_stmt->step();
  return m_last == SQLITE_ROW;
}

Value ResultSet::objectForColumnName(const std::string& name) const {
  if (!m_stmt) return Value();
  for (int i = 0; i < m_stmt->columnCount(); ++i) {
    if (sqlite3_stricmp(m_stmt->columnName(i).c_str(), name.c_str()) == 0) return m_stmt->column(i);
  }
  return Value();
}

// ----------------------------------------------------------------- database

Database::Database(std::string path) : m_path(std::move(path)) {}
Database::~Database() { close(); }

bool Database::open() {
  if (m_db) return true;
  // Made owner-only before SQLite opens it: the stores keep sealed tokens.
  if (m_path != ":memory:") {
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(m_path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    m_errorCode = rc;
    m_errorMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return false;
  }
  m_db = db;
  sqlite3_busy_timeout(m_db, busyTimeoutMs());
  m_errorCode = 0;
  m_errorMessage.clear();
  return true;
}

void Database::close() {
  if (!m_db) return;
  // Statements a caller still holds keep the connection until they go.
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void Database::noteResult(int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) {
    m_errorCode = 0;
    m_errorMessage.clear();
  } else {
    m_errorCode = code;
    m_errorMessage = m_db && sqlite3_errcode(m_db) == code ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
  }
}

std::unique_ptr<Statement> Database::prepare(const std::string& sql) {
  if (!m_db) {
    noteResult(SQLITE_MISUSE);
    return nullptr;
  }
  if (sql.size() > INT_MAX) {
    noteResult(SQLITE_TOOBIG);
    return nullptr;
  }
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
  noteResult(rc);
  if (rc != SQLITE_OK || !s) {
    sqlite3_finalize(s);
    if (rc == SQLITE_OK) noteResult(SQLITE_MISUSE);  // no statement in the text
    return nullptr;
  }
  return std::unique_ptr<Statement>(new Statement(s));
}

std::unique_ptr<Statement> Database::prepareBound(const std::string& sql, const Array& arguments) {
  auto s = prepare(sql);
  if (!s) return nullptr;
  int rc = s->bindAll(arguments);
  if (rc != SQLITE_OK) {
    noteResult(rc);
    return nullptr;
  }
  return s;
}

bool Database::executeUpdate(const std::string& sql, const Array& arguments) {
  auto s = prepareBound(sql, arguments);
  if (!s) return false;
  int rc;
  do {
    rc = s->step();
  } while (rc == SQLITE_ROW);
  noteResult(rc);
  return rc == SQLITE_DONE;
}

std::unique_ptr<ResultSet> Database::executeQuery(const std::string& sql, const Array& arguments) {
  auto s = prepareBound(sql, arguments);
  if (!s) return nullptr;
  return std::unique_ptr<ResultSet>(new ResultSet(std::move(s)));
}

bool Database::executeStatements(const std::string& sql) {
  if (!m_db) {
    noteResult(SQLITE_MISUSE);
    return false;
  }
  char* message = nullptr;
  int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
  noteResult(rc);
  if (message) {
    if (rc != SQLITE_OK) m_errorMessage = message;
    sqlite3_free(message);
  }
  return rc == SQLITE_OK;
}

long long Database::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

bool Database::tableExists(const std::string& name) {
  auto rs = executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)",
                         Array{Value(name)});
  return rs && rs->next();
}

// -------------------------------------------------------------------- queue

DatabaseQueue::DatabaseQueue(const std::string& path) : m_db(path) {
  if (!m_db.open())
    zelframe::log(kLogTag, "cannot open %s: %s", path.c_str(), m_db.lastErrorMessage().c_str());
}

DatabaseQueue::~DatabaseQueue() { close(); }

bool DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
  if (m_owner.load() == std::this_thread::get_id()) {
    zelframe::log(kLogTag, "a block asked its own queue again (%s); refused", m_db.path().c_str());
    return false;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_owner.store(std::this_thread::get_id());
  struct Release {
    std::atomic<std::thread::id>& owner;
    ~Release() { owner.store(std::thread::id()); }
  } release{m_owner};
  block(m_db);
  return true;
}

bool DatabaseQueue::inTransaction(const std::function<void(Database&, bool&)>& block) {
  return inDatabase([&](Database& db) {
    bool rollback = false;
    if (!db.executeStatements("BEGIN EXCLUSIVE TRANSACTION")) return;
    block(db, rollback);
    db.executeStatements(rollback ? "ROLLBACK TRANSACTION" : "COMMIT TRANSACTION");
  });
}

void DatabaseQueue::close() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_db.close();
}

}  // namespace fnd
