// A script reading five fields of each of 200 hero records through the
// hero model's list (the data-model module's bindings), against the same
// reads from plain Lua tables that hold the same values. The warm figure's
// walks reuse the boxes the first walk made; the first
// (script-model-read-first) is a walk over a model no script has walked
// (the best of three), against the same reference. The floor's first walk
// boxes each record's table as it reads it first.
// And the same walks through a binding made by hand for this one shape
// (script-model-read-hand-made).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "script_index_floor.h"
#include "script_model_hand.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "support/script/LuaEngineFixture.h"
#include "support/table/TableWriter.h"
#include "tolua++.h"

using namespace zelframe;

namespace {

const int kModelReadHeroes = 200;
const char* const kModelReadFormula =
    "HeroFormular = {}\n"
    "function HeroFormular.init(id) return true end\n"
    "function HeroFormular.getHeroAttack() return 120 end\n"
    "function HeroFormular.getHeroDefence() return 80 end\n"
    "function HeroFormular.getHeroHP() return 900 end\n";
const char* const kModelReadScript =
    "function readModel(model)\n"
    "  local list, sum = model:getHeroParamList(), 0\n"
    "  for i = 0, list:size() - 1 do\n"
    "    local h = list[i]\n"
    "    sum = sum + h.gHeroID + h.heroID + h.level + h.category + h.experience\n"
    "  end\n"
    "  return sum\n"
    "end\n"
    "function readPlain(list)\n"
    "  local sum = 0\n"
    "  for i = 1, #list do\n"
    "    local h = list[i]\n"
    "    sum = sum + h.gHeroID + h.heroID + h.level + h.category + h.experience\n"
    "  end\n"
    "  return sum\n"
    "end\n"
    "function copyPlain(model)\n"
    "  local list, out = model:getHeroParamList(), {}\n"
    "  for i = 0, list:size() - 1 do\n"
    "    local h = list[i]\n"
    "    out[#out + 1] = {gHeroID = h.gHeroID, heroID = h.heroID, level = h.level, category = h.category,\n"
    "                     experience = h.experience}\n"
    "  end\n"
    "  return out\n"
    "end\n";

}  // namespace

