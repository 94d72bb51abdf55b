// Package loading: every version's layout, the file search, look-ups and
// ownership, and the refusal of malformed packages.
#include <gtest/gtest.h>
#include <sched.h>

#include <memory>
#include <random>

#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "base/util/zel_ifstream.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "support/package/PackageDir.h"
#include "support/package/PackageWriter.h"
#include "support/package/ScenePackage.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kProjectPkg = "/res/Test/ScreenSize.640x1024/main.pakx";

// One object of every kind, cross-referenced the way editors write them.
void fillStandard(PackageWriter& w) {
  FileRec f;
  f.name = "a.png";
  f.data = tinyPng(32, 8, 0xFFFF0000);
  w.addFile(f);
  ClipRec c0;
  c0.w = 16;
  c0.h = 8;
  w.addClip(c0);
  ClipRec c1;
  c1.x = 16;
  c1.w = 8;
  c1.h = 8;
  c1.transparency = 50;
  w.addClip(c1);
  FrameRec f0;
  f0.entries = {{0, 0, 0, false}, {16, 0, 1, false}};
  w.addFrame(f0);
  FrameRec f1;
  f1.entries = {{4, 4, 0, false}};
  w.addFrame(f1);
  ActionRec a;
  a.layers[0].keys = {{3, 0, false, false}, {2, 1, false, false}};
  w.addAction(a);
  SpriteRec s;
  s.actions = {0};
  w.addSprite(s);
  SceneRec sc;
  MapRec grid;
  grid.chips = {PackageWriter::mapChip(0)};
  grid.tileW = 16;
  grid.tileH = 8;
  grid.rows = 2;
  grid.cols = 3;
  grid.tiles = {0, 0, 255, 0, 255, 0};
  MapRec sprites;
  sprites.layout = true;
  sprites.chips = {PackageWriter::spriteChip(0)};
  sprites.entries = {{0, 10, 20}, {255, 1, 1}, {0, 50, 60}};
  MapRec events;
  events.layout = true;
  MapRec sky;
  sky.layout = true;
  sc.layers = {grid, sprites, events, sky};
  w.addScene(sc);
  TableRec t;
  t.name = "Items";
  t.rows = 2;
  Cell one, two, a1, b2;
  one.value = 1;
  two.value = 2;
  a1.text = "A";
  b2.text = "B";
  t.columns = {{"id", "int", {one, two}}, {"name", "String", {a1, b2}}};
  w.addTable(t);
  PathRec p;
  p.points = {{0, 0, 0, 0}, {100, 50, 1000, 0}};
  w.addPath(p);
  CombinerRec cb;
  cb.x = 5;
  cb.y = -7;
  cb.component = 0;
  cb.classType = ATYPE_SPRITE;
  w.addCombiner(cb);
}

class ProjectTest : public ::testing::Test {
 protected:
  std::unique_ptr<CProject> load(const char* path = kProjectPkg) {
    return std::make_unique<CProject>(path, 0);
  }
  PackageDir dir;
};

struct Version {
  int major, minor;
};

class EveryVersion : public ProjectTest, public ::testing::WithParamInterface<Version> {};

