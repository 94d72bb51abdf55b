// Objects a script makes with the call form or new_local and hands to the
// engine: the collector frees them only once nothing in the engine holds
// them, and then exactly once. Each object counts its own destruction in
// the script global `freed`, so a premature free shows without a sanitizer
// too (under one, a use of the freed object fails the run).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "support/script/LuaEngineFixture.h"
#include "tolua++.h"

using zelframe::Component;

namespace {

const char kMakers[] =
    "freed = 0\n"
    "local function counted(c)\n"
    "  c:setScriptHandlerComponentEvent(function(_, e)\n"
    "    if e == COMPONENT_DESTRUCTED then freed = freed + 1 end\n"
    "  end)\n"
    "  return c\n"
    "end\n"
    "function made() return counted(StringItem('Hello', 20)) end\n"
    "function made_local() return counted(StringItem:new_local('Hello', 20)) end\n"
    "function made_window() return counted(StudioWindow()) end\n";

class ScriptOwnershipTest : public ::testing::Test {
 protected:
  zeltest::LuaEngineFixture lua;
  void SetUp() override { lua.run(kMakers); }
  int freed() { return static_cast<int>(lua.number("freed")); }
  // A full collection, then what the holders let go of.
  void collect() { lua.run("collectgarbage()"); }
};

// Each way of putting a component into the tree, with the made object
// reached again through the holder afterwards and then let go.
TEST_F(ScriptOwnershipTest, ComponentsInTheTreeLiveUntilTheirHolderLetsGo) {
  struct Case {
    const char* name;
    const char* handOver;
    std::function<Component*(Component& parent, zelframe::List& list)> held;
    std::function<void(Component& parent, zelframe::List& list)> letGo;
  };
  auto child0 = [](Component& p, zelframe::List&) { return p.getComponent(0); };
  auto pop0 = [](Component& p, zelframe::List&) { return p.getPopComponent(0); };
  auto removeAll = [](Component& p, zelframe::List&) { p.removeAll(); };
  auto removePops = [](Component& p, zelframe::List&) { p.removeAllPopComponent(); };
  const Case cases[] = {
      {"append", "parent:append(made())", child0, removeAll},
      {"append new_local", "parent:append(made_local())", child0, removeAll},
      {"insert", "parent:insert(made(), 0)", child0, removeAll},
      {"setComponent", "parent:setComponent(made(), 0)", child0, removeAll},
      {"setComponent replaced", "parent:setComponent(made(), 0)", child0,
       [](Component& p, zelframe::List&) {
         Component other;
         p.setComponent(&other, 0);
         p.removeAll();
       }},
      {"addPopComponent", "parent:addPopComponent(made())", pop0, removePops},
      {"insertPopComponent", "parent:insertPopComponent(made_local(), 0)", pop0, removePops},
      {"window with a child", "local w = made_window() w:append(made()) parent:append(w)", child0, removeAll},
      {"insertListItem", "list:insertListItem(made(), 0)",
       [](Component&, zelframe::List& l) { return l.getList().at(0); },
       [](Component&, zelframe::List& l) { l.removeListItem(0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Component parent;
    zelframe::List list;
    lua.setGlobal("parent", &parent, "Component");
    lua.setGlobal("list", &list, "List");
    lua.run(std::string("freed = 0 do ") + k.handOver + " end");
    collect();
    EXPECT_EQ(0, freed()) << "freed while held";
    Component* held = k.held(parent, list);
    ASSERT_NE(nullptr, held);
    held->setSize(10, 10);  // a use of the object after the collection
    parent.handle(0.1f);
    k.letGo(parent, list);
    collect();
    EXPECT_EQ(k.name == std::string("window with a child") ? 2 : 1, freed()) << "freed once let go";
  }
}

TEST_F(ScriptOwnershipTest, AScreenShownByTheSystemManagerLivesWhileShown) {
  zelframe::SystemManager sys;
  lua.run("do SystemManager:show(made_window()) end");
  collect();
  EXPECT_EQ(0, freed());
  ASSERT_NE(nullptr, zelframe::SystemManager::getRoot());
  sys.handle(0.1f);
  EXPECT_EQ(0, freed()) << "a frame of the shown screen";
  Component next;
  zelframe::SystemManager::show(&next);
  sys.handle(0.1f);  // the frame's end frees what nothing holds
  EXPECT_EQ(1, freed());
  sys.removeAll();
}

// Recycled objects are freed by their owner, retained ones by their last
// release; neither by the collector, and never twice.
TEST_F(ScriptOwnershipTest, OwnersAndRetainsFreeTheirObjectsOnce) {
  {
    Component owner;
    lua.setGlobal("owner", &owner, "Component");
    lua.run("do local s = made() owner:append(s) owner:addToRecycleList(s) end");
    collect();
    EXPECT_EQ(0, freed());
    owner.removeAll();
    collect();
    EXPECT_EQ(0, freed()) << "the recycling owner still owns it";
  }
  EXPECT_EQ(1, freed());
  Component node;
  node.setRunning(true);
  lua.setGlobal("node", &node, "Component");
  lua.run(
      "do local a = SuperZCAction() a:initWithDuration(1, node, opoint(0, 0), 0, 1, 1, 255, true, nil, "
      "false) "
      "node:runAction(a) end");
  collect();
  zelframe::ZCActionManager* manager = zelframe::ZelNode::sharedActionManager();
  ASSERT_EQ(1u, manager->numberOfRunningActionsInTarget(&node)) << "the manager holds it";
  manager->update(0.5f);  // a step of the held action
  manager->removeAllActionsFromTarget(&node);
  collect();
}

// Containers hold what they retain, and what the create functions return
// is freed once the script and every container let go of it.
TEST_F(ScriptOwnershipTest, ContainersHoldTheirObjectsAndCreatedObjectsAreCollected) {
  lua.run("arr = ZCArray:create() do arr:addObject(made()) arr:addObject(ZelObject()) end");
  collect();
  EXPECT_EQ(0, freed()) << "the array holds it";
  lua.run("assert(arr:objectAtIndex(0):getObjectID() > 0 and arr:objectAtIndex(1):getObjectID() > 0)");
  lua.run("arr:removeAllObjects()");
  collect();
  EXPECT_EQ(1, freed());
  // An array the script drops goes, and lets go of what it held.
  lua.run("freed = 0 do local a = ZCArray:create() a:addObject(made()) end");
  collect();
  EXPECT_EQ(1, freed());
  // A made action that the script drops without running it.
  lua.run("do local d = ZCSequence:createWithTwoActions(ZCDelayTime:create(1), ZCShow:create()) end");
  collect();
}

// A box cast to a class its object is not keeps the collection of the
// class it was made as: the collector passes over it rather than free the
// object as what it is not. A box of its own class is freed as usual.
TEST_F(ScriptOwnershipTest, TheCollectorFreesAnObjectOnlyAsAClassItIs) {
  struct Case {
    const char* name;
    const char* castTo;
    int freedByCollector;
  };
  const Case cases[] = {
      {"its own class", "StringItem", 1},
      {"a base class", "Component", 1},
      {"an unrelated class", "ZCArray", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    lua.run("freed = 0 item = made_local()");
    lua_State* L = lua.L();
    lua_getglobal(L, "item");
    auto* item = static_cast<Component*>(*static_cast<void**>(lua_touserdata(L, -1)));
    lua_pop(L, 1);
    lua.run(std::string("tolua.cast(item, '") + k.castTo + "') item = nil");
    collect();
    EXPECT_EQ(k.freedByCollector, freed());
    if (freed() == 0) {
      delete item;
      EXPECT_EQ(1, freed()) << "left to its owner";
    }
  }
}

// A released component moved to another holder before the sweep stays.
TEST_F(ScriptOwnershipTest, MovedBeforeTheSweepStaysAliveAndUnheldObjectsAreCollected) {
  lua.run("do local s = made() end");
  EXPECT_EQ(1, freed()) << "nothing held it";
  Component first, second;
  lua.setGlobal("first", &first, "Component");
  lua.run("freed = 0 do first:append(made()) end");
  collect();
  Component* c = first.getComponent(0);
  first.removeAll();
  second.append(c);
  collect();
  EXPECT_EQ(0, freed());
  second.removeAll();
  collect();
  EXPECT_EQ(1, freed());
}

}  // namespace
