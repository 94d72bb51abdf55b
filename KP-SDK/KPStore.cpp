#include "KP-SDK/KPStore.h"

#include <sqlite3.h>

#include "KP-SDK/KPHelper.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Database.h"
#include "compat/foundation/Keychain.h"
#include "compat/foundation/Locks.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Paths.h"

namespace kp {

namespace {

const char* const kAccessible = "kSecAttrAccessibleAfterFirstUnlock";

fnd::KeychainQuery keychainQuery(const std::string& service) {
  fnd::KeychainQuery q;
  q.service = service;
  q.account = service;
  return q;
}

std::optional<std::string> storedText(const std::string& suffix, const char* key) {
  fnd::Value v = KPKeyChain::load(KPStore::servicePrefix() + suffix);
  fnd::Value text = v[key];
  if (!text.isString()) return std::nullopt;
  return text.str();
}

void storeOne(const std::string& suffix, const char* key, const fnd::Value& value) {
  fnd::Dictionary d;
  d.setObject(value, fnd::Value(key));
  KPKeyChain::save(KPStore::servicePrefix() + suffix, fnd::Value(d));
}

}  // namespace

void KPKeyChain::save(const std::string& service, const fnd::Value& object) {
  fnd::Keychain* keychain = fnd::Keychain::defaultKeychain();
  keychain->remove(keychainQuery(service));
  auto archive = fnd::NSKeyedArchiver::archivedDataWithRootObject(object);
  if (!archive) return;
  fnd::KeychainItem item;
  item.service = service;
  item.account = service;
  item.accessible = kAccessible;
  item.data = *archive;
  keychain->add(item);
}

fnd::Value KPKeyChain::load(const std::string& service) {
  fnd::KeychainItem item;
  if (fnd::Keychain::defaultKeychain()->copyMatching(keychainQuery(service), &item) != 0) return fnd::Value();
  std::string error;
  fnd::Decoded decoded = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(item.data, &error);
  if (decoded.value.isNull() && !error.empty())
    zelframe::log("KPPush", "Unarchive of %s failed: %s", service.c_str(), error.c_str());
  return decoded.value;
}

void KPKeyChain::remove(const std::string& service) {
  fnd::Keychain::defaultKeychain()->remove(keychainQuery(service));
}

KPStore* KPStore::getInstance() {
  static KPStore* store = new KPStore();
  return store;
}

std::string KPStore::servicePrefix() {
  return zelframe::Settings::get("kp.keychain_prefix", "com.varnok.kppush");
}

std::optional<std::string> KPStore::getLocalToken() {
  if (KPHelper::IsSimulatorDevice())
    return zelframe::Settings::get("kp.simulator_token",
                                   "0000000000000000000000000000000000000000000000000000000000000000");
  return storedText(".token", "kptoken");
}

void KPStore::saveToken(const std::string& token) {
  if (!token.empty()) storeOne(".token", "kptoken", fnd::Value(token));
}

void KPStore::delToken() { KPKeyChain::remove(servicePrefix() + ".token"); }

std::optional<std::string> KPStore::getLocalAppKey() { return storedText(".appkey", "kpappkey"); }

void KPStore::saveAppKey(const std::string& key) {
  if (!key.empty()) storeOne(".appkey", "kpappkey", fnd::Value(key));
}

bool KPStore::ifDeviceTokenRegistered() {
  return KPKeyChain::load(servicePrefix() + ".registered")
      .objectForKey(fnd::Value("kpdevicetokenregistered"))
      .isString();
}

void KPStore::saveDeviceTokenRegistered() {
  storeOne(".registered", "kpdevicetokenregistered", fnd::Value("1"));
}

long long KPStore::getDeviceTokenRetryNum() {
  return KPKeyChain::load(servicePrefix() + ".registered.retrynum")["kpdevicetokenretrynum"].longLongValue();
}

void KPStore::saveDeviceTokenRetryNum(long long n) {
  storeOne(".registered.retrynum", "kpdevicetokenretrynum", fnd::Value(n));
}

// ---- the register-time table ----

const char* const KPSqlite::kDatabaseName = ".orvex_analysis.db";
const char* const KPSqlite::kLockName = "__QIV_LOCK__";

KPSqlite* KPSqlite::getInstance() {
  static KPSqlite* store = new KPSqlite();
  return store;
}

KPSqlite::KPSqlite() : queue_(fnd::dispatch_queue_create("StatStore")) { initDB(); }

KPSqlite::~KPSqlite() { closeDB(); }

fnd::Database* KPSqlite::getDB() {
  fnd::Synchronized guard(kLockName);
  if (db_) return db_.get();
  std::string folder = fnd::documentsDirectory();
  fnd::makeDirectories(folder);
  auto db = std::make_unique<fnd::Database>(folder + "/" + kDatabaseName);
  if (!db->open()) return nullptr;
  db_ = std::move(db);
  return db_.get();
}

void KPSqlite::initDB() {
  if (!getDB()) {
    zelframe::log("KPPush", "NULL database to init table.");
    return;
  }
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  if (defaults->integerForKey("QIV_SDK_DB_VER") == 0) {
    defaults->setInteger(1, "QIV_SDK_DB_VER");
    defaults->synchronize();
  }
  run("create table if not exists register_tag(type INTEGER,update_time TEXT,PRIMARY KEY(type))",
      fnd::Array());
}

void KPSqlite::closeDB() {
  fnd::Synchronized guard(kLockName);
  replace_.reset();
  if (db_) db_->close();
  db_.reset();
}

bool KPSqlite::run(const std::string& sql, const fnd::Array& arguments) {
  fnd::Synchronized guard(kLockName);
  fnd::Database* db = getDB();
  if (!db) return false;
  if (db->executeUpdate(sql, arguments)) return true;
  zelframe::log("KPPush", "Failed to execute sql:%s for reason:%s", sql.c_str(),
                db->lastErrorMessage().c_str());
  if (db->lastErrorCode() == SQLITE_CORRUPT) {
    // The file is the analytics store's: it decides whether to rebuild it.
    closeDB();
  }
  return false;
}

void KPSqlite::storeRegisterUpdateTime() {
  fnd::dispatch_async(queue_, [this] {
    std::string now = KPHelper::getCurrentTime();
    fnd::Synchronized guard(kLockName);
    fnd::Database* db = getDB();
    if (!db) return;
    if (!replace_) {
      replace_ = db->prepare("replace into register_tag(type,update_time) values(@type,@update_time)");
      if (!replace_) {
        zelframe::log("KPPush", "Failed to prepare replace register_tag");
        return;
      }
    }
    replace_->bind(1, fnd::Value(1));
    replace_->bind(2, fnd::Value(now));
    int rc = replace_->step();
    if (rc == SQLITE_DONE) {
      replace_->clearBindings();
      replace_->reset();
    } else {
      replace_.reset();
      zelframe::log("KPPush", "Failed to exec satement to insert configs.");
    }
  });
}

std::optional<std::string> KPSqlite::loadRegisterUpdateTime() {
  fnd::Synchronized guard(kLockName);
  fnd::Database* db = getDB();
  if (!db) return std::nullopt;
  auto rows = db->executeQuery("select update_time from register_tag;");
  if (!rows) return std::nullopt;
  while (rows->next()) {
    if (rows->columnCount() == 1) {
      fnd::Value v = rows->objectForColumnIndex(0);
      if (v.isString()) return v.str();
    }
  }
  return std::nullopt;
}

void KPSqlite::waitForQueue() {
  fnd::dispatch_sync(queue_, [] {});
}

}  // namespace kp
