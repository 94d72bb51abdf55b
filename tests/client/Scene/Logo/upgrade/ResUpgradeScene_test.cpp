// The resource update scene against the local server's file server: the
// choice of the package, downloads with their CRC, resumes and refusals,
// the install and the record, the progress texts and the dialogs.
#include "client/Scene/Logo/upgrade/ResUpgradeScene.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"
#include "server/FileServer.h"
#include "support/zip/ZipWriter.h"
#include "tests/client/Scene/Logo/StartupFixture.h"

namespace startuptest {
namespace {

struct Button {
  explicit Button(int id) : sprite(nullptr) { sprite.SetID(id); }
  CSprite sprite;
};

struct FinishSpy : ZelNode {
  int calls = 0;
  void done() { ++calls; }
};

std::string crcText(const std::string& bytes) {
  char t[16];
  std::snprintf(t, sizeof t, "%08lX",
                crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())) & 0xFFFFFFFFul);
  return t;
}

// The update's log lines, from the scene's thread and the manager's.
class UpdateLog {
 public:
  UpdateLog() {
    setLogHook([this](int, const char*, const char* text) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_lines.push_back(text ? text : "");
    });
  }
  ~UpdateLog() { setLogHook(nullptr); }
  UpdateLog(const UpdateLog&) = delete;
  UpdateLog& operator=(const UpdateLog&) = delete;
  // How many lines hold `part`.
  int count(const std::string& part) {
    std::lock_guard<std::mutex> guard(m_lock);
    int n = 0;
    for (const std::string& l : m_lines) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_lines;
};

class ResUpgradeSceneTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    files.reset(new zeltest::FileServer(served.path()));
    ASSERT_TRUE(files->start());
    root = zelGetFlashResRoot();
    ASSERT_TRUE(write(root + "/res/a/old.txt", "old"));
    ASSERT_TRUE(write(root + "/res/a/keep.txt", "kept"));
    ResVersionInfo r;
    r.version = kResVersionBaseline;
    ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(r));
    zeltest::ZipWriter inc;
    inc.add("res/a/new.txt", "new", true);
    inc.add("remove.txt", "res/a/old.txt");
    incInfo = publish("inc.zip", inc.bytes());
    zeltest::ZipWriter full;
    full.add("res/a/full.txt", std::string(3u << 20, 'f') + "end", true);
    fullInfo = publish("full.zip", full.bytes());
  }
  void TearDown() override {
    delete scene;
    scene = nullptr;
    files.reset();
    StartupTest::TearDown();
  }

  static bool write(const std::string& path, const std::string& text) {
    zelCreateDirectory(path.substr(0, path.rfind('/')).c_str());
    return zeltest::writeFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  UpgradeInfo_t publish(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(write(served.file(name), bytes));
    UpgradeInfo_t u;
    u.url = files->url() + name;
    u.crc = crcText(bytes);
    u.size = int32_t(bytes.size());
    u.sha256 = SignedText::sha256Hex(bytes.data(), bytes.size());
    return u;
  }

  void make(UpgradeInfo_t* inc, UpgradeInfo_t* full, int stamp = 5, int maxVersion = 10000460) {
    scene = new ResUpgradeScene(stamp, inc, full, maxVersion);
    scene->setResUpgradeFinNotify(&spy, static_cast<ResUpgradeScene::FinishCallback>(&FinishSpy::done));
  }
  // Frames for the scene until `done` holds; a finished scene goes at the
  // frame's end, so the test lets go of it then.
  bool drive(const std::function<bool()>& done, int realMs = 20000) {
    return waitStill(
        [&] {
          if (scene && spy.calls > 0) scene = nullptr;
          if (scene) scene->handle(0);
          return done();
        },
        realMs);
  }
  std::string dialogText() {
    int n = scene ? scene->getPopComponentsCount() : 0;
    if (n == 0) return std::string();
    StudioDialog* d = dynamic_cast<StudioDialog*>(scene->getPopComponent(n - 1));
    TextItem* t = d ? dynamic_cast<TextItem*>(d->getDialog()) : nullptr;
    return t ? utf8(t->getString()) : std::string();
  }
  void closeDialogs() {
    while (int n = scene->getPopComponentsCount()) {
      Component* top = scene->getPopComponent(n - 1);
      if (StudioDialog* d = dynamic_cast<StudioDialog*>(top)) {
        d->dispose();
      } else {
        scene->removePopComponent(top);
      }
    }
    game->gc();
  }
  // The installed tree, the record and nothing of the download folder.
  std::map<std::string, std::string> state() {
    std::map<std::string, std::string> out;
    for (const char* f : {"/res/a/old.txt", "/res/a/keep.txt", "/res/a/new.txt", "/res/a/full.txt"}) {
      std::vector<char> b;
      if (FileUtil::getContentsOfFile((root + f).c_str(), b)) out[f] = std::string(b.begin(), b.end());
    }
    std::vector<char> rec;
    FileUtil::getContentsOfFile(ResUpgradeHelper::resVersionPath().c_str(), rec);
    out["record"] = std::string(rec.begin(), rec.end());
    return out;
  }
  // What the download folder holds of the current package.
  int packageFilesLeft() {
    int n = 0;
    for (const char* suffix : {"", ".td", ".fg"})
      n += zelCheckFileExist((scene->getZipPath() + suffix).c_str());
    return n;
  }
  size_t gets() {
    size_t n = 0;
    for (const auto& r : files->requests()) n += r.method == "GET";
    return n;
  }

  zeltest::TempDir served;
  std::unique_ptr<zeltest::FileServer> files;
  std::string root;
  UpgradeInfo_t incInfo, fullInfo;
  ResUpgradeScene* scene = nullptr;
  FinishSpy spy;
  Button yes{0}, no{1};
};

