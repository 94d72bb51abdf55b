// Puts the position model into the model registry and the positions panel
// into the lord page.
#include "client/Scene/LordScene/LordPanels.h"
#include "client/Scene/LordScene/LordPositionModel.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

bool installLordPositions() {
  ModelManager::setModelFactory(kModelLordPosition, ModelFactory::of<LordPositionModel>());
  lordPanelMakers().position = [](LordScene* s) -> StudioWindow* { return new LordScenePosition(s); };
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_lord_positions_installed;
const int client_lord_positions_installed = (zelframe::installLordPositions(), 1);
