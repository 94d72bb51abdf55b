#include "qiv/QIVStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compat/foundation/Clock.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Paths.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVHelper.h"

namespace qiv {

const char* const kDatabaseFileName = ".orvex_analysis.db";
const char* const kDatabaseVersionKey = "QIV_SDK_DB_VER";

namespace {

// Every table of the file, the push client's register-time table too: the
// store owns the file, so a file it makes again after damage is whole.
const char* const kTableStatements[] = {
    "create table if not exists events(event_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, content TEXT, "
    "status "
    "INTEGER, send_count INTEGER, ts INTEGER)",
    "create table if not exists user(uid TEXT, user_type INTEGER, app_ver TEXT, ts INTEGER, PRIMARY "
    "KEY(uid))",
    "create table if not exists config(type INTEGER, content TEXT, md5sum TEXT, version INTEGER, PRIMARY "
    "KEY(type))",
    "create table if not exists register_tag(type INTEGER,update_time TEXT,PRIMARY KEY(type))",
};
const char* const kInsertEvent =
    "insert into events(content, status, send_count,ts) values(@CONTENT, @STATUS, @SENDCOUNT, @TS)";
const char* const kReplaceConfig =
    "replace into config(type, content, md5sum, version) values(@TYPE, @CONTENT, @MD5, @VER)";
constexpr int kCurrentDatabaseVersion = 1;

InstanceSlot<QIVStore>& storeSlot() {
  static InstanceSlot<QIVStore>* slot = new InstanceSlot<QIVStore>();
  return *slot;
}

bool isDamaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

uint32_t u32(const fnd::Value& v) { return uint32_t(v.longLongValue()); }

}  // namespace

QIVStore* QIVStore::getInstance() {
  return storeSlot().get([] { return new QIVStore(); });
}

void QIVStore::resetForTesting() {
  QIVStore* s = storeSlot().take();
  if (!s) return;
  fnd::dispatch_sync(s->m_queue, [] {});
  s->closeDB();
  delete s;
}

std::string QIVStore::databasePath() { return fnd::documentsDirectory() + "/" + kDatabaseFileName; }

std::recursive_mutex& QIVStore::lock() {
  static std::recursive_mutex* l = new std::recursive_mutex();  // "__QIV_LOCK__"
  return *l;
}

QIVStore::QIVStore() : m_queue(fnd::dispatch_queue_create("StatStore")) {
  getDB();
  initDB();
}

fnd::Database* QIVStore::getDB() {
  std::lock_guard<std::recursive_mutex> g(lock());
  if (m_db && m_db->isOpen()) return m_db.get();
  auto db = std::make_unique<fnd::Database>(databasePath());
  if (!db->open()) {
    qivLog("[ERROR]Failed to open %s: %s", kDatabaseFileName, db->lastErrorMessage().c_str());
    return nullptr;
  }
  m_db = std::move(db);
  return m_db.get();
}

void QIVStore::closeDB() {
  std::lock_guard<std::recursive_mutex> g(lock());
  m_insert.reset();
  m_replaceConfig.reset();
  if (m_db) m_db->close();
  m_db.reset();
}

void QIVStore::deleteDB() {
  std::lock_guard<std::recursive_mutex> g(lock());
  closeDB();
  if (::unlink(databasePath().c_str()) != 0 && errno != ENOENT) {
    qivLog("Delete database failed reason:%s", std::strerror(errno));
  }
}

void QIVStore::initDB() {
  std::lock_guard<std::recursive_mutex> g(lock());
  fnd::Database* db = getDB();
  if (!db) {
    qivLog("NULL database to init table.");
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool damaged = false;
    for (const char* sql : kTableStatements) {
      if (!db->executeStatements(sql)) {
        qivLog("Failed to execute sql:%s for reason:%s", sql, db->lastErrorMessage().c_str());
        damaged = damaged || isDamaged(db->lastErrorCode());
      }
    }
    if (!damaged) break;
    // A file that is no database is made again, once.
    deleteDB();
    db = getDB();
    if (!db) return;
  }
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  if (defaults->integerForKey(kDatabaseVersionKey) == 0) {
    defaults->setInteger(kCurrentDatabaseVersion, kDatabaseVersionKey);
    defaults->synchronize();
  }
}

int QIVStore::updateDatabase(const std::string& sql, const fnd::Array& args) {
  int code;
  {
    std::lock_guard<std::recursive_mutex> g(lock());
    fnd::Database* db = getDB();
    if (!db) return SQLITE_CANTOPEN;
    code = db->executeUpdate(sql, args) ? SQLITE_OK : db->lastErrorCode();
    if (code != SQLITE_OK) {
      qivLog("Failed to execute sql:%s for reason:%s", sql.c_str(), db->lastErrorMessage().c_str());
    }
  }
  if (isDamaged(code)) {
    deleteDB();
    initDB();
  }
  return code;
}

std::vector<std::vector<fnd::Value>> QIVStore::query(const std::string& sql, const fnd::Array& args) {
  std::vector<std::vector<fnd::Value>> rows;
  int code = SQLITE_OK;
  {
    std::lock_guard<std::recursive_mutex> g(lock());
    fnd::Database* db = getDB();
    if (!db) return rows;
    std::unique_ptr<fnd::ResultSet> rs = db->executeQuery(sql, args);
    if (!rs) {
      code = db->lastErrorCode();
      qivLog("Failed to execute sql:%s for reason:%s", sql.c_str(), db->lastErrorMessage().c_str());
    } else {
      while (rs->next()) {
        if (rs->objectForColumnIndex(0).isNull()) continue;
        std::vector<fnd::Value> row;
        for (int i = 0; i < rs->columnCount(); ++i) row.push_back(rs->objectForColumnIndex(i));
        rows.push_back(std::move(row));
      }
      code = rs->lastCode() == SQLITE_DONE ? SQLITE_OK : rs->lastCode();
    }
  }
  if (isDamaged(code)) {
    deleteDB();
    initDB();
  }
  return rows;
}

void QIVStore::launch() {
  if (!getDB()) return;
  qivAsync(m_queue, [this] {
    updateDatabase("update events set status=?  where status = ?",
                   {fnd::Value(kEventWaiting), fnd::Value(kEventSending)});
    m_numStoredEvents = getStoredEventsNum();
  });
}

uint32_t QIVStore::getStoredEventsNum() {
  std::vector<std::vector<fnd::Value>> rows =
      query("select count(*) from events where status=?", {fnd::Value(kEventWaiting)});
  uint32_t n = rows.empty() || rows[0].empty() ? 0 : u32(rows[0][0]);
  qivDebug("%u unsent events.", n);
  return n;
}

bool QIVStore::insertEventText(const std::string& text, uint32_t ts) {
  std::lock_guard<std::recursive_mutex> g(lock());
  fnd::Database* db = getDB();
  if (!db) return false;
  if (!m_insert) {
    m_insert = db->prepare(kInsertEvent);
    if (!m_insert) {
      qivLog("Failed to prepare insert events");
      return false;
    }
  }
  m_insert->bindAll({fnd::Value(text), fnd::Value(kEventWaiting), fnd::Value(0), fnd::Value(ts)});
  int rc = m_insert->step();
  if (rc == SQLITE_DONE) {
    m_insert->clearBindings();
    m_insert->reset();
    return true;
  }
  m_insert.reset();
  qivLog("Failed to exec satement to insert events.");
  if (isDamaged(rc)) {
    deleteDB();
    initDB();
  }
  return false;
}

void QIVStore::storeEvent(std::shared_ptr<QIVEvent> event, std::function<void()> done) {
  qivAsync(m_queue, [this, event, done] {
    QIVConfig* cfg = QIVConfig::getInstance();
    if (m_numStoredEvents >= cfg->maxStoreEventCount()) {
      qivLog("Too many events stored in db, erase oldest event");
      updateDatabase("delete from events where ts in (select min(ts) from events)");
    }
    std::string text = event->toJsonString();
    size_t length = utf16Length(text);
    if (length <= cfg->maxReportEventLength() || event->getType() == kErrorEventType) {
      if (insertEventText(text, event->ts)) ++m_numStoredEvents;
    } else {
      qivLog("[ERROR]Too large event content length to report:%u", unsigned(length));
    }
    if (done) done();
  });
}

void QIVStore::loadCachedEvents(std::vector<QIVStoreEvent>& into) {
  std::vector<std::vector<fnd::Value>> rows = query(
      "select event_id, content, status, send_count,ts from events where status = ? order by ts limit ?",
      {fnd::Value(kEventWaiting), fnd::Value(QIVConfig::getInstance()->maxLoadEventCount())});
  for (const std::vector<fnd::Value>& r : rows) {
    if (r.size() != 5) continue;
    QIVStoreEvent e;
    e.eventId = u32(r[0]);
    e.content = r[1].stringValue();
    e.status = u32(r[2]);
    e.sendCount = u32(r[3]);
    e.ts = u32(r[4]);
    into.push_back(std::move(e));
  }
}

void QIVStore::sendCachedEvents(int count) {
  qivAsync(m_queue, [this, count] {
    if (!QIVConfig::getInstance()->statEnable() || m_numStoredEvents == 0) return;
    // Without an endpoint nothing goes out and nothing counts as failed.
    if (QIVDispatcher::reportURL().empty()) return;
    std::vector<QIVStoreEvent> batch;
    loadCachedEvents(batch);
    if (batch.empty()) return;
    std::vector<std::string> texts;
    for (const QIVStoreEvent& e : batch) texts.push_back(e.content);
    updateEvents(batch, kEventSending);
    QIVDispatcher::getInstance()->send(
        texts, [this, batch, count](SendOutcome outcome) { afterSend(batch, count, int(outcome)); });
  });
}

void QIVStore::afterSend(const std::vector<QIVStoreEvent>& batch, int count, int outcome) {
  if (outcome == int(SendOutcome::Accepted)) {
    deleteEvents(batch);
    const int n = int(batch.size());
    if (count <= -1) {
      sendCachedEvents(-1);
    } else {
      if (count >= 1 && count > n) sendCachedEvents(count - n);
      // Counted once the deletion above has run on the queue.
      qivAsync(m_queue, [this, count] {
        if (count >= 1 && m_numStoredEvents >= uint32_t(count)) sendCachedEvents(count);
      });
    }
  } else if (outcome == int(SendOutcome::Failed)) {
    updateSendFailedEvents(batch);
  } else {
    // Not sent at all: the batch waits again as it was.
    updateEvents(batch, kEventWaiting);
  }
}

void QIVStore::runBatch(const std::vector<QIVStoreEvent>& events,
                        const std::function<int(const QIVStoreEvent&)>& statement) {
  const bool transaction = events.size() >= 2;
  if (transaction) updateDatabase("BEGIN TRANSACTION");
  for (const QIVStoreEvent& e : events) {
    if (statement(e) != SQLITE_OK) break;
  }
  if (transaction) updateDatabase("END TRANSACTION");
  m_numStoredEvents = getStoredEventsNum();
}

void QIVStore::deleteEvents(std::vector<QIVStoreEvent> events) {
  qivAsync(m_queue, [this, events] {
    runBatch(events, [this](const QIVStoreEvent& e) {
      return updateDatabase("delete from events where event_id = ?", {fnd::Value(e.eventId)});
    });
  });
}

void QIVStore::updateSendFailedEvents(std::vector<QIVStoreEvent> events) {
  qivAsync(m_queue, [this, events] {
    runBatch(events, [this](const QIVStoreEvent& e) {
      uint32_t sent = e.sendCount + 1;
      if (sent < QIVConfig::getInstance()->maxSendRetryCount()) {
        return updateDatabase("update events set status=?,send_count=? where event_id = ?",
                              {fnd::Value(kEventWaiting), fnd::Value(sent), fnd::Value(e.eventId)});
      }
      return updateDatabase("delete from events where event_id = ?", {fnd::Value(e.eventId)});
    });
  });
}

void QIVStore::updateEvents(std::vector<QIVStoreEvent> events, uint32_t status) {
  qivAsync(m_queue, [this, events, status] {
    runBatch(events, [this, status](const QIVStoreEvent& e) {
      return updateDatabase("update events set status = ? where event_id = ?",
                            {fnd::Value(status), fnd::Value(e.eventId)});
    });
  });
}

std::optional<QIVUser> QIVStore::loadUser() {
  std::optional<QIVUser> user;
  fnd::dispatch_sync(m_queue, [this, &user] {
    if (!getDB()) return;
    std::vector<std::vector<fnd::Value>> rows = query("select uid,user_type,app_ver,ts from user");
    if (rows.empty()) {
      const QIVEnv& env = QIVHelper::getInstance()->getEnv();
      QIVUser u;
      u.uid = env.deviceid;
      u.userType = 0;
      u.appVer = env.app_version;
      u.tagTime = uint32_t(fnd::Clock::now());
      if (updateDatabase("insert into user(uid, user_type, app_ver, ts) values(?, ?, ?, ?)",
                         {fnd::Value(u.uid), fnd::Value(u.userType), fnd::Value(u.appVer),
                          fnd::Value(u.tagTime)}) == SQLITE_OK) {
        user = u;
      }
      return;
    }
    if (rows.size() != 1 || rows[0].size() != 4) return;
    QIVUser u;
    u.uid = rows[0][0].stringValue();
    u.userType = rows[0][1].intValue();
    u.appVer = rows[0][2].stringValue();
    u.tagTime = u32(rows[0][3]);
    user = u;
  });
  return user;
}

void QIVStore::storeUser(const QIVUser& user) {
  qivAsync(m_queue, [this, user] {
    updateDatabase(
        "update user set user_type = ?, app_ver = ?, ts = ? where uid = ?",
        {fnd::Value(user.userType), fnd::Value(user.appVer), fnd::Value(user.tagTime), fnd::Value(user.uid)});
  });
}

void QIVStore::storeConfig(const QIVDataConfig& config) {
  qivAsync(m_queue, [this, config] {
    std::lock_guard<std::recursive_mutex> g(lock());
    fnd::Database* db = getDB();
    if (!db) return;
    if (!m_replaceConfig) {
      m_replaceConfig = db->prepare(kReplaceConfig);
      if (!m_replaceConfig) {
        qivLog("Failed to prepare replace configs");
        return;
      }
    }
    m_replaceConfig->bindAll({fnd::Value(config.type), fnd::Value(config.content), fnd::Value(config.md5),
                              fnd::Value(config.version)});
    if (m_replaceConfig->step() == SQLITE_DONE) {
      m_replaceConfig->clearBindings();
      m_replaceConfig->reset();
    } else {
      m_replaceConfig.reset();
      qivLog("Failed to exec satement to insert configs.");
    }
  });
}

void QIVStore::loadConfig(const std::function<void(const QIVDataConfig&)>& each) {
  std::vector<std::vector<fnd::Value>> rows = query("select type, content, md5sum, version from config;");
  for (const std::vector<fnd::Value>& r : rows) {
    if (r.size() != 4) continue;
    QIVDataConfig c;
    c.type = u32(r[0]);
    c.content = r[1].stringValue();
    c.md5 = r[2].stringValue();
    c.version = u32(r[3]);
    each(c);
  }
}

}  // namespace qiv
