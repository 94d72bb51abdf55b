// Configuration look-ups on a folder table of 100 range files of 100 rows
// (the error texts, keys 0 .. 9999):
//   table-cold  the first look-up of every key, which lists the folder and
//               reads, decodes and caches each file once, against reading
//               the same files' bytes;
//   table-warm  a cached look-up, against std::map::find over the same rows
//               and keys.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "bench_report.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "support/table/TableWriter.h"

namespace {

using GameDBConfigProto::TErrorInfo;
using zelframe::DBSearcher;

const int kFiles = 100;
const int kRowsPerFile = 100;
const int kKeys = kFiles * kRowsPerFile;
const int kColdRuns = 15;
const int kWarmRounds = 200;  // passes over the keys per timed warm run

zeltest::TableRows<ClientDataTable::TDErrorInfo> errorRows() {
  // Texts of the length the game's are: a dozen GBK characters and the code.
  const std::string text = ZAduzev::G_CodeConverter::toGbk("操作失败，元宝不足，请充值后再试");
  zeltest::TableRows<ClientDataTable::TDErrorInfo> rows;
  for (int code = 0; code < kKeys; ++code) {
    rows[code].iID = code;
    rows[code].sErrorDesc = text + std::to_string(code);
  }
  return rows;
}

// Whole files, the way a careful reader takes them: open, size, one read.
size_t readFiles(const std::vector<std::string>& paths, std::vector<char>& buf) {
  size_t total = 0;
  for (const std::string& p : paths) {
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) std::abort();
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    buf.resize(size_t(n));
    total += std::fread(buf.data(), 1, size_t(n), f);
    std::fclose(f);
  }
  return total;
}

}  // namespace

int main() {
  bool cold = zelbench::wanted("table-cold"), warm = zelbench::wanted("table-warm");
  if (!cold && !warm) return 0;
  zeltest::TableRoot tables;
  zeltest::TableRows<ClientDataTable::TDErrorInfo> rows = errorRows();
  if (!tables.writeRanges<ClientDataTable::TDErrorInfo>("errorinfo/", rows, 0, kRowsPerFile, kFiles))
    return 1;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i)
    paths.push_back(tables.path("errorinfo/" + std::to_string(i * kRowsPerFile) + "_" +
                                std::to_string(i * kRowsPerFile + kRowsPerFile - 1) + ".d"));
  std::vector<char> buf;
  volatile size_t sink = readFiles(paths, buf);  // the files are in the page cache for both

  if (cold) {
    double ours = 1e30, theirs = 1e30;
    for (int run = 0; run < kColdRuns; ++run) {
      DBSearcher::destroyInstance();
      DBSearcher* db = DBSearcher::sharedInstance();
      auto t0 = std::chrono::steady_clock::now();
      for (int code = 0; code < kKeys; ++code)
        if (!db->searchError(code)) std::abort();
      ours = std::min(ours, zelbench::msSince(t0));
      t0 = std::chrono::steady_clock::now();
      sink = sink + readFiles(paths, buf);
      theirs = std::min(theirs, zelbench::msSince(t0));
    }
    zelbench::report("table-cold", ours, "ms", ours / theirs, "reading the files");
  }

  if (warm) {
    DBSearcher::destroyInstance();
    DBSearcher* db = DBSearcher::sharedInstance();
    for (int code = 0; code < kKeys; ++code)
      if (!db->searchError(code)) std::abort();
    std::map<int, TErrorInfo> plain(rows.begin(), rows.end());
    std::vector<int> keys(kKeys);
    for (int i = 0; i < kKeys; ++i) keys[size_t(i)] = i;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(19));

    long long seen = 0;
    double ours = zelbench::bestSeconds([&] {
      for (int r = 0; r < kWarmRounds; ++r)
        for (int k : keys) seen += db->searchError(k)->iID;
    });
    double theirs = zelbench::bestSeconds([&] {
      for (int r = 0; r < kWarmRounds; ++r)
        for (int k : keys) seen += plain.find(k)->second.iID;
    });
    sink = sink + size_t(seen);
    zelbench::report("table-warm", ours / (double(kWarmRounds) * kKeys) * 1e9, "ns", ours / theirs,
                     "std::map::find");
  }
  DBSearcher::destroyInstance();
  return sink == 0 ? 1 : 0;
}
