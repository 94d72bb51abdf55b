#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "base/system/zelSettings.h"
#include "support/net/DownloadRecorder.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"
#include "support/net/NginxServer.h"

using zelframe::CHttpDownloadManager;
using zelframe::CHttpDownloadTask;
using zeltest::DownloadRecorder;
using zeltest::FaultHttpServer;
using zeltest::HttpConnection;
using zeltest::HttpRequest;
using zeltest::waitFor;

namespace {

std::string asText(std::vector<uint8_t> const& v) { return std::string(v.begin(), v.end()); }

std::string crcText(std::vector<uint8_t> const& v) {
  char t[9];
  std::snprintf(t, sizeof t, "%08X",
                static_cast<unsigned>(::crc32(0, v.data(), static_cast<uInt>(v.size()))));
  return t;
}

// The reply of a file server to a GET for `blob`: 206 for a range, 200 without.
std::string blobReply(HttpRequest const& r, std::string const& blob) {
  std::string range = r.header("Range");
  if (range.compare(0, 6, "bytes=") != 0) return FaultHttpServer::reply(200, "OK", blob);
  unsigned long first = std::stoul(range.substr(6));
  size_t dash = range.find('-');
  unsigned long last = dash + 1 < range.size() ? std::stoul(range.substr(dash + 1)) : blob.size() - 1;
  if (last >= blob.size()) last = blob.size() - 1;
  return FaultHttpServer::reply(206, "Partial Content", blob.substr(first, last - first + 1),
                                "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                    "/" + std::to_string(blob.size()) + "\r\n");
}

void serveBlob(HttpRequest const& r, HttpConnection& c, std::string const& blob) {
  c.send(blobReply(r, blob));
}

class DownloadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every task ends and the manager thread stops once idle.
    EXPECT_TRUE(waitFor([] { return CHttpDownloadManager::getInstance()->taskCount() == 0; }, 10000));
    EXPECT_TRUE(waitFor([] { return !CHttpDownloadManager::getInstance()->isThreadRunning(); }, 5000));
    for (const char* k :
         {"download.recv_timeout_ms", "download.connect_timeout_ms", "download.lookup_timeout_ms"})
      zelframe::Settings::unset(k);
  }
  CHttpDownloadTask* start(std::string const& url, std::string const& path, unsigned limit = 1,
                           unsigned fragments = 1, zelframe::eChecksumType type = zelframe::eChecksumNone,
                           std::string const& sum = std::string(), bool noResume = false,
                           DownloadRecorder* rec = nullptr) {
    return CHttpDownloadManager::getInstance()->startDownload(
        url.c_str(), path.c_str(), rec ? rec : &rec_, 1048576, limit, fragments, 0, type, sum, noResume);
  }
  bool finish(DownloadRecorder& r, int ms = 15000) {
    return waitFor([&] { return r.ended(); }, ms);
  }
  std::vector<uint8_t> fileAt(std::string const& path) {
    std::vector<uint8_t> v;
    zeltest::readFileBytes(path, v);
    return v;
  }
  zeltest::TempDir dir_;
  DownloadRecorder rec_;
};

class NginxDownloadTest : public DownloadTest {
 protected:
  void SetUp() override {
    nginx_ = std::make_unique<zeltest::NginxServer>(dir_.path());
    ASSERT_TRUE(nginx_->start()) << nginx_->errorText();
    ::mkdir((nginx_->root() + "/files").c_str(), 0755);
  }
  void TearDown() override {
    DownloadTest::TearDown();
    nginx_->stop();
  }
  std::vector<std::string> rangesFor(std::string const& uri) {
    std::vector<std::string> out;
    for (auto const& line : nginx_->accessLog())
      if (line.find(" " + uri + " ") != std::string::npos) out.push_back(line);
    return out;
  }
  std::unique_ptr<zeltest::NginxServer> nginx_;
};

TEST_F(NginxDownloadTest, SplitsIntoFragmentsOnceTheSizeIsKnown) {
  auto blob = zeltest::patternBytes(300000, 3);
  ASSERT_TRUE(nginx_->put("files/big.bin", blob));
  std::string target = dir_.file("out/big.bin");
  CHttpDownloadTask* task = start(nginx_->url("/files/big.bin"), target, 3, 3);
  ASSERT_NE(nullptr, task);
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, fileAt(target));
  EXPECT_FALSE(zeltest::fileExists(target + ".td"));
  EXPECT_FALSE(zeltest::fileExists(target + ".fg"));
  EXPECT_GE(rec_.count("started"), 3);
  auto ev = rec_.events();
  EXPECT_EQ("finished", ev.back().kind);
  EXPECT_TRUE(ev.back().taskLevel);

  auto lines = rangesFor("/files/big.bin");
  ASSERT_EQ(3u, lines.size());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ("GET /files/big.bin bytes=0- 206", lines[0]);
  EXPECT_EQ("GET /files/big.bin bytes=100000-199999 206", lines[1]);
  EXPECT_EQ("GET /files/big.bin bytes=200000-299999 206", lines[2]);
}

