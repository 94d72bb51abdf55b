// The body of one report of 30 events, laid out, compressed and enciphered
// as the dispatcher sends it, against zlib's compress2 of the same text.
#include <zlib.h>

#include <string>
#include <vector>

#include "bench_report.h"
#include "qiv_bench.h"
#include "qiv/QIV.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVEvent.h"
#include "support/net/NetTestUtil.h"

namespace {

const int kEvents = 30;
const int kRounds = 2000;

}  // namespace

int main() {
  if (!zelbench::wanted("qiv-body")) return 0;
  zeltest::TempDir dir;
  zelbench::useQivRoots(dir.path());
  std::string json = "[";
  for (int i = 0; i < kEvents; ++i) {
    qiv::QIVCustomEvent e;
    e.eventID = "openShop";
    e.kvs = fnd::Dictionary{{"evtBody", fnd::Value("{\"item\":" + std::to_string(i) + "}")}};
    json += (i ? "," : "") + e.toJsonString();
  }
  json += "]";
  size_t sink = 0;
  double ours = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) sink += qiv::makeReportBody(json)->bytes.size();
  });
  double zlib = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      uLongf n = compressBound(uLong(json.size()));
      std::vector<Bytef> out(n);
      compress2(out.data(), &n, reinterpret_cast<const Bytef*>(json.data()), uLong(json.size()),
                Z_DEFAULT_COMPRESSION);
      sink += n;
    }
  });
  if (sink == 0) return 1;
  double mib = double(json.size()) * kRounds / (1024.0 * 1024.0);
  zelbench::report("qiv-body", mib / ours, "MiB/s", ours / zlib, "zlib-compress2");
  qiv::QIV::resetForTesting();
  return 0;
}