TEST_P(EveryVersion, LoadsEveryObjectByIdAndType) {
  PackageWriter w(GetParam().major, GetParam().minor);
  w.fps = 20;
  fillStandard(w);
  ASSERT_TRUE(dir.put(w, kProjectPkg));
  auto p = load();
  ASSERT_TRUE(p->isLoaded());
  EXPECT_EQ(p->getTrailingBytes(), 0);
  EXPECT_TRUE(p->checkVersion(GetParam().major, GetParam().minor));
  EXPECT_FALSE(p->checkVersion(GetParam().major, GetParam().minor + 1));
  EXPECT_EQ(p->getFPS(), 20);
  EXPECT_EQ(p->GetSize(ATYPE_FILE), 1);
  EXPECT_EQ(p->GetSize(ATYPE_CLIP), 2);
  EXPECT_EQ(p->GetSize(ATYPE_FRAME), 2);
  EXPECT_EQ(p->GetSize(ATYPE_ACTION), 1);
  EXPECT_EQ(p->GetSize(ATYPE_SPRITE), 1);
  EXPECT_EQ(p->GetSize(ATYPE_SCENE), 1);
  EXPECT_EQ(p->GetSize(ATYPE_TABLEDATA), 1);
  EXPECT_EQ(p->GetSize(ATYPE_PATH), 1);
  EXPECT_EQ(p->GetSize(ATYPE_COMBINER), 1);

  auto* file = dynamic_cast<CResFile*>(p->GetObject(0, ATYPE_FILE));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getFileName(), "a.png");
  auto* c1 = dynamic_cast<CClip*>(p->GetObject(1, ATYPE_CLIP));
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->GetID(), 1);
  EXPECT_EQ(c1->GetGID(), 1);
  ASSERT_NE(c1->GetImgItem(), nullptr);
  EXPECT_EQ(c1->GetImgItem()->GetImageFile(), file);
  EXPECT_EQ(c1->GetImgItem()->GetImgX(), 16);
  EXPECT_EQ(c1->GetImgItem()->getAlphaInt(), 128);  // 255 - 50*255/100
  EXPECT_EQ(c1->getWidth(), 8);

  auto* f0 = dynamic_cast<CFrame*>(p->GetObject(0, ATYPE_FRAME));
  ASSERT_NE(f0, nullptr);
  EXPECT_EQ(f0->GetAction(1), c1);
  EXPECT_EQ(f0->GetClipPositionX(1), 16);
  EXPECT_EQ(f0->getWidth(), 24);
  EXPECT_EQ(f0->getHeight(), 8);

  auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetActionCount(), 2);
  EXPECT_EQ(a->GetAction(0), f0);
  EXPECT_EQ(a->GetKeyFrameTimeArray()[0], 3 * (1000 / 20));
  EXPECT_EQ(a->GetKeyFrameTimeArray()[1], 2 * (1000 / 20));

  auto* s = dynamic_cast<CSprite*>(p->GetObject(0, ATYPE_SPRITE));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetAction(0), a);
  EXPECT_EQ(s->getWidth(), a->getWidth());

  auto* scene = dynamic_cast<CScene*>(p->GetObject(0, ATYPE_SCENE));
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetLayerCount(), 4);
  EXPECT_EQ(scene->getWidth(), 48);
  EXPECT_EQ(scene->getHeight(), 16);
  EXPECT_TRUE(scene->GetLayoutMap(0)->IsTileGrid());
  EXPECT_EQ(scene->GetLayoutMap(1)->GetLayout().size(), 2u);  // chip 255 skipped
  CABase* placed = scene->GetSprite(0);
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed, s);  // a copy, not the package's sprite
  EXPECT_EQ(placed->getX(), 10);
  EXPECT_EQ(placed->getY(), 20);

  std::string name;
  EXPECT_TRUE(TableDataSearcher::searchValue(p.get(), 0, 0, 2, 1, DTYPE_STRING, name));
  EXPECT_EQ(name, "B");

  auto* path = dynamic_cast<CPath*>(p->GetObject(0, ATYPE_PATH));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getPoints().size(), 2u);
  auto* comb = dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER));
  ASSERT_NE(comb, nullptr);
  EXPECT_EQ(comb->getComponent(), s);
  EXPECT_EQ(comb->getX(), 5);
  EXPECT_EQ(comb->getY(), -7);
  EXPECT_EQ(comb->getZCAction(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion,
                         ::testing::Values(Version{3, 0}, Version{3, 1}, Version{3, 2}, Version{3, 3},
                                           Version{3, 5}, Version{4, 0}, Version{4, 2}, Version{7, 0}),
                         [](const ::testing::TestParamInfo<Version>& i) {
                           return "v" + std::to_string(i.param.major) + "_" + std::to_string(i.param.minor);
                         });

TEST_F(ProjectTest, CommonRecordCarriesPropertiesAndUserInts) {
  PackageWriter w(3, 1);
  w.project.props = {0, 0, 0, 0, 0, 1};
  w.project.user = {42};
  SpriteRec s;
  s.common.props = {9, 0, 0, 0, 0, 2};
  s.common.user = {1, -300};  // user int 0 of 1: not focusable
  w.addSprite(s);
  ASSERT_TRUE(dir.put(w, kProjectPkg));
  auto p = load();
  ASSERT_TRUE(p->isLoaded());
  EXPECT_EQ(p->getUserDefinedInt(0), 42);
  CABase* sp = p->GetObject(0, ATYPE_SPRITE);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->getIntValue(0), 9);
  EXPECT_EQ(sp->getUserDefinedIntLength(), 2);
  EXPECT_EQ(sp->getUserDefinedInt(1), -300);
  EXPECT_FALSE(sp->isFocusable());
}

