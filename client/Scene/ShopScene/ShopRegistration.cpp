// Puts the shop model into the model registry.
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/ShopModel.h"

namespace zelframe {

namespace {

bool installShop() {
  ModelFactory f;
  f.create = []() -> Model* { return new ShopModel(); };
  f.destroy = [](Model* m) { delete static_cast<ShopModel*>(m); };
  ModelManager::setModelFactory(kModelShop, f);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_shop_installed;
const int client_shop_installed = (zelframe::installShop(), 1);