int main() {
  if (!zelbench::wanted("script-model-read")) return 0;
  zeltest::LuaEngineFixture lua;
  zeltest::TableRoot tables;
  const std::string scripts = tables.root() + "../Script/";
  std::filesystem::create_directories(scripts);
  zeltest::writeScript(scripts + "HeroFormular.lua", kModelReadFormula, zeltest::ScriptForm::kPlain);
  zeltest::TableRows<ClientDataTable::TDGeneral> generals;
  for (int g = 1; g <= 20; ++g) {
    GameDBConfigProto::TGeneral row;
    row.iID = g;
    row.sName = "general" + std::to_string(g);
    row.iQuality = g % 4;
    generals[g] = row;
  }
  tables.writeRangeFile<ClientDataTable::TDGeneral>("general/", 1, 999, generals);
  std::vector<GameSvrClientProto::TGameHeroInfo>& heroes =
      DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo;
  for (int i = 0; i < kModelReadHeroes; ++i) {
    GameSvrClientProto::TGameHeroInfo h;
    h.iID = 1000 + i;
    h.iHeroID = 1 + i % 20;
    h.iLevel = 1 + i % 60;
    h.iExperienceValue = i;
    heroes.push_back(h);
  }
  lua_State* L = lua.L();
  tolua_VarnokProtocol_open(L);
  tolua_VarnokDataCenter_open(L);
  tolua_VarnokDataModel_open(L);
  tolua_Varnok_open(L);
  double model = 0, plain = 0, floor = 0, floorFirst = 0, first = 1e30, hand = 0, handFirst = 0;
  {
    HeroModel heros;
    heros.convertWyz2UiData(nullptr);
    tolua_pushusertype(L, &heros, "HeroModel");
    lua_setglobal(L, "heros");
    if (luaL_dostring(L, kModelReadScript) != 0)
      return zelbench::missing("script-model-read", lua_tostring(L, -1));
    // As the engine collects after each chunk it runs.
    lua_gc(L, LUA_GCCOLLECT, 0);
    // Models held at once, so that none is boxed at another's address.
    HeroModel fresh[3];
    for (HeroModel& f : fresh) {
      f.convertWyz2UiData(nullptr);
      lua_getglobal(L, "readModel");
      tolua_pushusertype(L, &f, "HeroModel");
      const auto t0 = std::chrono::steady_clock::now();
      const bool ran = lua_pcall(L, 1, 1, 0) == 0;
      first = std::min(first, zelbench::msSince(t0) / 1000);
      if (!ran) return zelbench::missing("script-model-read-first", lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    if (luaL_dostring(L, "plain = copyPlain(heros)") != 0)
      return zelbench::missing("script-model-read", lua_tostring(L, -1));
    const int kRounds = 200;
    double sums[2] = {0, 0};
    auto reads = [&](const char* function, const char* argument, double* sum) {
      for (int r = 0; r < kRounds; ++r) {
        lua_getglobal(L, function);
        lua_getglobal(L, argument);
        if (lua_pcall(L, 1, 1, 0) == 0) *sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
      }
    };
    model = zelbench::bestSeconds([&] { reads("readModel", "heros", &sums[0]); }) / kRounds;
    plain = zelbench::bestSeconds([&] { reads("readPlain", "plain", &sums[1]); }) / kRounds;
    if (sums[0] != sums[1] || sums[0] == 0)
      return zelbench::missing("script-model-read", "the two reads differ");
    double floorSum = 0;
    if (zelbench::openIndexFloor(L) && luaL_dostring(L, "floor = boxed(plain)") == 0)
      floor = zelbench::bestSeconds([&] { reads("readPlain", "floor", &floorSum); }) / kRounds;
    if (floorSum != sums[1]) floor = 0;
    // The floor's first walk, against one walk's sum over the plain tables.
    lua_getglobal(L, "readPlain");
    lua_getglobal(L, "plain");
    const double oneSum = lua_pcall(L, 1, 1, 0) == 0 ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    double floorFirstSum = 0;
    if (floor > 0) floorFirst = zelbench::floorFirstWalk(L, "readPlain", &floorFirstSum);
    if (floorFirstSum != oneSum) floorFirst = 0;
    // The binding made by hand for this shape, over the same model: its
    // first walks, then its warm walks over the boxes its last one made.
    zelbench::hand::model::open(L, &heros);
    double handFirstSum = 0, handSum = 0;
    handFirst = zelbench::firstWalkOver(L, "readModel", "handModel()", &handFirstSum);
    if (handFirstSum != oneSum) handFirst = 0;
    luaL_dostring(L, "hand = handModel(); readModel(hand)");
    lua_gc(L, LUA_GCCOLLECT, 0);
    hand = zelbench::bestSeconds([&] { reads("readModel", "hand", &handSum); }) / kRounds;
    if (handSum != sums[1]) hand = 0;
    luaL_dostring(L, "heros, plain, floor, hand = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
  auto reportWalk = [&](const std::string& suffix, double warm, double firstWalk, const std::string& how,
                        const std::string& firstHow) {
    zelbench::reportWalks("script-model-read", suffix, warm, firstWalk, plain, 1e6 / kModelReadHeroes,
                          "us/hero", "the same reads from plain Lua tables", how, firstHow);
  };
  reportWalk("", model, first, "", "");
  const std::string floorHow = "each read one call of a bare C index";
  reportWalk("-c-index-floor", floor, floorFirst, floorHow,
             floorHow + ", each table boxed on its first read");
  const std::string handHow = "through a binding made by hand for this shape";
  reportWalk("-hand-made", hand, handFirst, handHow, handHow + ", its boxes made in the walk");
  FormularHolder::destroyInstance();
  DataCenter::destroy();
  DBSearcher::destroyInstance();
  return 0;
}
