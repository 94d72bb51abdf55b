#include "client/Scene/Fight/FightRegistry.h"

#include <map>

#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {
struct Entries {
  std::map<int, FightRegistry::ResultDialog> dialogs;
  std::map<int, FightRegistry::SequenceSource> sources;
  FightRegistry::StageSource dragonStage;
};
Entries& entries() {
  static Entries e;
  return e;
}
}  // namespace

namespace FightRegistry {

void setResultDialog(_E_Fight_Type type, ResultDialog make) { entries().dialogs[type] = std::move(make); }
void setSequenceSource(_E_Fight_Type type, SequenceSource source) {
  entries().sources[type] = std::move(source);
}

void setDragonStageSource(StageSource source) { entries().dragonStage = std::move(source); }

bool dragonStageOf(int& stageId) {
  const StageSource& source = entries().dragonStage;
  return source && source(stageId);
}

bool hasResultDialog(_E_Fight_Type type) {
  auto it = entries().dialogs.find(type);
  return it != entries().dialogs.end() && it->second;
}

StudioDialog* makeResultDialog(_E_Fight_Type type, StageModel* stage) {
  return hasResultDialog(type) ? entries().dialogs[type](stage) : nullptr;
}

const GameSvrClientProto::TFightSequence* sequenceOf(_E_Fight_Type type) {
  auto it = entries().sources.find(type);
  if (it != entries().sources.end() && it->second) return it->second();
  if (type == PVE_FIGHT_TYPE)
    if (DataCenter* d = DataCenter::sharedDataCenter())
      return &d->pveFightDataSource.getData().pveFightData.stFightSequence;
  return nullptr;
}

void clear() {
  entries().dialogs.clear();
  entries().sources.clear();
  entries().dragonStage = nullptr;
}

}  // namespace FightRegistry

}  // namespace zelframe
