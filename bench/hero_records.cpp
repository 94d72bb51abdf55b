// The display records of 200 heroes built by the hero model, their stats
// through the hero formula script, against calling the same script's
// functions (init and the three stats of each hero) by bare lua_pcall.
#include <cstdio>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "support/script/LuaEngineFixture.h"
#include "support/table/TableWriter.h"

using namespace zelframe;

namespace {

const int kHeroes = 200;
const int kGenerals = 20;
const char* const kScript =
    "HeroFormular = {}\n"
    "local hero = 0\n"
    "function HeroFormular.init(id) hero = id; return true end\n"
    "local function grow(base) return base + (hero % 50) * 1.5 end\n"
    "function HeroFormular.getHeroAttack() return grow(120) end\n"
    "function HeroFormular.getHeroDefence() return grow(80) end\n"
    "function HeroFormular.getHeroHP() return grow(900) end\n";

}  // namespace

int main() {
  if (!zelbench::wanted("hero-records")) return 0;
  zeltest::LuaEngineFixture lua;
  zeltest::TableRoot tables;
  const std::string scripts = tables.root() + "../Script/";
  std::filesystem::create_directories(scripts);
  zeltest::writeScript(scripts + "HeroFormular.lua", kScript, zeltest::ScriptForm::kPlain);
  zeltest::TableRows<ClientDataTable::TDGeneral> generals;
  for (int g = 1; g <= kGenerals; ++g) {
    GameDBConfigProto::TGeneral row;
    row.iID = g;
    row.sName = "general" + std::to_string(g);
    row.iQuality = g % 4;
    row.iClass = g % 4;
    row.iIcon = g;
    generals[g] = row;
  }
  tables.writeRangeFile<ClientDataTable::TDGeneral>("general/", 1, 999, generals);
  std::vector<GameSvrClientProto::TGameHeroInfo>& heroes =
      DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo;
  for (int i = 0; i < kHeroes; ++i) {
    GameSvrClientProto::TGameHeroInfo h;
    h.iID = 1000 + i;
    h.iHeroID = 1 + i % kGenerals;
    h.iLevel = 1 + i % 60;
    heroes.push_back(h);
  }
  const int kRounds = 50;
  long sink = 0;
  double records;
  {
    HeroModel model;
    records = zelbench::bestSeconds([&] {
      for (int r = 0; r < kRounds; ++r) {
        model.convertWyz2UiData(nullptr);
        sink += model.getHeroParamList().back()->getAttack();
      }
    });
  }
  lua_State* L = lua.L();
  const char* const stats[] = {"getHeroAttack", "getHeroDefence", "getHeroHP"};
  double bare = zelbench::bestSeconds([&] {
    for (int r = 0; r < kRounds; ++r) {
      for (int i = 0; i < kHeroes; ++i) {
        lua_getglobal(L, "HeroFormular");
        lua_getfield(L, -1, "init");
        lua_pushnumber(L, 1000 + i);
        if (lua_pcall(L, 1, 1, 0) == 0) sink += lua_toboolean(L, -1);
        lua_pop(L, 1);
        for (const char* f : stats) {
          lua_getfield(L, -1, f);
          if (lua_pcall(L, 0, 1, 0) == 0) sink += long(lua_tonumber(L, -1));
          lua_pop(L, 1);
        }
        lua_pop(L, 1);
      }
    }
  });
  if (sink == 42) std::printf("\n");
  zelbench::report("hero-records", records * 1e6 / (kRounds * kHeroes), "us/hero", records / bare,
                   "bare lua_pcall of the formulas");
  FormularHolder::destroyInstance();
  DataCenter::destroy();
  DBSearcher::destroyInstance();
  return 0;
}
