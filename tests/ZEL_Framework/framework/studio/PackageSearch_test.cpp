// The package file chosen for the screen, and resource files' use counts and
// textures (both need the render environment).
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

class PackageSearch : public GLTest {
 protected:
  // One clip per package tells which file was read.
  static PackageWriter marked(int clips, PackFormat fmt = PAKX) {
    PackageWriter w(3, 3, fmt);
    for (int i = 0; i < clips; ++i) w.addClip(ClipRec{});
    return w;
  }
  PackageDir dir;
};

TEST_F(PackageSearch, PhysicalScreenFolderFirstThenDesignFolderThenPak) {
  startGL(64, 120, 64, 100);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  const char* design = "/res/V/ScreenSize.64x100/main.pakx";
  ASSERT_TRUE(dir.put(marked(1), "/res/V/ScreenSize.64x100/main.pakx"));
  ASSERT_TRUE(dir.put(marked(2), "/res/V/ScreenSize.64x100/ScreenSize.64x120/main.pakx"));
  {
    CProject p(design, 0);
    EXPECT_EQ(p.GetSize(ATYPE_CLIP), 2);
    EXPECT_EQ(p.GetResFile(), "/res/V/ScreenSize.64x100/ScreenSize.64x120/main.pakx");
    EXPECT_EQ(getViewWidth(), 64);
    EXPECT_EQ(getViewHeight(), 120);  // shown pixel for pixel
  }
  // A package found only in the design folder switches back to the design size.
  ASSERT_TRUE(dir.put(marked(3), "/res/V/ScreenSize.64x100/other.pakx"));
  {
    CProject p("/res/V/ScreenSize.64x100/other.pakx", 0);
    EXPECT_EQ(p.GetSize(ATYPE_CLIP), 3);
    EXPECT_EQ(getViewHeight(), 100);
    EXPECT_EQ(getScreenHeight(), 120);  // the drawable keeps its size
  }
  // ".pak" in the screen folder before ".pakx" nowhere else.
  ASSERT_TRUE(dir.put(marked(4, PAK), "/res/V/ScreenSize.64x100/ScreenSize.64x120/third.pak"));
  {
    CProject p("/res/V/ScreenSize.64x100/third.pakx", 0);
    EXPECT_EQ(p.GetSize(ATYPE_CLIP), 4);
    EXPECT_EQ(getViewHeight(), 120);
  }
  // The writable root is searched whole before the bundle.
  ASSERT_TRUE(dir.put(marked(5), "/res/V/ScreenSize.64x100/main.pakx", true));
  {
    CProject p(design, 0);
    EXPECT_EQ(p.GetSize(ATYPE_CLIP), 5);
    EXPECT_EQ(getViewHeight(), 100);
  }
}

TEST_F(PackageSearch, SameViewAndScreenTriesOnlyThePath) {
  startGL(64, 100);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(dir.put(marked(2), "/res/V/ScreenSize.64x100/ScreenSize.64x100/main.pakx"));
  ASSERT_TRUE(dir.put(marked(1), "/res/V/ScreenSize.64x100/main.pakx"));
  CProject p("/res/V/ScreenSize.64x100/main.pakx", 0);
  EXPECT_EQ(p.GetSize(ATYPE_CLIP), 1);
  EXPECT_EQ(getViewHeight(), 100);
}

class ResourceFiles : public GLTest {
 protected:
  std::unique_ptr<CProject> load() {
    PackageWriter w(3, 3);
    FileRec f;
    f.name = "img.png";
    w.addFile(f);
    EXPECT_TRUE(dir.put(w, "/res/R/r.pakx"));
    EXPECT_TRUE(dir.putRes("/res/R/r.pakx", "img.png", tinyPng(8, 8, 0xFF00FF00)));
    return std::make_unique<CProject>("/res/R/r.pakx", 0);
  }
  PackageDir dir;
};

TEST_F(ResourceFiles, UseCountsKeepTheImageUntilTheLastUser) {
  startGL(32, 32);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  auto p = load();
  auto* f = dynamic_cast<CResFile*>(p->GetObject(0, ATYPE_FILE));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getImagePath(), dir.bundle() + "/res/R/res/img.png");
  EXPECT_EQ(f->AddUsedTime(), 1);
  EXPECT_EQ(f->AddUsedTime(), 2);
  ASSERT_NE(f->getProxyTexture(), nullptr);
  EXPECT_EQ(f->getWidth(), 8);
  EXPECT_EQ(f->DecUsedTime(), 1);
  EXPECT_NE(f->getProxyTexture(), nullptr);
  EXPECT_EQ(f->DecUsedTime(), 0);
  EXPECT_EQ(f->getProxyTexture(), nullptr);
  EXPECT_EQ(f->DecUsedTime(), 0);
}

TEST_F(ResourceFiles, PixelsAreFreedAfterUploadAndDecodedAgainAfterFree) {
  startGL(32, 32);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  auto p = load();
  auto* f = dynamic_cast<CResFile*>(p->GetObject(0, ATYPE_FILE));
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->getTextureId(), 0);
  ProxyTexture* t = f->getProxyTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->getTextureID(), 0u);
  EXPECT_EQ(t->getImageData(), nullptr);
  f->FreeFileRes();
  EXPECT_EQ(t->getTextureID(), 0u);
  EXPECT_NE(f->getTextureId(), 0);  // decoded and uploaded again
}

TEST_F(ResourceFiles, MissingImageDrawsNothing) {
  startGL(32, 32);
  if (!haveGL()) GTEST_SKIP() << "no headless GL";
  PackageWriter w(3, 3);
  FileRec f;
  f.name = "gone.png";
  w.addFile(f);
  ASSERT_TRUE(dir.put(w, "/res/R/m.pakx"));
  CProject p("/res/R/m.pakx", 0);
  auto* rf = dynamic_cast<CResFile*>(p.GetObject(0, ATYPE_FILE));
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->getTextureId(), 0);
  EXPECT_EQ(rf->GetFileData().size(), 0u);
}

}  // namespace
