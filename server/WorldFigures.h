// The figures of the run's one world that the client's screens show, in
// the line form of the client's figure log (client/Protocol/PlayFigures.h):
//   silver=S ingots=I prestige=P orders=O grain=G honour=H troops=T gifts=N pills=W item.ID=C...
//   skill.ID=L... skillexp.ID=E... position.P=HERO... piece.ID=EQUIP... rank.ID=R... evolution.ID=E...
//   lordskill.SLOT=L... lordskillexp.SLOT=E...
// The program logs them ("zel_localserver world: after ID FIGURES") each
// time a request changed them, so that a play's checker (scripts/play-check)
// holds the screens to the world.
#pragma once
#include <string>

namespace zeltest {

class RunServices;

// Read under the world's lock.
std::string worldFigures(RunServices& services);

}  // namespace zeltest
