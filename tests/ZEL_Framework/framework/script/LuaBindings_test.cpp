// The conventions of the generated binding module, on real generated code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "lua.h"
#include "support/script/LuaEngineFixture.h"
#include "tolua++.h"

using zeltest::LuaEngineFixture;

namespace {

class LuaBindingsTest : public ::testing::Test {
 protected:
  LuaEngineFixture lua;
  // The message of the error the code raises, without the position the
  // runtime puts in front.
  std::string errorOf(const std::string& code) {
    lua.run("ok, err = pcall(function() " + code +
            " end) "
            "if type(err) == 'string' then err = err:gsub('^%[string \".-\"%]:%d+: ', '') end");
    return lua.isNil("err") ? std::string("<no error>") : lua.string("err");
  }
};

TEST_F(LuaBindingsTest, OverloadsFallBackDownTheChain) {
  lua.run(
      "r1 = orect(1, 2, 3, 4)\n"
      "r2 = orect(opoint(1, 2), osize(3, 4))\n"
      "r3 = orect(opoint(1, 2), opoint(7, 8))\n"
      "r4 = orect()\n"
      "a = {r1.iax, r1.iby, r2.ibx, r2.iby, r3.ibx, r3.iby, r4.ibx}\n"
      "s = table.concat(a, ',')");
  EXPECT_EQ("1,4,4,6,7,8,0", lua.string("s"));
  lua.run("r = orect(0, 0, 10, 10) in1 = r:Contains(10, 10) in2 = r:Contains(opoint(11, 0))");
  lua.run("assert(in1 == true and in2 == false)");
}

TEST_F(LuaBindingsTest, ErrorMessagesAreThoseOfTheRuntime) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"local p = opoint(1, 2) p:setxy(1, 2, 3)",
       "error in function 'setxy'.\n     argument #4 is 'number'; '[no object]' expected.\n"},
      {"local p = opoint(1, 2) p:setxy('a', 2)",
       "error in function 'setxy'.\n     argument #2 is 'string'; 'number' expected.\n"},
      {"opoint.setxy(nil, 1, 2)", "invalid 'self' in function 'setxy'"},
      {"local p = opoint(1, 2) p.ix = 'a'",
       "invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
      // No overload matches: the error names the first failing argument of overload 00.
      {"orect('x')", "error in function 'new'.\n     argument #2 is 'string'; '[no object]' expected.\n"},
      {"local p = opoint(1, 2) p:delete(1)",
       "error in function 'delete'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
      {"held:setScriptHandlerComponentEvent(5)",
       "error in function 'setScriptHandlerComponentEvent'.\n     argument #2 is 'number'; '[not function]' "
       "expected.\n"},
  };
  zelframe::Component c;
  lua.setGlobal("held", &c, "Component");
  for (const Case& k : cases) EXPECT_EQ(k.message, errorOf(k.code)) << k.code;
}

// A class function called on its own class table passes, on any other
// table it fails, also once the right table passed before.
TEST_F(LuaBindingsTest, ClassFunctionsTakeOnlyTheirOwnClassTable) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"ZCMoveBy:create(1, opoint(1, 2))", "<no error>"},
      {"ZCMoveBy.create(ZCRotateBy, 1, opoint(1, 2))",
       "error in function 'create'.\n     argument #1 is 'class ZCRotateBy'; 'ZCMoveBy' expected.\n"},
      {"ZCMoveBy.create(ZCAction, 1, opoint(1, 2))",
       "error in function 'create'.\n     argument #1 is 'class ZCAction'; 'ZCMoveBy' expected.\n"},
      {"ZCMoveBy.create({}, 1, opoint(1, 2))",
       "error in function 'create'.\n     argument #1 is 'table'; 'ZCMoveBy' expected.\n"},
      {"ZCMoveBy:create(1, opoint(1, 2))", "<no error>"},
      {"ZCRotateBy:create(1, 90)", "<no error>"},
      {"ZCRotateBy.create(ZCMoveBy, 1, 90)",
       "error in function 'create'.\n     argument #1 is 'class ZCMoveBy'; 'ZCRotateBy' expected.\n"},
  };
  for (const Case& k : cases) EXPECT_EQ(k.message, errorOf(k.code)) << k.code;
}

TEST_F(LuaBindingsTest, CallAndNewLocalAreCollectedNewIsNot) {
  lua.run("p = opoint(5, 6) q = opoint:new(5, 6) same = p:equals(q) q:delete()");
  lua.run("assert(same == true and p.ix == 5 and p.iy == 6)");
  lua.run("v = opoint:new_local() v:setxy(2, 3) x = v.ix");
  EXPECT_EQ(2, lua.number("x"));
}

