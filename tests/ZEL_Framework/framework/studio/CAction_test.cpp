// Key-frame animations: key-frame timing on a table of frame sequences,
// pausing, multi-layer play and tween interpolation.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "support/package/PackageDir.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kPkg = "/res/Anim/a.pakx";

class Animations : public ::testing::Test {
 protected:
  ~Animations() override { studiohost::setTimePerFrameForTest(-1); }

  // Empty frames, one animation per layer list; fps 10 makes one editor
  // frame 100 ms.
  std::unique_ptr<CProject> build(int major, int minor, const std::vector<LayerRec>& layers, int fps = 10,
                                  int frames = 6) {
    PackageWriter w(major, minor);
    w.fps = fps;
    for (int i = 0; i < frames; ++i) w.addFrame(FrameRec{});
    ActionRec a;
    a.layers = layers;
    w.addAction(a);
    EXPECT_TRUE(dir.put(w, kPkg));
    auto p = std::make_unique<CProject>(kPkg, 0);
    EXPECT_TRUE(p->isLoaded());
    return p;
  }
  static LayerRec keys(std::initializer_list<int> ds, bool loop = false) {
    LayerRec l;
    l.loop = loop;
    int f = 0;
    for (int d : ds) l.keys.push_back({d, f++, false, false});
    return l;
  }
  PackageDir dir;
};

struct Timing {
  const char* name;
  int step;
  std::vector<int> durations;  // editor frames
  bool circle;
  bool forward;
  int start;
  std::vector<int> sequence;  // current key frame after each NextFrame
  bool playingAtEnd;
};

TEST_F(Animations, KeyFrameTimingTable) {
  const Timing cases[] = {
      {"entered at T, left on the fourth call",
       33,
       {1, 1, 1},
       false,
       true,
       0,
       {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2},
       false},
      {"time at most one step: one engine frame", 100, {1, 1, 1}, false, true, 0, {1, 2, 2}, false},
      {"circle play wraps", 100, {1, 1}, true, true, 0, {1, 0, 1, 0}, true},
      {"backward to the first and stop", 100, {1, 1, 1}, false, false, 2, {1, 0, 0}, false},
      {"long key frame", 50, {2, 1}, false, true, 0, {0, 0, 0, 1, 1}, false},
  };
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.name);
    studiohost::setTimePerFrameForTest(c.step);
    std::vector<int> ds(c.durations.begin(), c.durations.end());
    LayerRec l;
    for (size_t i = 0; i < ds.size(); ++i) l.keys.push_back({ds[i], static_cast<int>(i), false, false});
    auto p = build(4, 0, {l});
    auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
    ASSERT_NE(a, nullptr);
    a->StartAnim(c.circle);
    a->SetPositive(c.forward);
    a->SetSubIndex(c.start);
    std::vector<int> seen;
    for (size_t i = 0; i < c.sequence.size(); ++i) {
      a->NextFrame();
      seen.push_back(a->GetSubIndex());
    }
    EXPECT_EQ(seen, c.sequence);
    EXPECT_EQ(a->isPlaying(), c.playingAtEnd);
  }
}

TEST_F(Animations, PauseIndexHoldsTheKeyFrame) {
  studiohost::setTimePerFrameForTest(100);
  auto p = build(4, 0, {keys({1, 1, 1, 1})});
  auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
  a->SetPauseIndex(2);
  a->NextFrame();
  a->NextFrame();
  ASSERT_EQ(a->GetSubIndex(), 2);
  EXPECT_FALSE(a->isPaused());
  a->NextFrame();
  EXPECT_TRUE(a->isPaused());
  a->NextFrame();
  EXPECT_EQ(a->GetSubIndex(), 2);
  a->SetPauseIndex(-1);
  a->NextFrame();
  EXPECT_EQ(a->GetSubIndex(), 3);
}

TEST_F(Animations, TimesFollowTheFrameRate) {
  auto p = build(4, 0, {keys({3, 2, 5})}, 15);
  auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
  EXPECT_EQ(a->GetKeyFrameTimeArray()[0], 198);  // 1000 / 15 = 66 per editor frame
  auto q = build(4, 0, {keys({2, 3, 5})});
  auto* b = dynamic_cast<CAction*>(q->GetObject(0, ATYPE_ACTION));
  EXPECT_FLOAT_EQ(b->GetActionTotalTimeOfSecond(), 1.0f);

  LayerRec wide;
  wide.keys = {{64, 1024, false, true}, {3, 5, false, false}};
  auto r = build(3, 9, {wide});
  auto* c = dynamic_cast<CAction*>(r->GetObject(0, ATYPE_ACTION));
  ASSERT_EQ(c->GetActionCount(), 2);
  EXPECT_EQ(c->GetKeyFrameTimeArray()[0], 6400);
  EXPECT_EQ(c->GetAction(0), nullptr);  // frame 1024 does not exist
  EXPECT_EQ(c->GetAction(1), r->GetObject(5, ATYPE_FRAME));
}