TEST_F(NginxDownloadTest, FollowsAFastConnectionInsteadOfSleepingBetweenPasses) {
  // 8 MiB on one connection is 128 passes of 64 KiB: nearly 4 s when the
  // manager sleeps 30 ms after each.
  auto blob = zeltest::patternBytes(8u << 20, 4);
  ASSERT_TRUE(nginx_->put("files/fast.bin", blob));
  std::string target = dir_.file("out/fast.bin");
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_NE(nullptr, start(nginx_->url("/files/fast.bin"), target, 1, 1));
  ASSERT_TRUE(finish(rec_, 30000));
  auto tookMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_TRUE(blob == fileAt(target));
  EXPECT_LT(tookMs, 2000);
}

// A listener that hands its call over to the main thread and waits for it,
// as a screen does, while the main thread starts another download.
TEST_F(NginxDownloadTest, ListenerWaitingForTheMainThreadDoesNotBlockStartDownload) {
  struct Handoff : DownloadRecorder {
    void onStarted(zelframe::CHttpDownloadTransfer* t, CHttpDownloadTask* task) override {
      DownloadRecorder::onStarted(t, task);
      std::unique_lock<std::mutex> l(lock);
      if (entered) return;
      entered = true;
      changed.notify_all();
      if (!changed.wait_for(l, std::chrono::seconds(3), [this] { return released; })) timedOut = true;
    }
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    bool timedOut = false;
  };
  ASSERT_TRUE(nginx_->put("files/a.bin", zeltest::patternBytes(5000, 1)));
  ASSERT_TRUE(nginx_->put("files/b.bin", zeltest::patternBytes(5000, 2)));
  Handoff first;
  ASSERT_NE(nullptr, start(nginx_->url("/files/a.bin"), dir_.file("out/a.bin"), 1, 1, zelframe::eChecksumNone,
                           std::string(), false, &first));
  {
    std::unique_lock<std::mutex> l(first.lock);
    ASSERT_TRUE(first.changed.wait_for(l, std::chrono::seconds(10), [&] { return first.entered; }));
  }
  auto t0 = std::chrono::steady_clock::now();
  CHttpDownloadTask* second = start(nginx_->url("/files/b.bin"), dir_.file("out/b.bin"));
  auto tookMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  {
    std::lock_guard<std::mutex> l(first.lock);
    first.released = true;
    first.changed.notify_all();
  }
  EXPECT_NE(nullptr, second);
  EXPECT_LT(tookMs, 1000);
  EXPECT_TRUE(finish(first));
  EXPECT_TRUE(finish(rec_));
  EXPECT_TRUE(first.finished()) << first.firstError();
  EXPECT_TRUE(rec_.finished()) << rec_.firstError();
  std::lock_guard<std::mutex> l(first.lock);
  EXPECT_FALSE(first.timedOut);
}

TEST_F(NginxDownloadTest, CrcCheckOfTheFinishedFile) {
  auto blob = zeltest::patternBytes(5000, 4);
  ASSERT_TRUE(nginx_->put("files/a.bin", blob));
  std::string good = dir_.file("good.bin"), bad = dir_.file("bad.bin");
  DownloadRecorder badRec;
  ASSERT_NE(nullptr, start(nginx_->url("/files/a.bin"), good, 1, 2, zelframe::eChecksumCRC32, crcText(blob)));
  ASSERT_NE(nullptr, start(nginx_->url("/files/a.bin"), bad, 1, 2, zelframe::eChecksumCRC32, "12345678",
                           false, &badRec));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(finish(badRec));
  EXPECT_TRUE(rec_.finished());
  EXPECT_EQ(blob, fileAt(good));
  EXPECT_EQ(zelframe::eDownloadErrorChecksum, badRec.firstError());
  EXPECT_FALSE(zeltest::fileExists(bad));
  EXPECT_TRUE(zeltest::fileExists(bad + ".td"));  // kept for the caller to decide
}

