// Puts the ladder's model and its rewards model into the model registry.
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"

namespace zelframe {

namespace {

bool installLadderModels() {
  ModelManager::setModelFactory(kModelPvp, ModelFactory::of<PVPModel>());
  ModelManager::setModelFactory(kModelPvpGift, ModelFactory::of<PVPGiftModel>());
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_pvp_models_installed;
const int client_pvp_models_installed = (zelframe::installLadderModels(), 1);
