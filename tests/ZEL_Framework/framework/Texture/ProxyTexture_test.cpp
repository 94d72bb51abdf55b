// Proxy textures and the texture cache: sharing by path, decoding again,
// the memory budget on real GL, and GL work kept on the main thread.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <thread>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"
#include "support/gl/GLFixture.h"
#include "support/media/MediaFiles.h"

using zelframe::ProxyTexture;
using zelframe::resfileTextureManager;

namespace {

const int64_t MiB = 1024 * 1024;

int64_t live() {
  return static_cast<int64_t>(ZAduzev::getImageCreateMemoryCount()) -
         static_cast<int64_t>(ZAduzev::getImageDeleteMemoryCount());
}

void runMainThreadTasks() {
  while (zelframe::mainThreadTasks().execute()) {
  }
}

class ProxyTextures : public zeltest::GLTest {
 protected:
  void SetUp() override { ASSERT_EQ(0, resfileTextureManager.size()); }
  void TearDown() override {
    runMainThreadTasks();
    for (ProxyTexture* p : held) p->release();
    held.clear();
    for (unsigned id : filler) ZAduzev::deleteTextureId(id);
    EXPECT_EQ(0, resfileTextureManager.size());
    zeltest::GLTest::TearDown();
  }
  std::string png(const std::string& name, int w = 20, int h = 10) {
    std::string path = dir.file(name);
    EXPECT_TRUE(zeltest::encodeRaw(zeltest::testPicture(w, h, 4), w, h, "rgba", path));
    return path;
  }
  ProxyTexture* hold(ProxyTexture* p) {
    held.push_back(p);
    return p;
  }
  // Counted image memory without cached proxies, so that live memory is `target`.
  void fillTo(int64_t target) {
    int64_t need = target - live();
    ASSERT_GE(need, 0);
    ASSERT_EQ(0, need % 4);
    if (need == 0) return;
    unsigned id = 0;
    ZAduzev::createTextureId(1, &id, static_cast<int>(need / 4), 1);
    filler.push_back(id);
  }
  zeltest::MediaDir dir;
  std::vector<ProxyTexture*> held;
  std::vector<unsigned> filler;
};

TEST_F(ProxyTextures, SamePathGivesTheSameProxyDecodedOnce) {
  std::string path = png("a.png");
  ProxyTexture* a = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  unsigned char* pixels = a->getImageData();
  ASSERT_NE(nullptr, pixels);
  ProxyTexture* b = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  EXPECT_EQ(a, b);
  EXPECT_EQ(2, a->retainCount());
  EXPECT_EQ(pixels, b->getImageData());  // not decoded again
  EXPECT_EQ(32, a->getWidth());
  EXPECT_EQ(16, a->getHeight());
  EXPECT_EQ(20, a->getOriginalWidth());
  EXPECT_EQ(10, a->getOriginalHeight());
  EXPECT_EQ(1, resfileTextureManager.size());
  // The last release removes it from the cache.
  held.clear();
  EXPECT_EQ(1, a->release());
  EXPECT_EQ(0, a->release());
  EXPECT_EQ(0, resfileTextureManager.size());
}

TEST_F(ProxyTextures, ReleasedPixelsAreDecodedAgainIntoTheSameProxy) {
  std::string path = png("b.png");
  ProxyTexture* a = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  a->releaseImage();
  EXPECT_EQ(nullptr, a->getImageData());
  EXPECT_EQ(32, a->getWidth());  // the sizes stay
  ProxyTexture* b = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  EXPECT_EQ(a, b);
  EXPECT_NE(nullptr, b->getImageData());
}

TEST_F(ProxyTextures, UndecodablePathIsCachedWithoutImageAndTriedAgain) {
  std::string path = dir.file("later.png");
  ProxyTexture* a = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  ASSERT_NE(nullptr, a);
  EXPECT_FALSE(a->hasImage());
  EXPECT_EQ(0, a->getWidth());
  EXPECT_EQ(0, a->getOriginalHeight());
  EXPECT_EQ(0u, a->getTextureID());
  EXPECT_EQ(nullptr, a->getImageData());
  a->generateTexture();  // nothing to upload
  EXPECT_EQ(0u, a->getTextureID());
  EXPECT_EQ(1, resfileTextureManager.size());
  ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(8, 8, 4), 8, 8, "rgba", path));
  ProxyTexture* b = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  EXPECT_EQ(a, b);
  EXPECT_TRUE(b->hasImage());
  EXPECT_EQ(8, b->getWidth());
}

TEST_F(ProxyTextures, KeysAreExactPathStrings) {
  std::string path = png("c.png");
  std::string doubled = dir.path() + "//c.png";
  ProxyTexture* a = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  ProxyTexture* b = hold(ProxyTexture::decodeProxyTexture(doubled.c_str()));
  EXPECT_NE(a, b);
  EXPECT_EQ(2, resfileTextureManager.size());
}

