#include "qiv/QivFixture.h"

#include <json/reader.h>
#include <sqlite3.h>

#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/net/Reachability.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVStore.h"
#include "support/fs/TestDir.h"

namespace qivtest {

namespace {

const char* const kRootSettings[] = {
    "zel.data_dir",   "zel.rom_root",          "zel.flash_root",       "zel.res_root", "zel.pasteboard_dir",
    "qiv.report_url", "qiv.request_timeout_s", "qiv.speed_test_hosts", "qiv.rc4_key",  "qiv.max_error_bytes"};

void reloadRoots() {
  zelframe::reloadStorageRoots();
  fnd::NSBundle::mainBundle()->reload();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
}

}  // namespace

void QivTest::SetUp() {
  std::string home = zeltest::testFile("home");
  std::string res = zeltest::testFile("res");
  zelCreateDirectory(res.c_str());
  fnd::writePropertyListFile(res + "/Info.plist",
                             fnd::Value(fnd::Dictionary{{"CFBundleIdentifier", fnd::Value("com.maker.game")},
                                                        {"CFBundleShortVersionString", fnd::Value("3.1")}}));
  zelframe::Settings::set("zel.data_dir", home);
  zelframe::Settings::set("zel.rom_root", home + "/Documents");
  zelframe::Settings::set("zel.flash_root", home + "/Caches");
  zelframe::Settings::set("zel.res_root", res);
  zelframe::Settings::set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
  reloadRoots();
  setNet(Net::Wifi);
  peer = std::make_unique<zeltest::SdkPeer>();
  ASSERT_TRUE(peer->start()) << peer->error();
  reports = std::make_unique<zeltest::QivPeer>(*peer, script);
  zelframe::Settings::set("qiv.report_url", peer->url(zeltest::kQivReportPath));
  zelframe::Settings::set("qiv.request_timeout_s", "1");
  qiv::QIV::resetForTesting();
  qiv::QIV::setRandomSource([this] { return nextDraw++; });
}

void QivTest::TearDown() {
  qiv::QIV::resetForTesting();
  qiv::QIV::setRandomSource(nullptr);
  if (peer) peer->stop();
  reports.reset();
  peer.reset();
  fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
  for (const char* k : kRootSettings) zelframe::Settings::unset(k);
  reloadRoots();
}

void QivTest::setNet(Net net) {
  uint32_t flags = 0;
  if (net != Net::None) flags = fnd::kReachabilityReachable;
  if (net == Net::Cell) flags |= fnd::kReachabilityIsWWAN;
  fnd::NetworkReachability::setFlagsForTesting(flags);
}

void QivTest::drain() { qiv::QIV::drainQueues(); }

std::vector<QivTest::Row> QivTest::rows() {
  drain();
  std::vector<Row> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(qiv::QIVStore::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "select event_id, content, status, send_count from events order by event_id", -1,
                         &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 1);
      out.push_back({sqlite3_column_int(st, 0), text ? reinterpret_cast<const char*>(text) : "",
                     sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)});
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

Json::Value QivTest::parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value v;
  std::string error;
  if (!reader->parse(text.data(), text.data() + text.size(), &v, &error)) return Json::Value();
  return v;
}

std::vector<int> QivTest::sentTypes() const {
  std::vector<int> out;
  for (const Json::Value& e : reports->events()) out.push_back(e["et"].asInt());
  return out;
}

}  // namespace qivtest
