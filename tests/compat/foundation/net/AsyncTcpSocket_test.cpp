#include "compat/foundation/net/AsyncTcpSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/net/PlainSocket.h"
#include "support/net/NetTestUtil.h"
#include "support/sdkpeer/SdkPeer.h"

namespace fnd {
namespace {

using zeltest::RawBehaviour;
using zeltest::RawListener;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Call-backs as lines, from a serial queue of the test's own.
class SocketRecorder : public AsyncTcpSocketDelegate {
 public:
  explicit SocketRecorder(dispatch_queue_t q) : queue(std::move(q)) {}
  void socketDidConnectToHostPort(AsyncTcpSocket*, const std::string& host, uint16_t) override {
    add("connected " + host);
  }
  void socketDidReadDataWithTag(AsyncTcpSocket*, const Bytes& data, long tag) override {
    add("read " + std::to_string(tag) + " " + std::string(data.begin(), data.end()));
  }
  void socketDidWriteDataWithTag(AsyncTcpSocket*, long tag) override { add("wrote " + std::to_string(tag)); }
  void socketDidDisconnectWithError(AsyncTcpSocket*, const NSError* error) override {
    add("disconnected " + std::to_string(error ? error->code() : 0));
  }

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> g(lock);
    return events;
  }
  bool waitFor(size_t count) {
    return zeltest::waitFor([&] { return lines().size() >= count; }, 5000);
  }
  bool onQueue = true;
  dispatch_queue_t queue;