TEST_F(ProjectTest, LooksUpAndSearchesLists) {
  PackageWriter w(3, 3);
  fillStandard(w);
  ASSERT_TRUE(dir.put(w, kProjectPkg));
  auto p = load();
  EXPECT_EQ(p->GetObject(-1, ATYPE_CLIP), nullptr);
  EXPECT_EQ(p->GetObject(2, ATYPE_CLIP), nullptr);
  EXPECT_EQ(p->GetObject(0, static_cast<ActionType>(10)), nullptr);
  // Type numbers from packages are checked as integers.
  for (int type : {-1, -128, 10, 127, 255, 1 << 20}) EXPECT_EQ(p->GetObjectOfType(0, type), nullptr) << type;
  EXPECT_EQ(p->GetObjectOfType(1, ATYPE_CLIP), p->GetObject(1, ATYPE_CLIP));
  EXPECT_NE(p->GetObjectOfType(1, ATYPE_CLIP), nullptr);
  EXPECT_EQ(p->GetObjectList(-1), nullptr);
  EXPECT_EQ(p->GetSize(11), 0);
  EXPECT_EQ(p->GetResDir(), "/res/Test/ScreenSize.640x1024/res");

  // The particle list of this package is empty: fill it with place holders.
  std::unique_ptr<CABase> extra(new CABase());
  std::vector<CABase*>& list = *p->GetObjectList(ATYPE_PARTICLE);
  ASSERT_TRUE(list.empty());
  for (int i = 0; i < 4; ++i) list.push_back(nullptr);
  EXPECT_EQ(p->SearchActionID(ATYPE_PARTICLE, extra.get()), 5);  // appended at 4, length returned
  EXPECT_EQ(p->GetObject(4, ATYPE_PARTICLE), extra.get());
  list[2] = extra.get();
  EXPECT_EQ(p->SearchActionID(ATYPE_PARTICLE, extra.get()), 4);  // the last position
  EXPECT_EQ(p->removeObject(ATYPE_PARTICLE, extra.get()), 1);
  EXPECT_EQ(p->GetObject(3, ATYPE_PARTICLE), extra.get());  // later entries moved up
  EXPECT_EQ(p->SearchActionID(12, extra.get()), -1);
  list.clear();  // the project must not delete what it does not own
}

// Bytes after the last record mean a misread or damaged package: the
// objects read still load, and the leftover is reported.
TEST_F(ProjectTest, BytesAfterTheLastRecordAreReported) {
  std::vector<std::string> lines;
  setLogHook([&](int, const char*, const char* text) { lines.push_back(text); });
  for (size_t extra : {0u, 1u, 3u}) {
    PackageWriter w(4, 2);
    fillStandard(w);
    Bytes b = w.bytes();
    b.insert(b.end(), extra, 0xAB);
    ASSERT_TRUE(dir.putBytes(b, kProjectPkg));
    lines.clear();
    auto p = load();
    EXPECT_TRUE(p->isLoaded()) << extra;
    EXPECT_EQ(p->getTrailingBytes(), static_cast<long>(extra));
    bool warned = false;
    for (const std::string& l : lines)
      if (l.find(std::to_string(extra) + " bytes after its last record") != std::string::npos) warned = true;
    EXPECT_EQ(warned, extra > 0) << extra;
  }
  setLogHook({});
}

