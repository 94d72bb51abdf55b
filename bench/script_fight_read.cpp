// A script walking every hurt of a 200-round fight through the protocol
// bindings (each round and turn read by position, as scripts do), against
// the same walk over plain Lua tables of the same shape; that walk is
// printed too, against the walk over the native structure in C++. The
// warm walks reuse the boxes the first walk made; the first
// (script-fight-read-first) is a new state's first walk (the best of
// three), against the same reference. The floor's first walk boxes each
// table as it reads it first. And the same walks through a binding made
// by hand for this one shape (script-fight-read-hand-made).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "script_fight_hand.h"
#include "script_index_floor.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lualib.h"
#include "tolua++.h"

using GameSvrClientProto::TFightSequence;

namespace {

TFightSequence makeFight() {
  TFightSequence fight;
  for (int r = 0; r < 200; ++r) {
    GameSvrClientProto::TRound round;
    round.bRoundID = static_cast<char>(r);
    for (int t = 0; t < 6; ++t) {
      GameSvrClientProto::TFightTurn turn;
      turn.iHeroID = t;
      for (int h = 0; h < 3; ++h) {
        GameSvrClientProto::TFightHurt hurt;
        hurt.iDamage = r + t + h;
        turn.vecFightHurt.push_back(hurt);
      }
      round.vecFightTurns.push_back(turn);
    }
    fight.vecRounds.push_back(round);
  }
  return fight;
}

// The walk from `rounds` (the bindings' walk starts from the fight's).
const char* const kWalkFromRounds =
    "  local sum = 0\n"
    "  for r = 0, rounds:size() - 1 do\n"
    "    local turns = rounds[r].vecFightTurns\n"
    "    for t = 0, turns:size() - 1 do\n"
    "      local hurts = turns[t].vecFightHurt\n"
    "      for h = 0, hurts:size() - 1 do sum = sum + hurts[h].iDamage end\n"
    "    end\n"
    "  end\n"
    "  return sum\n"
    "end\n";
const std::string kWalk =
    std::string("function walk()\n  local rounds = fight.vecRounds\n") + kWalkFromRounds;
const std::string kWalkHand = std::string("function walkHand(rounds)\n") + kWalkFromRounds;

}  // namespace

