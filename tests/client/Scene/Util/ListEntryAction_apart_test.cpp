// The list entry animation: only the visible items fly in, each starting
// 0.16 s after the one before in its own time, and all land on their places;
// after its flight each item shows the effect of "Actions.pakx" until the
// animation stops.
#include "client/Scene/Util/ListEntryAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/Util/IconPackages.h"
#include "support/package/IconPack.h"
#include "support/package/PackageDir.h"

using namespace zelframe;

namespace {

struct EntryTest : ::testing::Test {
  EntryTest() {
    setViewWidth(640);
    setViewHeight(1024);
    list.setSize(640, 400);
    std::vector<Component*> raw;
    for (auto& r : rows) {
      r.reset(new Component());
      r->setSize(600, 100);
      raw.push_back(r.get());
    }
    list.setList(List::IMPLICIT, raw);
  }
  ~EntryTest() override { list.removeAllListItem(); }

  List list;
  std::unique_ptr<Component> rows[10];
};

}  // namespace

TEST_F(EntryTest, VisibleItemsFlyInStaggered) {
  std::vector<int> homeY;
  for (auto& r : rows) homeY.push_back(r->getY());
  list.setViewPortY(150);  // scrolled: the animation starts from the top
  ListEntryAction* a = ListEntryAction::create(&list, orect(0, 0, 640, 400), 1.0f);
  a->retain();
  ASSERT_EQ(a->items().size(), 4u);
  for (int i = 0; i < 4; i++) EXPECT_FALSE(rows[i]->isVisible()) << i;
  EXPECT_TRUE(rows[4]->isVisible());

  a->startWithTarget(&list);
  EXPECT_FALSE(list.isFocusable());
  ASSERT_EQ(a->sequences().size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(a->sequences()[i]->getDuration(), ListEntryAction::kFlight + ListEntryAction::kStagger * i,
                1e-5)
        << i;
    EXPECT_TRUE(rows[i]->isVisible());
    EXPECT_EQ(rows[i]->getX(), -600);
  }
  a->update(0.3f);
  // Item 0 is on its way; item 3 still waits out its 0.48 s of 0.88 s.
  EXPECT_GT(rows[0]->getX(), -600);
  EXPECT_EQ(rows[3]->getX(), -600);
  a->update(1.0f);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(rows[i]->getX(), 0) << i;
    EXPECT_EQ(rows[i]->getY(), homeY[i]) << i;
  }
  a->stop();
  EXPECT_TRUE(list.isFocusable());
  a->release();
}

namespace {

// "Actions.pakx" whose sprite 3 plays a 40 x 30 effect of two key frames of
// 10 editor frames each.
struct EffectTest : EntryTest {
  EffectTest() {
    zeltest::IconPack pack("/res/Icons/Actions.pakx");
    pack.image(dir, 40, 30, 0xFFFFFFFFu);
    zeltest::ActionRec effect;
    effect.layers[0].keys = {zeltest::KeyFrame{10, 0, false, false}, zeltest::KeyFrame{10, 0, false, false}};
    const int action = pack.writer.addAction(effect);
    for (int s = 0; s <= ListEntryAction::kEffectSprite; s++)
      pack.sprite(s == ListEntryAction::kEffectSprite ? std::vector<int>{action} : std::vector<int>{});
    loaded = dir.put(pack.writer, pack.path) && source.load(pack.path);
    setIconPackageSource(&source);
  }
  ~EffectTest() override { setIconPackageSource(nullptr); }

  zeltest::PackageDir dir;
  zeltest::IconSource source;
  bool loaded = false;
};

bool shows(Component* item, Component* effect) { return item->getComponentIndexOf(effect) >= 0; }

}  // namespace

