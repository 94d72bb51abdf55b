// Puts the dragon model into the model registry and the dragon fight's
// sequence into the battle's registry.
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

const GameSvrClientProto::TFightSequence* dragonLastFight() {
  DefendDragonModel* model = DefendDragonModel::sharedModel();
  return model ? &model->stBloodBattleFightInfo.stFightSequence : nullptr;
}

bool installDragon() {
  ModelFactory dragon;
  dragon.create = []() -> Model* { return new DefendDragonModel(); };
  dragon.destroy = [](Model* m) { delete static_cast<DefendDragonModel*>(m); };
  ModelManager::setModelFactory(kModelDefendDragon, dragon);
  FightRegistry::setSequenceSource(DRAGON_FIGHT_TYPE, &dragonLastFight);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_dragon_installed;
const int client_dragon_installed = (zelframe::installDragon(), 1);
