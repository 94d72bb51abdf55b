// A 64 MiB file from a local nginx, fetched by the download manager and by
// curl from the same server in the same run, and the peak resident memory
// of the process while the download ran.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "bench_report.h"
#include "curl_reference.h"
#include "support/net/DownloadRecorder.h"
#include "support/net/NetTestUtil.h"
#include "support/net/NginxServer.h"

namespace {

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Resets the process's resident high-water mark, so that what the set-up
// held (the generated file) does not count.
bool resetPeakRss() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  return static_cast<bool>(f);
}

// VmHWM in MiB; -1 when unknown.
double peakRssMiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

}  // namespace

int main() {
  if (!zelbench::wanted("download")) return 0;
  const size_t kSize = 64u << 20;
  zeltest::TempDir dir;
  zeltest::NginxServer nginx(dir.path());
  if (!nginx.start()) {
    std::fprintf(stderr, "nginx did not start: %s\n", nginx.errorText().c_str());
    return 1;
  }
  if (!nginx.put("big.bin", zeltest::patternBytes(kSize, 11))) return 1;
  const std::string url = nginx.url("/big.bin");

  auto c0 = std::chrono::steady_clock::now();
  if (!zelbench::runCurl(url, dir.file("curl.bin"))) {
    std::fprintf(stderr, "curl failed\n");
    return 1;
  }
  double curlSeconds = seconds(std::chrono::steady_clock::now() - c0);

  zeltest::DownloadRecorder rec;
  bool peakKnown = resetPeakRss();
  auto t0 = std::chrono::steady_clock::now();
  auto* task = zelframe::CHttpDownloadManager::getInstance()->startDownload(
      url.c_str(), dir.file("engine.bin").c_str(), &rec, 1048576, 3, 3, 0, zelframe::eChecksumNone,
      std::string(), true);
  if (!task || !zeltest::waitFor([&] { return rec.ended(); }, 600000) || !rec.finished()) {
    std::fprintf(stderr, "download failed: %d\n", rec.firstError());
    return 1;
  }
  double ours = seconds(std::chrono::steady_clock::now() - t0);
  double peak = peakKnown ? peakRssMiB() : -1;

  double mib = static_cast<double>(kSize) / (1 << 20);
  zelbench::report("download", mib / ours, "MiB/s", curlSeconds / ours, "curl");
  if (peak >= 0) zelbench::report("download-peak-rss", peak, "MiB");
  return 0;
}