TEST_F(ResUpgradeSceneTest, ProgressAndVersionTexts) {
  struct Case {
    int64_t downloaded, total;
    const char* text;
  };
  const Case cases[] = {
      {0, 100000, "正在更新资源...0M/0.1M"},  // a total of 0.1 MB or less
      {51200, 104857, "正在更新资源...0.04M/0.1M"},
      {1572864, 3145728, "正在更新资源...1.5M/3M"},
      {1299185, 2097152, "正在更新资源...1.23M/2M"},  // cut, never rounded up
      {1048575, 1153434, "正在更新资源...0.99M/1.09M"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResUpgradeScene::progressText(c.downloaded, c.total), c.text);
  EXPECT_EQ(ResUpgradeScene::versionText(10000457), "IOS917-457");
  EXPECT_EQ(ResUpgradeScene::versionText(12345678), "IOS917-345678");
  make(&incInfo, &fullInfo);
  ASSERT_NE(scene->getVersionLabel(), nullptr);
  EXPECT_STREQ(scene->getVersionLabel()->getString(), "IOS917-457");
  EXPECT_EQ(scene->getVersionLabel()->getX() + scene->getVersionLabel()->getWidth(), scene->getWidth());
  ASSERT_NE(scene->getProgressBar(), nullptr);
  EXPECT_NE(scene->getProgressBar()->getSprite(), nullptr);  // chip 1 of the sprite layer
}

TEST_F(ResUpgradeSceneTest, ThePackageChosen) {
  struct Case {
    const char* what;
    bool emptyIncCrc, emptyIncUrl, zeroIncSize;
    const char* pending;  // "full" for the full package's CRC
    bool emptyFullCrc;
    bool full;
  };
  const Case cases[] = {
      {"the incremental one fits", false, false, false, "", false, false},
      {"no CRC", true, false, false, "", false, true},
      {"no URL", false, true, false, "", false, true},
      {"size 0", false, false, true, "", false, true},
      {"an interrupted full install", false, false, false, "full", false, true},
      {"both texts empty", false, false, false, "", true, true},
  };
  for (const Case& c : cases) {
    UpgradeInfo_t inc = incInfo, full = fullInfo;
    // Nothing is served: only the choice and the record count here.
    inc.url = c.emptyIncUrl ? "" : files->url() + "absent-inc.zip";
    full.url = files->url() + "absent-full.zip";
    if (c.emptyIncCrc) inc.crc.clear();
    if (c.zeroIncSize) inc.size = 0;
    if (c.emptyFullCrc) full.crc.clear();
    ResVersionInfo r;
    r.version = kResVersionBaseline;
    r.pendingCrc = std::string(c.pending) == "full" ? full.crc : "";
    ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(r));
    make(&inc, &full);
    scene->startDownload(false);
    EXPECT_EQ(scene->getCurrentInfo() == full, c.full) << c.what;
    EXPECT_EQ(ResUpgradeHelper::readResVersionInfo().pendingCrc, scene->getCurrentInfo().crc) << c.what;
    EXPECT_EQ(scene->getZipPath(), root + "/resdownload/" + scene->getCurrentInfo().crc + ".zip") << c.what;
    delete scene;
    scene = nullptr;
  }
  // No incremental record at all.
  make(nullptr, &fullInfo);
  EXPECT_TRUE(scene->getIncInfo().url.empty());
}

