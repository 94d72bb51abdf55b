// Puts the shop and hire models into the model registry, the gift-pack dialog
// behind the shop controller's contents and the shop screen behind the main
// screen's shop entry.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/ShopScene/HireModel.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/ShopScene.h"
#include "client/Scene/MainScene/MainPages.h"

namespace zelframe {

namespace {

void openShopGiftPack(ShopControler& controler, TShopPara& record) {
  ShopModel* model = ShopModel::sharedModel();
  auto* dialog = new GiftSceneList();
  dialog->initDisplay(&record, model ? model->getTimeStamp() : 0);
  Component* root = SystemManager::getRoot();
  if (root)
    dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                        (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setModuleDialog(false);
  ShopControler* buyer = &controler;
  dialog->setBuyGoodCallback([buyer](int mallId) { return buyer->onBuyGoodCallback(mallId); });
  controler.dialogs().add(dialog);
  if (dialog->isClosing()) return;  // a sale that ended on the first tick
  if (root)
    dialog->show(root);
  else
    dialog->close();
}

bool installShop() {
  ModelManager::setModelFactory(kModelShop, ModelFactory::of<ShopModel>());
  ModelManager::setModelFactory(kModelHire, ModelFactory::of<HireModel>([](Model* m, float dt) {
                                  static_cast<HireModel*>(m)->hireCheckSchedule(dt);
                                }));
  ShopControler::setGiftPackOpener(openShopGiftPack);
  MainPages::registerPage(ENTRY_SHOP, []() -> StudioWindow* { return new ShopScene(); });
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_shop_installed;
const int client_shop_installed = (zelframe::installShop(), 1);
