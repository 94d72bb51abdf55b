// What the battle takes from the features that start fights, by fight
// type: the result dialog that opens at the end and the fight sequence the
// opening chat picks its speakers from. The features above the battle fill
// it; a type with no result dialog goes back to the screen the fight came
// from (logged once per type).
#pragma once
#include <functional>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

class Component;
class StudioDialog;

// A campaign stage as the battle reads it; the campaigns fill it.
class StageModel {
 public:
  static constexpr int kBossStage = 2;
  virtual ~StageModel() {}
  virtual bool isSpecialBossStage() const { return false; }
  int id = 0;
  int commonType = 0;
  bool isCD = false;
  int changedLimit = 0;
  int changedCount = 0;
};

namespace FightRegistry {
using ResultDialog = std::function<StudioDialog*(StageModel* stage)>;
using SequenceSource = std::function<const GameSvrClientProto::TFightSequence*()>;
// Sets `stageId` and answers true when the dragon defence has a stage.
using StageSource = std::function<bool(int& stageId)>;

void setResultDialog(_E_Fight_Type type, ResultDialog make);
void setSequenceSource(_E_Fight_Type type, SequenceSource source);
// Null when the type has none.
StudioDialog* makeResultDialog(_E_Fight_Type type, StageModel* stage);
bool hasResultDialog(_E_Fight_Type type);
// The dragon defence's stage, whose background its fights show.
void setDragonStageSource(StageSource source);
bool dragonStageOf(int& stageId);
// The campaign's is the data centre's last campaign fight unless one is set;
// null for the others until their features set one.
const GameSvrClientProto::TFightSequence* sequenceOf(_E_Fight_Type type);
// Forgets everything (tests).
void clear();
}  // namespace FightRegistry

}  // namespace zelframe
