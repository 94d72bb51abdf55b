// The push client's keychain items (KPKeyChain, KPStore) and its
// register-time table in the shared analytics database (KPSqlite).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Value.h"

namespace fnd {
class Database;
class Statement;
}  // namespace fnd

namespace kp {

// Generic items whose service and account are the same text; the data is
// the keyed archive of one value.
class KPKeyChain {
 public:
  static void save(const std::string& service, const fnd::Value& object);
  static fnd::Value load(const std::string& service);
  static void remove(const std::string& service);
};

class KPStore {
 public:
  static KPStore* getInstance();

  // The setting "kp.keychain_prefix" (a reverse-domain text) before
  // ".token", ".appkey", ".registered", ".registered.retrynum".
  static std::string servicePrefix();

  // On the simulator the setting "kp.simulator_token" (64 hex digits).
  std::optional<std::string> getLocalToken();
  void saveToken(const std::string& token);
  void delToken();
  std::optional<std::string> getLocalAppKey();
  void saveAppKey(const std::string& key);
  bool ifDeviceTokenRegistered();
  void saveDeviceTokenRegistered();
  long long getDeviceTokenRetryNum();
  void saveDeviceTokenRetryNum(long long n);
};

// The table register_tag in ".orvex_analysis.db" of Documents, the file the
// analytics store owns: this store only opens it, adds its own table and
// runs its statements under that store's lock "__QIV_LOCK__". It never
// renames, deletes or rebuilds the file or another table.
class KPSqlite {
 public:
  static KPSqlite* getInstance();
  static const char* const kDatabaseName;  // ".orvex_analysis.db"
  static const char* const kLockName;      // "__QIV_LOCK__"

  KPSqlite();
  ~KPSqlite();
  fnd::Database* getDB();
  void initDB();
  void launch() { getDB(); }
  void closeDB();
  // Queues the write of the current time on the "StatStore" queue.
  void storeRegisterUpdateTime();
  // The stored time text, read on the caller's thread.
  std::optional<std::string> loadRegisterUpdateTime();
  // Runs after every queued write (tests, and before the process ends).
  void waitForQueue();

 private:
  // A statement with bound arguments under the lock; a malformed file
  // (result 11) is closed and opened again, never deleted.
  bool run(const std::string& sql, const fnd::Array& arguments);

  fnd::dispatch_queue_t queue_;
  std::unique_ptr<fnd::Database> db_;
  std::unique_ptr<fnd::Statement> replace_;
};

}  // namespace kp
