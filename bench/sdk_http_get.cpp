// 8 MiB fetched from nginx on loopback through the SDK layer's asynchronous
// URL connection, its events delivered on the main run loop turned once per
// frame (60 a second), against the curl command fetching the same file from
// the same server in the same run.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_report.h"
#include "curl_reference.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/NSURLConnection.h"
#include "ZEL_Platform/platform/zelSettings.h"
#include "support/net/NetTestUtil.h"
#include "support/net/NginxServer.h"

namespace {

const size_t kSize = 8u << 20;
const auto kFrame = std::chrono::microseconds(16667);

class Counter : public fnd::NSURLConnectionDelegate {
 public:
  size_t bytes = 0;
  bool ended = false;
  bool failed = false;
  void connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes& data) override {
    bytes += data.size();
  }
  void connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError&) override {
    ended = failed = true;
  }
  void connectionDidFinishLoading(fnd::NSURLConnection*) override { ended = true; }
};

// One fetch with the main loop turned at each frame's start; false on failure.
bool fetchThroughConnection(const std::string& url) {
  Counter counter;
  auto connection = fnd::NSURLConnection::connectionWithRequest(fnd::NSURLRequest(url), &counter);
  auto frame = std::chrono::steady_clock::now();
  while (!counter.ended) {
    fnd::NSRunLoop::pumpMain();
    frame += kFrame;
    std::this_thread::sleep_until(frame);
  }
  return !counter.failed && counter.bytes == kSize;
}

}  // namespace

int main() {
  if (!zelbench::wanted("sdk-http-get")) return 0;
  // The file is past the replies' default cap: the download's own size is
  // what the connection is told to take.
  zelframe::Settings::set("http.max_reply_bytes", std::to_string(kSize));
  zeltest::TempDir dir;
  zeltest::NginxServer nginx(dir.path());
  if (!nginx.start()) {
    std::fprintf(stderr, "nginx did not start: %s\n", nginx.errorText().c_str());
    return 1;
  }
  if (!nginx.put("sdk.bin", zeltest::patternBytes(kSize, 5))) return 1;
  const std::string url = nginx.url("/sdk.bin");
  bool ok = true;
  double curlSeconds =
      zelbench::bestSeconds([&] { ok = zelbench::runCurl(url, dir.file("curl.bin")) && ok; });
  double ours = zelbench::bestSeconds([&] { ok = fetchThroughConnection(url) && ok; });
  if (!ok) {
    std::fprintf(stderr, "a fetch failed\n");
    return 1;
  }
  double mib = static_cast<double>(kSize) / (1 << 20);
  zelbench::report("sdk-http-get", mib / ours, "MiB/s", curlSeconds / ours, "curl");
  return 0;
}
