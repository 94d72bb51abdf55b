#include "sources/analytics/persist/AnaSqlitePersistHandler.h"

#include <sys/stat.h>

#include <cstdio>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Paths.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaWyzStream.h"

namespace vny {

namespace {

const char* const kDbFileName = ".analytics.db";
const char* const kTable = "ana_persist";
const char* const kCreateTable =
    "create table if not exists ana_persist (id integer primary key, type integer, priority "
    "integer,encLength "
    "integer,time integer, count integer, md5 integer, encodeData blob)";
const char* const kSelectHead =
    "select id,type,priority,time,encodeData,encLength,count,md5 from ana_persist ";
const char* const kInsert =
    "insert into ana_persist (type,priority,time,encodeData,encLength,count,md5) values (?,?,?,?,?,?,?)";
const char* const kReplace =
    "replace into ana_persist (id,type,priority,time,encodeData,encLength,count,md5) values "
    "(?,?,?,?,?,?,?,?)";
const int64_t kExpireSeconds = 604800;

enum StoreError : int {
  kErrDecode = 2,
  kErrNoDatabase = 3,
  kErrSql = 4,
  kErrArgument = 5,
};

// The columns a condition or an order may name.
bool isColumn(const std::string& name) {
  for (const char* c : {"id", "type", "priority", "encLength", "time", "count", "md5"})
    if (name == c) return true;
  return false;
}

bool fail(fnd::NSError* error, int code, const std::string& text) {
  AnaErrorPopulator::populateError(error, code, text);
  return false;
}

std::mutex& handlerLock() {
  static std::mutex lock;
  return lock;
}
AnaSqlitePersistHandler*& staticHandler() {
  static AnaSqlitePersistHandler* handler = nullptr;
  return handler;
}
bool& firstInit() {
  static bool done = false;
  return done;
}

// " ( id = ? or id = ? )": one comparison per value.
std::string orList(const char* column, size_t n) {
  std::string sql = n > 1 ? " ( " : " ";
  for (size_t i = 0; i < n; ++i) sql += std::string(i ? " or " : "") + column + " = ?";
  return sql + (n > 1 ? " )" : " ");
}

void bindHeader(fnd::Array& args, const AnalyticsPersistObject& o, const Bytes& cipher) {
  args.push_back(fnd::Value(o.type()));
  args.push_back(fnd::Value(o.priority()));
  args.push_back(fnd::Value((long long)o.time()));
  args.push_back(fnd::Value::data(cipher));
  args.push_back(fnd::Value(o.encLength()));
  args.push_back(fnd::Value(o.count()));
  args.push_back(fnd::Value((long long)o.md5()));
}

}  // namespace

AnaSqlitePersistHandler* AnaSqlitePersistHandler::getDefaultHandlerWithOutInitDB() {
  std::lock_guard<std::mutex> guard(handlerLock());
  if (!staticHandler()) staticHandler() = new AnaSqlitePersistHandler();
  return staticHandler();
}

AnaSqlitePersistHandler* AnaSqlitePersistHandler::getDefaultHandler() {
  AnaSqlitePersistHandler* handler = getDefaultHandlerWithOutInitDB();
  if (!handler->isInited()) {
    fnd::NSError error;
    if (!handler->initDB(&error)) {
      vnyLog("ERROR: init db failed ");
      if (error.code()) vnyLog("ERROR: init db with err %s", error.localizedDescription().c_str());
    }
  }
  bool check = false;
  {
    std::lock_guard<std::mutex> guard(handlerLock());
    if (!firstInit()) check = firstInit() = true;
  }
  if (check) handler->checkDBEnv();
  return handler;
}

void AnaSqlitePersistHandler::resetForTesting() {
  // A queued store notice still points at what is closed here.
  AnalyticsOperationCenter::sharedInstance()->waitForPendingOperations(std::chrono::seconds(10));
  AnaSqlitePersistHandler* old;
  {
    std::lock_guard<std::mutex> guard(handlerLock());
    old = staticHandler();
    staticHandler() = nullptr;
    firstInit() = false;
  }
  if (!old) return;
  // Closed for good but not freed: an upload those notices started, or
  // one waiting for its retry, may have taken the handler already, and
  // would lock a freed mutex.
  {
    std::lock_guard<std::recursive_mutex> guard(old->m_lock);
    old->m_closedForGood = true;
    old->closeDB(nullptr);
  }
  static std::vector<AnaSqlitePersistHandler*>* retired = new std::vector<AnaSqlitePersistHandler*>;
  std::lock_guard<std::mutex> guard(handlerLock());
  retired->push_back(old);
}

AnaSqlitePersistHandler::AnaSqlitePersistHandler() { initDBFile(); }

AnaSqlitePersistHandler::~AnaSqlitePersistHandler() { closeDB(nullptr); }

void AnaSqlitePersistHandler::initDBFile() {
  if (m_anaDbPath.empty()) {
    std::string documents = fnd::documentsDirectory();
    if (fnd::makeDirectories(documents)) m_anaDbPath = documents;
  }
  if (m_anaDbPath.empty()) {
    vnyLog("ERROR: fialed to init database,db path nil");
    return;
  }
  if (m_dbFile.empty()) m_dbFile = m_anaDbPath + "/" + kDbFileName;
}

std::string AnaSqlitePersistHandler::dbFile() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_dbFile;
}