TEST_F(ProjectTest, MissingPackageLeavesAnEmptyProject) {
  auto p = load("/res/none/x.pakx");
  EXPECT_FALSE(p->isLoaded());
  EXPECT_EQ(p->getMajorVersion(), 1);
  for (int t = 0; t < ATYPE_MAX_NUM; ++t) EXPECT_EQ(p->GetSize(t), 0);
  auto q = load("/res/none/x.bin");
  EXPECT_FALSE(q->isLoaded());
}

TEST_F(ProjectTest, FindsPakWhenPakxIsAbsentAndPrefersTheWritableRoot) {
  PackageWriter pak(3, 3, PAK);
  FileRec f;
  f.data = {1, 2, 3, 4};
  pak.addFile(f);
  ASSERT_TRUE(dir.put(pak, "/res/Test/ScreenSize.640x1024/main.pak"));
  auto p = load();
  ASSERT_TRUE(p->isLoaded());
  EXPECT_EQ(p->GetResFile(), "/res/Test/ScreenSize.640x1024/main.pak");
  auto* rf = dynamic_cast<CResFile*>(p->GetObject(0, ATYPE_FILE));
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->GetFileData(), (ByteBuffer{1, 2, 3, 4}));

  PackageWriter flash(3, 3);
  flash.addClip(ClipRec{});
  flash.addClip(ClipRec{});
  ASSERT_TRUE(dir.put(flash, kProjectPkg, true));
  auto q = load();
  EXPECT_EQ(q->GetSize(ATYPE_CLIP), 2);
  EXPECT_EQ(q->GetSize(ATYPE_FILE), 0);
}

TEST_F(ProjectTest, BrokenUpdateFallsBackToTheBundleCopy) {
  PackageWriter good(3, 3);
  good.addClip(ClipRec{});
  ASSERT_TRUE(dir.put(good, kProjectPkg));
  Bytes cut = good.bytes();
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(dir.putBytes(cut, kProjectPkg, true));
  auto p = load();
  ASSERT_TRUE(p->isLoaded());
  EXPECT_EQ(p->GetSize(ATYPE_CLIP), 1);
}

// Every prefix of a valid package fails cleanly: no crash, nothing kept.
TEST_F(ProjectTest, EveryTruncationFailsCleanly) {
  for (PackFormat fmt : {PAKX, PAK}) {
    PackageWriter w(7, 0, fmt);
    fillStandard(w);
    Bytes full = w.bytes();
    const char* path = fmt == PAK ? "/res/T/cut.pak" : "/res/T/cut.pakx";
    for (size_t n = 0; n < full.size(); ++n) {
      ASSERT_TRUE(dir.putBytes(Bytes(full.begin(), full.begin() + static_cast<long>(n)), path));
      CProject p(path, 0);
      ASSERT_FALSE(p.isLoaded()) << "prefix " << n;
      for (int t = 0; t < ATYPE_MAX_NUM; ++t) ASSERT_EQ(p.GetSize(t), 0) << "prefix " << n;
    }
    ASSERT_TRUE(dir.putBytes(full, path));
    CProject whole(path, 0);
    EXPECT_TRUE(whole.isLoaded());
  }
}

// Damaged bytes anywhere: the load completes, and a refused package keeps
// nothing. A fixed seed keeps the cases the same on every run.
TEST_F(ProjectTest, RandomDamageNeverCrashes) {
  PackageWriter w(7, 0);
  fillStandard(w);
  const Bytes good = w.bytes();
  std::mt19937 rng(20261216);
  for (int round = 0; round < 400; ++round) {
    Bytes b = good;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    ASSERT_TRUE(dir.putBytes(b, kProjectPkg));
    CProject p(kProjectPkg, 0);
    if (!p.isLoaded()) {
      for (int t = 0; t < ATYPE_MAX_NUM; ++t) ASSERT_EQ(p.GetSize(t), 0) << "round " << round;
    }
    // Whatever was read can be walked and copied.
    for (int i = 0; i < p.GetSize(ATYPE_SCENE); ++i) {
      CScene copy(&p);
      copy.CopyFrom(p.GetObject(i, ATYPE_SCENE));
      copy.handle(0);
    }
  }
}

struct Malformed {
  const char* what;
  bool pak;
  Bytes bytes;
};

