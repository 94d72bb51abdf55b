// 8 MiB and 64 MiB fetched from nginx on loopback through the SDK layer's asynchronous
// URL connection, its events delivered on the main run loop turned once per
// frame (60 a second), against the curl command fetching the same file from
// the same server in the same run (into /dev/null: the connection's bytes
// are counted, not kept). The 8 MiB fetch ends within a few
// frames, so that its figure is much the frame's length; the 64 MiB one
// tells the transfer.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_report.h"
#include "curl_reference.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/NSURLConnection.h"
#include "base/system/zelSettings.h"
#include "support/net/NetTestUtil.h"
#include "support/net/NginxServer.h"

namespace {

const size_t kSize = 8u << 20, kBigSize = 64u << 20;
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

// One fetch with the main loop turned at each frame's start; false on
// failure. It ends at the turn that tells the delegate so, not a frame later.
bool fetchThroughConnection(const std::string& url, size_t size) {
  Counter counter;
  auto connection = fnd::NSURLConnection::connectionWithRequest(fnd::NSURLRequest(url), &counter);
  auto frame = std::chrono::steady_clock::now();
  for (;;) {
    fnd::NSRunLoop::pumpMain();
    if (counter.ended) break;
    frame += kFrame;
    std::this_thread::sleep_until(frame);
  }
  return !counter.failed && counter.bytes == size;
}

}  // namespace

int main() {
  if (!zelbench::wanted("sdk-http-get") && !zelbench::wanted("sdk-http-get-64m")) return 0;
  // The files are past the replies' default cap: the download's own size
  // is what the connection is told to take.
  zelframe::Settings::set("http.max_reply_bytes", std::to_string(kBigSize));
  zeltest::TempDir dir;
  zeltest::NginxServer nginx(dir.path());
  if (!nginx.start()) {
    std::fprintf(stderr, "nginx did not start: %s\n", nginx.errorText().c_str());
    return 1;
  }
  struct Fetch {
    const char* name;
    const char* file;
    size_t size;
  };
  const Fetch fetches[] = {{"sdk-http-get", "sdk.bin", kSize}, {"sdk-http-get-64m", "sdk64.bin", kBigSize}};
  for (const Fetch& f : fetches) {
    if (!zelbench::wanted(f.name)) continue;
    if (!nginx.put(f.file, zeltest::patternBytes(f.size, 5))) return 1;
    const std::string url = nginx.url(std::string("/") + f.file);
    bool ok = true;
    double curlSeconds = zelbench::bestSeconds([&] { ok = zelbench::runCurl(url, "/dev/null") && ok; });
    double ours = zelbench::bestSeconds([&] { ok = fetchThroughConnection(url, f.size) && ok; });
    if (!ok) return zelbench::missing(f.name, "a fetch failed");
    double mib = static_cast<double>(f.size) / (1 << 20);
    zelbench::report(f.name, mib / ours, "MiB/s", curlSeconds / ours, "curl");
  }
  return 0;
}
