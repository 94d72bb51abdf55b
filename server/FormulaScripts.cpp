#include "server/FormulaScripts.h"

#include <json/json.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "server/DemoTables.h"

namespace zeltest {

extern const char* const kHeroTablesJson;
extern const char* const kEquipFormulaLua;
extern const char* const kSkillFormulaLua;
extern const char* const kRankStepsLua;

namespace formulas {

namespace {

namespace G = GameSvrClientProto;

// Stand-ins of the bindings the scripts call: the rows the data searcher
// finds, the records and the selection the formula objects hand over (their
// id lists counted from 0, as the bound vectors are).
const char* const kBindings = R"ZELGLUE(
local rows, levelExp = ZEL_ROWS, ZEL_LEVEL_EXP
local searcher = {}
function searcher:searchEquip(id) return rows.TDEquip[id] end
function searcher:searchRank(rank) return rows.TDRank[rank] end
function searcher:searchEquipLvl(level) return rows.TDEquipLevel[level] end
function searcher:searchSkill(id, level)
  if levelExp then
    if level < 1 or level > levelExp.top then return nil end
    return {iID = id, iLevel = level, iSkillExp = levelExp[level] or -1, fSword = 0}
  end
  local levels = rows.TDSkill[id]
  return levels and levels[level]
end
DBSearcher = {sharedInstance = function() return searcher end}

local function idList(ids)
  local list = {size = function() return #ids end}
  for i, id in ipairs(ids) do list[i - 1] = id end
  return list
end
local equip, skill, holder = {}, {}, {}
function equip:getEquipInfoByEquipId(id) return ZEL_RECORDS[id] end
function equip:getSelEquipIDList() return idList(ZEL_SELECTED) end
function skill:getSkillInfoById(id) return ZEL_RECORDS[id] end
function skill:getSelSkillIDList() return {vecGID = idList(ZEL_SELECTED)} end
function holder:getEquipFormular() return equip end
function holder:getSkillFormular() return skill end
FormularHolder = {shareInstance = function() return holder end}

function ZEL_equipEvolution(id)
  local piece = ZEL_RECORDS[id]
  if piece == nil or not EquipFormular.init(id) or not EquipFormular.initPreview() then return false end
  return true, EquipFormular.calcSelectEquipTotalExp(), EquipFormular.getEquipRankPreview(),
         EquipFormular.getEquipEvolutionPreview(), require("RankSteps").isTop("iEquipExp", piece.iEvolutionLevel)
end

function ZEL_skillEvolution(id)
  local s = ZEL_RECORDS[id]
  if s == nil or not SkillFormular.init(id) or not SkillFormular.initPreview(id) then return false end
  -- As the upgrade screen tells the top: no row for the next level.
  local top = searcher:searchSkill(s.iSkillID, s.iLevel + 1) == nil
  return true, SkillFormular.calcSelectSkillTotalExp(), SkillFormular.getSkillLevelPreview(),
         SkillFormular.getSkillExpPreview(), top
end
)ZELGLUE";

const Json::Value& heroTables() { return demotables::parsed(kHeroTablesJson); }

void pushJson(lua_State* L, const Json::Value& v) {
  if (v.isBool()) {
    lua_pushboolean(L, v.asBool());
  } else if (v.isNumeric()) {
    lua_pushnumber(L, v.asDouble());
  } else if (v.isString()) {
    lua_pushstring(L, v.asCString());
  } else if (v.isObject()) {
    lua_newtable(L);
    for (const std::string& name : v.getMemberNames()) {
      pushJson(L, v[name]);
      lua_setfield(L, -2, name.c_str());
    }
  } else {
    lua_pushnil(L);
  }
}

// ZEL_ROWS: the tables the scripts read, each row under its key fields.
void pushRows(lua_State* L) {
  lua_newtable(L);
  for (const char* type : {"TDEquip", "TDRank", "TDEquipLevel", "TDSkill"}) {
    lua_newtable(L);
    lua_setfield(L, -2, type);
  }
  for (const Json::Value& t : heroTables()["tables"]) {
    const std::string type = t["type"].asString();
    const char* key = type == "TDEquipLevel" ? "iLvl" : "iID";
    if (type != "TDEquip" && type != "TDRank" && type != "TDEquipLevel" && type != "TDSkill") continue;
    lua_getfield(L, -1, type.c_str());
    for (const Json::Value& row : t["rows"]) {
      if (!row[key].isInt()) continue;
      lua_pushinteger(L, row[key].asInt());
      if (type == "TDSkill") {
        // Levels of one skill under its id.
        lua_pushvalue(L, -1);
        lua_gettable(L, -3);
        if (lua_isnil(L, -1)) {
          lua_pop(L, 1);
          lua_newtable(L);
          lua_pushvalue(L, -2);
          lua_pushvalue(L, -2);
          lua_settable(L, -5);
        }
        lua_remove(L, -2);
        lua_pushinteger(L, row["iLevel"].asInt());
        pushJson(L, row);
        lua_settable(L, -3);
        lua_pop(L, 1);
        continue;
      }
      pushJson(L, row);
      lua_settable(L, -3);
    }
    lua_pop(L, 1);
  }
  lua_setglobal(L, "ZEL_ROWS");
}

void setNumber(lua_State* L, const char* name, double value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, name);
}

void pushIds(lua_State* L, const std::vector<int>& ids) {
  lua_newtable(L);
  for (size_t i = 0; i < ids.size(); ++i) {
    lua_pushinteger(L, ids[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
}

bool run(lua_State* L, const char* text, const char* name, std::string* error) {
  if (luaL_loadbuffer(L, text, std::char_traits<char>::length(text), name) != 0 ||
      lua_pcall(L, 0, 0, 0) != 0) {
    *error = std::string(name) + ": " + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    lua_pop(L, 1);
    return false;
  }
  return true;
}

struct State {
  lua_State* L = luaL_newstate();
  ~State() {
    if (L) lua_close(L);
  }
};

// Loads RankSteps (for require), the bindings' stand-ins and the script, then
// calls `function`(target); the records must be set as ZEL_RECORDS.
Climb climb(State& s, const char* script, const char* scriptName, const char* function, int target) {
  Climb out;
  lua_State* L = s.L;
  if (!L) {
    out.error = "no Lua state";
    return out;
  }
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  if (luaL_loadbuffer(L, kRankStepsLua, std::char_traits<char>::length(kRankStepsLua), "RankSteps.lua") !=
      0) {
    out.error = std::string("RankSteps.lua: ") + lua_tostring(L, -1);
    return out;
  }
  lua_setfield(L, -2, "RankSteps");
  lua_pop(L, 2);
  pushRows(L);
  if (!run(L, kBindings, "bindings", &out.error) || !run(L, script, scriptName, &out.error)) return out;
  lua_getglobal(L, function);
  lua_pushinteger(L, target);
  if (lua_pcall(L, 1, 5, 0) != 0) {
    out.error = std::string(function) + ": " + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    return out;
  }
  out.ok = lua_toboolean(L, -5) != 0;
  if (out.ok) {
    out.points = static_cast<int>(lua_tointeger(L, -4));
    out.reached = static_cast<int>(lua_tointeger(L, -3));
    out.progress = static_cast<int>(lua_tointeger(L, -2));
    out.top = lua_toboolean(L, -1) != 0;
  }
  lua_pop(L, 5);
  return out;
}

}  // namespace

Climb equipEvolution(const std::vector<G::TEquipmentInfo>& pieces, int pieceId,
                     const std::vector<int>& materials) {
  State s;
  if (!s.L) return Climb();
  luaL_openlibs(s.L);
  lua_newtable(s.L);
  for (const G::TEquipmentInfo& e : pieces) {
    lua_pushinteger(s.L, e.iID);
    lua_newtable(s.L);
    setNumber(s.L, "iID", e.iID);
    setNumber(s.L, "iEquipId", e.iEquipId);
    setNumber(s.L, "iEquipLevel", e.iEquipLevel);
    setNumber(s.L, "iEvolutionLevel", e.iEvolutionLevel);
    setNumber(s.L, "iEvolution", e.iEvolution);
    lua_settable(s.L, -3);
  }
  lua_setglobal(s.L, "ZEL_RECORDS");
  pushIds(s.L, materials);
  lua_setglobal(s.L, "ZEL_SELECTED");
  return climb(s, kEquipFormulaLua, "EquipFormular.lua", "ZEL_equipEvolution", pieceId);
}

Climb skillEvolution(const std::vector<G::TGameSkill>& skills, int skillId, const std::vector<int>& materials,
                     const std::map<int, int>& levelExp) {
  State s;
  if (!s.L) return Climb();
  luaL_openlibs(s.L);
  lua_newtable(s.L);
  for (const G::TGameSkill& k : skills) {
    lua_pushinteger(s.L, k.iID);
    lua_newtable(s.L);
    setNumber(s.L, "iID", k.iID);
    setNumber(s.L, "iSkillID", k.iSkillID);
    setNumber(s.L, "iLevel", k.iLevel);
    setNumber(s.L, "iEvolution", k.iEvolution);
    lua_settable(s.L, -3);
  }
  lua_setglobal(s.L, "ZEL_RECORDS");
  pushIds(s.L, materials);
  lua_setglobal(s.L, "ZEL_SELECTED");
  if (!levelExp.empty()) {
    int top = 1;
    for (auto it = levelExp.find(top); it != levelExp.end() && it->second > 0; it = levelExp.find(top)) ++top;
    lua_newtable(s.L);
    setNumber(s.L, "top", top);
    for (int level = 1; level < top; ++level) {
      lua_pushnumber(s.L, levelExp.at(level));
      lua_rawseti(s.L, -2, level);
    }
    lua_setglobal(s.L, "ZEL_LEVEL_EXP");
  }
  return climb(s, kSkillFormulaLua, "SkillFormular.lua", "ZEL_skillEvolution", skillId);
}

}  // namespace formulas
}  // namespace zeltest
