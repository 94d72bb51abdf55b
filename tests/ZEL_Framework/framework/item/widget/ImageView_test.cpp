// Image views: the eight transforms read back from GL pixels, and network
// image views against a loopback server through the file cache: placeholder,
// picture on the main thread, kept box, same URL, refusals, expiry.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "ZEL_Framework/framework/http/CHttpDownloadManager.h"
#include "ZEL_Framework/framework/http/NetFileManager.h"
#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "support/gl/GLFixture.h"
#include "support/net/FaultHttpServer.h"
#include "support/net/NetTestUtil.h"
#include "support/package/PackageWriter.h"

using namespace zelframe;

namespace {

std::unique_ptr<CResFile> pngFile(const zeltest::Bytes& png) {
  std::unique_ptr<CResFile> f(new CResFile(nullptr, 0));
  f->SetFileData(png.data(), (int)png.size());
  return f;
}

class ImageViewPaint : public zeltest::GLTest {};

}  // namespace

TEST(ImageViewCorners, TableOfTransforms) {
  struct Case {
    int t;
    int c[8];
  };
  // x0 = 1, y0 = 2, x1 = 3, y1 = 4; corners TL, TR, BL, BR.
  const Case cases[] = {
      {0, {1, 2, 3, 2, 1, 4, 3, 4}}, {1, {1, 4, 3, 4, 1, 2, 3, 2}}, {2, {3, 2, 1, 2, 3, 4, 1, 4}},
      {3, {3, 4, 1, 4, 3, 2, 1, 2}}, {4, {3, 4, 3, 2, 1, 4, 1, 2}}, {5, {1, 4, 1, 2, 3, 4, 3, 2}},
      {6, {3, 2, 3, 4, 1, 2, 1, 4}}, {7, {1, 2, 1, 4, 3, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    int out[8];
    ImageView::transformCorners(c.t, 1, 2, 3, 4, out);
    for (int i = 0; i < 8; i++) EXPECT_EQ(out[i], c.c[i]) << "transform " << c.t << " value " << i;
  }
}

TEST_F(ImageViewPaint, TransformsTurnAndStretchThePicture) {
  ZEL_START_GL(64, 64);
  auto file = pngFile(zeltest::tinyPngSplit(20, 10, 0xFFFF0000u, 0xFF0000FFu));
  ImageView v(file.get());
  EXPECT_EQ(v.getWidth(), 20);
  EXPECT_EQ(v.getHeight(), 10);
  EXPECT_EQ(v.GetImgW(), 20);
  v.setSize(40, 40);
  zelGlLoadIdentity();
  v.draw();
  auto px = readPixels();
  EXPECT_GT(atIn(px, 5, 20).r, 200);   // left half red
  EXPECT_GT(atIn(px, 35, 20).b, 200);  // right half blue
  clear();
  v.SetTransform(5);  // turned 90 degrees clockwise: left column on top
  zelGlLoadIdentity();
  v.draw();
  px = readPixels();
  EXPECT_GT(atIn(px, 20, 5).r, 200);
  EXPECT_GT(atIn(px, 20, 35).b, 200);
  EXPECT_LT(atIn(px, 20, 35).r, 50);
  clear();
  v.SetTransform(2);  // mirrored
  zelGlLoadIdentity();
  v.draw();
  px = readPixels();
  EXPECT_GT(atIn(px, 5, 20).b, 200);
  EXPECT_GT(atIn(px, 35, 20).r, 200);

  v.InitImage(nullptr);
  EXPECT_EQ(v.getWidth(), 0);
  EXPECT_EQ(v.GetImageFile(), nullptr);
}

namespace {

class NetImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::set("zel.flash_root", dir_.path());
    reloadStorageRoots();
    png_ = zeltest::tinyPngSplit(20, 10, 0xFFFF0000u, 0xFF0000FFu);
    server_.reset(
        new zeltest::FaultHttpServer([this](zeltest::HttpRequest const&, zeltest::HttpConnection& c) {
          c.send(zeltest::FaultHttpServer::reply(200, "OK", std::string(png_.begin(), png_.end())));
        }));
  }
  void TearDown() override {
    EXPECT_TRUE(zeltest::waitFor([] { return CHttpDownloadManager::getInstance()->taskCount() == 0; }));
    server_.reset();
    while (mainThreadTasks().execute()) {
    }
    Settings::unset("zel.flash_root");
    reloadStorageRoots();
  }
  // Runs main-thread tasks until the view's download has been shown.
  bool deliver() {
    const bool posted = zeltest::waitFor([] { return mainThreadTasks().count() > 0; });
    while (mainThreadTasks().execute()) {
    }
    return posted;
  }

  zeltest::TempDir dir_;
  zeltest::Bytes png_;
  std::unique_ptr<zeltest::FaultHttpServer> server_;
};

}  // namespace

