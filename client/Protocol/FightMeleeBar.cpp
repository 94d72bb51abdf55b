#include "client/Protocol/FightMeleeBar.h"

#include <algorithm>

#include "client/Protocol/GameSvrClientProto.h"

namespace GameSvrClientProto {

float meleeWinnerBarShare(const TFightSequence& fight) {
  const bool requesterWon = fight.iWin == 0;
  int kept = fight.iWinSideLeaveSoliders;
  int afterTurns = requesterWon ? fight.iMeLeftHPAfterTurn : fight.iEnemyLeftHPAfterTurn;
  int whole = std::max(kept, afterTurns);
  // A side that ends the turns and the melee without soldiers has nothing
  // to divide by: its bar is empty.
  if (whole <= 0) return 0.0f;
  return float(double(kept) / double(whole));
}

}  // namespace GameSvrClientProto
