// Lua scripts (beside this file, in lua/) that drive the engine's classes
// through the generated bindings, one script per class family.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "support/package/PackageWriter.h"
#include "support/script/LuaEngineFixture.h"
#include "tolua++.h"

namespace {

// What GetRealData's light userdata points to, for the scripts to compare.
int peekInt(lua_State* L) {
  lua_pushnumber(L, *static_cast<const int*>(lua_touserdata(L, 1)));
  return 1;
}
int peekString(lua_State* L) {
  lua_pushstring(L, static_cast<const char*>(lua_touserdata(L, 1)));
  return 1;
}
// A light userdata and the tolua++ box of an engine object: the same object?
int sameObject(lua_State* L) {
  void* address = lua_touserdata(L, 1);
  void** box = static_cast<void**>(lua_touserdata(L, 2));
  lua_pushboolean(L, address && box && *box == address);
  return 1;
}

// ctest names the source tree; by hand, the path the compiler saw (relative
// to the build folder) is tried.
std::string scriptDir() {
  if (const char* source = std::getenv("ZEL_SOURCE_DIR"))
    return std::string(source) + "/tests/ZEL_Framework/framework/script/lua/";
  std::string file(__FILE__);
  return file.substr(0, file.find_last_of('/')) + "/lua/";
}

std::string readScript(const std::string& name) {
  std::ifstream in(scriptDir() + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ScriptFamilyTest : public ::testing::Test {
 protected:
  zeltest::LuaEngineFixture lua;

  // Runs the script and every function of its `cases` table, each in its
  // own protected call; a failing case fails the test with its name.
  void runCases(const std::string& name) {
    std::string harness = readScript("harness.lua");
    std::string script = readScript(name);
    ASSERT_FALSE(harness.empty());
    ASSERT_FALSE(script.empty()) << scriptDir() + name;
    lua.run(harness);
    lua.run(script);
    lua.run(
        "names = {} for k in pairs(cases) do names[#names + 1] = k end table.sort(names)\n"
        "failures = {}\n"
        "for _, k in ipairs(names) do\n"
        "  local ok, err = pcall(cases[k])\n"
        "  if not ok then failures[#failures + 1] = k .. ': ' .. tostring(err) end\n"
        "  collectgarbage()\n"
        "end\n"
        "ran = #names report = table.concat(failures, '\\n')");
    EXPECT_GT(lua.number("ran"), 0) << name << " defines no cases";
    EXPECT_EQ("", lua.string("report")) << name;
  }
};

TEST_F(ScriptFamilyTest, GeometryObjectsContainersAndFiles) {
  lua.run("root = '" + lua.dirs().flash() + "/'");
  runCases("objects.lua");
}

TEST_F(ScriptFamilyTest, Vectors) {
  zelframe::Component held;
  lua.setGlobal("held", &held, "Component");
  runCases("vectors.lua");
}

TEST_F(ScriptFamilyTest, ActionManagerAndActions) {
  zelframe::Component* held = new zelframe::Component();
  held->setRunning(true);
  lua.setGlobal("held", held, "Component");
  runCases("actions.lua");
  held->remvoveAllActions();
  delete held;
}

TEST_F(ScriptFamilyTest, CompositeActionsTimersAndScheduler) {
  zelframe::Component* held = new zelframe::Component();
  held->setRunning(true);
  lua.setGlobal("held", held, "Component");
  runCases("scheduler.lua");
  held->remvoveAllActions();
  delete held;
}

TEST_F(ScriptFamilyTest, ComponentsAndWindows) { runCases("components.lua"); }

TEST_F(ScriptFamilyTest, ImageViewProgressAndSlider) { runCases("widgets.lua"); }

TEST_F(ScriptFamilyTest, StudioWindowsAndDialogs) {
  zelframe::SystemManager sys;
  const std::string path = "/res/Studio/board.pakx";
  zeltest::PackageWriter w(4, 2);
  zeltest::FileRec file;
  file.name = "red.png";
  w.addFile(file);
  ASSERT_TRUE(lua.dirs().putRes(path, "red.png", zeltest::tinyPng(16, 16, 0xFFFF0000)));
  zeltest::ClipRec clip;
  clip.w = 16;
  clip.h = 16;
  w.addClip(clip);
  zeltest::SceneRec scene;
  zeltest::MapRec grid;
  grid.chips = {zeltest::PackageWriter::mapChip(0)};
  grid.tileW = 16;
  grid.tileH = 16;
  grid.rows = 2;
  grid.cols = 2;
  grid.tiles = {0, 0, 0, 0};
  scene.layers = {grid};
  w.addScene(scene);
  ASSERT_TRUE(lua.dirs().put(w, path));
  lua.run("package = '" + path + "'");
  runCases("studio.lua");
}

TEST_F(ScriptFamilyTest, StudioPackageObjects) {
  zelframe::SystemManager sys;
  const std::string path = "/res/Studio/objects.pakx";
  // From 7.0 on an action may hold several layers.
  zeltest::PackageWriter w(7, 0);
  zeltest::FileRec file;
  file.name = "red.png";
  w.addFile(file);
  ASSERT_TRUE(lua.dirs().putRes(path, "red.png", zeltest::tinyPng(16, 16, 0xFFFF0000)));
  zeltest::ClipRec clip;
  clip.w = 16;
  clip.h = 16;
  w.addClip(clip);
  zeltest::FrameRec frame;
  frame.entries = {{0, 0, 0, false}};
  w.addFrame(frame);
  zeltest::ActionRec single, twoLayers;
  single.layers[0].keys = {{1, 0, false, false}, {2, 0, false, false}};
  twoLayers.layers = {single.layers[0], single.layers[0]};
  w.addAction(single);
  w.addAction(twoLayers);
  zeltest::SpriteRec sprite;
  sprite.actions = {0, 1};
  w.addSprite(sprite);
  zeltest::SceneRec scene;
  zeltest::MapRec grid;
  grid.chips = {zeltest::PackageWriter::mapChip(0)};
  grid.tileW = 16;
  grid.tileH = 16;
  grid.rows = 2;
  grid.cols = 2;
  grid.tiles = {0, 0, 0, 0};
  zeltest::MapRec sprites;
  sprites.layout = true;
  sprites.chips = {zeltest::PackageWriter::spriteChip(0)};
  sprites.entries = {{0, 10, 10}};
  scene.layers = {grid, sprites};
  w.addScene(scene);
  zeltest::TableRec heroes;
  heroes.name = "heroes";
  heroes.rows = 2;
  zeltest::Cell one, two, guan, zhang, low, high, first;
  one.value = 1;
  two.value = 2;
  guan.text = "Guan";
  zhang.text = "Zhang";
  low.value = -7;
  high.value = 3;
  first.value = 0;
  heroes.columns = {{"id", "int", {one, two}},
                    {"name", "String", {guan, zhang}},
                    {"power", "Value", {low, high}},
                    {"look", "Sprite", {first, first}},
                    {"way", "Path", {first, first}}};
  w.addTable(heroes);
  ASSERT_TRUE(lua.dirs().put(w, path));
  lua_register(lua.L(), "peek_int", peekInt);
  lua_register(lua.L(), "peek_string", peekString);
  lua_register(lua.L(), "same_object", sameObject);
  lua.run("package = '" + path + "'");
  runCases("studio_objects.lua");
}

TEST_F(ScriptFamilyTest, PlatformLogTimeAndSoundFunctions) {
  lua.run("root = '" + lua.dirs().flash() + "/'");
  lua.run("bundle = '" + lua.dirs().bundle() + "/'");
  runCases("platform.lua");
}

TEST_F(ScriptFamilyTest, RichTextAndTheSystemManager) { runCases("text.lua"); }

TEST_F(ScriptFamilyTest, ScrollPanelsListsTablesImageTextAndTimers) { runCases("scroll.lua"); }

TEST_F(ScriptFamilyTest, TextEditorAndTextItem) { runCases("edit.lua"); }

}  // namespace
