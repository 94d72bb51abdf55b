// Instant actions and call-backs: visibility, flips, place, member and
// script call-backs, named calls to the system object.
#include <gtest/gtest.h>

#include <cstdio>
#include <typeinfo>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "base/util/zel_ifstream.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/script/RecordingScriptEngine.h"
#include "support/fs/TestDir.h"

using namespace zelframe;

namespace {

// Runs an action on a component through the shared manager until done.
void runToEnd(Component& c, ZCAction* a, float dt = 0.1f, int maxFrames = 100) {
  c.runAction(a);
  ZCActionManager* mgr = ZelNode::sharedActionManager();
  for (int i = 0; i < maxFrames && mgr->numberOfRunningActionsInTarget(&c) > 0; i++) mgr->update(dt);
}

class Listener : public Component {
 public:
  void onCall() { calls++; }
  void onCallN(Component* c) { nodes.push_back(c); }
  void onCallND(Component* c, void* d) {
    nodes.push_back(c);
    data.push_back(d);
  }
  int calls = 0;
  std::vector<Component*> nodes;
  std::vector<void*> data;
};

std::string recordFile(const std::vector<char>& bytes) {
  const std::string path = zeltest::testFile("instant_record.bin");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void be32(std::vector<char>& b, int v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back((char)((unsigned)v >> s));
}

}  // namespace

TEST(InstantActions, VisibilityFlipAndPlace) {
  Component c;
  runToEnd(c, ZCHide::create());
  EXPECT_FALSE(c.isVisible());
  runToEnd(c, ZCShow::create());
  EXPECT_TRUE(c.isVisible());
  runToEnd(c, ZCToggleVisibility::create());
  EXPECT_FALSE(c.isVisible());
  runToEnd(c, ZCToggleVisibility::create());
  EXPECT_TRUE(c.isVisible());

  c.setScaleX(1.5f);
  runToEnd(c, ZCFlipX::create(true));
  EXPECT_FLOAT_EQ(c.getScaleX(), -1.5f);
  runToEnd(c, ZCFlipX::create(true));
  EXPECT_FLOAT_EQ(c.getScaleX(), 1.5f);
  runToEnd(c, ZCFlipY::create(false));
  EXPECT_FLOAT_EQ(c.getScaleY(), -1.0f);

  runToEnd(c, ZCPlace::create(opoint(12, -4)));
  EXPECT_EQ(c.getX(), 12);
  EXPECT_EQ(c.getY(), -4);

  // An instant lasts 0 exactly and is done at once.
  ZCShow* s = ZCShow::create();
  EXPECT_EQ(s->getDuration(), 0.0f);
  EXPECT_TRUE(s->isDone());
  ZCFiniteTimeAction* r = s->reverse();
  EXPECT_NE(dynamic_cast<ZCHide*>(r), nullptr);
  delete r;
  delete s;
  // Without a target nothing happens (and nothing crashes).
  ZCPlace* p = ZCPlace::create(opoint(1, 1));
  p->update(1);
  delete p;
}

TEST(InstantActions, PlaceRecordIsInThousandths) {
  std::vector<char> b;
  be32(b, 12999);
  be32(b, -5500);
  const std::string path = recordFile(b);
  zel_ifstream in(path.c_str());
  ZCPlace* p = new ZCPlace();
  p->InputStream(in, 0, nullptr);
  EXPECT_EQ(p->getPosition().ix, 12);
  EXPECT_EQ(p->getPosition().iy, -5);
  delete p;
  in.close();
  std::remove(path.c_str());
}

TEST(InstantActions, MemberCallBacksAfterAMoveAndInRepeats) {
  Listener screen;
  Component c;
  c.setPosition(0, 0);
  int xAtCall = -1;
  struct Peek : Listener {
    Component* watched = nullptr;
    int* seen = nullptr;
    void look() { *seen = watched->getX(); }
  } peek;
  peek.watched = &c;
  peek.seen = &xAtCall;
  runToEnd(c, ZCSequence::create(ZCMoveBy::create(0.3f, opoint(30, 0)),
                                 ZCCallFunc::create(&peek, callfunc_selector(Peek::look)), nullptr));
  EXPECT_EQ(xAtCall, 30);  // the call-back runs once the move is complete

  runToEnd(c, ZCRepeat::create(ZCCallFunc::create(&screen, callfunc_selector(Listener::onCall)), 3));
  EXPECT_EQ(screen.calls, 2);  // an instant repeated n times runs n - 1 times

  // N passes the component the action runs on, not the selector target.
  runToEnd(c, ZCCallFuncN::create(&screen, callfuncN_selector(Listener::onCallN)));
  ASSERT_EQ(screen.nodes.size(), 1u);
  EXPECT_EQ(screen.nodes[0], &c);

  int payload = 5;
  runToEnd(c, ZCCallFuncND::create(&screen, callfuncND_selector(Listener::onCallND), &payload));
  ASSERT_EQ(screen.data.size(), 1u);
  EXPECT_EQ(screen.data[0], &payload);
  EXPECT_EQ(screen.nodes.back(), &c);

  // A copy keeps target, member function and data.
  ZCCallFuncND* nd = ZCCallFuncND::create(&screen, callfuncND_selector(Listener::onCallND), &payload);
  ZCAction* copy = static_cast<ZCAction*>(nd->copy());
  runToEnd(c, copy);
  EXPECT_EQ(screen.data.size(), 2u);
  delete nd;

  // Both component-passing kinds share one type id.
  ZCCallFuncN* n = ZCCallFuncN::create(&screen, callfuncN_selector(Listener::onCallN));
  ZCCallFuncND* d = ZCCallFuncND::create(&screen, callfuncND_selector(Listener::onCallND), nullptr);
  EXPECT_EQ(n->getClassTypeInfo(), d->getClassTypeInfo());
  EXPECT_NE(n->getClassTypeInfo(), 0u);
  delete n;
  delete d;

  // Neither a member function nor a handler: nothing happens.
  ZCCallFunc* empty = ZCCallFunc::create(nullptr, nullptr);
  runToEnd(c, empty);
}

TEST(InstantActions, ScriptCallBacksCopiesAndHandlerRemoval) {
  Component c;
  {
    zeltest::RecordingScriptEngine engine;
    ZCCallFunc* f = ZCCallFunc::create(41);
    ZCCallFunc* copy = static_cast<ZCCallFunc*>(f->copy());
    f->retain();
    runToEnd(c, f);
    EXPECT_EQ(engine.count("executeCallFuncActionEvent"), 1);
    EXPECT_EQ(engine.last("executeCallFuncActionEvent")->second, nullptr);
    runToEnd(c, copy);  // the copy calls no script
    EXPECT_EQ(engine.count("executeCallFuncActionEvent"), 1);
    EXPECT_TRUE(engine.removedHandlers.empty());
    f->release();  // the one made with the handler gives it back
    ASSERT_EQ(engine.removedHandlers.size(), 1u);
    EXPECT_EQ(engine.removedHandlers[0], 41);

    runToEnd(c, ZCCallFuncN::create(42));
    const zeltest::ScriptCall* call = engine.last("executeCallFuncActionEvent");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->second, static_cast<ZelObject*>(&c));
  }
  // Without an installed engine a script call-back does nothing.
  ZCCallFunc* lone = ZCCallFunc::create(43);
  runToEnd(c, lone);
}

