#include "ZEL_Framework/framework/net/CNetTransfer.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "base/system/zelSettings.h"
#include "support/net/LoopbackListener.h"
#include "support/net/NetTestUtil.h"

using zelframe::CNetTransfer;
using zeltest::kLoopback;
using zeltest::LoopbackListener;
using zeltest::waitFor;

namespace {

class NetTransferTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = CNetTransfer::liveWorkers(); }
  void TearDown() override {
    // Every worker must be gone once its threads have ended.
    EXPECT_TRUE(waitFor([&] { return CNetTransfer::liveWorkers() == baseline_; }, 5000));
    zelframe::Settings::unset("net.connect_wait_ms");
    zelframe::Settings::unset("net.recv_queue_limit");
  }
  std::string drain(CNetTransfer& t) {
    std::string out;
    char buf[256];
    int n;
    while ((n = t.recv(buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
  }
  int baseline_ = 0;
};

TEST_F(NetTransferTest, BytesQueuedBeforeConnectLeaveInOrder) {
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  int code = 0;
  EXPECT_FALSE(t.error(code));
  EXPECT_TRUE(t.isNotConnect());
  EXPECT_EQ(3, t.send("abc", 3));
  EXPECT_EQ(3, t.send("def", 3));
  EXPECT_EQ(1, t.connect(kLoopback, peer.port()));
  int again = t.connect(kLoopback, peer.port());
  EXPECT_TRUE(again == 0 || again == 1 || again == 2) << again;
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  EXPECT_EQ(2, t.connect(kLoopback, peer.port()));
  EXPECT_EQ("abcdef", peer.readExactly(6));
  EXPECT_EQ(kLoopback, t.lastAddress());
  EXPECT_EQ(peer.port(), t.lastPort());
  EXPECT_FALSE(t.error(code));
}

TEST_F(NetTransferTest, RecvTakesFromOneChunkAtATime) {
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  ASSERT_TRUE(peer.write("hello"));
  ASSERT_TRUE(waitFor([&] { return t.available() == 5; }));
  ASSERT_TRUE(peer.write("world!"));
  ASSERT_TRUE(waitFor([&] { return t.available() == 11; }));

  char buf[64] = {0};
  EXPECT_EQ(3, t.recv(buf, 3));
  EXPECT_EQ("hel", std::string(buf, 3));
  EXPECT_EQ(8, t.available());
  EXPECT_EQ(2, t.recv(buf, sizeof buf));  // the rest of the first chunk only
  EXPECT_EQ("lo", std::string(buf, 2));
  EXPECT_EQ(6, t.recv(buf, sizeof buf));
  EXPECT_EQ("world!", std::string(buf, 6));
  EXPECT_EQ(0, t.recv(buf, sizeof buf));
  EXPECT_EQ(0, t.available());
}

TEST_F(NetTransferTest, PeerClosingReportsServerClosed) {
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  ASSERT_TRUE(peer.write("bye"));
  peer.closeConnection();
  int code = 0;
  ASSERT_TRUE(waitFor([&] { return t.error(code); }));
  EXPECT_EQ(zelframe::kNetServerClosed, code);
  EXPECT_TRUE(t.isServerClosed());
  EXPECT_TRUE(waitFor([&] { return t.isNotConnect(); }));
  EXPECT_EQ("bye", drain(t));  // what came before the close is kept
}

TEST_F(NetTransferTest, ReconnectAfterServerClosedUsesANewConnection) {
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  peer.closeConnection();
  int code = 0;
  ASSERT_TRUE(waitFor([&] { return t.error(code) && t.isNotConnect(); }));
  t.send("again", 5);
  EXPECT_EQ(1, t.connect(kLoopback, peer.port()));
  ASSERT_TRUE(peer.accept());
  EXPECT_EQ("again", peer.readExactly(5));
  EXPECT_TRUE(waitFor([&] { return t.isConnected() && !t.error(code); }));
  EXPECT_FALSE(t.isServerClosed());
}

TEST_F(NetTransferTest, RefusedPortShowsAsFirstReceiveError) {
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, zeltest::unusedLoopbackPort());
  int code = 0;
  ASSERT_TRUE(waitFor([&] { return t.error(code); }));
  EXPECT_TRUE(code == ECONNREFUSED || code == ENOTCONN) << code;
  EXPECT_FALSE(t.isServerClosed());
  EXPECT_TRUE(waitFor([&] { return t.isNotConnect(); }));
}

TEST_F(NetTransferTest, SlowReaderGetsEveryByteOfPartialSends) {
  LoopbackListener peer;
  int small = 8192;
  CNetTransfer t(zelframe::eProtocolTCP);
  std::vector<uint8_t> big = zeltest::patternBytes(160 * 1024, 7);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  // A narrow window: the big buffer leaves in many partial sends.
  peer.setReceiveBuffer(small);
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  t.send(big.data(), static_cast<int>(big.size()));
  t.send("tail", 4);
  std::string got = peer.readExactly(big.size() + 4, 20000);
  ASSERT_EQ(big.size() + 4, got.size());
  EXPECT_EQ(0, std::memcmp(got.data(), big.data(), big.size()));
  EXPECT_EQ("tail", got.substr(big.size()));
  int code = 0;
  EXPECT_FALSE(t.error(code));
}

TEST_F(NetTransferTest, DestroyingWhileConnectingNeitherBlocksNorLeaks) {
  zelframe::Settings::set("net.connect_wait_ms", "300");
  // A full accept queue drops further handshakes, so the connect hangs.
  LoopbackListener peer(0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(kLoopback);
    a.sin_port = htons(peer.port());
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(fd);
  }
  auto t = std::make_unique<CNetTransfer>(zelframe::eProtocolTCP);
  t->connect(kLoopback, peer.port());
  waitFor([&] { return !t->isNotConnect(); }, 500);
  auto start = std::chrono::steady_clock::now();
  t.reset();
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(100));
  // TearDown checks that the worker goes once its thread ends.
  EXPECT_TRUE(waitFor([&] { return CNetTransfer::liveWorkers() == baseline_; }, 5000));
  for (int fd : fillers) ::close(fd);
}