 private:
  void add(const std::string& line) {
    std::lock_guard<std::mutex> g(lock);
    onQueue = onQueue && dispatch_is_current_queue(queue);
    events.push_back(line);
  }
  std::mutex lock;
  std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST(AsyncTcpSocketTest, TaggedReadsTakeLengthsDelimitersAndWhatComes) {
  RawListener echo(RawBehaviour::echo());
  auto q = dispatch_queue_create("socket test");
  SocketRecorder rec(q);
  AsyncTcpSocket s(&rec, q);
  NSError error;
  ASSERT_TRUE(s.connectToHost("127.0.0.1", echo.port(), &error, 5)) << error.description();
  // Queued before the connection is up.
  s.writeData(bytesOf("abcdef"), 5, 10);
  s.readDataToLength(4, 5, 1);
  s.readDataToLength(2, 5, 2);
  ASSERT_TRUE(rec.waitFor(4));
  s.writeData(bytesOf("line one\nline two\n"), 5, 11);
  s.readDataToData(bytesOf("\n"), 5, 3);
  s.readDataToData(bytesOf("\n"), 5, 4);
  ASSERT_TRUE(rec.waitFor(7));
  s.writeData(bytesOf("rest"), 5, 12);
  s.readDataWithTimeout(5, 5);
  ASSERT_TRUE(rec.waitFor(9));
  EXPECT_TRUE(s.isConnected());
  s.disconnect();
  ASSERT_TRUE(rec.waitFor(10));
  EXPECT_EQ((Lines{"connected 127.0.0.1", "wrote 10", "read 1 abcd", "read 2 ef", "wrote 11",
                   "read 3 line one\n", "read 4 line two\n", "wrote 12", "read 5 rest", "disconnected 0"}),
            rec.lines());
  EXPECT_TRUE(rec.onQueue);
  EXPECT_TRUE(s.isDisconnected());
}

TEST(AsyncTcpSocketTest, APeerClosingShortOfTheReadDisconnectsWithAnError) {
  RawListener cut(RawBehaviour::closeAfterBytes(3, "hello"));
  auto q = dispatch_queue_create("socket test");
  SocketRecorder rec(q);
  AsyncTcpSocket s(&rec, q);
  ASSERT_TRUE(s.connectToHost("127.0.0.1", cut.port(), nullptr));
  s.readDataToLength(2, 5, 1);
  s.readDataToLength(5, 5, 2);
  ASSERT_TRUE(rec.waitFor(3));
  EXPECT_EQ((Lines{"connected 127.0.0.1", "read 1 he",
                   "disconnected " + std::to_string(AsyncTcpSocketClosedError)}),
            rec.lines());
}

TEST(AsyncTcpSocketTest, AReadTimesOutAgainstASilentPeer) {
  RawListener silent(RawBehaviour::neverAccept());
  auto q = dispatch_queue_create("socket test");
  SocketRecorder rec(q);
  AsyncTcpSocket s(&rec, q);
  ASSERT_TRUE(s.connectToHost("127.0.0.1", silent.port(), nullptr, 5));
  s.readDataToLength(1, 0.2, 7);
  ASSERT_TRUE(rec.waitFor(2));
  EXPECT_EQ((Lines{"connected 127.0.0.1", "disconnected " + std::to_string(AsyncTcpSocketReadTimeoutError)}),
            rec.lines());
}

TEST(AsyncTcpSocketTest, AFixedReplyWaitsForTheReadThatAsksForIt) {
  RawListener fixed(RawBehaviour::fixedReply("greeting"));
  auto q = dispatch_queue_create("socket test");
  SocketRecorder rec(q);
  AsyncTcpSocket s(&rec, q);
  ASSERT_TRUE(s.connectToHost("127.0.0.1", fixed.port(), nullptr));
  ASSERT_TRUE(rec.waitFor(1));
  s.readDataToLength(8, 5, 0);
  ASSERT_TRUE(rec.waitFor(2));
  EXPECT_EQ("read 0 greeting", rec.lines()[1]);
  // A cleared delegate hears nothing more.
  s.setDelegate(nullptr);
  s.disconnect();
  ASSERT_TRUE(zeltest::waitFor([&] { return s.isDisconnected(); }));
  dispatch_sync(q, [] {});
  EXPECT_EQ(2u, rec.lines().size());
}

TEST(AsyncTcpSocketTest, ConnectFailuresAreReported) {
  auto q = dispatch_queue_create("socket test");
  SocketRecorder rec(q);
  AsyncTcpSocket refused(&rec, q);
  ASSERT_TRUE(refused.connectToHost("127.0.0.1", zeltest::unusedLoopbackPort(), nullptr, 5));
  ASSERT_TRUE(rec.waitFor(1));
  EXPECT_EQ("disconnected " + std::to_string(AsyncTcpSocketOtherError), rec.lines()[0]);
  NSError error;
  EXPECT_FALSE(refused.connectToHost("127.0.0.1", 1, &error));
  EXPECT_EQ(AsyncTcpSocketBadConfigError, error.code());
  AsyncTcpSocket empty(&rec, q);
  EXPECT_FALSE(empty.connectToHost("", 80, &error));
}

TEST(PlainSocketTest, LooksUpConnectsAndWaitsWithinItsLimits) {
  std::string dotted;
  EXPECT_TRUE(lookupIPv4("127.0.0.1", 100, dotted));
  EXPECT_EQ("127.0.0.1", dotted);
  setHostLookupForTesting([](const std::string& host, std::string& out) {
    if (host != "speed.test") return false;
    out = "127.0.0.1";
    return true;
  });
  EXPECT_TRUE(lookupIPv4("speed.test", 100, dotted));
  EXPECT_FALSE(lookupIPv4("other.test", 100, dotted));
  setHostLookupForTesting(nullptr);

  RawListener fixed(RawBehaviour::fixedReply("x"));
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(0, connectWithin(fd, "127.0.0.1", fixed.port(), 2000));
  EXPECT_EQ(1, waitReadable(fd, 2000));
  ::close(fd);
  int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(ECONNREFUSED, connectWithin(other, "127.0.0.1", zeltest::unusedLoopbackPort(), 2000));
  ::close(other);
  RawListener silent(RawBehaviour::neverAccept());
  int idle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(0, connectWithin(idle, "127.0.0.1", silent.port(), 2000));
  EXPECT_EQ(0, waitReadable(idle, 50));
  EXPECT_EQ(1, waitWritable(idle, 50));
  ::close(idle);
}

}  // namespace
}  // namespace fnd