TEST_F(ResUpgradeSceneTest, IncrementalUpdateInstallsAndRecords) {
  make(&incInfo, &fullInfo, 5, 10000460);
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return spy.calls > 0; }));
  std::map<std::string, std::string> s = state();
  EXPECT_EQ(s["/res/a/new.txt"], "new");
  EXPECT_EQ(s.count("/res/a/old.txt"), 0u);  // the package's removal list
  EXPECT_EQ(s["/res/a/keep.txt"], "kept");
  // A record with an empty text: 12 bytes, stamp 5, version 10000460.
  const std::string record("\x05\x00\x00\x00\x4C\x98\x98\x00\x00\x00\x00\x00", 12);
  EXPECT_EQ(s["record"], record);
  EXPECT_FALSE(zelCheckFileExist((root + "/resdownload").c_str()));
  EXPECT_EQ(spy.calls, 1);
}

TEST_F(ResUpgradeSceneTest, AnArchiveOnDiskIsInstalledWithoutADownload) {
  ResVersionInfo r;
  r.version = kResVersionBaseline;
  r.pendingCrc = fullInfo.crc;  // and the full package is what was under way
  ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(r));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(zeltest::readFileBytes(served.file("full.zip"), bytes));
  zelCreateDirectory((root + "/resdownload").c_str());
  ASSERT_TRUE(zeltest::writeFileBytes(root + "/resdownload/" + fullInfo.crc + ".zip", bytes));
  make(&incInfo, &fullInfo);
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return spy.calls > 0; }));
  EXPECT_EQ(gets(), 0u);
  std::map<std::string, std::string> s = state();
  EXPECT_EQ(s.count("/res/a/keep.txt"), 0u);  // the full package replaced the tree
  EXPECT_EQ(s["/res/a/full.txt"].size(), (3u << 20) + 3);
}

TEST_F(ResUpgradeSceneTest, ACrcMismatchRetriesWithTheFullPackageFromScratch) {
  UpgradeInfo_t inc = incInfo;
  inc.crc = "00000000";
  make(&inc, &fullInfo);
  UpdateLog lines;
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return !dialogText().empty(); }));
  EXPECT_EQ(dialogText(), kVerifyFailedText);
  EXPECT_EQ(1, lines.count("stopped: its CRC-32 differs"));
  EXPECT_EQ(0, packageFilesLeft());
  // The manager has freed the failed task: the scene holds it no longer,
  // so a cancel now touches nothing freed.
  EXPECT_EQ(scene->getDownloadTask(), nullptr);
  scene->cancelItemAction(nullptr, nullptr);
  EXPECT_EQ(dialogText(), kCancelAskText);
  closeDialogs();
  scene->verifyDialogItemAction(&yes.sprite, nullptr);
  EXPECT_TRUE(scene->getIncInfo().url.empty());
  EXPECT_TRUE(scene->getCurrentInfo() == fullInfo);
  ASSERT_TRUE(drive([&] { return spy.calls > 0; }));
  EXPECT_EQ(state()["/res/a/full.txt"].size(), (3u << 20) + 3);
}

// The CRC is the download manager's check only: a package that is not
// the signed one is refused, and nothing changes, the record included.
TEST_F(ResUpgradeSceneTest, ATamperedPackageIsRefusedAndChangesNothing) {
  ResVersionInfo r;
  r.stamp = 3;
  r.version = kResVersionBaseline;
  ASSERT_TRUE(ResUpgradeHelper::saveResVersionInfo(r));
  std::map<std::string, std::string> before = state();
  UpgradeInfo_t inc = incInfo;
  inc.sha256 = SignedText::sha256Hex("another package", 15);
  make(&inc, &fullInfo);
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return !dialogText().empty(); }));
  EXPECT_EQ(dialogText(), kVerifyFailedText);
  // Refused before any unpacking, and deleted: under the dialog nothing
  // is downloaded, nothing unpacked.
  scene->handle(0);
  EXPECT_EQ(utf8(scene->getProgressText()->getString()), "正在更新资源...0M/0.1M");
  EXPECT_EQ(scene->getProgressBar()->getProgress(), 0);
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(zelCheckFileExist(scene->getZipPath().c_str()));  // never taken for complete again
  scene->verifyDialogItemAction(&no.sprite, nullptr);
  EXPECT_EQ(exits, 1);
}

// A signed package that does not unpack is deleted with its download
// state, told once, and fetched afresh on a retry.
TEST_F(ResUpgradeSceneTest, AnUnpackFailureDeletesTheArchiveAndARetryFetchesIt) {
  std::string broken = "PK\x03\x04 not really an archive";
  UpgradeInfo_t inc = publish("broken.zip", broken);
  std::map<std::string, std::string> before = state();
  make(&inc, &fullInfo);
  UpdateLog lines;
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return !dialogText().empty(); }));
  EXPECT_EQ(dialogText(), kUnzipFailedText);
  scene->handle(0);
  EXPECT_EQ(utf8(scene->getProgressText()->getString()), kUnzippingText);  // where it failed
  EXPECT_EQ(state(), before);
  EXPECT_EQ(0, packageFilesLeft());
  EXPECT_EQ(1, lines.count("is not installed"));
  size_t fetched = gets();
  closeDialogs();
  scene->unzipFailDialogItemAction(&yes.sprite, nullptr);
  ASSERT_TRUE(drive([&] { return !dialogText().empty(); }));
  EXPECT_EQ(dialogText(), kUnzipFailedText);
  EXPECT_EQ(gets(), fetched + 1);
  EXPECT_EQ(0, packageFilesLeft());
  EXPECT_EQ(2, lines.count("is not installed"));
}

