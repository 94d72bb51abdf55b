// A scene painted through its view window into real GL ES pixels, with its
// images as separate files (".pakx") and inside the package (".pak").
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"
#include "support/media/MediaFiles.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

class ScenePaint : public GLTest {
 protected:
  // A 4 x 4 checkerboard of red and blue 16-pixel tiles.
  void writePackage(PackFormat fmt, const std::string& path) { ASSERT_TRUE(dir.putCheckerboard(fmt, path)); }

  void paint(StudioWindow& win) {
    clear();
    win.draw();
  }

  static bool isRed(Pixel p) { return p.r > 200 && p.g < 50 && p.b < 50; }
  static bool isBlue(Pixel p) { return p.b > 200 && p.r < 50 && p.g < 50; }

  PackageDir dir;
};

TEST_F(ScenePaint, TilesAppearThroughTheViewWindow) {
  for (PackFormat fmt : {PAKX, PAK}) {
    SCOPED_TRACE(fmt == PAK ? "pak" : "pakx");
    startGL(64, 64);
    if (!haveGL()) GTEST_SKIP() << "no headless GL";
    SystemManager sys;
    sys.setPhysicalWidth(64);
    sys.setPhysicalHeight(64);
    std::string path = fmt == PAK ? "/res/Paint/p.pak" : "/res/Paint/p.pakx";
    writePackage(fmt, path);
    {
      StudioWindow win;
      win.setProject(new CProject(path, 0));
      ASSERT_TRUE(win.getProject()->isLoaded());
      win.loadMapScene(0, true);
      ASSERT_NE(win.getScene(), nullptr);
      paint(win);
      std::vector<uint8_t> px = readPixels();
      EXPECT_TRUE(isRed(atIn(px, 8, 8)));
      EXPECT_TRUE(isBlue(atIn(px, 24, 8)));
      EXPECT_TRUE(isBlue(atIn(px, 8, 24)));
      EXPECT_TRUE(isRed(atIn(px, 24, 24)));

      // Moving the view window by one tile shifts the board by one tile.
      win.setViewWindow(16, 0, 64, 64);
      paint(win);
      px = readPixels();
      EXPECT_TRUE(isBlue(atIn(px, 8, 8)));
      EXPECT_TRUE(isRed(atIn(px, 24, 8)));
      auto* file = dynamic_cast<CResFile*>(win.getProject()->GetObject(0, ATYPE_FILE));
      ASSERT_NE(file, nullptr);
      EXPECT_NE(file->getTextureId(), 0);
      win.hideNotify();
      EXPECT_EQ(file->getUsedTime(), 0);
      EXPECT_EQ(file->getProxyTexture(), nullptr);  // released with the last user
    }
  }
}

}  // namespace