int main() {
  if (!zelbench::wanted("script-fight-read")) return 0;
  TFightSequence fight = makeFight();
  auto newState = [&fight] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    tolua_ZEL_open(s);
    tolua_VarnokProtocol_open(s);
    tolua_pushusertype(s, &fight, "TFightSequence");
    lua_setglobal(s, "fight");
    luaL_dostring(s, kWalk.c_str());
    // As the engine collects after each chunk it runs.
    lua_gc(s, LUA_GCCOLLECT, 0);
    return s;
  };
  double first = 1e30, firstSum = 0;
  for (int i = 0; i < 3; ++i) {
    lua_State* s = newState();
    lua_getglobal(s, "walk");
    const auto t0 = std::chrono::steady_clock::now();
    if (lua_pcall(s, 0, 1, 0) == 0) firstSum = lua_tonumber(s, -1);
    first = std::min(first, zelbench::msSince(t0) / 1000);
    lua_close(s);
  }
  lua_State* L = newState();
  const int kWalks = 20;
  double scriptSum = 0;
  double script = zelbench::bestSeconds([&] {
    for (int i = 0; i < kWalks; ++i) {
      lua_getglobal(L, "walk");
      if (lua_pcall(L, 0, 1, 0) == 0) scriptSum += lua_tonumber(L, -1);
      lua_pop(L, 1);
    }
  });
  volatile long nativeSum = 0;
  double native = zelbench::bestSeconds([&] {
    for (int i = 0; i < kWalks; ++i) {
      long sum = 0;
      for (const auto& round : fight.vecRounds)
        for (const auto& turn : round.vecFightTurns)
          for (const auto& hurt : turn.vecFightHurt) sum += hurt.iDamage;
      nativeSum = nativeSum + sum;
    }
  });
  // The floor of any binding: the same walk over plain Lua tables of the
  // same shape, no C call at all.
  luaL_dostring(L,
                "plain = {}\n"
                "for r = 0, fight.vecRounds:size() - 1 do local round = fight.vecRounds[r]\n"
                "  local turns = {}\n"
                "  for t = 0, round.vecFightTurns:size() - 1 do local turn = round.vecFightTurns[t]\n"
                "    local hurts = {}\n"
                "    for h = 0, turn.vecFightHurt:size() - 1 do hurts[h] = {iDamage = "
                "turn.vecFightHurt[h].iDamage} end\n"
                "    turns[t] = {vecFightHurt = hurts, n = turn.vecFightHurt:size()}\n"
                "  end\n"
                "  plain[r] = {vecFightTurns = turns, n = round.vecFightTurns:size()}\n"
                "end\n"
                "plain.n = fight.vecRounds:size()\n"
                "function walkPlain(rounds)\n"
                "  local sum = 0\n"
                "  for r = 0, rounds.n - 1 do\n"
                "    local round = rounds[r]\n"
                "    local turns = round.vecFightTurns\n"
                "    for t = 0, round.n - 1 do\n"
                "      local turn = turns[t]\n"
                "      local hurts = turn.vecFightHurt\n"
                "      for h = 0, turn.n - 1 do sum = sum + hurts[h].iDamage end\n"
                "    end\n"
                "  end\n"
                "  return sum\n"
                "end");
  auto walkOver = [&](const char* walk, const char* over, double* sum) {
    return zelbench::bestSeconds([&] {
      for (int i = 0; i < kWalks; ++i) {
        lua_getglobal(L, walk);
        lua_getglobal(L, over);
        if (lua_pcall(L, 1, 1, 0) == 0) *sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
      }
    });
  };
  double plainSum = 0, floorSum = 0;
  double plain = walkOver("walkPlain", "plain", &plainSum);
  double floor = 0;
  if (zelbench::openIndexFloor(L) && luaL_dostring(L, "floor = boxed(plain)") == 0)
    floor = walkOver("walkPlain", "floor", &floorSum);
  double floorFirstSum = 0;
  const double floorFirst = floor > 0 ? zelbench::floorFirstWalk(L, "walkPlain", &floorFirstSum) : 0;
  // The binding made by hand for this shape: its first walks, each in a
  // new state as the bindings' first walk, then its warm walks over the
  // boxes its first walk made.
  double handFirst = 0, handFirstSum = 0, handSum = 0;
  {
    lua_State* s = newState();
    zelbench::hand::fight::open(s, &fight);
    luaL_dostring(s, kWalkHand.c_str());
    handFirst = zelbench::firstWalkOver(s, "walkHand", "handRounds()", &handFirstSum);
    lua_close(s);
  }
  zelbench::hand::fight::open(L, &fight);
  luaL_dostring(L, kWalkHand.c_str());
  luaL_dostring(L, "hand = handRounds(); walkHand(hand)");
  lua_gc(L, LUA_GCCOLLECT, 0);
  const double hand = walkOver("walkHand", "hand", &handSum);
  if (scriptSum != static_cast<double>(nativeSum) || plainSum != scriptSum || floorSum != plainSum ||
      firstSum * kWalks * 3 != scriptSum || floorFirstSum != firstSum || handFirstSum != firstSum ||
      handSum != plainSum)
    std::printf("script walk disagrees with the native one\n");
  auto reportWalk = [&](const std::string& suffix, double warm, double firstWalk, const std::string& how,
                        const std::string& firstHow) {
    zelbench::reportWalks("script-fight-read", suffix, warm / kWalks, firstWalk, plain / kWalks, 1e3,
                          "ms/walk", "the same walk over plain Lua tables", how, firstHow);
  };
  reportWalk("", script, first, "", "");
  zelbench::report("script-fight-read-plain-tables", plain * 1e3 / kWalks, "ms/walk", plain / native,
                   "the same walk in C++");
  const std::string floorHow = "each read one call of a bare C index";
  reportWalk("-c-index-floor", floor, floorFirst, floorHow,
             floorHow + ", each table boxed on its first read");
  const std::string handHow = "through a binding made by hand for this shape";
  reportWalk("-hand-made", hand, handFirst, handHow, handHow + ", its boxes made in the walk");
  lua_close(L);
  return 0;
}
