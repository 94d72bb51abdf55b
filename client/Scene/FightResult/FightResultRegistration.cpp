#include "client/Scene/FightResult/FightResultRegistration.h"

#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"

namespace zelframe {

void installFightResults() {
  FightRegistry::setResultDialog(PVE_FIGHT_TYPE, [](StageModel* stage) -> StudioDialog* {
    return new FightResultScene(new FightResultModel(), stage);
  });
}

}  // namespace zelframe