TEST_F(ProxyTextures, FromMemoryIsNotCached) {
  std::vector<uint8_t> bytes = zeltest::readBytes(png("d.png"));
  ProxyTexture* a = hold(ProxyTexture::decodeProxyTexture(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<unsigned>(bytes.size())));
  EXPECT_TRUE(a->hasImage());
  EXPECT_EQ(1, a->retainCount());
  EXPECT_EQ(0, resfileTextureManager.size());
  ProxyTexture* bad = hold(ProxyTexture::decodeProxyTexture("junk-junk", 9));
  EXPECT_FALSE(bad->hasImage());
}

TEST_F(ProxyTextures, OnlyAWhollyClearPictureIsClearOnceUploaded) {
  ZEL_START_GL(16, 16);
  std::vector<uint8_t> clear(8 * 8 * 4, 0);
  std::vector<uint8_t> faint = clear;
  faint[(8 * 8 - 1) * 4 + 3] = 1;  // the last texel barely shows
  const std::string clearPath = dir.file("clear.png"), faintPath = dir.file("faint.png");
  ASSERT_TRUE(zeltest::encodeRaw(clear, 8, 8, "rgba", clearPath));
  ASSERT_TRUE(zeltest::encodeRaw(faint, 8, 8, "rgba", faintPath));
  ProxyTexture* c = hold(ProxyTexture::decodeProxyTexture(clearPath.c_str()));
  ProxyTexture* f = hold(ProxyTexture::decodeProxyTexture(faintPath.c_str()));
  ProxyTexture* p = hold(ProxyTexture::decodeProxyTexture(png("picture.png").c_str()));
  EXPECT_FALSE(c->isClear());  // not known before the upload
  for (ProxyTexture* t : {c, f, p}) {
    t->generateTexture();
    EXPECT_NE(0u, t->getTextureID());
  }
  EXPECT_TRUE(c->isClear());
  EXPECT_FALSE(f->isClear());
  EXPECT_FALSE(p->isClear());
}

