// A handler that deletes the object whose call told it: the engine's member
// function that ran the handler, and the dispatch above it, go on with the
// object after the handler returns. The delete ends the object's boxes at
// once and leaves its destruction to the frame's deferred deletion, so
// nothing runs on in freed memory (under AddressSanitizer a use of freed
// memory fails the run). Each object counts its destruction in `freed`.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "support/script/LuaEngineFixture.h"

namespace {

using zelframe::SystemManager;

// `finish(o)` is what each handler ends with: it deletes o and notes what
// the box said right after and how many destructions had run by then. An
// event told to an ended object is counted in `toldEnded`.
const char kPrelude[] =
    "freed = 0 toldEnded = 0 ended = nil freedInCall = nil\n"
    "function counted(o)\n"
    "  o:setScriptHandlerComponentEvent(function(_, e)\n"
    "    if e == COMPONENT_DESTRUCTED then freed = freed + 1\n"
    "    elseif ended ~= nil then toldEnded = toldEnded + 1 end\n"
    "  end)\n"
    "  return o\n"
    "end\n"
    "function finish(o)\n"
    "  o:delete()\n"
    "  local ok, err = pcall(function() return o:getX() end)\n"
    "  ended = not ok and tostring(err):find(\"invalid 'self'\", 1, true) ~= nil\n"
    "  freedInCall = freed\n"
    "  return true\n"
    "end\n"
    "-- Deletes o when told `event`, after `detach(o)` took it off its holder.\n"
    "detach = function() end\n"
    "function deletingOn(o, event)\n"
    "  o:setScriptHandlerComponentEvent(function(s, e)\n"
    "    if e == COMPONENT_DESTRUCTED then freed = freed + 1\n"
    "    elseif ended ~= nil then toldEnded = toldEnded + 1\n"
    "    elseif e == event then detach(s) return finish(s) end\n"
    "  end)\n"
    "  return o\n"
    "end\n";

class DeleteInOwnCall : public ::testing::Test {
 public:
  // Made before the engine: objects left queued go with it, after the state.
  SystemManager sys;
  zeltest::LuaEngineFixture lua;
  void SetUp() override {
    lua.setGlobal("sys", &sys, "SystemManager");
    lua.run(kPrelude);
  }
};

// One case per kind of handler, told from a call a script made on the object
// and from the engine's own dispatch (a touch or key from the host, the
// frame's handle and paint). Each handler deletes the object that its call
// runs for; before, the call went on in the freed object.
TEST_F(DeleteInOwnCall, AHandlerDeletingItsObjectLeavesItToTheFrame) {
  struct Case {
    const char* name;
    const char* setUp;
    std::function<void(DeleteInOwnCall&)> tell;
  };
  auto script = [](const char* code) { return [code](DeleteInOwnCall& t) { t.lua.run(code); }; };
  // A tap of the host at (5, 5), and one frame's handling.
  auto tap = [](DeleteInOwnCall& t) {
    t.sys.touchEventDown(5, 5);
    t.sys.touchEventUp(5, 5);
  };
  auto frame = [](DeleteInOwnCall& t) { t.sys.handle(0); };
  const Case cases[] = {
      {"touch up from a script", "it = deletingOn(Window(), COMPONENT_TOUCH_UP)",
       script("it:touchEventUp(1, 1)")},
      {"shown notice from a script", "it = deletingOn(Window(), COMPONENT_SHOW_NOTIFY)",
       script("it:showNotify()")},
      {"click callback from a script",
       "it = counted(Window()) it:setMapFireToAction(true) it:setHavaTouchFocus(true)"
       " it:setScriptHandlerItemActionCallback(finish)",
       script("it:touchEventUp(1, 1)")},
      {"the listener's item action from a script",
       "it = counted(Window()) listener = Window() it:setActionListener(listener)"
       " it:setMapFireToAction(true) it:setHavaTouchFocus(true)"
       " listener:setScriptHandlerItemAction(function(source) return finish(source) end)",
       script("it:touchEventUp(1, 1)")},
      {"touch up from the host",
       "it = deletingOn(Window(), COMPONENT_TOUCH_UP) it:setSize(100, 100) sys:addPopComponent(it)"
       " detach = function(o) sys:removePopComponent(o) end",
       tap},
      {"key from the host",
       "it = deletingOn(Window(), COMPONENT_KEY_PRESSED) sys:append(it)"
       " detach = function(o) sys:remove(o) end",
       [](DeleteInOwnCall& t) { t.sys.keyPressed(65); }},
      {"slider change from the host's touch",
       "it = counted(Slider(nil, nil, nil)) it:setSize(100, 20) sys:append(it) local told = 0"
       " it:setScriptHandlerOnSliderChange(function(o) told = told + 1"
       "   if told == 2 then sys:remove(o) finish(o) end end)",
       tap},
      {"handle from the frame",
       "it = counted(Window()) sys:append(it)"
       " it:setScriptHandlerHandle(function(o) sys:remove(o) finish(o) end)",
       frame},
      {"a timer's handle from the frame",
       "it = counted(Timer()) sys:append(it)"
       " it:setScriptHandlerHandle(function(o) sys:remove(o) finish(o) end)",
       frame},
      {"paint from the frame",
       "it = counted(Window()) sys:append(it)"
       " it:setScriptHandlerPaint(function(o) sys:remove(o) finish(o) end)",
       [](DeleteInOwnCall& t) { t.sys.draw(); }},
      {"a timer's tick told to its listener's item action",
       "listener = Window() sys:append(listener) it = counted(Timer()) it:setActionListener(listener)"
       " it:start(0, 2)"
       " listener:setScriptHandlerItemAction(function(source) source:close() return finish(source) end)",
       frame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lua.run(std::string("freed = 0 toldEnded = 0 ended = nil freedInCall = nil detach = function() end ") +
            c.setUp);
    c.tell(*this);
    // Ended at once, told nothing more, destroyed only by the frame's
    // deferred deletion.
    lua.run(
        "assert(ended == true, 'the box still reads as the object') assert(freedInCall == 0)"
        " assert(toldEnded == 0, 'an ended object was told ' .. toldEnded .. ' events')");
    SystemManager::gc();
    EXPECT_EQ(1, lua.number("freed"));
    lua.run("it = nil listener = nil");
  }
}

// A script's gc from inside the handler frees nothing still in use; the
// frame's own does.
TEST_F(DeleteInOwnCall, AScriptsGcInsideTheCallWaitsForTheFrame) {
  lua.run(
      "it = counted(Window()) it:setScriptHandlerItemActionCallback(function(o) finish(o) sys:gc()"
      " freedAfterGc = freed end) it:setMapFireToAction(true) it:setHavaTouchFocus(true)"
      " it:touchEventUp(1, 1)");
  EXPECT_EQ(0, lua.number("freedAfterGc"));
  sys.handle(0);
  EXPECT_EQ(1, lua.number("freed"));
}

// Outside the object's own calls a delete still destroys it at once, from
// a chunk as from a handler of another object.
TEST_F(DeleteInOwnCall, ADeleteOutsideTheObjectsCallsDestroysItAtOnce) {
  lua.run("it = counted(Window()) it:delete() assert(freed == 1)");
  lua.run(
      "freed = 0 it = counted(Window()) other = Window()"
      " other:setScriptHandlerComponentEvent(function(_, e)"
      "   if e == COMPONENT_SHOW_NOTIFY then it:delete() freedInCall = freed end end)"
      " other:showNotify() assert(freedInCall == 1) other = nil");
}

}  // namespace