TEST_F(NginxDownloadTest, NotFoundIsAnErrorAndNoFileAppears) {
  std::string target = dir_.file("missing.bin");
  ASSERT_NE(nullptr,
            start(nginx_->url("/files/missing.bin"), target, 1, 1, zelframe::eChecksumCRC32, "00000000"));
  ASSERT_TRUE(finish(rec_));
  EXPECT_EQ(zelframe::eDownloadErrorStatus, rec_.firstError());
  EXPECT_FALSE(rec_.finished());
  EXPECT_FALSE(zeltest::fileExists(target));
  EXPECT_FALSE(zeltest::fileExists(target + ".td"));
}

TEST_F(NginxDownloadTest, ResumesAskingOnlyForTheMissingRanges) {
  auto blob = zeltest::patternBytes(400000, 5);
  ASSERT_TRUE(nginx_->put("files/r.bin", blob));
  std::string url = nginx_->url("/files/r.bin");
  std::string target = dir_.file("r.bin");
  {
    // An earlier run that stopped after two of four fragments.
    zelframe::HttpDownloadFile f(target.c_str(), url.c_str(), zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(400000, 4));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, blob.data(), 100000));
    ASSERT_EQ(1, f.appendBufferToTempFile(2, blob.data() + 200000, 100000));
    ASSERT_EQ(1, f.appendBufferToTempFile(3, blob.data() + 300000, 1000));
  }
  ASSERT_NE(nullptr, start(url, target, 2, 4));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, fileAt(target));
  auto lines = rangesFor("/files/r.bin");
  std::sort(lines.begin(), lines.end());
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("GET /files/r.bin bytes=100000-199999 206", lines[0]);
  EXPECT_EQ("GET /files/r.bin bytes=301000-399999 206", lines[1]);
}

TEST_F(NginxDownloadTest, NoResumeStartsFromZero) {
  auto blob = zeltest::patternBytes(1000, 6);
  ASSERT_TRUE(nginx_->put("files/n.bin", blob));
  std::string url = nginx_->url("/files/n.bin");
  std::string target = dir_.file("n.bin");
  {
    zelframe::HttpDownloadFile f(target.c_str(), url.c_str(), zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(1000, 1));
    auto wrong = zeltest::patternBytes(500, 99);
    ASSERT_EQ(1, f.appendBufferToTempFile(0, wrong.data(), 500));
  }
  ASSERT_NE(nullptr, start(url, target, 1, 1, zelframe::eChecksumNone, "", true));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished());
  EXPECT_EQ(blob, fileAt(target));
  EXPECT_EQ(std::vector<std::string>{"GET /files/n.bin bytes=0- 206"}, rangesFor("/files/n.bin"));
}

TEST_F(NginxDownloadTest, RedirectMovesEveryLaterFragmentToTheNewUrl) {
  auto blob = zeltest::patternBytes(90000, 7);
  ASSERT_TRUE(nginx_->put("files/m.bin", blob));
  std::string target = dir_.file("m.bin");
  CHttpDownloadTask* task = start(nginx_->url("/moved/x?to=m.bin"), target, 3, 3);
  ASSERT_NE(nullptr, task);
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, fileAt(target));
  auto moved = rangesFor("/moved/x");
  ASSERT_EQ(1u, moved.size());
  EXPECT_EQ("GET /moved/x bytes=0- 302", moved[0]);
  EXPECT_EQ(3u, rangesFor("/files/m.bin").size());
}

TEST_F(DownloadTest, RedirectWithoutLocationAndRedirectLoopsFail) {
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) {
    if (r.path == "/loop")
      c.send(FaultHttpServer::reply(302, "Found", "", "Location: /loop\r\n"));
    else
      c.send(FaultHttpServer::reply(302, "Found", ""));
  });
  DownloadRecorder loopRec;
  ASSERT_NE(nullptr, start(server.url("/nowhere"), dir_.file("a"), 1, 1));
  ASSERT_NE(nullptr,
            start(server.url("/loop"), dir_.file("b"), 1, 1, zelframe::eChecksumNone, "", false, &loopRec));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(finish(loopRec));
  EXPECT_EQ(zelframe::eDownloadErrorRedirect, rec_.firstError());
  EXPECT_EQ(zelframe::eDownloadErrorRedirect, loopRec.firstError());
  size_t loops = 0;
  for (auto const& r : server.requests()) loops += r.path == "/loop";
  EXPECT_EQ(6u, loops);  // the first request and five redirects
}