TEST_F(NetImageTest, PlaceholderThenPictureInTheKeptBox) {
  auto placeholder = pngFile(zeltest::tinyPng(4, 4, 0xFF00FF00u));
  NetImageView v(placeholder.get());
  v.setKey(42);
  v.setSize(100, 100);
  const std::string url = server_->url("/face/1.png");
  EXPECT_EQ(v.initImage(url, false), 0);
  EXPECT_EQ(v.GetImageFile(), placeholder.get());
  EXPECT_EQ(v.getUrl(), url);
  ASSERT_TRUE(deliver());
  ASSERT_NE(v.GetImageFile(), nullptr);
  EXPECT_NE(v.GetImageFile(), placeholder.get());
  EXPECT_EQ(v.GetImgW(), 20);
  EXPECT_EQ(v.GetImgH(), 10);
  EXPECT_EQ(v.getWidth(), 100);  // stretched into the box it had
  EXPECT_EQ(v.getHeight(), 100);
  // The cache names the file by key and a digest of the URL, not its path.
  EXPECT_EQ(v.getLocalPath().find("1.png"), std::string::npos);
  EXPECT_EQ(v.getLocalPath(), NetFileManager::shareInstance()->getCacheFileName("42", url));

  const size_t requests = server_->requestCount();
  EXPECT_EQ(v.initImage(url, false), 0);  // the same URL: the cache is not asked
  EXPECT_EQ(server_->requestCount(), requests);
}

TEST_F(NetImageTest, RefusalsKeepThePreviousPicture) {
  NetImageView v(nullptr);
  v.setKey(1);
  const std::string url = server_->url("/a.png");
  ASSERT_EQ(v.initImage(url, false), 0);
  ASSERT_TRUE(deliver());
  CResFile* shown = v.GetImageFile();
  ASSERT_NE(shown, nullptr);
  for (const char* bad : {"file:///etc/passwd", "ftp://host/a.png", "/local/a.png", "javascript:x"}) {
    EXPECT_EQ(v.initImage(bad, false), -1) << bad;
    EXPECT_EQ(v.getUrl(), url);
    EXPECT_EQ(v.GetImageFile(), shown);
  }
  EXPECT_TRUE(NetImageView::isFetchableUrl("HTTPS://x/y"));
}

TEST_F(NetImageTest, StaleCacheFileIsShownAndFetchedAgain) {
  NetImageView v(nullptr);
  v.setKey(5);
  const std::string url = server_->url("/old.png");
  const std::string path = NetFileManager::shareInstance()->getCacheFileName("5", url);
  const zeltest::Bytes old = zeltest::tinyPng(8, 8, 0xFF00FF00u);
  ASSERT_TRUE(zeltest::writeFile(path, old));
  struct utimbuf times;
  times.actime = times.modtime = 1000000;  // long ago
  ASSERT_EQ(utime(path.c_str(), &times), 0);
  EXPECT_EQ(v.initImage(url, false), 0);
  EXPECT_EQ(v.GetImgW(), 8);  // shown at once
  ASSERT_TRUE(deliver());     // and fetched again
  EXPECT_EQ(v.GetImgW(), 20);
  EXPECT_GE(server_->requestCount(), 1u);
}

TEST_F(NetImageTest, FreshCacheFileIsNotFetched) {
  NetImageView v(nullptr);
  v.setKey(6);
  const std::string url = server_->url("/fresh.png");
  const std::string path = NetFileManager::shareInstance()->getCacheFileName("6", url);
  ASSERT_TRUE(zeltest::writeFile(path, zeltest::tinyPng(8, 8, 0xFF00FF00u)));
  EXPECT_EQ(v.initImage(url, false), 0);
  EXPECT_EQ(v.GetImgW(), 8);
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(NetImageTest, TaskPostedForADestroyedViewDoesNothing) {
  // The view lives in storage the test keeps and marks once the view is
  // gone: a task that still wrote to the view would change the marks.
  alignas(NetImageView) unsigned char storage[sizeof(NetImageView)];
  auto* v = new (storage) NetImageView(nullptr);
  v->setSize(30, 30);
  v->onFinished(nullptr, nullptr);  // posts a load task for the view
  ASSERT_EQ(mainThreadTasks().count(), 1);
  v->~NetImageView();  // detaches it
  std::memset(storage, 0xA5, sizeof storage);
  int ran = 0;
  while (mainThreadTasks().execute()) ++ran;
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(mainThreadTasks().count(), 0);
  EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage), [](unsigned char b) { return b == 0xA5; }));
}
