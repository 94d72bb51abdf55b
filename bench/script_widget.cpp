// A script setting an ImageNumber's number 1,000 times through the game
// bindings (the client's own start on the demo set opens them), against the
// same 1,000 native calls on the same image, package and glyph sprite.
#include <algorithm>
#include <lua.hpp>
#include <string>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/Actions/NumberAction.h"
#include "client/Scene/Util/ImageNumber.h"
#include "tolua++.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

const int kWidgetSets = 1000;
const int kWidgetRounds = 5;
const char* const kWidgetPackage = "FightRes.pakx";
const char* const kWidgetScript =
    "function setNumbers(image, project, sprite)\n"
    "  for i = 1, 1000 do image:setNumberComp(i, project, sprite) end\n"
    "  return image\n"
    "end\n";

}  // namespace

int main() {
  if (!zelbench::wanted("script-widget")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("script-widget", stage.error());
  auto* engine = dynamic_cast<ZCLuaEngine*>(ZCScriptEngineManager::sharedManager()->getScriptEngine());
  if (!engine) return zelbench::missing("script-widget", "no script engine after the start");
  lua_State* L = engine->getLuaState();
  CProject* project = ResManager::sharedInstance()->loadRes(kWidgetPackage);
  if (!project) return zelbench::missing("script-widget", "no FightRes.pakx in the demo set");
  const int sprite = NumberAction::kCriticalHealSprite;
  ImageNumber image;
  image.setNumberComp(1, project, sprite, true);
  if (image.getDigitCount() == 0) return zelbench::missing("script-widget", "the glyph sprite has no digits");
  if (luaL_dostring(L, kWidgetScript) != 0) return zelbench::missing("script-widget", lua_tostring(L, -1));
  tolua_pushusertype(L, &image, "ImageNumber");
  lua_setglobal(L, "benchImage");
  tolua_pushusertype(L, project, "CProject");
  lua_setglobal(L, "benchProject");
  bool failed = false;
  auto scriptSets = [&] {
    lua_getglobal(L, "setNumbers");
    lua_getglobal(L, "benchImage");
    lua_getglobal(L, "benchProject");
    lua_pushinteger(L, sprite);
    if (lua_pcall(L, 3, 1, 0) != 0) failed = true;
    lua_pop(L, 1);
  };
  auto nativeSets = [&] {
    for (int i = 1; i <= kWidgetSets; ++i) image.setNumberComp(i, project, sprite, true);
  };
  // The two alternate, so that a busy spell of the machine falls on both;
  // the best round of each counts.
  double script = 1e30, native = 1e30;
  for (int round = 0; round < kWidgetRounds; ++round) {
    script = std::min(script, zelbench::bestSeconds(scriptSets));
    native = std::min(native, zelbench::bestSeconds(nativeSets));
  }
  if (failed || image.getNumber() != kWidgetSets)
    return zelbench::missing("script-widget", "the script's sets failed");
  zelbench::report("script-widget", script * 1e6 / kWidgetSets, "us/set", script / native,
                   "the same native calls");
  luaL_dostring(L, "benchImage, benchProject, setNumbers = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  ResManager::sharedInstance()->releaseRes(kWidgetPackage);
  return 0;
}