namespace {

class GameSystem : public SystemManager {
 public:
  void setCallFuncNormal(std::string key, float value) override {
    keys.push_back(key);
    values.push_back(value);
  }
  std::vector<std::string> keys;
  std::vector<float> values;
};

}  // namespace

TEST(InstantActions, NamedCallsReachTheSystemObject) {
  setViewWidth(640);
  setViewHeight(1024);
  GameSystem sys;
  Component c;
  runToEnd(c, ZCCallFuncNormal::create("boss_appear", 2.5f));
  ASSERT_EQ(sys.keys.size(), 1u);
  EXPECT_EQ(sys.keys[0], "boss_appear");
  EXPECT_FLOAT_EQ(sys.values[0], 2.5f);

  struct Case {
    std::vector<char> bytes;
    std::string key;
    float value;
  };
  std::vector<Case> cases;
  {  // empty key
    Case k;
    k.bytes = {0, 0};
    be32(k.bytes, 1500);
    k.key = "";
    k.value = 1.5f;
    cases.push_back(k);
  }
  {  // short length
    Case k;
    k.bytes = {0, 3, 'a', 'b', 'c'};
    be32(k.bytes, -250);
    k.key = "abc";
    k.value = -0.25f;
    cases.push_back(k);
  }
  {  // long form: 0xFFFF then a 32-bit length
    Case k;
    k.bytes = {(char)0xFF, (char)0xFF};
    be32(k.bytes, 2);
    k.bytes.push_back('x');
    k.bytes.push_back('y');
    be32(k.bytes, 7000);
    k.key = "xy";
    k.value = 7.0f;
    cases.push_back(k);
  }
  {  // a length far beyond the data: what is there, no huge allocation
    Case k;
    k.bytes = {(char)0xFF, (char)0xFF};
    be32(k.bytes, 0x7FFFFFFF);
    k.bytes.push_back('q');
    k.key = "q";
    k.value = 0.0f;
    cases.push_back(k);
  }
  for (const Case& k : cases) {
    const std::string path = recordFile(k.bytes);
    zel_ifstream in(path.c_str());
    ZCCallFuncNormal* n = new ZCCallFuncNormal();
    n->InputStream(in, 0, nullptr);
    in.close();
    std::remove(path.c_str());
    EXPECT_EQ(n->getKey(), k.key);
    EXPECT_FLOAT_EQ(n->getValue(), k.value);
    ZCCallFuncNormal* copy = static_cast<ZCCallFuncNormal*>(n->copy());
    delete n;
    sys.keys.clear();
    runToEnd(c, copy);
    ASSERT_EQ(sys.keys.size(), 1u);
    EXPECT_EQ(sys.keys[0], k.key);
  }
}

TEST(InstantActions, ClassesWithoutARecordReadNothing) {
  // The byte after the type code belongs to the next record.
  std::vector<char> b = {1, 2, 3, 4};
  const std::string path = recordFile(b);
  std::vector<ZCAction*> actions = {ZCShow::create(),
                                    ZCHide::create(),
                                    ZCToggleVisibility::create(),
                                    ZCFlipX::create(true),
                                    ZCFlipY::create(true),
                                    ZCCallFunc::create(nullptr, nullptr),
                                    ZCCallFuncN::create(nullptr, nullptr),
                                    ZCTintTo::create(1, 1, 2, 3),
                                    ZCTintBy::create(1, 1, 2, 3),
                                    ZCTintDelay::create(1, 1, 2, 3),
                                    ZCClolorTo::create(1, 0),
                                    ZCSwingBy::create(1, opoint(1, 1), 1, 1)};
  for (ZCAction* a : actions) {
    zel_ifstream in(path.c_str());
    a->InputStream(in, 0, nullptr);
    EXPECT_EQ(in.tell(), 0) << typeid(*a).name();
    EXPECT_TRUE(a->getChilds().empty());
    in.close();
    delete a;
  }
  std::remove(path.c_str());
}