PersistObjectPtr AnaSqlitePersistHandler::getPersistObjectByType(int type) {
  AnalyticsPersistObjectRegister::Factory make =
      AnalyticsPersistObjectRegister::sharedInstance()->getPersistObjectType(type);
  if (!make) {
    vnyLog("ERROR: did not find peresist object type in AnalyticsPersistObjectRegister");
    return nullptr;
  }
  PersistObjectPtr object = make();
  if (!object) {
    vnyLog("ERROR: class get from AnalyticsPersistObjectRegister is not sub class of AnalyticsPersistObject");
    return nullptr;
  }
  object->setType(type);
  return object;
}

bool AnaSqlitePersistHandler::setDBPathStr(const std::string& folder) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (folder.empty()) {
    vnyLog("ERROR: must set not nil dbpath");
    return false;
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    vnyLog("ERROR: Must set a directory for dbPAth");
    return false;
  }
  if (folder == m_anaDbPath) {
    vnyLog("WARN: error set db path ,same with old path");
    return false;
  }
  m_anaDbPath = folder;
  m_dbFile.clear();
  initDBFile();
  return true;
}

bool AnaSqlitePersistHandler::resetDBWithNewPath(const std::string& folder, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!setDBPathStr(folder)) return false;
  closeDB(error);
  return initDB(error);
}

bool AnaSqlitePersistHandler::initDB(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_isInited) {
    vnyLog("WARN: sqlite handler already initialed");
    return false;
  }
  if (m_closedForGood) return fail(error, kErrNoDatabase, "the record store was closed");
  if (!m_database) {
    if (m_dbFile.empty()) return fail(error, kErrArgument, "fialed to init database,db path nil");
    auto db = std::make_unique<fnd::Database>(m_dbFile);
    if (!db->open()) {
      db->close();
      return fail(error, kErrNoDatabase, "fialed to open database");
    }
    m_database = std::move(db);
  }
  executeUpdateSQL("PRAGMA encoding = \"UTF-8\"", error);
  executeUpdateSQL("PRAGMA auto_vacuum=1", error);
  executeUpdateSQL("PRAGMA journal_mode=WAL", error);
  buildDBTables(error);
  m_isInited = true;
  return true;
}

bool AnaSqlitePersistHandler::closeDB(fnd::NSError*) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_database) m_database->close();
  m_database.reset();
  m_isInited = false;
  return true;
}

bool AnaSqlitePersistHandler::isInited() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_isInited;
}

