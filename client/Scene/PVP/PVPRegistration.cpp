// Puts the ladder's model and its rewards model into the model registry.
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"

namespace zelframe {

namespace {

bool installLadderModels() {
  ModelFactory pvp;
  pvp.create = []() -> Model* { return new PVPModel(); };
  pvp.destroy = [](Model* m) { delete static_cast<PVPModel*>(m); };
  pvp.typed = &modelAs<PVPModel>;
  ModelManager::setModelFactory(kModelPvp, pvp);
  ModelFactory gifts;
  gifts.create = []() -> Model* { return new PVPGiftModel(); };
  gifts.destroy = [](Model* m) { delete static_cast<PVPGiftModel*>(m); };
  gifts.typed = &modelAs<PVPGiftModel>;
  ModelManager::setModelFactory(kModelPvpGift, gifts);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_pvp_models_installed;
const int client_pvp_models_installed = (zelframe::installLadderModels(), 1);
