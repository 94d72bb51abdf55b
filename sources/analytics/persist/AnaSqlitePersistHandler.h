// The reporting client's one database, Documents/.analytics.db (the folder
// can be moved), with one table ana_persist: a record's header in columns,
// its payload DES-enciphered under the install's store key. Rows that no
// longer decipher or decode delete themselves when read; rows of a type
// with no registered kind are skipped and kept.
//
// Every statement takes outside values as bound arguments only: condition
// keys must name a column, and the order column too.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/foundation/Database.h"
#include "compat/foundation/NSError.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace vny {

class AnaSqlitePersistHandler {
 public:
  // Opened on first use; the version check runs once per process.
  static AnaSqlitePersistHandler* getDefaultHandler();
  static AnaSqlitePersistHandler* getDefaultHandlerWithOutInitDB();
  // Closes and forgets the handler, as the end of the process would
  // (tests: the next call starts a new run). The handler itself stays: a
  // request or a caller that took it before may still call it, and its
  // calls then fail.
  static void resetForTesting();
  static PersistObjectPtr getPersistObjectByType(int type);

  bool setDBPathStr(const std::string& folder);
  bool resetDBWithNewPath(const std::string& folder, fnd::NSError* error);
  bool initDB(fnd::NSError* error);
  bool closeDB(fnd::NSError* error);
  bool isInited();
  void checkDBEnv();
  bool buildDBTables(fnd::NSError* error);
  bool dropDBTables(fnd::NSError* error);
  bool rebuildDBTables(fnd::NSError* error);
  bool executeUpdateSQL(const std::string& sql, fnd::NSError* error);
  bool tableExists(const std::string& table);
  std::string dbFile();

  bool saveObject(AnalyticsPersistObject& object, fnd::NSError* error);
  bool saveObjects(const PersistObjects& objects, fnd::NSError* error);
  bool updateObject(AnalyticsPersistObject& object, fnd::NSError* error);
  PersistObjectPtr getObjectById(long id, fnd::NSError* error);
  bool deleteObjectById(long id, fnd::NSError* error);
  bool deleteObjects(const PersistObjects& objects, fnd::NSError* error);
  bool deleteObjectsByIds(const std::vector<long>& ids, fnd::NSError* error);
  bool deleteObjectsByType(int type, fnd::NSError* error);
  int getObjectCount(fnd::NSError* error);
  int getObjectCountOfType(int type, fnd::NSError* error);
  int getObjectCountOfTypes(const std::vector<int>& types, fnd::NSError* error);
  PersistObjects getObjectsWithCount(int count, fnd::NSError* error);
  PersistObjects getObjectsWithCountOfType(int type, int count, fnd::NSError* error);
  PersistObjects getObjectsWithCountOfTypes(const std::vector<int>& types, int count, fnd::NSError* error);
  // Keys: a column name (a number, a text, an array of them joined by "or",
  // or an ANAPersistPropRange), "limit" (a number) and "order by" (an
  // AnaPersistOrderby). Nothing on a condition that does not translate.
  std::optional<PersistObjects> getObjectsByCondition(const fnd::Dictionary& condition, fnd::NSError* error);
  int getObjectcountsByCondition(const fnd::Dictionary& condition, fnd::NSError* error);
  // Deletes rows older than seven days.
  bool cleanExpireDatas(fnd::NSError* error);

  // The text after the head and its arguments; nothing when a key or
  // value does not translate.
  struct Query {
    std::string sql;
    fnd::Array args;
  };
  std::optional<Query> createQuerySqlByCondition(const fnd::Dictionary& condition, const std::string& head,
                                                 fnd::NSError* error);

 private:
  AnaSqlitePersistHandler();
  ~AnaSqlitePersistHandler();
  void initDBFile();
  // Null when the row cannot be read; a row that no longer deciphers or
  // decodes joins `doomed`, to be deleted after the selection.
  PersistObjectPtr getPersistObjectFromResultSet(fnd::Statement& row, const std::string& key,
                                                 std::vector<long long>& doomed, fnd::NSError* error);
  PersistObjects selectObjects(const std::string& sql, const fnd::Array& args, const char* noCipher,
                               fnd::NSError* error);
  int countObjects(const std::string& sql, const fnd::Array& args, fnd::NSError* error);
  bool deleteByIdList(const std::vector<long long>& ids, fnd::NSError* error);
  bool writeObject(AnalyticsPersistObject& object, bool replace, fnd::NSError* error);

  std::recursive_mutex m_lock;
  std::string m_anaDbPath;
  std::string m_dbFile;
  std::unique_ptr<fnd::Database> m_database;
  bool m_isInited = false;
  bool m_closedForGood = false;
};

}  // namespace vny
