// 1,000 analytics events stored through the QIV store and read back in its
// batches of 30 (each batch deleted once read), against bare SQLite inserts
// and selects of the same rows.
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "qiv_bench.h"
#include "qiv/QIV.h"
#include "qiv/QIVEvent.h"
#include "qiv/QIVStore.h"
#include "support/net/NetTestUtil.h"

namespace {

const int kEvents = 1000;
const int kBatch = 30;

void runOurs() {
  qiv::QIV::resetForTesting();
  ::unlink(qiv::QIVStore::databasePath().c_str());
  qiv::QIVStore* store = qiv::QIVStore::getInstance();
  store->launch();
  for (int i = 0; i < kEvents; ++i) {
    auto e = std::make_shared<qiv::QIVCustomEvent>();
    e->eventID = "event" + std::to_string(i);
    store->storeEvent(e, nullptr);
  }
  qiv::QIV::drainQueues();
  for (;;) {
    std::vector<qiv::QIVStoreEvent> batch;
    store->loadCachedEvents(batch);
    if (batch.empty()) break;
    store->deleteEvents(batch);
    qiv::QIV::drainQueues();
  }
}

void runBare(const std::vector<std::string>& texts, const std::string& path) {
  ::unlink(path.c_str());
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(
      db,
      "create table events(event_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, content TEXT, status "
      "INTEGER, send_count INTEGER, ts INTEGER)",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "insert into events(content, status, send_count, ts) values(?, 1, 0, ?)", -1, &ins,
                     nullptr);
  for (const std::string& t : texts) {
    sqlite3_bind_text(ins, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 2, 1700000000);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_stmt* sel = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_prepare_v2(
      db, "select event_id, content, status, send_count, ts from events where status = 1 order by ts limit ?",
      -1, &sel, nullptr);
  sqlite3_prepare_v2(db, "delete from events where event_id = ?", -1, &del, nullptr);
  for (;;) {
    std::vector<long long> ids;
    std::vector<std::string> contents;
    sqlite3_bind_int(sel, 1, kBatch);
    while (sqlite3_step(sel) == SQLITE_ROW) {
      ids.push_back(sqlite3_column_int64(sel, 0));
      contents.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(sel, 1)));
    }
    sqlite3_reset(sel);
    if (ids.empty()) break;
    sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
    for (long long id : ids) {
      sqlite3_bind_int64(del, 1, id);
      sqlite3_step(del);
      sqlite3_reset(del);
    }
    sqlite3_exec(db, "END TRANSACTION", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(sel);
  sqlite3_finalize(del);
  sqlite3_close(db);
}

}  // namespace

int main() {
  if (!zelbench::wanted("qiv-store")) return 0;
  zeltest::TempDir dir;
  zelbench::useQivRoots(dir.path());
  // The same texts the store writes.
  std::vector<std::string> texts;
  for (int i = 0; i < kEvents; ++i) {
    qiv::QIVCustomEvent e;
    e.eventID = "event" + std::to_string(i);
    texts.push_back(e.toJsonString());
  }
  double ours = zelbench::bestSeconds(runOurs);
  std::string barePath = dir.path() + "/bare.db";
  double bare = zelbench::bestSeconds([&] { runBare(texts, barePath); });
  zelbench::report("qiv-store", double(kEvents) / ours, "events/s", ours / bare, "sqlite-bare");
  qiv::QIV::resetForTesting();
  return 0;
}
