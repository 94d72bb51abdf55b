// What the client's formula scripts preview for a player's records: the
// demo set's EquipFormular.lua and SkillFormular.lua (with RankSteps.lua),
// built into the server as text and run in a Lua state of their own over the
// demo set's hero tables (heros.json), so that what the local server gives
// is what the screens preview, from one rule both read. The scripts reach
// the records and rows through stand-ins of the bindings they call.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {
namespace formulas {

struct Climb {
  bool ok = false;    // the script knew the target (its record and row)
  int points = 0;     // what the materials give
  int reached = 0;    // the rank or level reached
  int progress = 0;   // the points held into it
  bool top = false;   // the target stands at its last rank or level already
  std::string error;  // a script that failed to run
};

// Piece `pieceId` consuming `materials` (instance ids), as EquipFormular
// previews it.
Climb equipEvolution(const std::vector<GameSvrClientProto::TEquipmentInfo>& pieces, int pieceId,
                     const std::vector<int>& materials);
// Skill `skillId` consuming `materials`, as SkillFormular previews it.
// `levelExp`, when not empty, stands for every skill's level rows: the
// experience each level needs; a level without a positive entry is the top.
Climb skillEvolution(const std::vector<GameSvrClientProto::TGameSkill>& skills, int skillId,
                     const std::vector<int>& materials, const std::map<int, int>& levelExp = {});

}  // namespace formulas
}  // namespace zeltest