TEST_F(NetTransferTest, DestroyingAConnectedTransferEndsItsThreads) {
  LoopbackListener peer;
  {
    CNetTransfer t(zelframe::eProtocolTCP);
    t.connect(kLoopback, peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
    t.send("x", 1);
    EXPECT_EQ("x", peer.readExactly(1));
  }
  EXPECT_TRUE(waitFor([&] { return CNetTransfer::liveWorkers() == baseline_; }, 5000));
  // Our side is closed for good once the worker is gone.
  EXPECT_EQ("", peer.readUntilClosed(2000));
}

TEST_F(NetTransferTest, WorkerIsGoneAsSoonAsTheFacadeIs) {
  enum Stage { kNeverConnected, kJustRequested, kConnected, kServerClosed };
  struct Case {
    const char* name;
    Stage stage;
  };
  const Case cases[] = {
      {"never connected", kNeverConnected},
      {"connect just requested", kJustRequested},
      {"connected, bytes exchanged", kConnected},
      {"after the server closed", kServerClosed},
  };
  for (auto const& c : cases) {
    LoopbackListener peer;
    {
      CNetTransfer t(zelframe::eProtocolTCP);
      if (c.stage != kNeverConnected) t.connect(kLoopback, peer.port());
      if (c.stage >= kConnected) {
        ASSERT_TRUE(peer.accept()) << c.name;
        ASSERT_TRUE(waitFor([&] { return t.isConnected(); })) << c.name;
        t.send("x", 1);
        EXPECT_EQ("x", peer.readExactly(1)) << c.name;
      }
      if (c.stage == kServerClosed) {
        peer.closeConnection();
        int code = 0;
        ASSERT_TRUE(waitFor([&] { return t.error(code); })) << c.name;
      }
    }
    // No waiting: a later test must never see this worker end.
    EXPECT_EQ(baseline_, CNetTransfer::liveWorkers()) << c.name;
  }
}

TEST_F(NetTransferTest, PendingConnectIsWaitedForWithoutASendPause) {
  // The transfer thread sleeps 100 ms after a pass that sends; a pending
  // connect must not wait that out. Best of three, for a loaded machine.
  LoopbackListener peer;
  long long bestMs = 1000000;
  for (int i = 0; i < 3; ++i) {
    CNetTransfer t(zelframe::eProtocolTCP);
    auto t0 = std::chrono::steady_clock::now();
    t.connect(kLoopback, peer.port());
    ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
    long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    if (ms < bestMs) bestMs = ms;
    ASSERT_TRUE(peer.accept());
  }
  EXPECT_LT(bestMs, 50);
}

// One buffer leaves a pass and passes are 100 ms apart, however the
// requests come: all queued at once, or each as soon as the one before it
// arrived (a login's next request answering a reply). Arrival times on the
// monotonic clock; the bounds allow for a loaded machine.
TEST_F(NetTransferTest, ABurstLeavesOneBufferEvery100Ms) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  const int kBurst = 5;
  for (bool eachOnArrival : {false, true}) {
    SCOPED_TRACE(eachOnArrival ? "each sent on the last one's arrival" : "queued at once");
    LoopbackListener peer;
    CNetTransfer t(zelframe::eProtocolTCP);
    t.connect(kLoopback, peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
    const std::string bytes = "abcde";
    if (!eachOnArrival)
      for (int i = 0; i < kBurst; ++i) t.send(&bytes[i], 1);
    std::vector<Clock::time_point> at;
    for (int i = 0; i < kBurst; ++i) {
      if (eachOnArrival) t.send(&bytes[i], 1);
      ASSERT_EQ(bytes.substr(i, 1), peer.readExactly(1));
      at.push_back(Clock::now());
    }
    for (int i = 1; i < kBurst; ++i) EXPECT_GE(ms(at[i] - at[i - 1]), 60) << "gap before " << bytes[i];
    EXPECT_GE(ms(at.back() - at.front()), (kBurst - 1) * 100 - 40);
    EXPECT_LT(ms(at.back() - at.front()), (kBurst - 1) * 100 + 1000) << "no pass waits twice";
  }
}

// Nothing has gone out for a second: a request leaves at once, not at the
// next pass. Best of three, for a loaded machine.
TEST_F(NetTransferTest, ALoneRequestAfterAQuietSecondLeavesAtOnce) {
  using Clock = std::chrono::steady_clock;
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  long long bestMs = 1000000;
  for (int i = 0; i < 3; ++i) {
    t.send("q", 1);
    ASSERT_EQ("q", peer.readExactly(1));
    // The quiet second is what is tested, not a wait for something.
    std::this_thread::sleep_until(Clock::now() + std::chrono::seconds(1));
    const Clock::time_point t0 = Clock::now();
    t.send("r", 1);
    ASSERT_EQ("r", peer.readExactly(1));
    bestMs = std::min<long long>(
        bestMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
  }
  EXPECT_LT(bestMs, 10);
}

// Read in pieces larger than a socket read, and smaller ones that leave the
// front chunk part read: the reader held at the limit wakes either way.
TEST_F(NetTransferTest, ReceiveQueueStopsAtItsLimitAndLosesNothing) {
  const int kLimit = 65536;
  zelframe::Settings::set("net.recv_queue_limit", std::to_string(kLimit));
  for (size_t pieceSize : {size_t(40000), size_t(1000)}) {
    SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
    LoopbackListener peer;
    CNetTransfer t(zelframe::eProtocolTCP);
    t.connect(kLoopback, peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
    std::vector<uint8_t> bytes = zeltest::patternBytes(4u << 20, 5);
    std::thread writer([&] { peer.write(std::string(bytes.begin(), bytes.end())); });
    ASSERT_TRUE(waitFor([&] { return t.available() >= kLimit; }));
    // Held at the limit while nobody reads: the rest waits in the sockets.
    ASSERT_TRUE(waitFor([&] { return t.isRecvHeld(); }));
    EXPECT_EQ(kLimit, t.available());
    std::vector<uint8_t> got;
    std::vector<uint8_t> piece(pieceSize);
    waitFor(
        [&] {
          int n;
          while ((n = t.recv(piece.data(), static_cast<int>(piece.size()))) > 0) {
            EXPECT_LE(t.available(), kLimit);
            got.insert(got.end(), piece.begin(), piece.begin() + n);
          }
          return got.size() >= bytes.size();
        },
        20000);
    writer.join();
    EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size();
    int code = 0;
    EXPECT_FALSE(t.error(code));
  }
}

// A chunk part read when the server closes keeps its rest, and the next
// connection's bytes follow it whole.
TEST_F(NetTransferTest, APartReadChunkLeavesItsRestBeforeANewConnection) {
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  ASSERT_TRUE(peer.write("old bytes"));
  ASSERT_TRUE(waitFor([&] { return t.available() == 9; }));
  char buf[64] = {0};
  ASSERT_EQ(4, t.recv(buf, 4));
  peer.closeConnection();
  int code = 0;
  ASSERT_TRUE(waitFor([&] { return t.error(code) && t.isNotConnect(); }));
  EXPECT_EQ(1, t.connect(kLoopback, peer.port()));
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  ASSERT_TRUE(peer.write("new"));
  ASSERT_TRUE(waitFor([&] { return t.available() == 8; }));
  EXPECT_EQ("bytesnew", drain(t));
}

TEST_F(NetTransferTest, ReadySignalWakesOnConnectBytesAndClose) {
  zelframe::CNetReadySignal ready;
  EXPECT_FALSE(ready.wait(10));
  LoopbackListener peer;
  CNetTransfer t(zelframe::eProtocolTCP);
  t.setReadySignal(&ready);
  t.connect(kLoopback, peer.port());
  ASSERT_TRUE(peer.accept());
  EXPECT_TRUE(ready.wait(5000));  // the connection came up
  ASSERT_TRUE(waitFor([&] { return t.isConnected(); }));
  ready.wait(0);
  ASSERT_TRUE(peer.write("ping"));
  EXPECT_TRUE(ready.wait(5000));
  EXPECT_GT(t.available(), 0);
  EXPECT_FALSE(ready.wait(0));
  peer.closeConnection();
  EXPECT_TRUE(ready.wait(5000));  // and it ended
  EXPECT_TRUE(waitFor([&] { return t.isNotConnect(); }));
}

TEST(CNetUtility, TrimDropsEverySpace) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" http:// host / a b ", "http://host/ab"},
      {"abc", "abc"},
      {"\ttab stays", "\ttabstays"},
  };
  for (auto const& c : cases) {
    char buf[64];
    EXPECT_EQ(1, zelframe::CNetUtility::trim(c.in, buf));
    EXPECT_STREQ(c.out, buf) << '"' << c.in << '"';
  }
  char buf[4];
  EXPECT_EQ(0, zelframe::CNetUtility::trim(nullptr, buf));
  EXPECT_EQ(0, zelframe::CNetUtility::trim("a", nullptr));
}

TEST(CNetUtility, ResolvesDottedAndLocalNames) {
  uint32_t a = 0;
  EXPECT_TRUE(zelframe::CNetUtility::resolveIPv4("10.1.2.3", a));
  EXPECT_EQ(0x0A010203u, a);
  EXPECT_TRUE(zelframe::CNetUtility::parseDottedIPv4("255.255.255.255", a));
  EXPECT_EQ(0xFFFFFFFFu, a);
  EXPECT_FALSE(zelframe::CNetUtility::parseDottedIPv4("host.example", a));
  EXPECT_FALSE(zelframe::CNetUtility::resolveIPv4("", a));
  a = 0;
  EXPECT_TRUE(zelframe::CNetUtility::resolveIPv4("localhost", a));
  EXPECT_EQ(kLoopback, a);
}

}  // namespace
