// Named delayed calls: fired by the system object and by package call
// actions, kept once per name, removed only by their owner and only with
// their own action.
#include "client/Scene/Fight/GameItem/CallFuncManager.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

class Calls : public ZelObject {
 public:
  void hit() { ++hits; }
  void ended() { ++ends; }
  int hits = 0, ends = 0;
};

class NamedCallTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    owner = new Component();
    other = new Component();
    window->append(owner);
    window->append(other);
    calls = CallFuncManager::sharedInstance();
  }
  void TearDown() override {
    if (calls) calls->removeAllScudCallFunc(nullptr);
    if (owner) {
      window->remove(owner);
      window->remove(other);
      delete owner;
      delete other;
    }
    FightTest::TearDown();
  }
  ScudCallFuncAction* named(const char* name, Calls& c, bool withFinal = false) {
    return ScudCallFuncAction::create(
        0, name, ZCCallFunc::create(&c, callfunc_selector(Calls::hit)),
        withFinal ? ZCCallFunc::create(&c, callfunc_selector(Calls::ended)) : nullptr);
  }
  unsigned running(Component* c) { return ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(c); }

  Component* owner = nullptr;
  Component* other = nullptr;
  CallFuncManager* calls = nullptr;
};

TEST_F(NamedCallTest, AnUnknownNameRunsNothing) {
  EXPECT_FALSE(calls->excuteScudCallFunc("fashenjineng", 0));
  EXPECT_FALSE(calls->isExist("fashenjineng"));
  // The system object says so and goes on.
  sys->setCallFuncNormal("fashenjineng", 0.5f);
  EXPECT_EQ(calls->count(), 0u);
}

TEST_F(NamedCallTest, AZeroSecondCallRunsOnceAndEndsOnItsFrame) {
  Calls c;
  ASSERT_TRUE(calls->registerScudCallFunc("fashenjineng", owner, named("fashenjineng", c, true)));
  // The game's system object hands the engine's named calls on.
  sys->setCallFuncNormal("fashenjineng", 0);
  EXPECT_EQ(running(owner), 1u);
  frames(1);
  EXPECT_EQ(c.hits, 1);
  EXPECT_EQ(c.ends, 1);
  EXPECT_EQ(running(owner), 0u);
  // The stopped action took its registration with it: the map is empty and
  // a new registration starts afresh.
  EXPECT_FALSE(calls->isExist("fashenjineng"));
  EXPECT_EQ(calls->count(), 0u);
  Calls d;
  EXPECT_TRUE(calls->registerScudCallFunc("fashenjineng", owner, named("fashenjineng", d)));
  EXPECT_TRUE(calls->excuteScudCallFunc("fashenjineng", 0));
  frames(1);
  EXPECT_EQ(d.hits, 1);
}

TEST_F(NamedCallTest, APackageCallActionFiresItForItsSeconds) {
  Calls c;
  calls->registerScudCallFunc("zhenping", owner, named("zhenping", c));
  other->runAction(ZCCallFuncNormal::create("zhenping", 0.2f));
  frames(1);
  EXPECT_EQ(running(owner), 1u);
  frames(10);
  // Its inner call ran on every update of its 0.2 s.
  EXPECT_GE(c.hits, 6);
  EXPECT_LE(c.hits, 8);
  EXPECT_FALSE(calls->isExist("zhenping"));
}

TEST_F(NamedCallTest, ASecondRegistrationOfANameChangesNothing) {
  Calls first, second;
  ScudCallFuncAction* kept = named("close", second);
  kept->retain();
  EXPECT_TRUE(calls->registerScudCallFunc("close", owner, named("close", first)));
  EXPECT_FALSE(calls->registerScudCallFunc("close", other, kept));
  EXPECT_EQ(kept->retainCount(), 1);  // still only the caller's
  EXPECT_EQ(calls->count(), 1u);
  calls->excuteScudCallFunc("close", 0);
  frames(1);
  EXPECT_EQ(first.hits, 1);
  EXPECT_EQ(second.hits, 0);
  kept->release();
  // Names are compared whole; overlong ones are refused.
  Calls c;
  EXPECT_TRUE(calls->registerScudCallFunc("close2", owner, named("close2", c)));
  EXPECT_FALSE(calls->isExist("clos"));
  ScudCallFuncAction* tooLong = named("x", c);
  tooLong->retain();
  EXPECT_FALSE(calls->registerScudCallFunc(std::string(256, 'x').c_str(), owner, tooLong));
  tooLong->release();
}

TEST_F(NamedCallTest, RemovingANameStopsOnlyItsOwnAction) {
  Calls c;
  calls->registerScudCallFunc("fashenjineng", owner, named("fashenjineng", c, true));
  // A screen shake of the owner's node runs beside the named call.
  owner->runAction(ZCMoveBy::create(1.0f, opoint(10, 10)));
  calls->excuteScudCallFunc("fashenjineng", 0.5f);
  frames(2);
  EXPECT_EQ(running(owner), 2u);
  // Another owner cannot take it away.
  calls->removeScudCallFunc("fashenjineng", other);
  EXPECT_TRUE(calls->isExist("fashenjineng"));
  calls->removeScudCallFunc("fashenjineng", owner);
  EXPECT_FALSE(calls->isExist("fashenjineng"));
  EXPECT_EQ(c.ends, 1);
  // The shake goes on to its end.
  EXPECT_EQ(running(owner), 1u);
  frames(40);
  EXPECT_EQ(owner->getX(), 10);
  EXPECT_EQ(owner->getY(), 10);
}

TEST_F(NamedCallTest, AStoppingActionLeavesANewRegistrationOfItsNameAlone) {
  Calls a, b;
  calls->registerScudCallFunc("close", owner, named("close", a));
  calls->excuteScudCallFunc("close", 0.3f);
  frames(1);
  // The owner lets go while the call runs, and another page takes the name.
  calls->removeScudCallFunc("close", owner);
  calls->registerScudCallFunc("close", other, named("close", b));
  frames(20);
  EXPECT_TRUE(calls->isExist("close"));
  calls->excuteScudCallFunc("close", 0);
  frames(1);
  EXPECT_EQ(b.hits, 1);
  // A dying action of the same name removes nobody's registration.
  Calls d;
  calls->registerScudCallFunc("donghuahuidiao", owner, named("donghuahuidiao", d));
  ScudCallFuncAction* stray = named("donghuahuidiao", d);
  stray->retain();
  stray->release();
  EXPECT_TRUE(calls->isExist("donghuahuidiao"));
}

TEST_F(NamedCallTest, AnOwnerRemovesAllOfItsNamesAndNoOthers) {
  Calls c;
  calls->registerScudCallFunc("donghuahuidiao", owner, named("donghuahuidiao", c));
  calls->registerScudCallFunc("donghuahuidiao2", other, named("donghuahuidiao2", c));
  calls->registerScudCallFunc("donghuahuidiao3", owner, named("donghuahuidiao3", c));
  calls->removeAllScudCallFunc(owner);
  EXPECT_FALSE(calls->isExist("donghuahuidiao"));
  EXPECT_TRUE(calls->isExist("donghuahuidiao2"));
  EXPECT_FALSE(calls->isExist("donghuahuidiao3"));
  calls->removeAllScudCallFunc(nullptr);
  EXPECT_EQ(calls->count(), 0u);
}

}  // namespace
