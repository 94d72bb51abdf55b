#include "client/Protocol/FightMeleeBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/Protocol/GameSvrClientProto.h"

namespace {

using GameSvrClientProto::TFightSequence;

TEST(FightMeleeBar, WinnersShareOfItsBar) {
  struct Case {
    int win, kept, me, enemy;
    float share;
  } cases[] = {
      {0, 30, 60, 999, 0.5f},  // the requester won: its own soldiers count
      {1, 30, 999, 120, 0.25f},
      {0, 80, 40, 0, 1.0f},  // more kept than after the turns: full
      {0, 0, 50, 0, 0.0f},
      // Nothing kept and nothing left after the turns: an empty bar, not 0/0.
      {0, 0, 0, 7, 0.0f},
      {1, 0, 7, 0, 0.0f},
      {0, -5, -10, 0, 0.0f},
  };
  for (const Case& c : cases) {
    TFightSequence fight;
    fight.iWin = c.win;
    fight.iWinSideLeaveSoliders = c.kept;
    fight.iMeLeftHPAfterTurn = c.me;
    fight.iEnemyLeftHPAfterTurn = c.enemy;
    float share = meleeWinnerBarShare(fight);
    EXPECT_TRUE(std::isfinite(share)) << c.kept << " of " << c.me << "/" << c.enemy;
    EXPECT_FLOAT_EQ(share, c.share) << c.kept << " of " << c.me << "/" << c.enemy;
  }
}

}  // namespace