// A download that goes silent ends in the network dialog, told once.
TEST_F(ResUpgradeSceneTest, AStalledDownloadIsLoggedOnceWithItsDialog) {
  files->setBodyFault("/full.zip", zeltest::FileServer::BodyFault::Stall);
  make(nullptr, &fullInfo);
  UpdateLog lines;
  scene->startDownload(false);
  // The manager's silence time-out runs on the engine clock.
  ASSERT_TRUE(drive(
      [&] {
        clock.advance(100);
        return !dialogText().empty();
      },
      30000));
  EXPECT_EQ(dialogText(), kNetworkFailedText);
  EXPECT_EQ(1, lines.count("stopped: the download stalled"));
  // The partial download stays for a resume.
  EXPECT_LT(0, packageFilesLeft());
}

TEST_F(ResUpgradeSceneTest, ADownloadCutMidBodyResumes) {
  files->setBodyFault("/full.zip", zeltest::FileServer::BodyFault::Close);
  make(nullptr, &fullInfo);
  scene->startDownload(false);
  // The manager may take up the cut itself; else the retry dialog resumes.
  ASSERT_TRUE(drive([&] { return spy.calls > 0 || !dialogText().empty(); }, 30000));
  if (spy.calls == 0) {
    EXPECT_EQ(dialogText(), kNetworkFailedText);
    closeDialogs();
    scene->retryDialogItemAction(&yes.sprite, nullptr);
    ASSERT_TRUE(drive([&] { return spy.calls > 0; }, 30000));
  }
  EXPECT_EQ(state()["/res/a/full.txt"].size(), (3u << 20) + 3);
  bool resumed = false;
  for (const auto& req : files->requests())
    resumed = resumed || (!req.range.empty() && req.range != "bytes=0-");
  EXPECT_TRUE(resumed);
}

TEST_F(ResUpgradeSceneTest, CancelPausesAsksAndExitsOrResumes) {
  files->setBodyFault("/full.zip", zeltest::FileServer::BodyFault::Stall);
  make(nullptr, &fullInfo);
  scene->startDownload(false);
  ASSERT_TRUE(drive([&] { return scene->getDownloadTask() && gets() > 0; }));
  scene->cancelItemAction(nullptr, nullptr);
  ASSERT_NE(scene->getDownloadTask(), nullptr);
  EXPECT_EQ(scene->getDownloadTask()->getState(), CHttpDownloadTask::kPaused);
  EXPECT_EQ(dialogText(), kCancelAskText);
  // The resumed request stalls too: one that went through could finish the
  // download, and the manager free the task, before the state is read.
  files->setBodyFault("/full.zip", zeltest::FileServer::BodyFault::Stall);
  scene->cancelDialogItemAction(&no.sprite, nullptr);
  ASSERT_NE(scene->getDownloadTask(), nullptr);
  EXPECT_EQ(scene->getDownloadTask()->getState(), CHttpDownloadTask::kDownloading);
  EXPECT_EQ(exits, 0);
  scene->cancelDialogItemAction(&yes.sprite, nullptr);
  EXPECT_EQ(exits, 1);
}

// The manager's thread may still be delivering when the scene goes: each
// call either ends before the scene is freed or reaches nothing (a call
// into the freed scene is what the sanitized build reports).
TEST_F(ResUpgradeSceneTest, ADeliveryWhileTheSceneGoesReachesNothingFreed) {
  make(&incInfo, &fullInfo);
  std::shared_ptr<CHttpDownloadListener> listener = scene->downloadListener();
  ASSERT_NE(listener.get(), static_cast<CHttpDownloadListener*>(scene));
  std::atomic<bool> delivering{false}, gone{false};
  std::atomic<int> afterwards{0};
  std::thread manager([&] {
    while (afterwards.load() < 200) {
      listener->onStarted(nullptr, nullptr);
      listener->onRecving(nullptr, nullptr);
      listener->onError(nullptr, nullptr, eDownloadErrorRecv);
      delivering = true;
      if (gone) ++afterwards;
    }
  });
  ASSERT_TRUE(waitStill([&] { return delivering.load(); }, 5000));
  delete scene;
  scene = nullptr;
  gone = true;
  manager.join();
  EXPECT_EQ(afterwards.load(), 200);
}

}  // namespace
}  // namespace startuptest