Bytes header(int major, int minor, std::initializer_list<int> rest) {
  ByteWriter w;
  w.be32(0).u8(major).u8(minor);
  for (int b : rest) w.u8(b);
  return w.bytes();
}

// Version 3.0 keeps the cases short: no common records, files come first.
TEST_F(ProjectTest, MalformedFieldsAreRefused) {
  const Malformed cases[] = {
      {"fps 0", false, header(3, 0, {1, 0, 0, 0, /*fps*/ 0, 0})},
      {"negative extension", false, header(3, 0, {1, 0, 0xFF, 0xFE, 30, 0})},
      {"extension past end", false, header(3, 0, {1, 0, 0x10, 0x00, 30, 0})},
      {"huge object count", false, header(3, 0, {1, 0, 0, 0, 30, 1, 0x7F, 0xFF})},
      {"objects in a typeless table", false, header(3, 0, {1, 0, 0, 0, 30, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 1, 0})},
      {"huge property count", false, header(3, 1, {0xFF, 0xFF, 5})},
      {"frame count past end", false, header(3, 0, {1, 0, 0, 0, 30, 3, 0, 0, 0, 0, 0, 1, 0x40, 0x00})},
      {"negative frame count", false, header(3, 0, {1, 0, 0, 0, 30, 3, 0, 0, 0, 0, 0, 1, 0x80, 0x00})},
      {"negative string", false, header(3, 0, {1, 0, 0, 0, 30, 1, 0, 1, 0xFF, 0xFF})},
      {"huge pak array", true, header(3, 0, {1, 0, 0, 0, 30, 1, 0, 1, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF})},
      {"negative pak array", true,
       header(3, 0, {1, 0, 0, 0, 30, 1, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Malformed& m : cases) {
    const char* path = m.pak ? "/res/T/m.pak" : "/res/T/m.pakx";
    ASSERT_TRUE(dir.putBytes(m.bytes, path));
    CProject p(path, 0);
    EXPECT_FALSE(p.isLoaded()) << m.what;
    for (int t = 0; t < ATYPE_MAX_NUM; ++t) EXPECT_EQ(p.GetSize(t), 0) << m.what;
  }
}

// The class byte picks the object list of the combiner's component.
TEST_F(ProjectTest, CombinerClassOutsideTheObjectTypesIsRefused) {
  struct Case {
    int classType;
    bool loads;
  };
  const Case cases[] = {{ATYPE_TABLEDATA, true}, {ATYPE_COMBINER, true}, {-1, false},
                        {ATYPE_MAX_NUM, false},  {101, false},           {127, false}};
  for (const Case& c : cases) {
    PackageWriter w(4, 2);
    fillStandard(w);
    CombinerRec cb;
    cb.classType = c.classType;
    w.addCombiner(cb);
    ASSERT_TRUE(dir.put(w, kProjectPkg));
    auto p = load();
    EXPECT_EQ(c.loads, p->isLoaded()) << c.classType;
    if (c.loads) {
      auto* comb = dynamic_cast<CCombiner*>(p->GetObject(1, ATYPE_COMBINER));
      ASSERT_NE(comb, nullptr);
      EXPECT_EQ(c.classType, comb->getComponentClassType());
    }
  }
}

TEST_F(ProjectTest, ResourceNamesStayInsideTheirFolder) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"a.png", true},     {"sub/a.png", true},        {"..a.png", true},
                        {"../a.png", false}, {"sub/../../a.png", false}, {"/etc/passwd", false},
                        {"sub/..", false}};
  for (const Case& c : cases) {
    for (bool particle : {false, true}) {
      PackageWriter w(3, 3);
      FileRec f;
      f.name = c.name;
      if (particle)
        w.addParticle(f);
      else
        w.addFile(f);
      ASSERT_TRUE(dir.put(w, kProjectPkg));
      CProject p(kProjectPkg, 0);
      EXPECT_EQ(p.isLoaded(), c.ok) << c.name;
    }
  }
}