TEST_F(Animations, MultiLayerLoopsUntilTheLongLayerEnds) {
  studiohost::setTimePerFrameForTest(100);
  auto p = build(7, 0, {keys({1, 1}, true), keys({1, 1, 1, 1, 1})});
  auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
  ASSERT_TRUE(a->IsMutiLayer());
  ASSERT_EQ(a->GetLayerSize(), 2);
  CActionLayer* looping = a->GetLayer(0);
  CActionLayer* longer = a->GetLayer(1);
  ASSERT_NE(longer, nullptr);
  EXPECT_EQ(a->GetLayer(2), nullptr);
  EXPECT_TRUE(looping->IsLoop());
  a->StartAnim(false);
  a->handle(0);
  a->handle(0);
  EXPECT_EQ(looping->GetSubIndex(), 0);  // ended and restarted by itself
  EXPECT_TRUE(looping->IsPlayOnce());
  EXPECT_FALSE(a->IsAllLayersFinish());
  for (int i = 0; i < 3; ++i) a->handle(0);
  EXPECT_TRUE(longer->IsFinish());
  EXPECT_TRUE(a->IsAllLayersFinish());
  EXPECT_EQ(a->GetActionTotalTime(), 500);

  // A copy animates on its own layers.
  CAction copy(p.get());
  copy.CopyFrom(a);
  ASSERT_EQ(copy.GetLayerSize(), 2);
  EXPECT_NE(copy.GetLayer(1), longer);
  EXPECT_TRUE(copy.GetLayer(1) != nullptr && copy.GetLayer(1)->GetActionCount() == 5);
  EXPECT_NE(copy.GetLayer(1)->GetAction(0), longer->GetAction(0));  // its own key frames
}

TEST_F(Animations, SingleLayerBeforeVersion7) {
  auto p = build(4, 0, {keys({1, 1})});
  auto* a = dynamic_cast<CAction*>(p->GetObject(0, ATYPE_ACTION));
  EXPECT_FALSE(a->IsMutiLayer());
  EXPECT_EQ(a->GetLayer(0), a);
  EXPECT_EQ(a->GetLayer(1), nullptr);
}

// Two frames with a matching clip: moved, faded and turned half a turn.
TEST_F(Animations, TweenInterpolatesBetweenMatchingClips) {
  PackageWriter w(4, 2);
  w.fps = 10;
  w.addFile(FileRec{});
  ClipRec a;
  a.w = 10;
  a.h = 10;
  a.transform = 1;
  ClipRec b = a;
  b.transform = 2;
  b.transparency = 78;  // alpha 57
  ClipRec other = a;
  other.x = 40;  // another source rectangle: no match
  w.addClip(a);
  w.addClip(b);
  w.addClip(other);
  FrameRec f0;
  f0.entries = {{0, 0, 0, false}, {5, 5, 2, false}};
  FrameRec f1;
  f1.entries = {{100, 50, 1, false}};
  w.addFrame(f0);
  w.addFrame(f1);
  ActionRec act;
  act.layers[0].keys = {{10, 0, true, false}, {10, 1, false, false}};
  w.addAction(act);
  ASSERT_TRUE(dir.put(w, kPkg));
  CProject p(kPkg, 0);
  auto* anim = dynamic_cast<CAction*>(p.GetObject(0, ATYPE_ACTION));
  ASSERT_NE(anim, nullptr);
  Tween* t = anim->getTween(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(anim->getTween(1), nullptr);  // the last key frame never tweens
  ASSERT_EQ(t->subs.size(), 2u);
  SubTween& s = t->subs[0];
  ASSERT_NE(s.endClip, nullptr);
  EXPECT_EQ(s.angle, 180);
  EXPECT_EQ(t->subs[1].endClip, nullptr);

  struct Step {
    int64_t elapsed;
    int x, y, alpha, angle;
  };
  const Step steps[] = {
      {0, 0, 0, 0, 0},   {500, 50, 25, -99, 90}, {1000, 100, 50, -198, 180}, {4000, 100, 50, -198, 180},
      {-10, 0, 0, 0, 0},
  };
  for (const Step& st : steps) {
    anim->setElapsedTime(st.elapsed);
    EXPECT_EQ(s.GetXOffset(), st.x) << st.elapsed;
    EXPECT_EQ(s.GetYOffset(), st.y) << st.elapsed;
    EXPECT_EQ(s.GetAlphaOffset(), st.alpha) << st.elapsed;
    EXPECT_EQ(s.GetAngleOffset(), st.angle) << st.elapsed;
    EXPECT_EQ(t->subs[1].GetXOffset(), 0);  // no match: drawn as in the start frame
  }
  anim->setElapsedTime(500);
  orect r = s.GetFreshRect();  // turning: a square around the centre
  EXPECT_EQ(r.ibx - r.iax, 15);
  EXPECT_EQ(r.iby - r.iay, 15);
  anim->clearFreshRect();
  t->AddFreshRectTo(anim);
  EXPECT_LE(anim->getFreshSX(), r.iax - 1);
}

}  // namespace
