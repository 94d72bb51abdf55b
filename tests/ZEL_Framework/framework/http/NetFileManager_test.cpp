#include "ZEL_Framework/framework/http/NetFileManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/http/CHttpUrlTracker.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "support/net/DownloadRecorder.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"

using zelframe::CHttpDownloadTask;
using zelframe::NetFileManager;
using zeltest::DownloadRecorder;
using zeltest::FaultHttpServer;
using zeltest::HttpConnection;
using zeltest::HttpRequest;
using zeltest::waitFor;

namespace {

TEST(NetFileManagerDigest, Md5TextGolden) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"http://img.example/a.png", ""},
  };
  NetFileManager* m = NetFileManager::shareInstance();
  for (auto const& c : cases) {
    std::string got = m->toMD5Str(reinterpret_cast<unsigned char const*>(c.in.data()), int(c.in.size()));
    ASSERT_EQ(32u, got.size());
    EXPECT_EQ(std::string::npos, got.find_first_not_of("0123456789abcdef")) << got;
    if (!c.out.empty()) {
      EXPECT_EQ(c.out, got) << c.in;
    }
  }
}

class NetFileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelframe::Settings::set("zel.flash_root", dir_.path());
    zelframe::reloadStorageRoots();
  }
  void TearDown() override {
    EXPECT_TRUE(waitFor([] { return zelframe::CHttpDownloadManager::getInstance()->taskCount() == 0; }));
    zelframe::Settings::unset("zel.flash_root");
    zelframe::reloadStorageRoots();
  }
  zeltest::TempDir dir_;
};

TEST_F(NetFileCacheTest, DownloadsOnceThenServesTheCachedFile) {
  std::string body = "image bytes v1";
  FaultHttpServer server(
      [&](HttpRequest const&, HttpConnection& c) { c.send(FaultHttpServer::reply(200, "OK", body)); });
  NetFileManager* m = NetFileManager::shareInstance();
  const std::string url = server.url("/img/a.png");
  EXPECT_EQ(dir_.path() + "/NetFileCache", m->getCacheFolder());
  const std::string name = m->getCacheFileName("head", url);
  EXPECT_EQ(dir_.path() + "/NetFileCache/head_" +
                m->toMD5Str(reinterpret_cast<unsigned char const*>(url.data()), int(url.size())),
            name);
  EXPECT_NE(name, m->getCacheFileName("icon", url));  // same URL, other key

  DownloadRecorder rec;
  std::string path = "stale";
  CHttpDownloadTask* task = nullptr;
  ASSERT_EQ(1, m->getFilePath(&rec, "head", url, path, task, false));
  EXPECT_NE(nullptr, task);
  EXPECT_EQ("", path);
  std::string again;
  CHttpDownloadTask* second = reinterpret_cast<CHttpDownloadTask*>(1);
  EXPECT_EQ(-1, m->getFilePath(&rec, "head", url, again, second, false));  // still running
  EXPECT_EQ(nullptr, second);
  ASSERT_TRUE(waitFor([&] { return rec.ended(); }));
  ASSERT_TRUE(rec.finished());

  ASSERT_EQ(0, m->getFilePath(&rec, "head", url, path, task, false));
  EXPECT_EQ(name, path);
  EXPECT_EQ(nullptr, task);
  std::vector<uint8_t> got;
  ASSERT_TRUE(zeltest::readFileBytes(path, got));
  EXPECT_EQ(body, std::string(got.begin(), got.end()));

  body = "image bytes v2";  // force fetches a fresh copy to the same name
  DownloadRecorder rec2;
  ASSERT_EQ(1, m->getFilePath(&rec2, "head", url, path, task, true));
  ASSERT_TRUE(waitFor([&] { return rec2.ended(); }));
  ASSERT_TRUE(rec2.finished());
  ASSERT_TRUE(zeltest::readFileBytes(name, got));
  EXPECT_EQ(body, std::string(got.begin(), got.end()));
  EXPECT_EQ(2u, server.requestCount());
}

TEST_F(NetFileCacheTest, KeysThatLeaveTheFolderAreRefused) {
  NetFileManager* m = NetFileManager::shareInstance();
  std::string path;
  CHttpDownloadTask* task = nullptr;
  EXPECT_EQ(-1, m->getFilePath(nullptr, "../../etc", "http://127.0.0.1:1/x", path, task, false));
  EXPECT_EQ(nullptr, task);
}

