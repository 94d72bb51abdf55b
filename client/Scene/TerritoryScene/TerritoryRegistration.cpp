// Puts the territory model into the model registry.
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"

namespace zelframe {

namespace {

bool installTerritoryModel() {
  ModelFactory f;
  f.create = []() -> Model* { return new TerritoryModel(); };
  f.destroy = [](Model* m) { delete static_cast<TerritoryModel*>(m); };
  ModelManager::setModelFactory(kModelTerritory, f);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_territory_installed;
const int client_territory_installed = (zelframe::installTerritoryModel(), 1);
