#include "client/Scene/FightResult/FightResultRegistration.h"

#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"

namespace zelframe {

void installFightResults() {
  FightRegistry::setResultDialog(PVE_FIGHT_TYPE, [](StageModel* stage) -> StudioDialog* {
    return new FightResultScene(new FightResultModel(), stage);
  });
  FightRegistry::setResultDialog(PVP_FIGHT_TYPE,
                                 [](StageModel*) -> StudioDialog* { return new PVPFightResultScene(); });
  FightRegistry::setSequenceSource(PVP_FIGHT_TYPE, &PVPFightResultModel::lastFightSequence);
}

}  // namespace zelframe