TEST_F(EffectTest, EachItemShowsTheEffectAfterItsFlightUntilTheEnd) {
  ASSERT_TRUE(loaded);
  ListEntryAction* a = ListEntryAction::create(&list, orect(20, 10, 620, 410), 1.0f);
  a->retain();
  EXPECT_EQ(source.taken["Actions.pakx"], 1);
  a->startWithTarget(&list);
  ASSERT_EQ(a->effects().size(), 4u);
  const float effect = a->effects()[0]->GetActionTotalTimeOfSecond();
  ASSERT_GT(effect, 0.0f);
  // Item i's sequence: its delay, the flight, then the effect; t runs over
  // each sequence as a whole.
  auto start = [&](int i) {
    const float before = ListEntryAction::kStagger * (float)i + ListEntryAction::kFlight;
    return before / (before + effect);
  };
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(a->sequences()[i]->getDuration(),
                ListEntryAction::kStagger * (float)i + ListEntryAction::kFlight + effect, 1e-5)
        << i;
    EXPECT_FALSE(a->effects()[i]->isFocusable()) << i;
  }
  a->update(start(0) - 0.02f);
  EXPECT_FALSE(shows(rows[0].get(), a->effects()[0]));
  a->update(start(0) + 0.02f);
  EXPECT_TRUE(shows(rows[0].get(), a->effects()[0]));
  EXPECT_FALSE(shows(rows[3].get(), a->effects()[3]));
  // Centred in the rectangle given.
  EXPECT_EQ(a->effects()[0]->getX(), 20 + (600 - 40) / 2);
  EXPECT_EQ(a->effects()[0]->getY(), 10 + (400 - 30) / 2);
  a->update(start(3) + 0.02f);
  for (int i = 0; i < 4; i++) EXPECT_TRUE(shows(rows[i].get(), a->effects()[i])) << i;
  a->update(1.0f);
  a->stop();
  for (int i = 0; i < 4; i++) EXPECT_FALSE(shows(rows[i].get(), a->effects()[i])) << i;
  a->release();
  EXPECT_EQ(source.taken["Actions.pakx"], 0);
  for (auto& r : rows) EXPECT_EQ(r->getComponentsCount(), 0);
}

TEST_F(EffectTest, ReleasedWhileShowingTheEffectLeavesNothingOnTheItems) {
  ASSERT_TRUE(loaded);
  ListEntryAction* a = ListEntryAction::create(&list, orect(0, 0, 640, 400), 1.0f);
  a->retain();
  a->startWithTarget(&list);
  a->update(0.9f);
  ASSERT_TRUE(shows(rows[0].get(), a->effects()[0]));
  a->release();  // never stopped
  for (auto& r : rows) EXPECT_EQ(r->getComponentsCount(), 0);
  EXPECT_TRUE(list.isFocusable());
  EXPECT_EQ(source.taken["Actions.pakx"], 0);
}

TEST(ListEntryEffect, WithoutThePackageNoEffectIsShown) {
  setIconPackageSource(nullptr);
  List list;
  list.setSize(640, 400);
  Component row;
  row.setSize(600, 100);
  list.setList(List::IMPLICIT, std::vector<Component*>{&row});
  ListEntryAction* a = ListEntryAction::create(&list, orect(0, 0, 640, 400), 1.0f);
  a->retain();
  a->startWithTarget(&list);
  ASSERT_EQ(a->effects().size(), 1u);
  EXPECT_EQ(a->effects()[0], nullptr);
  EXPECT_NEAR(a->sequences()[0]->getDuration(), ListEntryAction::kFlight, 1e-5);
  a->update(1.0f);
  EXPECT_EQ(row.getComponentsCount(), 0);
  a->stop();
  a->release();
  list.removeAllListItem();
}

TEST_F(EffectTest, RunByTheEngineTheEffectsLeaveWhenTheAnimationEnds) {
  ASSERT_TRUE(loaded);
  // Outlives the list, which refers to it until it dies.
  static ZCActionManager manager;
  list.setActionManager(&manager);
  ListEntryAction* a = ListEntryAction::create(&list, orect(0, 0, 640, 400), 2.0f);
  list.runAction(a);
  const std::vector<CAction*> effects = a->effects();
  ASSERT_EQ(effects.size(), 4u);
  const float effect = effects[0]->GetActionTotalTimeOfSecond();
  // Item 0's effect starts at this share of the 2 s; item 3 lands later.
  const float start0 = ListEntryAction::kFlight / (ListEntryAction::kFlight + effect);
  // The engine's first step starts the clock of the action at 0.
  constexpr float kStep = 0.05f;
  float elapsed = -kStep;
  auto step = [&]() { manager.update(kStep), elapsed += kStep; };
  while (elapsed < 2.0f * start0 - 2 * kStep) step();
  EXPECT_FALSE(shows(rows[0].get(), effects[0]));
  for (int i = 0; i < 3; i++) step();
  EXPECT_TRUE(shows(rows[0].get(), effects[0]));
  EXPECT_FALSE(list.isFocusable());
  while (elapsed < 2.0f + kStep) step();
  // Done: stopped and released by the engine, the effects gone with it.
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(&list), 0u);
  for (auto& r : rows) EXPECT_EQ(r->getComponentsCount(), 0);
  EXPECT_TRUE(list.isFocusable());
  EXPECT_EQ(source.taken["Actions.pakx"], 0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(rows[i]->getX(), 0) << i;
}