namespace {

// A clip of a half-red, half-blue image drawn in each of the eight
// orientations: where the red half lands tells the transform apart.
// An image that shows nothing (every texel clear, or faded out) is not
// drawn; one faint texel is enough to be drawn.
TEST_F(ScenePaint, AWhollyClearOrFadedOutImageIsNotDrawn) {
  startGL(16, 16);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  MediaDir media;
  std::vector<uint8_t> clear(8 * 8 * 4, 0), faint = clear;
  faint[3] = 1;
  const std::string clearPath = media.file("clear.png"), faintPath = media.file("faint.png");
  ASSERT_TRUE(encodeRaw(clear, 8, 8, "rgba", clearPath));
  ASSERT_TRUE(encodeRaw(faint, 8, 8, "rgba", faintPath));
  auto draws = [](const std::string& path, float alpha) {
    std::vector<uint8_t> bytes = readBytes(path);
    CResFile file(nullptr, 0);
    file.SetFileData(bytes.data(), static_cast<int>(bytes.size()));
    CImageItem item;
    item.InitImage(&file, 0, 0, 8, 8, 1.0f, 1.0f);
    const int before = zelGetDrawCount();
    item.Paint(0, 0, 8, 8, alpha, 0);
    return zelGetDrawCount() - before;
  };
  EXPECT_EQ(0, draws(clearPath, 1.0f));
  EXPECT_EQ(1, draws(faintPath, 1.0f));
  EXPECT_EQ(0, draws(faintPath, 0.0f));
}

TEST_F(ScenePaint, ClipTransformsOrientTheImage) {
  startGL(64, 64);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  SystemManager sys;
  sys.setPhysicalWidth(64);
  sys.setPhysicalHeight(64);
  PackageWriter w(4, 2);
  FileRec f;
  f.name = "split.png";
  w.addFile(f);
  ASSERT_TRUE(dir.putRes("/res/T/t.pakx", "split.png", tinyPngSplit(32, 16, 0xFFFF0000, 0xFF0000FF)));
  for (int t = 0; t < 8; ++t) {
    ClipRec c;
    c.w = 32;
    c.h = 16;
    c.transform = t;
    w.addClip(c);
  }
  ASSERT_TRUE(dir.put(w, "/res/T/t.pakx"));
  CProject p("/res/T/t.pakx", 0);
  // Where red appears: left, right, top or bottom of the drawn quad.
  const char expected[8] = {'L', 'L', 'R', 'R', 'B', 'T', 'B', 'T'};
  for (int t = 0; t < 8; ++t) {
    CABase* clip = p.GetObject(t, ATYPE_CLIP);
    ASSERT_NE(clip, nullptr);
    clear();
    clip->setPosition(0, 0);
    clip->draw();
    std::vector<uint8_t> px = readPixels();
    bool wide = t < 4;                                   // 4 to 7 are drawn 16 wide and 32 high
    Pixel a = wide ? atIn(px, 4, 8) : atIn(px, 8, 4);    // left or top
    Pixel b = wide ? atIn(px, 28, 8) : atIn(px, 8, 28);  // right or bottom
    char got = wide ? (isRed(a) ? 'L' : isRed(b) ? 'R' : '?') : (isRed(a) ? 'T' : isRed(b) ? 'B' : '?');
    EXPECT_EQ(got, expected[t]) << "transform " << t;
    EXPECT_TRUE(isRed(a) != isRed(b)) << "transform " << t;
  }
}

}  // namespace

namespace {

// Layout layers: a clip copy on the map layer and a sprite (animation, frame,
// clip) on the sprite layer, both moved by the view window.
TEST_F(ScenePaint, LayoutEntriesAndSpritesFollowTheViewWindow) {
  startGL(64, 64);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  SystemManager sys;
  sys.setPhysicalWidth(64);
  sys.setPhysicalHeight(64);
  PackageWriter w(4, 2, PAK);
  FileRec red, blue;
  red.data = tinyPng(8, 8, 0xFFFF0000);
  blue.data = tinyPng(8, 8, 0xFF0000FF);
  w.addFile(red);
  w.addFile(blue);
  ClipRec cr, cb;
  cr.res = 0;
  cr.w = 8;
  cr.h = 8;
  cb.res = 1;
  cb.w = 8;
  cb.h = 8;
  w.addClip(cr);
  w.addClip(cb);
  FrameRec fr;
  fr.entries = {{0, 0, 1, false}};
  w.addFrame(fr);
  ActionRec a;
  a.layers[0].keys = {{1, 0, false, false}};
  w.addAction(a);
  SpriteRec s;
  s.actions = {0};
  w.addSprite(s);
  SceneRec sc;
  MapRec ground;
  ground.layout = true;
  ground.chips = {PackageWriter::mapChip(0)};
  ground.entries = {{0, 20, 20}};
  MapRec actors;
  actors.layout = true;
  actors.chips = {PackageWriter::spriteChip(0)};
  actors.entries = {{0, 40, 20}};
  ground.tileW = ground.tileH = 16;
  ground.rows = ground.cols = 4;  // gives the scene its size
  sc.layers = {ground, actors};
  w.addScene(sc);
  ASSERT_TRUE(dir.put(w, "/res/L/l.pak"));
  // The package's own scene is painted before anything asked for its
  // layouts; a copy takes them from it.
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copy of the scene" : "the package's scene");
    StudioWindow win;
    win.setProject(new CProject("/res/L/l.pak", 0));
    win.loadMapScene(0, copy);
    ASSERT_NE(win.getScene(), nullptr);
    paint(win);
    std::vector<uint8_t> px = readPixels();
    EXPECT_TRUE(isRed(atIn(px, 24, 24)));
    EXPECT_TRUE(isBlue(atIn(px, 44, 24)));
    EXPECT_FALSE(isRed(atIn(px, 14, 14)));
    win.setViewWindow(10, 10, 64, 64);
    paint(win);
    px = readPixels();
    EXPECT_TRUE(isRed(atIn(px, 14, 14)));
    EXPECT_TRUE(isBlue(atIn(px, 34, 14)));
    EXPECT_FALSE(isRed(atIn(px, 24, 24)));
  }
}

}  // namespace

