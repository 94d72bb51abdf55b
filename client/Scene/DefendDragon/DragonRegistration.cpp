// Puts the dragon model into the model registry, the dragon fight's result
// dialog and sequence into the battle's registry and the dragon screen
// among the adventure screens.
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/DefendDragonScene.h"
#include "client/Scene/DefendDragon/DragonResultScenes.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

const char* const kDragonScreenName = "守护神龙";

const GameSvrClientProto::TFightSequence* dragonLastFight() {
  DefendDragonModel* model = DefendDragonModel::sharedModel();
  return model ? &model->stBloodBattleFightInfo.stFightSequence : nullptr;
}

bool installDragon() {
  ModelManager::setModelFactory(kModelDefendDragon, ModelFactory::of<DefendDragonModel>());
  FightRegistry::setSequenceSource(DRAGON_FIGHT_TYPE, &dragonLastFight);
  FightRegistry::setResultDialog(DRAGON_FIGHT_TYPE,
                                 [](StageModel*) -> StudioDialog* { return new DragonResultScene(); });
  MainPages::registerAdventureScreen(kDragonScreenName,
                                     []() -> Component* { return new DefendDragonScene(); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_dragon_installed;
const int client_dragon_installed = (zelframe::installDragon(), 1);