TEST_F(NetFileCacheTest, ReleaseLoadStopsTheDownloadQuietly) {
  FaultHttpServer server([&](HttpRequest const&, HttpConnection& c) { c.stall(); });
  NetFileManager* m = NetFileManager::shareInstance();
  DownloadRecorder rec;
  std::string path;
  CHttpDownloadTask* task = nullptr;
  ASSERT_EQ(1, m->getFilePath(&rec, "k", server.url("/slow"), path, task, false));
  ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
  EXPECT_EQ(0, m->releaseLoad(task));
  EXPECT_TRUE(waitFor([] { return zelframe::CHttpDownloadManager::getInstance()->taskCount() == 0; }));
  EXPECT_TRUE(rec.events().empty());
  server.stop();
}

// The object the tracker reports to.
class TrackerTarget : public zelframe::ZelObject {
 public:
  bool onResolved(void* address) {
    ++calls;
    got = *static_cast<unsigned int*>(address);
    return true;
  }
  int calls = 0;
  unsigned int got = 12345;
};

bool pumpMainThread(std::function<bool()> done) {
  return waitFor([&] {
    zelframe::mainThreadTasks().execute();
    return done();
  });
}

TEST(CHttpUrlTracker, ReportsTheAddressOnTheMainThread) {
  zeltest::ScopedResolver names;
  names.add("login.game", 0x0A000001u);
  struct Case {
    const char* url;
    unsigned int address;
  };
  const Case cases[] = {
      {"http://192.168.7.9:8080/check", 0xC0A80709u},  // dotted: no resolver call
      {"http://login.game/x", 0x0A000001u},
      {"http://unknown.game/x", 0u},
  };
  for (auto const& c : cases) {
    TrackerTarget target;
    zelframe::CHttpUrlTracker tracker(c.url);
    tracker.start(&target, static_cast<zelframe::CHttpUrlTracker::Callback>(&TrackerTarget::onResolved));
    ASSERT_TRUE(pumpMainThread([&] { return target.calls == 1; })) << c.url;
    EXPECT_EQ(c.address, target.got) << c.url;
  }
  std::vector<std::string> expected{"login.game", "unknown.game"};
  EXPECT_EQ(expected, names.asked());
}

TEST(CHttpUrlTracker, CancelledTrackerNeverCallsItsTarget) {
  TrackerTarget target;
  zelframe::CHttpUrlTracker tracker("http://10.0.0.2/x");
  tracker.setCancelled(true);
  size_t before = static_cast<size_t>(zelframe::mainThreadTasks().count());
  tracker.start(&target, static_cast<zelframe::CHttpUrlTracker::Callback>(&TrackerTarget::onResolved));
  // The notify task still arrives; it must do nothing.
  ASSERT_TRUE(waitFor([&] { return static_cast<size_t>(zelframe::mainThreadTasks().count()) > before; }));
  while (zelframe::mainThreadTasks().execute()) {
  }
  EXPECT_EQ(0, target.calls);
  EXPECT_EQ(0u, tracker.getResolvedAddress());
}

}  // namespace

namespace {

// A cap of the caller's own: content up to it is stored, one byte more
// fails the download as too large and leaves no file.
TEST_F(NetFileCacheTest, ADownloadPastItsCapFailsAndStoresNothing) {
  struct Case {
    const char* name;
    size_t size;
    uint64_t cap;
    bool stored;
  } cases[] = {
      {"no cap", 5000, 0, true},
      {"at the cap", 100, 100, true},
      {"past the cap", 101, 100, false},
      {"far past it", 1 << 20, 100, false},
  };
  NetFileManager* m = NetFileManager::shareInstance();
  for (const Case& c : cases) {
    const std::string body(c.size, 'p');
    FaultHttpServer server([&](HttpRequest const&, HttpConnection& conn) {
      conn.send(FaultHttpServer::reply(200, "OK", body));
    });
    DownloadRecorder rec;
    std::string path;
    CHttpDownloadTask* task = nullptr;
    const std::string url = server.url("/head.png");
    ASSERT_EQ(1, m->getFilePath(&rec, "cap", url, path, task, true, c.cap)) << c.name;
    ASSERT_TRUE(waitFor([&] { return rec.ended(); })) << c.name;
    EXPECT_EQ(c.stored, rec.finished()) << c.name;
    if (!c.stored) {
      EXPECT_EQ(zelframe::eDownloadErrorTooLarge, rec.firstError()) << c.name;
    }
    EXPECT_EQ(c.stored, zelCheckFileExist(m->getCacheFileName("cap", url).c_str())) << c.name;
    EXPECT_TRUE(waitFor([] { return zelframe::CHttpDownloadManager::getInstance()->taskCount() == 0; }));
  }
}

}  // namespace