TEST_F(LuaBindingsTest, VectorsAreZeroBasedAndCheckTheirBounds) {
  lua.run(
      "v = vector_int_() v:push_back(7) v:push_back(8) v[1] = 9\n"
      "a, b, n = v[0], v[1], v:size()");
  EXPECT_EQ(7, lua.number("a"));
  EXPECT_EQ(9, lua.number("b"));
  EXPECT_EQ(2, lua.number("n"));
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"local v = vector_int_() v:push_back(1) return v[1]", "vector index 1 out of range (size 1)"},
      {"local v = vector_int_() return v[-1]", "vector index -1 out of range (size 0)"},
      {"local v = vector_string_() v[0] = 'a'", "vector index 0 out of range (size 0)"},
      {"local v = vector_string_() v:pop_back()", "pop_back on an empty vector"},
      {"local v = vector_Component__() v:push_back(held) v:pop_back() v:pop_back()",
       "pop_back on an empty vector"},
  };
  zelframe::Component c;
  lua.setGlobal("held", &c, "Component");
  for (const Case& k : cases) EXPECT_EQ(k.message, errorOf(k.code)) << k.code;
  lua.run("s = vector_string_() s:push_back('x') e = s:empty() t = s[0]");
  EXPECT_EQ("x", lua.string("t"));
}

TEST_F(LuaBindingsTest, ConstantsAndTheClassTree) {
  lua.run("t = {COMPONENT_DESTRUCTED, COMPONENT_TOUCH_DOWN, COMPONENT_HIDE_NOTIFY}");
  lua.run("s = table.concat(t, ',')");
  EXPECT_EQ("0,3,7", lua.string("s"));
  zelframe::Component c;
  lua.setGlobal("held", &c, "Component");
  // Base methods reach a Component; Component has no constructor.
  lua.run("id = held:getObjectID() hasNew = (Component.new ~= nil)");
  EXPECT_EQ(c.getObjectID(), static_cast<unsigned>(lua.number("id")));
  lua.run("assert(hasNew == false)");
}

TEST_F(LuaBindingsTest, ObjectsComeBackAsTheSameUserdata) {
  zelframe::Component parent;
  zelframe::Component* child = new zelframe::Component();
  parent.append(child);
  lua.setGlobal("parent", &parent, "Component");
  lua.run("same = rawequal(parent:getComponent(0), parent:getComponent(0))");
  lua.run("assert(same)");
  parent.removeAll();
  delete child;
}

// Every class's index metamethod is the fast one; for each kind of key it
// gives what tolua's own (kept as its first upvalue) gives.
TEST_F(LuaBindingsTest, TheFastIndexFindsWhatToluasOwnFinds) {
  zelframe::Window window;
  lua.setGlobal("window", &window, "Window");
  lua_pushcfunction(lua.L(), [](lua_State* L) {
    if (!lua_getupvalue(L, 1, 1)) lua_pushnil(L);
    return 1;
  });
  lua_setglobal(lua.L(), "ownIndex");
  lua.run(
      "function same(o, k)\n"
      "  local f = getmetatable(o).__index\n"
      "  local own = ownIndex(f)\n"
      "  if type(own) ~= 'function' or own == f then return 'no own index' end\n"
      "  local a, b = f(o, k), own(o, k)\n"
      "  if type(a) == 'userdata' and type(b) == 'userdata' then return tolua.type(a) == tolua.type(b) end\n"
      "  return rawequal(a, b) or (a ~= a and b ~= b)\n"
      "end\n"
      "r = orect(1, 2, 3, 4) v = vector_int_() v:push_back(7) v:push_back(9)\n"
      "window.note = 'peer'\n"
      // A class without element access reads no numeric key, whatever
      // its class table holds.
      "rawset(orect, 1, 'one') rawset(orect, '2', 'two')\n"
      "cases = {{r, 1}, {r, '2'},\n"
      "  {window, 'getObjectID'}, {window, 'append'}, {window, 'note'}, {window, 'nothing'},\n"
      "  {window, '__index'}, {window, 1}, {window, 'inf'}, {window, 'nan'}, {r, 'iax'}, {r, 'Contains'},\n"
      "  {r, 'iby'}, {r, 'missing'}, {v, 0}, {v, 1}, {v, '1'}, {v, 'size'}, {v, 'i'}}\n"
      "failed = {}\n"
      "for i, c in ipairs(cases) do\n"
      "  local ok, res = pcall(same, c[1], c[2])\n"
      "  if res ~= true then failed[#failed + 1] = i .. ':' .. tostring(c[2]) .. '=' .. tostring(res) end\n"
      "end\n"
      "failed = table.concat(failed, ' ')");
  EXPECT_EQ("", lua.string("failed"));
  lua.run("second = v[1] note = window.note");
  EXPECT_EQ(9, lua.number("second"));
  EXPECT_EQ("peer", lua.string("note"));
  // An entry set by rawset on the box's own class, after its base's key of
  // that name was read, is found first; rawset answers as the runtime's.
  lua.run(
      "local read = window:getObjectID()\n"
      "shadow = function() return 'shadowed' end\n"
      "same_table = tostring(rawset(Window, 'getObjectID', shadow) == Window)\n"
      "shadowed = tostring(window:getObjectID() == 'shadowed' and same(window, 'getObjectID'))\n"
      "refused = select(2, pcall(rawset, 1, 2, 3))");
  EXPECT_EQ("true", lua.string("same_table"));
  EXPECT_EQ("true", lua.string("shadowed"));
  EXPECT_NE(std::string::npos, lua.string("refused").find("table expected, got number"));
}