TEST_F(DownloadTest, RepliesThatAreNotTheBytesAskedForAreRefused) {
  const std::string blob(3000, 'q');
  const std::string range = "Content-Range: bytes ";
  struct Case {
    const char* what;
    bool openRequest;  // the reply to the first request, else to a fragment's
    std::string reply;
  };
  const Case cases[] = {
      {"whole file for a range", false, FaultHttpServer::reply(200, "OK", blob)},
      {"range elsewhere", false,
       FaultHttpServer::reply(206, "Partial Content", blob.substr(0, 1000), range + "0-999/3000\r\n")},
      {"other total", false,
       FaultHttpServer::reply(206, "Partial Content", blob.substr(0, 1000), range + "1000-1999/4000\r\n")},
      {"no range field", false, FaultHttpServer::reply(206, "Partial Content", blob.substr(0, 1000))},
      {"short length", false,
       FaultHttpServer::reply(206, "Partial Content", blob.substr(0, 10), range + "1000-1999/3000\r\n")},
      {"part for the open request", true,
       FaultHttpServer::reply(206, "Partial Content", blob.substr(0, 100), range + "0-99/3000\r\n")},
      {"server error page", true, FaultHttpServer::reply(500, "Internal Server Error", "oops")},
      {"not found page", true, FaultHttpServer::reply(404, "Not Found", "<html>missing</html>")},
  };
  for (auto const& c : cases) {
    FaultHttpServer server([&](HttpRequest const& r, HttpConnection& conn) {
      bool open = r.header("Range") == "bytes=0-";
      if (open != c.openRequest)
        serveBlob(r, conn, blob);
      else if (c.openRequest || r.header("Range") == "bytes=1000-1999")
        conn.send(c.reply);
      else
        serveBlob(r, conn, blob);
    });
    DownloadRecorder rec;
    std::string target = dir_.file(std::string("w") + std::to_string(&c - cases));
    ASSERT_NE(nullptr, start(server.url("/w"), target, 3, 3, zelframe::eChecksumNone, "", false, &rec));
    ASSERT_TRUE(finish(rec)) << c.what;
    EXPECT_EQ(zelframe::eDownloadErrorStatus, rec.firstError()) << c.what;
    EXPECT_FALSE(zeltest::fileExists(target)) << c.what;
    EXPECT_TRUE(waitFor([] { return CHttpDownloadManager::getInstance()->taskCount() == 0; })) << c.what;
  }
}

TEST_F(DownloadTest, ServerClosingMidFragmentIsRetriedFromTheWrittenBytes) {
  const std::string blob = asText(zeltest::patternBytes(200000, 8));
  std::atomic<int> cuts(2);
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) {
    if (cuts-- > 0) {
      std::string whole = blobReply(r, blob);
      c.send(whole.substr(0, whole.size() - 150000));  // the head and 50 kB
      c.close();
      return;
    }
    serveBlob(r, c, blob);
  });
  std::string target = dir_.file("c.bin");
  ASSERT_NE(nullptr, start(server.url("/c"), target, 1, 1));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, asText(fileAt(target)));
  auto reqs = server.requests();
  ASSERT_EQ(3u, reqs.size());
  EXPECT_EQ("bytes=0-", reqs[0].header("Range"));
  // The retry asks from the bytes written, and bytes reach the file in
  // 64 KiB batches (or the fragment's rest): the 50 kB before the cut are
  // never written, however the reads fall.
  EXPECT_EQ("bytes=0-199999", reqs[1].header("Range"));
}

TEST_F(DownloadTest, ServerClosingEveryTimeFailsAfterFiveRetries) {
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) {
    std::string whole = blobReply(r, std::string(1000, 'x'));
    c.send(whole.substr(0, whole.size() - 500));
    c.close();
  });
  ASSERT_NE(nullptr, start(server.url("/c"), dir_.file("c.bin"), 1, 1));
  ASSERT_TRUE(finish(rec_));
  EXPECT_EQ(zelframe::eDownloadErrorRecv, rec_.firstError());
  EXPECT_EQ(6u, server.requestCount());
}

TEST_F(DownloadTest, SilentServerTimesOut) {
  zelframe::Settings::set("download.recv_timeout_ms", "300");
  FaultHttpServer server([&](HttpRequest const&, HttpConnection& c) { c.stall(); });
  ASSERT_NE(nullptr, start(server.url("/s"), dir_.file("s.bin"), 1, 1));
  ASSERT_TRUE(finish(rec_, 5000));
  EXPECT_EQ(zelframe::eDownloadErrorRecv, rec_.firstError());
  server.stop();
}

