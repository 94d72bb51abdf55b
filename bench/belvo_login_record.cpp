// Saving and loading one Lumo login record through the platform SDK (its
// token and pf-key columns sealed on the way in and opened on the way out)
// against a bare sqlite3 insert-or-replace and select of the same row in a
// table of the same shape, in the same run, on the same folder.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "bench_report.h"
#include "support/net/NetTestUtil.h"

namespace {

const int kRounds = 2000;

belvo::loginRet_ sampleLogin() {
  belvo::loginRet_ r;
  r.flag = 0;
  r.platform = belvo::ePlatform_Lumo;
  r.open_id = "8E2F4C1A9B7D6E5F3A2C1B0D9E8F7A6B";
  r.user_id = "u-1024";
  r.pf = "desktop_m_lumo-2001-ios-2011-lumo";
  r.pf_key = "5f1e9c0d7a2b4e68c1d2e3f4a5b6c7d8";
  r.token.push_back({belvo::eToken_Lumo_Access, "A1B2C3D4E5F60718293A4B5C6D7E8F90", 1707689600});
  r.token.push_back({belvo::eToken_Lumo_Pay, "0F1E2D3C4B5A69788796A5B4C3D2E1F0", 1700172800});
  return r;
}

const char* const kCreate =
    "CREATE TABLE IF NOT EXISTS LUMOLOGININFO(openId text, platform integer, user_id text, pf text, pfKey "
    "text, "
    "flag integer, accessTokenType integer, accessTokenValue text, accessTokenExpiration integer, "
    "payTokenType "
    "integer, payTokenValue text, payTokenExpiration integer, updateTime integer, PRIMARY KEY(openId))";
const char* const kInsert =
    "INSERT OR REPLACE INTO "
    "LUMOLOGININFO(openId,platform,user_id,pf,pfKey,flag,accessTokenType,accessTokenValue,"
    "accessTokenExpiration,payTokenType,payTokenValue,payTokenExpiration,updateTime) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?)";
const char* const kSelect = "SELECT * FROM LUMOLOGININFO ORDER BY updateTime desc";

// The same row by hand: prepare, bind, step and read back every column.
bool bareRound(sqlite3* db, const belvo::loginRet_& r) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr) != SQLITE_OK) return false;
  auto text = [st](int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
  };
  text(1, r.open_id);
  sqlite3_bind_int(st, 2, r.platform);
  text(3, r.user_id);
  text(4, r.pf);
  text(5, r.pf_key);
  sqlite3_bind_int(st, 6, r.flag);
  sqlite3_bind_int(st, 7, r.token[0].type);
  text(8, r.token[0].value);
  sqlite3_bind_int(st, 9, int(r.token[0].expiration));
  sqlite3_bind_int(st, 10, r.token[1].type);
  text(11, r.token[1].value);
  sqlite3_bind_int(st, 12, int(r.token[1].expiration));
  sqlite3_bind_int(st, 13, 1700000000);
  bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (!ok || sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) != SQLITE_OK) return false;
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
        bytes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).size();
      } else {
        bytes += size_t(sqlite3_column_int64(st, i) & 1);
      }
    }
  }
  sqlite3_finalize(st);
  return bytes > 0;
}

}  // namespace

int main() {
  if (!zelbench::wanted("belvo-login-record")) return 0;
  zeltest::TempDir dir;
  const std::string home = dir.path() + "/home";
  zelframe::Settings::set("zel.data_dir", home);
  zelframe::Settings::set("zel.rom_root", home + "/Documents");
  zelframe::Settings::set("zel.flash_root", home + "/Caches");
  zelframe::Settings::set("zel.res_root", dir.path());
  zelframe::reloadStorageRoots();

  belvo::BVPlatform::GetInstance()->currentPlatform = belvo::ePlatform_Lumo;
  const belvo::loginRet_ login = sampleLogin();
  belvo::loginRet_ back;
  if (!belvo::BVAuthRecord::SaveLoginRecord(login) || belvo::BVAuthRecord::LoadLoginRecord(back) != 2 ||
      back.token.at(1).value != login.token[1].value || back.pf_key != login.pf_key) {
    std::fprintf(stderr, "belvo-login-record: the record did not come back\n");
    return 1;
  }
  sqlite3* db = nullptr;
  const std::string barePath = home + "/Documents/bare.sqlite";
  if (sqlite3_open(barePath.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK || !bareRound(db, login)) {
    std::fprintf(stderr, "belvo-login-record: the bare table failed\n");
    return 1;
  }
  // Rounds of the two alternate, so that both meet the same disk; each
  // figure is the median round.
  std::vector<double> ours, bare;
  for (int i = 0; i < kRounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    belvo::loginRet_ r;
    belvo::BVAuthRecord::SaveLoginRecord(login);
    belvo::BVAuthRecord::LoadLoginRecord(r);
    ours.push_back(zelbench::msSince(t0));
    t0 = std::chrono::steady_clock::now();
    bareRound(db, login);
    bare.push_back(zelbench::msSince(t0));
  }
  sqlite3_close(db);
  const double oursMs = zelbench::median(ours), bareMs = zelbench::median(bare);
  zelbench::report("belvo-login-record", oursMs * 1000, "us", oursMs / bareMs, "sqlite3-insert-select");
  return 0;
}