// A box that tolua's own push made for an engine object (as a module that
// pushes it directly does) is cleared by the object's death once a binding
// has handed the object out again through it.
TEST_F(LuaBindingsTest, ABoxOfToluasOwnPushIsClearedOnceABindingHandsItsObjectOut) {
  struct Case {
    const char* what;
    const char* handOut;  // a binding that returns the object `x` names
    const char* use;      // a member call on `x`
  };
  zelframe::Window parent;
  zelframe::ZelNode node;
  lua.setGlobal("parent", &parent, "Window");
  lua.setGlobal("node", &node, "ZelNode");
  const Case cases[] = {
      {"a child read back from its parent", "parent:getComponent(0)", "x:getX()"},
      {"an action run by a node", "node:runAction(x)", "x:getTag()"},
  };
  for (const Case& c : cases) {
    std::function<void()> drop;
    if (c.handOut[0] == 'p') {
      auto* child = new zelframe::Window();
      parent.append(child);
      tolua_pushusertype(lua.L(), child, "Window");
      drop = [&parent, child] {
        parent.removeAll();
        delete child;
      };
    } else {
      zelframe::ZCAction* action = zelframe::ZCMoveBy::create(1, zelframe::opoint(1, 2));
      tolua_pushusertype(lua.L(), action, "ZCMoveBy");
      drop = [&node, action] {
        node.remvoveAllActions();
        delete action;
      };
    }
    lua_setglobal(lua.L(), "x");
    lua.run(std::string("same = tostring(rawequal(") + c.handOut + ", x))");
    EXPECT_EQ("true", lua.string("same")) << c.what;
    drop();
    EXPECT_NE(std::string::npos, errorOf(c.use).find("invalid 'self'")) << c.what;
    lua.run("x = nil");
  }
}

// The notes of pushed objects are one table that their deaths take entries
// out of: whatever the order of deaths, each later death still finds its
// object's note and clears its box.
TEST_F(LuaBindingsTest, EachDeathClearsItsBoxWhateverDiedBefore) {
  const int count = 3000;
  zelframe::Window root;
  std::vector<zelframe::Window*> kids;
  for (int i = 0; i < count; ++i) {
    kids.push_back(new zelframe::Window());
    root.append(kids.back());
  }
  lua.setGlobal("root", &root, "Window");
  lua.run("kids = {} for i = 0, root:getComponentsCount() - 1 do kids[i] = root:getComponent(i) end");
  lua_pushcfunction(lua.L(), [](lua_State* L) {
    lua_pushboolean(L, lua_type(L, 1) == LUA_TUSERDATA && !*static_cast<void**>(lua_touserdata(L, 1)));
    return 1;
  });
  lua_setglobal(lua.L(), "cleared");
  root.removeAll();
  // Deaths in three orders: every third from the end, then scattered, then the rest.
  std::vector<int> order;
  for (int i = count - 1; i >= 0; i -= 3) order.push_back(i);
  for (int i = 0; i < count; ++i)
    if (i % 3 != 2 && (i * 7919) % 5 == 0) order.push_back(i);
  for (int i = 0; i < count; ++i)
    if (i % 3 != 2 && (i * 7919) % 5 != 0) order.push_back(i);
  ASSERT_EQ(static_cast<size_t>(count), order.size());
  std::string dead(count, '0');
  for (size_t n = 0; n < order.size(); ++n) {
    delete kids[order[n]];
    dead[order[n]] = '1';
    if (n % 500 != 499 && n + 1 != order.size()) continue;
    lua.run(
        "seen = {} for i = 0, #kids do seen[#seen + 1] = cleared(kids[i]) and '1' or '0' end"
        " seen = table.concat(seen)");
    ASSERT_EQ(dead, lua.string("seen")) << "after " << n + 1 << " deaths";
  }
}

}  // namespace