TEST_F(DownloadTest, UnusableContentLengthIsError5) {
  FaultHttpServer server([&](HttpRequest const&, HttpConnection& c) {
    c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n");
  });
  ASSERT_NE(nullptr, start(server.url("/z"), dir_.file("z.bin"), 1, 1));
  ASSERT_TRUE(finish(rec_));
  EXPECT_EQ(zelframe::eDownloadErrorContentLength, rec_.firstError());
}

TEST_F(DownloadTest, UnreachablePeersReportConnectAndLookupErrors) {
  zeltest::ScopedResolver names;
  DownloadRecorder lookupRec;
  ASSERT_NE(nullptr, start("http://127.0.0.1:" + std::to_string(zeltest::unusedLoopbackPort()) + "/x",
                           dir_.file("r.bin"), 1, 1));
  ASSERT_NE(nullptr, start("http://nowhere.game/x", dir_.file("l.bin"), 1, 1, zelframe::eChecksumNone, "",
                           false, &lookupRec));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(finish(lookupRec));
  int e = rec_.firstError();
  // Refused shows as a failed connect or as the first receive's error.
  EXPECT_TRUE(e == zelframe::eDownloadErrorConnect || e == zelframe::eDownloadErrorRecv ||
              e == zelframe::eDownloadErrorLost)
      << e;
  EXPECT_EQ(zelframe::eDownloadErrorResolve, lookupRec.firstError());
}

TEST_F(DownloadTest, HostNamesAreLookedUpOnceAndFragmentsUseTheAddress) {
  zeltest::ScopedResolver names;
  names.add("cdn.game", zeltest::kLoopback);
  const std::string blob = asText(zeltest::patternBytes(30000, 9));
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) { serveBlob(r, c, blob); });
  std::string target = dir_.file("h.bin");
  ASSERT_NE(nullptr, start("http://cdn.game:" + std::to_string(server.port()) + "/h", target, 3, 3));
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, asText(fileAt(target)));
  EXPECT_EQ(std::vector<std::string>{"cdn.game"}, names.asked());
  for (auto const& r : server.requests())
    EXPECT_EQ("cdn.game:" + std::to_string(server.port()), r.header("Host"));
}

// A server that holds each reply until the test lets it go.
class GatedServer {
 public:
  explicit GatedServer(std::string blob, size_t firstPart = 0)
      : blob_(std::move(blob)),
        firstPart_(firstPart),
        server_([this](HttpRequest const& r, HttpConnection& c) { serve(r, c); }) {}
  ~GatedServer() {
    open();
    server_.stop();
  }
  void open() {
    std::lock_guard<std::mutex> g(lock_);
    open_ = true;
    cv_.notify_all();
  }
  FaultHttpServer& server() { return server_; }

 private:
  void serve(HttpRequest const& r, HttpConnection& c) {
    if (firstPart_ && r.header("Range") == "bytes=0-") {
      // The head and the first part, then silence until released.
      std::string whole = FaultHttpServer::reply(200, "OK", blob_);
      c.send(whole.substr(0, whole.size() - blob_.size() + firstPart_));
      std::unique_lock<std::mutex> g(lock_);
      cv_.wait(g, [this] { return open_; });
      c.close();
      return;
    }
    {
      std::unique_lock<std::mutex> g(lock_);
      cv_.wait(g, [this] { return open_; });
    }
    serveBlob(r, c, blob_);
  }
  std::string blob_;
  size_t firstPart_;
  std::mutex lock_;
  std::condition_variable cv_;
  bool open_ = false;
  FaultHttpServer server_;
};

TEST_F(DownloadTest, PauseAndResumeContinueFromTheWrittenBytes) {
  const std::string blob = asText(zeltest::patternBytes(200000, 10));
  GatedServer gate(blob, 100000);
  std::string target = dir_.file("p.bin");
  CHttpDownloadTask* task = start(gate.server().url("/p"), target, 1, 1);
  ASSERT_NE(nullptr, task);
  // A first batch of at least 64 KiB reaches the file, the rest waits in memory.
  ASSERT_TRUE(waitFor([&] { return task->getFileSizeDownloaded() != 0; }));
  unsigned written = task->getFileSizeDownloaded();
  EXPECT_GE(written, 65536u);
  EXPECT_LE(written, 100000u);
  EXPECT_FLOAT_EQ(written / 200000.0f, task->getDownloadProgress());
  task->pauseDownload();
  EXPECT_EQ(CHttpDownloadTask::kPaused, task->getState());
  gate.open();
  task->resumeDownload();
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(rec_.finished()) << rec_.firstError();
  EXPECT_EQ(blob, asText(fileAt(target)));
  auto reqs = gate.server().requests();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_EQ("bytes=" + std::to_string(written) + "-199999", reqs[1].header("Range"));
}