namespace {

// A window leaves its scene out under a child said to be opaque, as long as
// that child is painted as it is: the child here paints nothing, so what
// the scene left out shows as the cleared black. Around the child, every
// band of the scene is still painted.
struct CoverCase {
  const char* what;
  bool opaque, visible;
  float alpha;
  bool leftOut;
};

std::ostream& operator<<(std::ostream& o, const CoverCase& c) { return o << c.what; }

class SceneCover : public ScenePaint, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(SceneCover, TheSceneUnderAnOpaqueChildIsLeftOut) {
  const CoverCase& c = GetParam();
  startGL(64, 64);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  SystemManager sys;
  sys.setPhysicalWidth(64);
  sys.setPhysicalHeight(64);
  writePackage(PAKX, "/res/Cover/c.pakx");
  StudioWindow win;
  win.setProject(new CProject("/res/Cover/c.pakx", 0));
  win.loadMapScene(0, true);
  Component child;
  child.setPosition(16, 16);
  child.setSize(32, 32);
  child.setOpaque(c.opaque);
  child.setVisible(c.visible);
  child.setAlpha(c.alpha);
  win.append(&child);
  paint(win);
  std::vector<uint8_t> px = readPixels();
  const Pixel under = atIn(px, 20, 20);  // a red tile
  EXPECT_EQ(!isRed(under), c.leftOut);
  EXPECT_EQ(win.getSceneCover().getw() > 0, c.leftOut);
  EXPECT_TRUE(isRed(atIn(px, 8, 8)));
  EXPECT_TRUE(isBlue(atIn(px, 24, 8)));   // above
  EXPECT_TRUE(isBlue(atIn(px, 8, 24)));   // left
  EXPECT_TRUE(isBlue(atIn(px, 56, 40)));  // right
  EXPECT_TRUE(isBlue(atIn(px, 40, 56)));  // below
  // The child gone, the scene is painted whole again.
  win.remove(&child);
  paint(win);
  EXPECT_TRUE(isRed(at(20, 20)));
  EXPECT_EQ(win.getSceneCover().getw(), 0);
}

INSTANTIATE_TEST_SUITE_P(Studio, SceneCover,
                         ::testing::Values(CoverCase{"opaque", true, true, 1.0f, true},
                                           CoverCase{"notOpaque", false, true, 1.0f, false},
                                           CoverCase{"hidden", true, false, 1.0f, false},
                                           CoverCase{"fading", true, true, 0.5f, false}));

// A window holding its scene's images decodes none of them, not even when
// shown, and paints no scene; let go, it takes them as a load does.
TEST_F(ScenePaint, AHeldSceneDecodesAndPaintsNothingUntilLetGo) {
  startGL(64, 64);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  SystemManager sys;
  sys.setPhysicalWidth(64);
  sys.setPhysicalHeight(64);
  writePackage(PAKX, "/res/Held/h.pakx");
  StudioWindow win;
  win.setProject(new CProject("/res/Held/h.pakx", 0));
  win.holdSceneImages(true);
  win.loadMapScene(0, true);
  ASSERT_NE(win.getScene(), nullptr);
  auto* red = dynamic_cast<CResFile*>(win.getProject()->GetObject(0, ATYPE_FILE));
  ASSERT_NE(red, nullptr);
  win.showNotify();
  EXPECT_EQ(red->getUsedTime(), 0);
  EXPECT_EQ(red->getProxyTexture(), nullptr);
  paint(win);
  EXPECT_FALSE(isRed(at(8, 8)));
  EXPECT_EQ(red->getProxyTexture(), nullptr);  // painting decoded nothing either
  win.holdSceneImages(false);
  EXPECT_TRUE(win.isResLoaded());
  EXPECT_EQ(red->getUsedTime(), 1);
  paint(win);
  EXPECT_TRUE(isRed(at(8, 8)));
  EXPECT_TRUE(isBlue(at(24, 8)));
}

}  // namespace