void AnaSqlitePersistHandler::checkDBEnv() {
  if (!AnaModel::getDefualtAnaModel()->isVersionChanged()) return;
  vnyLog("ERROR: version hash hash not equal, will rebuid db ");
  fnd::NSError error;
  if (!rebuildDBTables(&error))
    vnyLog("ERROR: rebuild db got error :%s", error.localizedDescription().c_str());
}

bool AnaSqlitePersistHandler::executeUpdateSQL(const std::string& sql, fnd::NSError* error) {
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  char* message = nullptr;
  if (sqlite3_exec(m_database->handle(), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::string text = "Failed to execute SQL '" + sql + "' with message '" + (message ? message : "") + "'.";
  sqlite3_free(message);
  return fail(error, kErrSql, text);
}

bool AnaSqlitePersistHandler::tableExists(const std::string& table) {
  if (!m_database) return false;
  // Names are the client's own constants; pragmas take no bound names.
  std::unique_ptr<fnd::Statement> s = m_database->prepare("pragma table_info(" + table + ");");
  return s && s->step() == SQLITE_ROW;
}

bool AnaSqlitePersistHandler::buildDBTables(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  vnyLog("INFO: build tables");
  if (tableExists(kTable)) return true;
  return executeUpdateSQL(kCreateTable, error);
}

bool AnaSqlitePersistHandler::dropDBTables(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  vnyLog("INFO: drop tables");
  return executeUpdateSQL(std::string("drop table if exists ") + kTable, error);
}

bool AnaSqlitePersistHandler::rebuildDBTables(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  fnd::NSError inner;
  bool ok = dropDBTables(&inner) && buildDBTables(&inner);
  if (!ok) {
    vnyLog("ERROR: qdrop db got error :%s", inner.localizedDescription().c_str());
    if (error) *error = inner;
  }
  return ok;
}

bool AnaSqlitePersistHandler::writeObject(AnalyticsPersistObject& o, bool replace, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  if (!AnalyticsPersistObjectRegister::sharedInstance()->getPersistObjectType(o.type()))
    return fail(error, kErrArgument,
                "unsupported persist type ,must regist in AnalyticsPersistObjectRegister");
  AnaEncrypt* cipher = AnaEncryptUtil::getEncrypt(kAnaEncAlgDES);
  std::optional<std::string> key = anaStoreKey();
  if (!cipher || !key)
    return fail(
        error, kErrArgument,
        replace ? "updateObject get encypt util failed" : "insert persist object get encypt util failed");
  std::optional<Bytes> payload = o.encodeData();
  if (!payload) return fail(error, kErrArgument, "analytics persist object insert got nil nsdata ");
  std::optional<Bytes> sealed = cipher->encrypt(*payload, *key);
  if (!sealed) return fail(error, kErrSql, "analytics persist object encrypt nsdata failed");
  o.setEncLength(int32_t(sealed->size()));
  std::unique_ptr<fnd::Statement> s = m_database->prepare(replace ? kReplace : kInsert);
  if (!s)
    return fail(error, kErrSql,
                replace ? "analytics persist object update sql pragram error"
                        : "analytics persist object insert sql pragram error");
  fnd::Array args;
  if (replace) args.push_back(fnd::Value(o.id()));
  bindHeader(args, o, *sealed);
  if (s->bindAll(args) != SQLITE_OK || s->step() != SQLITE_DONE)
    return fail(error, kErrSql,
                replace ? "analytics persist object update  sql meet sqlite error"
                        : "analytics persist object insert ip sql meet sqlite error");
  return true;
}

bool AnaSqlitePersistHandler::saveObject(AnalyticsPersistObject& object, fnd::NSError* error) {
  return writeObject(object, false, error);
}

bool AnaSqlitePersistHandler::updateObject(AnalyticsPersistObject& object, fnd::NSError* error) {
  return writeObject(object, true, error);
}

bool AnaSqlitePersistHandler::saveObjects(const PersistObjects& objects, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  AnaEncrypt* cipher = AnaEncryptUtil::getEncrypt(kAnaEncAlgDES);
  std::optional<std::string> key = anaStoreKey();
  if (!cipher || !key) return fail(error, kErrArgument, "insert persist objects get encypt util failed");
  std::unique_ptr<fnd::Statement> s = m_database->prepare(kInsert);
  if (!s) return fail(error, kErrSql, "analytics persist object insert sql pragram error");
  for (const PersistObjectPtr& o : objects) {
    if (!o) return fail(error, kErrArgument, "analytics persist objects insert have object no matched ");
    std::optional<Bytes> payload = o->encodeData();
    if (!payload) return fail(error, kErrArgument, "analytics persist object insert got nil nsdata ");
    std::optional<Bytes> sealed = cipher->encrypt(*payload, *key);
    if (!sealed) return fail(error, kErrSql, "analytics persist object encrypt nsdata failed");
    o->setEncLength(int32_t(sealed->size()));
    fnd::Array args;
    bindHeader(args, *o, *sealed);
    s->reset();
    s->clearBindings();
    if (s->bindAll(args) != SQLITE_OK || s->step() != SQLITE_DONE)
      return fail(error, kErrSql, "analytics persist object insert ip sql meet sqlite error");
  }
  return true;
}

PersistObjectPtr AnaSqlitePersistHandler::getPersistObjectFromResultSet(fnd::Statement& row,
                                                                        const std::string& key,
                                                                        std::vector<long long>& doomed,
                                                                        fnd::NSError* error) {
  AnaEncrypt* cipher = AnaEncryptUtil::getEncrypt(kAnaEncAlgDES);
  if (!cipher) {
    fail(error, kErrArgument, "getPersistObjectFromResultSet failed for :error get AnaEncryptUtil");
    return nullptr;
  }
  long long id = row.column(0).longLongValue();
  PersistObjectPtr o = getPersistObjectByType(row.column(1).intValue());
  if (!o) {
    fail(error, kErrArgument, "getPersistObjectFromResultSet failed for : error type");
    return nullptr;
  }
  o->setId(int32_t(id));
  o->setType(row.column(1).intValue());
  o->setPriority(row.column(2).intValue());
  o->setTime(row.column(3).longLongValue());
  o->setEncLength(row.column(5).intValue());
  o->setCount(row.column(6).intValue());
  o->setMd5(row.column(7).longLongValue());
  fnd::Value blob = row.column(4);
  if (!blob.isData()) {
    fail(error, kErrArgument, "getPersistObjectFromResultSet failed for : nil data");
    return nullptr;
  }
  std::optional<Bytes> plain = cipher->decrypt(blob.bytes(), key);
  std::string why;
  if (!plain) {
    fail(error, kErrDecode, "getPersistObjectFromResultSet failed for : decrypt data");
  } else {
    try {
      if (o->setEncodeData(*plain)) return o;
      vnyLog("ERROR: setEncodeData got No result");
      fail(error, kErrDecode,
           "getPersistObjectFromResultSet failed for : in setEncodeData because setEncodeData got No result");
    } catch (const std::exception& e) {
      fail(error, kErrDecode,
           std::string("getPersistObjectFromResultSet failed for : in setEncodeData because ") + e.what());
    }
  }
  // A row that cannot be read again is of no use: it goes, once the
  // selection is over.
  doomed.push_back(id);
  return nullptr;
}

PersistObjects AnaSqlitePersistHandler::selectObjects(const std::string& sql, const fnd::Array& args,
                                                      const char* noCipher, fnd::NSError* error) {
  PersistObjects out;
  if (!m_database) {
    fail(error, kErrNoDatabase, "database is nil");
    return out;
  }
  std::optional<std::string> key = anaStoreKey();
  if (!AnaEncryptUtil::getEncrypt(kAnaEncAlgDES) || !key) {
    fail(error, kErrArgument, noCipher);
    return out;
  }
  std::unique_ptr<fnd::Statement> s = m_database->prepare(sql);
  if (!s || s->bindAll(args) != SQLITE_OK) {
    fail(error, kErrSql, "analytics persist object query sql pragram error");
    return out;
  }
  std::vector<long long> doomed;
  while (s->step() == SQLITE_ROW) {
    PersistObjectPtr o = getPersistObjectFromResultSet(*s, *key, doomed, error);
    if (o) out.push_back(std::move(o));
  }
  s.reset();
  for (long long id : doomed) deleteObjectById(long(id), nullptr);
  return out;
}

int AnaSqlitePersistHandler::countObjects(const std::string& sql, const fnd::Array& args,
                                          fnd::NSError* error) {
  if (!m_database) {
    fail(error, kErrNoDatabase, "database is nil");
    return -1;
  }
  std::unique_ptr<fnd::Statement> s = m_database->prepare(sql);
  if (!s || s->bindAll(args) != SQLITE_OK) {
    fail(error, kErrSql, "analytics persist object count query sql pragram error");
    return -1;
  }
  if (s->step() != SQLITE_ROW) return -1;
  return s->column(0).intValue();
}

PersistObjectPtr AnaSqlitePersistHandler::getObjectById(long id, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) {
    fail(error, kErrNoDatabase, "database is nil");
    return nullptr;
  }
  std::optional<std::string> key = anaStoreKey();
  if (!AnaEncryptUtil::getEncrypt(kAnaEncAlgDES) || !key) {
    fail(error, kErrArgument, "get persist object get encypt util failed");
    return nullptr;
  }
  std::unique_ptr<fnd::Statement> s = m_database->prepare(std::string(kSelectHead) + "where  id = ? ");
  if (!s || s->bind(1, fnd::Value((long long)id)) != SQLITE_OK) {
    fail(error, kErrSql, "analytics persist object query sql pragram error");
    return nullptr;
  }
  PersistObjectPtr found;
  std::vector<long long> doomed;
  while (s->step() == SQLITE_ROW) {
    found = getPersistObjectFromResultSet(*s, *key, doomed, error);
    if (!found) break;
  }
  s.reset();
  for (long long doomedId : doomed) deleteObjectById(long(doomedId), nullptr);
  return found;
}

bool AnaSqlitePersistHandler::deleteObjectById(long id, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  std::unique_ptr<fnd::Statement> s = m_database->prepare("delete from ana_persist where id = ? ");
  if (!s) return fail(error, kErrSql, "analytics persist object delete sql pragram error");
  if (s->bind(1, fnd::Value((long long)id)) != SQLITE_OK || s->step() != SQLITE_DONE)
    return fail(error, kErrSql, "analytics persist object delete meet sqilte error");
  return true;
}

bool AnaSqlitePersistHandler::deleteByIdList(const std::vector<long long>& ids, fnd::NSError* error) {
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  std::unique_ptr<fnd::Statement> s =
      m_database->prepare("delete from ana_persist where 1=1 and " + orList("id", ids.size()));
  if (!s) return fail(error, kErrSql, "analytics persist objects delete sql pragram error");
  fnd::Array args;
  for (long long id : ids) args.push_back(fnd::Value(id));
  if (s->bindAll(args) != SQLITE_OK || s->step() != SQLITE_DONE)
    return fail(error, kErrSql, "analytics persist objects delete meet sqilte error");
  return true;
}

bool AnaSqlitePersistHandler::deleteObjects(const PersistObjects& objects, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (objects.empty()) return fail(error, kErrArgument, "analytics persist objects delete,src array is nnil");
  std::vector<long long> ids;
  for (const PersistObjectPtr& o : objects) {
    if (!o)
      return fail(error, kErrArgument,
                  "deleteObjectsByIds:arr have object that not instance of AnalyticsPersistObject");
    ids.push_back(o->id());
  }
  return deleteByIdList(ids, error);
}

bool AnaSqlitePersistHandler::deleteObjectsByIds(const std::vector<long>& ids, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (ids.empty()) return fail(error, kErrArgument, "analytics persist objects delete,ids or count is nil");
  return deleteByIdList(std::vector<long long>(ids.begin(), ids.end()), error);
}

bool AnaSqlitePersistHandler::deleteObjectsByType(int type, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  std::unique_ptr<fnd::Statement> s = m_database->prepare("delete from ana_persist where 1=1 and  type = ? ");
  if (!s) return fail(error, kErrSql, "deleteObjectsByType: delete sql pragram error");
  if (s->bind(1, fnd::Value(type)) != SQLITE_OK || s->step() != SQLITE_DONE)
    return fail(error, kErrSql, "deleteObjectsByType: delete meet sqilte error");
  return true;
}

int AnaSqlitePersistHandler::getObjectCount(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return countObjects("select count(*) from ana_persist", fnd::Array(), error);
}

int AnaSqlitePersistHandler::getObjectCountOfType(int type, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return countObjects("select count(*) from ana_persist where type = ? ", fnd::Array{fnd::Value(type)},
                      error);
}

int AnaSqlitePersistHandler::getObjectCountOfTypes(const std::vector<int>& types, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (types.empty()) {
    fail(error, kErrNoDatabase, "must set one typs");
    return -1;
  }
  fnd::Array args;
  for (int t : types) args.push_back(fnd::Value(t));
  return countObjects("select count(*) from ana_persist where " + orList("type", types.size()), args, error);
}

PersistObjects AnaSqlitePersistHandler::getObjectsWithCount(int count, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (count < 1) {
    fail(error, kErrArgument, "count must > 0");
    return {};
  }
  return selectObjects(std::string(kSelectHead) + "limit ?", fnd::Array{fnd::Value(count)},
                       "get persist objects get encypt util failed", error);
}

PersistObjects AnaSqlitePersistHandler::getObjectsWithCountOfType(int type, int count, fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (count < 1) {
    fail(error, kErrArgument, "count must > 0");
    return {};
  }
  return selectObjects(std::string(kSelectHead) + "where type = ? limit ?",
                       fnd::Array{fnd::Value(type), fnd::Value(count)},
                       "iget persist objects get encypt util failed", error);
}

PersistObjects AnaSqlitePersistHandler::getObjectsWithCountOfTypes(const std::vector<int>& types, int count,
                                                                   fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (count < 1) {
    fail(error, kErrArgument, "count must > 0");
    return {};
  }
  if (types.empty()) {
    fail(error, kErrNoDatabase, "must set one typs");
    return {};
  }
  fnd::Array args;
  for (int t : types) args.push_back(fnd::Value(t));
  args.push_back(fnd::Value(count));
  return selectObjects(std::string(kSelectHead) + "where " + orList("type", types.size()) + " limit ?", args,
                       "get persist objects get encypt util failed", error);
}

std::optional<AnaSqlitePersistHandler::Query> AnaSqlitePersistHandler::createQuerySqlByCondition(
    const fnd::Dictionary& condition, const std::string& head, fnd::NSError* error) {
  Query q;
  q.sql = head + " 1=1 ";
  long long limit = 0;
  std::shared_ptr<AnaPersistOrderby> order;
  for (const auto& entry : condition) {
    if (!entry.first.isString()) {
      fail(error, kErrArgument, "createQuerySqlByCondition:dic key must be nsstring");
      return std::nullopt;
    }
    const std::string& key = entry.first.str();
    const fnd::Value& value = entry.second;
    if (key == "limit") {
      if (value.isNumber()) limit = value.longLongValue();
      continue;
    }
    if (key == "order by") {
      if (auto o = value.objectAs<AnaPersistOrderby>()) order = o;
      continue;
    }
    std::string fragment;
    bool ok = isColumn(key);
    if (ok && value.isArray()) {
      ok = value.count() > 0;
      for (size_t i = 0; ok && i < value.count(); ++i) {
        fnd::Value e = value.objectAtIndex(i);
        ok = e.isString() || e.isNumber();
        // Elements compare as texts, as the store has always written them.
        if (ok) q.args.push_back(fnd::Value(e.stringValue()));
      }
      if (ok) fragment = orList(key.c_str(), value.count());
    } else if (ok && (value.isString() || value.isNumber())) {
      fragment = " " + key + " = ? ";
      q.args.push_back(value);
    } else if (ok) {
      auto range = value.objectAs<ANAPersistPropRange>();
      ok = range && (range->mix.isNumber() || range->max.isNumber());
      if (ok) {
        fragment = "(";
        if (range->mix.isNumber()) {
          fragment += " " + key + " >= ? ";
          q.args.push_back(range->mix);
        }
        if (range->max.isNumber()) {
          fragment += std::string(" ") + (range->mix.isNumber() ? "and" : "") + " " + key + " <= ? ";
          q.args.push_back(range->max);
        }
        fragment += " )";
      }
    }
    if (!ok) {
      fail(error, kErrArgument, "createQuerySqlByCondition:createPropSQL return nil sql");
      return std::nullopt;
    }
    q.sql += " and " + fragment + " ";
  }
  if (order) {
    if (!isColumn(order->orderby)) {
      fail(error, kErrArgument, "createQuerySqlByCondition:createPropSQL return nil sql");
      return std::nullopt;
    }
    q.sql += " order by " + order->orderby + (order->asc ? " asc" : " desc");
  }
  if (limit > 0) {
    q.sql += " limit ?";
    q.args.push_back(fnd::Value(limit));
  }
  return q;
}

std::optional<PersistObjects> AnaSqlitePersistHandler::getObjectsByCondition(const fnd::Dictionary& condition,
                                                                             fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  fnd::NSError inner;
  std::optional<Query> q = createQuerySqlByCondition(condition, std::string(kSelectHead) + "where ", &inner);
  if (!q) {
    vnyLog("ERROR: getObjectsByCondition meet error:createQuerySqlByCondition failed for %s",
           inner.localizedDescription().c_str());
    if (error) *error = inner;
    return std::nullopt;
  }
  return selectObjects(q->sql, q->args, "getObjectsByCondition get encypt util failed", error);
}

int AnaSqlitePersistHandler::getObjectcountsByCondition(const fnd::Dictionary& condition,
                                                        fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) {
    fail(error, kErrNoDatabase, "database is nil");
    return 0;
  }
  fnd::NSError inner;
  std::optional<Query> q =
      createQuerySqlByCondition(condition, "select count(*) from ana_persist where ", &inner);
  if (!q) {
    vnyLog("ERROR: getObjectcountsByCondition meet error:createQuerySqlByCondition failed for %s",
           inner.localizedDescription().c_str());
    if (error) *error = inner;
    return 0;
  }
  std::unique_ptr<fnd::Statement> s = m_database->prepare(q->sql);
  if (!s || s->bindAll(q->args) != SQLITE_OK) {
    fail(error, kErrSql, "getObjectcountsByCondition query sql pragram error");
    return 0;
  }
  if (s->step() != SQLITE_ROW) return -1;
  return s->column(0).intValue();
}

bool AnaSqlitePersistHandler::cleanExpireDatas(fnd::NSError* error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_database) return fail(error, kErrNoDatabase, "database is nil");
  std::unique_ptr<fnd::Statement> s = m_database->prepare("delete from ana_persist where time < ?");
  if (!s) return fail(error, kErrSql, "analytics persist object clean expire date sql pragram error");
  long long before = (long long)fnd::Clock::now() - kExpireSeconds;
  if (s->bind(1, fnd::Value(before)) != SQLITE_OK || s->step() != SQLITE_DONE)
    return fail(error, kErrSql, "analytics persist object clean expire date meet sqilte error");
  return true;
}

}  // namespace vny
