// What the melee of a fight does to the winner's soldier bar.
#pragma once

namespace GameSvrClientProto {

struct TFightSequence;

// The winner's bar length after the melee as a share of its full length:
// the soldiers the winner keeps over the larger of those and the soldiers
// its side had after the last turn. 0 when both are 0 (or below).
float meleeWinnerBarShare(const TFightSequence& fight);

}  // namespace GameSvrClientProto
