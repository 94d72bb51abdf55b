#include "client/Scene/FightResult/FightResultRegistration.h"

#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Share/TLShare.h"

namespace zelframe {

void installFightResults() {
  FightRegistry::setResultDialog(PVE_FIGHT_TYPE, [](StageModel* stage) -> StudioDialog* {
    return new FightResultScene(new FightResultModel(), stage);
  });
  FightRegistry::setResultDialog(PVP_FIGHT_TYPE,
                                 [](StageModel*) -> StudioDialog* { return new PVPFightResultScene(); });
  FightRegistry::setSequenceSource(PVP_FIGHT_TYPE, &PVPFightResultModel::lastFightSequence);
  // The ladder's share button: without a Lumo app that posts to Sarn the
  // dialog asks for the latest Lumo.
  PVPFightResultScene::setShareAction([](PVPFightResultScene& dialog) {
    if (!TLShare::canShareToSarn()) return false;
    ShareManager* manager = dialog.shareManager();
    ShareManager::setShareListener(&dialog);
    return manager->callBackShareSpriteItemAction(nullptr, nullptr);
  });
}

}  // namespace zelframe
