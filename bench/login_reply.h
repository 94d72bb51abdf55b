// Pieces of the login replies the benchmarks build.
#pragma once
#include "client/Protocol/GameSvrClientProto.h"

namespace zelbench {

// The i-th place of a formation, walking its 5 x 5 grid row by row.
inline GameSvrClientProto::TBattlePos formationPos(int i) {
  GameSvrClientProto::TBattlePos p;
  p.nRow = short(i % 5);
  p.nCol = short((i / 5) % 5);
  return p;
}

}  // namespace zelbench