TEST_F(ProjectTest, TableOrderDependsOnVersion) {
  // The same objects written in both orders give the same look-ups.
  for (Version v : {Version{3, 2}, Version{3, 3}}) {
    PackageWriter w(v.major, v.minor);
    fillStandard(w);
    ASSERT_TRUE(dir.put(w, kProjectPkg));
    auto p = load();
    ASSERT_TRUE(p->isLoaded());
    EXPECT_NE(dynamic_cast<CTableData*>(p->GetObject(0, ATYPE_TABLEDATA)), nullptr);
    EXPECT_NE(dynamic_cast<CScene*>(p->GetObject(0, ATYPE_SCENE)), nullptr);
    EXPECT_NE(dynamic_cast<CResFile*>(p->GetObject(0, ATYPE_FILE)), nullptr);
  }
}

TEST(VariableInteger, DecodesTheDocumentedForms) {
  PackageDir dir;
  struct Case {
    Bytes in;
    int value;
  };
  const Case cases[] = {
      {{0x05}, 5},
      {{0x45}, -5},
      {{0x00}, 0},
      {{0x40}, 0},
      {{0x81, 0x00}, 256},
      {{0xA1, 0x00}, -256},
      {{0xC0, 0x01, 0x00}, 256},
      {{0xFC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7B}, 123},
      {{0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7B}, -123},
      {{0x81}, 1},  // cut off: the bytes read so far
  };
  for (const Case& c : cases) {
    std::string path = dir.bundle() + "/v.bin";
    ASSERT_TRUE(writeFile(path, c.in));
    zel_ifstream s(path.c_str());
    EXPECT_EQ(CProject::decode(s), c.value);
  }
}

}  // namespace

namespace {

// Counting a scene's files as used decodes their images side by side when
// the process may use more than one core (none that the cache holds
// decoded): each file gets its own picture, held once, and freeing the
// scene lets every one go.
TEST(CProjectDecode, ASceneOfManyImageFilesIsDecodedOnSeveralThreadsEachHeldOnce) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(0, sched_getaffinity(0, sizeof set, &set));
  if (CPU_COUNT(&set) < 2) GTEST_SKIP() << "one core";
  PackageDir dir;
  ScenePackage p(dir, "/res/Test/Decode/many.pakx");
  const int kFiles = 12;
  std::vector<int> clips;
  for (int i = 0; i < kFiles; ++i) {
    p.image("img" + std::to_string(i) + ".png", 32 + i, 16, 0xFF000000u | uint32_t(0x10 * (i + 1)));
    clips.push_back(p.clip(i, 16, 16));
  }
  p.scene({layoutLayer(clips, 16, 64, 64)});
  p.write();
  const int cached = resfileTextureManager.size();
  std::unique_ptr<CProject> project(new CProject(p.path, 0));
  ASSERT_TRUE(project->isLoaded());
  CABase* scene = project->GetObject(0, ATYPE_SCENE);
  ASSERT_NE(nullptr, scene);
  CProject::InitFileRes(scene);
  EXPECT_GE(CProject::LastFileResDecodeThreads(), 2u);
  EXPECT_EQ(cached + kFiles, resfileTextureManager.size());
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(i);
    CResFile* f = dynamic_cast<CResFile*>(project->GetObject(i, ATYPE_FILE));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(1, f->getUsedTime());
    ProxyTexture* t = f->getProxyTexture();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(32 + i, t->getOriginalWidth());
    ASSERT_NE(nullptr, t->getImageData());
    EXPECT_EQ(0x10 * (i + 1), t->getImageData()[2]);  // its own blue
  }
  // Another copy of the package finds every picture decoded: no thread.
  {
    std::unique_ptr<CProject> again(new CProject(p.path, 0));
    CABase* same = again->GetObject(0, ATYPE_SCENE);
    ASSERT_NE(nullptr, same);
    CProject::InitFileRes(same);
    EXPECT_EQ(0u, CProject::LastFileResDecodeThreads());
    EXPECT_EQ(cached + kFiles, resfileTextureManager.size());
    CProject::FreeFileRes(same);
  }
  CProject::FreeFileRes(scene);
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(nullptr, dynamic_cast<CResFile*>(project->GetObject(i, ATYPE_FILE))->getProxyTexture()) << i;
  EXPECT_EQ(cached, resfileTextureManager.size());
}

}  // namespace
