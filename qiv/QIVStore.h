// The local database of the analytics client: waiting events, the user
// record and the two online configurations, in ".orvex_analysis.db" under
// Documents. The store owns that file and creates every table in it, the
// push client's "register_tag" too; the push client shares the file, this
// lock and the user-defaults key "QIV_SDK_DB_VER" (README.md).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Database.h"
#include "compat/foundation/Dispatch.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVEvent.h"

namespace qiv {

extern const char* const kDatabaseFileName;    // ".orvex_analysis.db"
extern const char* const kDatabaseVersionKey;  // "QIV_SDK_DB_VER"

constexpr uint32_t kEventWaiting = 1;
constexpr uint32_t kEventSending = 2;

struct QIVStoreEvent {
  uint32_t eventId = 0;
  std::string content;
  uint32_t status = 0;
  uint32_t sendCount = 0;
  uint32_t ts = 0;
};

class QIVStore {
 public:
  static QIVStore* getInstance();
  // The database file and the one lock every statement on it runs under
  // ("__QIV_LOCK__"), for this store and whoever shares the file.
  static std::string databasePath();
  static std::recursive_mutex& lock();

  fnd::Database* getDB();
  void closeDB();
  void deleteDB();
  void initDB();

  void launch();
  void storeEvent(std::shared_ptr<QIVEvent> event, std::function<void()> done);
  void sendCachedEvents(int count);
  void loadCachedEvents(std::vector<QIVStoreEvent>& into);
  void deleteEvents(std::vector<QIVStoreEvent> events);
  void updateSendFailedEvents(std::vector<QIVStoreEvent> events);
  void updateEvents(std::vector<QIVStoreEvent> events, uint32_t status);
  void storeUser(const QIVUser& user);
  std::optional<QIVUser> loadUser();
  void storeConfig(const QIVDataConfig& config);
  void loadConfig(const std::function<void(const QIVDataConfig&)>& each);
  uint32_t storedEventCount() const { return m_numStoredEvents; }
  uint32_t getStoredEventsNum();
  // A statement with bound arguments; a damaged file is removed and made
  // again. Returns SQLite's result code.
  int updateDatabase(const std::string& sql, const fnd::Array& args = fnd::Array());
  // One waiting row, through the kept insert statement; not counted.
  bool insertEventText(const std::string& text, uint32_t ts);

  const fnd::dispatch_queue_t& queue() const { return m_queue; }

  static void resetForTesting();

 private:
  QIVStore();
  std::vector<std::vector<fnd::Value>> query(const std::string& sql, const fnd::Array& args = fnd::Array());
  void runBatch(const std::vector<QIVStoreEvent>& events,
                const std::function<int(const QIVStoreEvent&)>& statement);
  void afterSend(const std::vector<QIVStoreEvent>& batch, int count, int outcome);

  fnd::dispatch_queue_t m_queue;
  std::unique_ptr<fnd::Database> m_db;
  std::unique_ptr<fnd::Statement> m_insert, m_replaceConfig;
  std::atomic<uint32_t> m_numStoredEvents{0};
};

}  // namespace qiv
