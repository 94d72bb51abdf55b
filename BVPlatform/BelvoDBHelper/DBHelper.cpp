#include "BVPlatform/BelvoDBHelper/DBHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "base/util/zelLog.h"
#include "compat/foundation/Database.h"
#include "compat/foundation/Paths.h"

namespace belvo {

namespace {

std::mutex g_storeLock;
std::unique_ptr<DBHelper> g_store;

std::string joined(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::string textOf(const fnd::Value& v) { return v.isString() ? v.str() : v.stringValue(); }

// "a = ? AND b = ?" and the values in the same order.
std::string predicate(const fnd::Dictionary& condiction, fnd::Array& args) {
  std::vector<std::string> parts;
  for (const auto& e : condiction) {
    parts.push_back(textOf(e.first) + " = ?");
    args.push_back(e.second);
  }
  return joined(parts, " AND ");
}

}  // namespace

DBHelper* DBHelper::shareInstance() {
  std::lock_guard<std::mutex> guard(g_storeLock);
  if (!g_store) g_store.reset(new DBHelper(fnd::documentsDirectory() + "/" + kFileName));
  return g_store.get();
}

void DBHelper::resetForTesting() {
  BelvoDBHelper::resetTablesForTesting();
  std::lock_guard<std::mutex> guard(g_storeLock);
  g_store.reset();
}

DBHelper::DBHelper(const std::string& path) : m_path(path) {
  fnd::makeDirectories(fnd::folderOfPath(path));
  m_queue.reset(new fnd::DatabaseQueue(path));
}

DBHelper::~DBHelper() = default;

bool DBHelper::createTable(const fnd::Dictionary& schema) {
  std::string head = "CREATE TABLE IF NOT EXISTS " + textOf(schema.objectForKey(fnd::Value("tableName")));
  std::vector<std::string> columns;
  fnd::Value structure = schema.objectForKey(fnd::Value("structure"));
  if (structure.isDictionary()) {
    for (const auto& e : structure.dict()) columns.push_back(textOf(e.first) + " " + textOf(e.second));
  }
  fnd::Value key = schema.objectForKey(fnd::Value("primaryKey"));
  std::string sql;
  if (key.isArray()) {
    std::vector<std::string> keys;
    for (const auto& k : key.arr()) keys.push_back(textOf(k));
    sql = head + "(" + joined(columns, ", ") + ", PRIMARY KEY(" + joined(keys, ",") + "))";
  } else {
    sql = head + "(" + joined(columns, ", ") + ")";
  }
  return sqlUpdateOperation(sql, nullptr);
}

bool DBHelper::insert(const fnd::Dictionary& schema, const fnd::Dictionary& data) {
  std::vector<std::string> names, marks;
  fnd::Array args;
  fnd::Value structure = schema.objectForKey(fnd::Value("structure"));
  if (structure.isDictionary()) {
    for (const auto& e : structure.dict()) {
      const fnd::Value* v = data.find(e.first);
      if (!v) continue;
      names.push_back(textOf(e.first));
      marks.push_back("?");
      args.push_back(*v);
    }
  }
  std::string sql = "INSERT OR REPLACE INTO " + textOf(schema.objectForKey(fnd::Value("tableName"))) + "(" +
                    joined(names, ",") + ") VALUES (" + joined(marks, ",") + ")";
  return sqlUpdateOperation(sql, &args);
}

fnd::Array DBHelper::query(const std::string& sql) { return sqlQueryOperation(sql, nullptr); }

fnd::Array DBHelper::query(const std::string& tableName, const fnd::Dictionary* target,
                           const fnd::Dictionary* condiction, const fnd::Dictionary* order) {
  std::string columns = "* ";
  if (target) {
    std::vector<std::string> keys;
    for (const auto& e : *target) keys.push_back(textOf(e.first));
    columns = joined(keys, ", ") + " ";
  }
  std::string sql = "SELECT " + columns + "FROM " + tableName + " ";
  fnd::Array args;
  if (condiction) sql += "WHERE " + predicate(*condiction, args);
  if (order) {
    const fnd::Value* by = order->find(fnd::Value("by"));
    if (by) {
      sql += " ORDER BY " + textOf(*by);
      const fnd::Value* type = order->find(fnd::Value("type"));
      if (type) sql += " " + textOf(*type);
    }
  }
  return sqlQueryOperation(sql, &args);
}

bool DBHelper::update(const fnd::Dictionary& schema, const fnd::Dictionary& newData,
                      const fnd::Dictionary* condiction) {
  std::vector<std::string> sets;
  fnd::Array args;
  fnd::Value structure = schema.objectForKey(fnd::Value("structure"));
  if (structure.isDictionary()) {
    for (const auto& e : structure.dict()) {
      const fnd::Value* v = newData.find(e.first);
      if (!v) continue;
      sets.push_back(textOf(e.first) + " = ?");
      args.push_back(*v);
    }
  }
  std::string sql = "UPDATE " + textOf(schema.objectForKey(fnd::Value("tableName"))) + " SET " +
                    joined(sets, ",") + " WHERE " +
                    (condiction ? predicate(*condiction, args) : std::string());
  return sqlUpdateOperation(sql, &args);
}

bool DBHelper::deleteCondiction(const std::string& tableName, const fnd::Dictionary* condiction) {
  std::string sql = "DELETE FROM " + tableName;
  fnd::Array args;
  if (condiction) sql += " WHERE " + predicate(*condiction, args);
  return sqlUpdateOperation(sql, &args);
}

fnd::Array DBHelper::sqlQueryOperation(const std::string& sql, const fnd::Array* arguments) {
  fnd::Array rows;
  m_queue->inDatabase([&](fnd::Database& db) {
    auto rs = db.executeQuery(sql, arguments ? *arguments : fnd::Array());
    if (!rs) return;
    while (rs->next()) rows.push_back(fnd::Value(rs->resultDictionary()));
    rs->close();
  });
  return rows;
}

bool DBHelper::sqlUpdateOperation(const std::string& sql, const fnd::Array* arguments) {
  bool ok = false;
  int code = 0;
  std::string message;
  m_queue->inDatabase([&](fnd::Database& db) {
    ok = db.executeUpdate(sql, arguments ? *arguments : fnd::Array());
    code = db.lastErrorCode();
    message = db.lastErrorMessage();
  });
  if (code != 0)
    zelframe::log("Belvo", "sql is %s and database errorMessage = %s", sql.c_str(), message.c_str());
  return ok;
}

bool DBHelper::createFileAtPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return true;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    zelframe::log("Belvo", "数据库创建失败 %s", path.c_str());
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace belvo