TEST_F(DownloadTest, BudgetOfThreeConnectionsQueuesTasksInOrder) {
  const std::string blob(1000, 'b');
  GatedServer gate(blob);
  CHttpDownloadManager* m = CHttpDownloadManager::getInstance();
  DownloadRecorder r2, r3;
  std::string p1 = dir_.file("1"), p2 = dir_.file("2"), p3 = dir_.file("3");
  ASSERT_NE(nullptr, start(gate.server().url("/1"), p1, 2, 1));
  ASSERT_NE(nullptr, start(gate.server().url("/2"), p2, 2, 1, zelframe::eChecksumNone, "", false, &r2));
  ASSERT_NE(nullptr, start(gate.server().url("/3"), p3, 1, 1, zelframe::eChecksumNone, "", false, &r3));
  // A limit above the budget, and a second task for a path that waits.
  EXPECT_EQ(nullptr, start(gate.server().url("/4"), dir_.file("4"), 4, 1));
  EXPECT_EQ(nullptr, start(gate.server().url("/2"), p2, 1, 1));
  EXPECT_EQ(nullptr, start(gate.server().url("/1"), p1, 1, 1));
  EXPECT_EQ(nullptr, start(gate.server().url("/5"), dir_.file("5"), 1, 0));

  ASSERT_TRUE(waitFor([&] { return gate.server().requestCount() == 1; }));
  EXPECT_TRUE(m->isFileDownloading(p1.c_str()));
  EXPECT_FALSE(m->isFileDownloading(p2.c_str()));
  EXPECT_FALSE(m->isFileDownloading(p3.c_str()));  // behind the task that does not fit
  gate.open();
  ASSERT_TRUE(finish(rec_));
  ASSERT_TRUE(finish(r2));
  ASSERT_TRUE(finish(r3));
  EXPECT_TRUE(rec_.finished() && r2.finished() && r3.finished());
  auto reqs = gate.server().requests();
  ASSERT_EQ(3u, reqs.size());
  EXPECT_EQ("/1", reqs[0].path);
}

TEST_F(DownloadTest, StoppingTasksCallsNoListener) {
  GatedServer gate(std::string(100, 'x'));
  CHttpDownloadManager* m = CHttpDownloadManager::getInstance();
  DownloadRecorder waitingRec;
  CHttpDownloadTask* running = start(gate.server().url("/r"), dir_.file("r"), 3, 1);
  CHttpDownloadTask* waiting =
      start(gate.server().url("/w"), dir_.file("w"), 1, 1, zelframe::eChecksumNone, "", false, &waitingRec);
  ASSERT_NE(nullptr, running);
  ASSERT_NE(nullptr, waiting);
  ASSERT_TRUE(waitFor([&] { return gate.server().requestCount() == 1; }));
  m->stopTask(waiting);
  m->stopTask(running);
  EXPECT_TRUE(waitFor([&] { return m->taskCount() == 0; }));
  EXPECT_TRUE(rec_.events().empty());
  EXPECT_TRUE(waitingRec.events().empty());
  // The path is free again at once.
  EXPECT_FALSE(m->isFileDownloading(dir_.file("r").c_str()));
}

TEST_F(DownloadTest, AFinishedFileIsNotFetchedAgain) {
  const std::string blob = "already here";
  FaultHttpServer server([&](HttpRequest const& r, HttpConnection& c) { serveBlob(r, c, blob); });
  std::string url = server.url("/d"), target = dir_.file("d.bin");
  {
    zelframe::HttpDownloadFile f(target.c_str(), url.c_str(), zelframe::eChecksumNone, "");
    ASSERT_EQ(1, f.createWithFlagmentCount(static_cast<unsigned>(blob.size()), 1));
    ASSERT_EQ(1, f.appendBufferToTempFile(0, reinterpret_cast<unsigned char const*>(blob.data()),
                                          static_cast<unsigned>(blob.size())));
  }
  ASSERT_NE(nullptr, start(url, target, 1, 1));
  ASSERT_TRUE(finish(rec_));
  EXPECT_TRUE(rec_.finished());
  EXPECT_EQ(blob, asText(fileAt(target)));
  EXPECT_EQ(0u, server.requestCount());
}

}  // namespace
