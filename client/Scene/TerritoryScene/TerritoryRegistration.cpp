// Puts the territory and honour models into the model registry, the
// territory's progress query into the main screen, and answers the
// tutorial's territory questions.
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {

int mineCityCount() {
  TerritoryModel* model = TerritoryModel::sharedModel();
  return model ? model->getMineCityCount() : 0;
}

// The territory screen holds its map somewhere below it.
TerritoryMap* findMap(Component* c) {
  if (!c) return nullptr;
  if (auto* map = dynamic_cast<TerritoryMap*>(c)) return map;
  for (int i = 0; i < c->getComponentsCount(); ++i)
    if (TerritoryMap* map = findMap(c->getComponent(i))) return map;
  return nullptr;
}

void setTerritoryMapPosition(StudioWindow* scene, int x, int y) {
  if (TerritoryMap* map = findMap(scene)) map->setViewWindowPos(x, y);
}

bool installTerritoryModel() {
  ModelManager::setModelFactory(kModelTerritory, ModelFactory::of<TerritoryModel>());
  ModelManager::setModelFactory(kModelHonor, ModelFactory::of<HonorModel>([](Model* m, float dt) {
                                  static_cast<HonorModel*>(m)->honorCheckTime(dt);
                                }));
  GuideFeatureHooks& hooks = GuideCenter::featureHooks();
  hooks.mineCityCount = &mineCityCount;
  hooks.setTerritoryMapPosition = &setTerritoryMapPosition;
  MainPages::registerPart([] { return std::unique_ptr<MainScreenPart>(new TerritoryProgressQuery()); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_territory_installed;
const int client_territory_installed = (zelframe::installTerritoryModel(), 1);
