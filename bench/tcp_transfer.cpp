// Throughput of the threaded TCP transfer on loopback: a peer streams 64 MiB
// to the engine side, which polls recv as the frame loop would; then the
// engine side sends 64 MiB to a peer that reads as fast as it can.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "bench_report.h"
#include "support/net/LoopbackListener.h"
#include "support/net/NetTestUtil.h"

namespace {

const size_t kTotal = 64u << 20;

double receive() {
  zeltest::LoopbackListener peer;
  zelframe::CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(zeltest::kLoopback, peer.port());
  if (!peer.accept() || !zeltest::waitFor([&] { return t.isConnected(); })) return 0;
  std::string block(1 << 20, 'r');
  auto t0 = std::chrono::steady_clock::now();
  std::thread writer([&] {
    for (size_t sent = 0; sent < kTotal; sent += block.size()) peer.write(block);
  });
  std::vector<char> buf(65536);
  size_t got = 0;
  while (got < kTotal) {
    int n = t.recv(buf.data(), static_cast<int>(buf.size()));
    if (n > 0)
      got += static_cast<size_t>(n);
    else
      std::this_thread::yield();
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  writer.join();
  return static_cast<double>(kTotal) / (1 << 20) / s;
}

double send() {
  zeltest::LoopbackListener peer;
  zelframe::CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(zeltest::kLoopback, peer.port());
  if (!peer.accept() || !zeltest::waitFor([&] { return t.isConnected(); })) return 0;
  std::string block(4 << 20, 's');
  auto t0 = std::chrono::steady_clock::now();
  for (size_t queued = 0; queued < kTotal; queued += block.size())
    t.send(block.data(), static_cast<int>(block.size()));
  std::string all = peer.readExactly(kTotal, 600000);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (all.size() != kTotal) return 0;
  return static_cast<double>(kTotal) / (1 << 20) / s;
}

}  // namespace

int main() {
  if (zelbench::wanted("tcp-transfer")) {
    zelbench::report("tcp-transfer", receive(), "MiB/s");
  }
  if (zelbench::wanted("tcp-transfer-send")) {
    zelbench::report("tcp-transfer-send", send(), "MiB/s");
  }
  return 0;
}