// Sent in strips of two rows, a picture is clear only when every strip is:
// an opaque texel in any strip shows. Its id shows once the last row is in.
TEST_F(ProxyTextures, APictureSentInStripsIsClearOnlyWhenEveryStripIs) {
  ZEL_START_GL(16, 16);
  const struct {
    const char* name;
    int opaqueRow;  // -1: none
    bool clear;
  } cases[] = {{"wholly clear", -1, true},
               {"a texel in the first strip", 0, false},
               {"a texel in the last strip", 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> raw(8 * 8 * 4, 0);
    if (c.opaqueRow >= 0) raw[(c.opaqueRow * 8 + 3) * 4 + 3] = 1;
    const std::string path = dir.file(std::string("strips") + std::to_string(c.opaqueRow) + ".png");
    ASSERT_TRUE(zeltest::encodeRaw(raw, 8, 8, "rgba", path));
    ProxyTexture* p = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
    size_t left = p->bytesToUpload();
    EXPECT_EQ(8u * 8 * 4, left);
    int strips = 0;
    while (!p->generateTextureRows(2 * 8 * 4)) {
      ++strips;
      EXPECT_EQ(0u, p->getTextureID());
      EXPECT_TRUE(p->holdsTexture());
      EXPECT_EQ(left - 2 * 8 * 4, p->bytesToUpload());
      left = p->bytesToUpload();
      ASSERT_LT(strips, 8);
    }
    EXPECT_EQ(3, strips);
    EXPECT_NE(0u, p->getTextureID());
    EXPECT_EQ(0u, p->bytesToUpload());
    EXPECT_EQ(c.clear, p->isClear());
  }
}

// A use before the last strip finishes the texture begun in strips: one
// texture counted, no second made beside it.
TEST_F(ProxyTextures, AUseBeforeTheLastStripFinishesTheTexture) {
  ZEL_START_GL(16, 16);
  std::vector<uint8_t> raw(8 * 8 * 4, 0);
  raw[(7 * 8 + 5) * 4 + 3] = 255;  // shows in the last row only
  const std::string path = dir.file("early.png");
  ASSERT_TRUE(zeltest::encodeRaw(raw, 8, 8, "rgba", path));
  ProxyTexture* p = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
  const int64_t live0 = live();
  EXPECT_FALSE(p->generateTextureRows(8 * 4));
  EXPECT_EQ(0u, p->getTextureID());
  p->generateTexture();
  EXPECT_NE(0u, p->getTextureID());
  EXPECT_EQ(0u, p->bytesToUpload());
  EXPECT_FALSE(p->isClear());
  EXPECT_EQ(8 * 8 * 4, live() - live0);
  EXPECT_TRUE(p->generateTextureRows(8 * 4));  // nothing left
  p->deleteTexture();
  EXPECT_FALSE(p->holdsTexture());
  EXPECT_EQ(0, live() - live0);
}

// Three cached 8 MiB textures.
class TextureBudget : public ProxyTextures {
 protected:
  void makeThree() {
    for (int i = 0; i < 3; ++i) {
      std::string path = dir.file("big" + std::to_string(i) + ".png");
      ASSERT_TRUE(zeltest::runCommand(zeltest::imageMagick() +
                                      " -size 1024x2048 xc:red PNG24:" + zeltest::shellQuote(path)));
      ProxyTexture* p = hold(ProxyTexture::decodeProxyTexture(path.c_str()));
      p->generateTexture();
      ASSERT_NE(0u, p->getTextureID());
      p->releaseImage();
      big.push_back(p);
    }
  }
  std::vector<ProxyTexture*> big;
};

TEST_F(TextureBudget, ForegroundCheckDeletesOldestFirstAndRotates) {
  ZEL_START_GL(16, 16);
  makeThree();
  fillTo(70 * MiB);
  resfileTextureManager.checkImageMemoryCountWhenFrontRun();
  EXPECT_EQ(54 * MiB, live());
  EXPECT_EQ(0u, big[0]->getTextureID());
  EXPECT_EQ(0u, big[1]->getTextureID());
  EXPECT_NE(0u, big[2]->getTextureID());
  // The visited entries moved to the end, keeping their proxies.
  EXPECT_EQ(big[2], resfileTextureManager.textureAt(0));
  EXPECT_EQ(big[0], resfileTextureManager.textureAt(1));
  EXPECT_EQ(big[1], resfileTextureManager.textureAt(2));
  // Under the limit: nothing happens.
  EXPECT_FALSE(resfileTextureManager.checkImageMemoryCountWhenFrontRun());
}

TEST_F(TextureBudget, BackgroundCheckStopsAtTheLimitOrDeletesAllOnce) {
  ZEL_START_GL(16, 16);
  makeThree();
  fillTo(28 * MiB);  // three textures and 4 MiB besides
  ProxyTexture::clearWhenBackRun();
  EXPECT_EQ(20 * MiB, live());  // one deletion was enough
  EXPECT_EQ(0u, big[0]->getTextureID());
  EXPECT_NE(0u, big[1]->getTextureID());
  EXPECT_NE(0u, big[2]->getTextureID());
  // Rebuilt as resource files do: decoded again through the cache, uploaded.
  ProxyTexture* again = hold(ProxyTexture::decodeProxyTexture(dir.file("big0.png").c_str()));
  ASSERT_EQ(big[0], again);
  again->generateTexture();
  ASSERT_NE(0u, again->getTextureID());
  fillTo(60 * MiB);
  ProxyTexture::clearWhenBackRun();
  for (ProxyTexture* p : big) EXPECT_EQ(0u, p->getTextureID());
  EXPECT_GT(live(), 20 * MiB);
}

// A loader thread that decodes a proxy again, or drops its last reference,
// leaves the GL deletion to the main thread.
TEST_F(ProxyTextures, WorkerThreadsPostGlDeletionsToTheMainThread) {
  ZEL_START_GL(16, 16);
  std::string path = png("w.png");
  ProxyTexture* p = ProxyTexture::decodeProxyTexture(path.c_str());
  p->generateTexture();
  const GLuint first = p->getTextureID();
  ASSERT_NE(0u, first);
  p->releaseImage();
  std::thread([&] { ProxyTexture::decodeProxyTexture(path.c_str()); }).join();
  EXPECT_EQ(2, p->retainCount());
  EXPECT_TRUE(p->getImageData() != nullptr);
  EXPECT_EQ(0u, p->getTextureID());  // the new image is not uploaded yet
  EXPECT_TRUE(glIsTexture(first));   // the old one waits for the main thread
  runMainThreadTasks();
  EXPECT_FALSE(glIsTexture(first));

  p->generateTexture();
  ASSERT_NE(0u, p->getTextureID());
  std::thread([&] { p->deleteTexture(); }).join();  // posted
  EXPECT_NE(0u, p->getTextureID());
  runMainThreadTasks();
  EXPECT_EQ(0u, p->getTextureID());

  p->generateTexture();
  const GLuint second = p->getTextureID();
  ASSERT_NE(0u, second);
  p->release();                               // one reference left, the loader's
  std::thread([&] { p->release(); }).join();  // destroyed there, its GL texture later
  EXPECT_EQ(0, resfileTextureManager.size());
  EXPECT_TRUE(glIsTexture(second));
  runMainThreadTasks();
  EXPECT_FALSE(glIsTexture(second));
}

}  // namespace
