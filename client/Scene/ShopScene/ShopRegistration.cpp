// Puts the shop model into the model registry, and the gift-pack dialog
// behind the shop controller's contents.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"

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
  ModelFactory f;
  f.create = []() -> Model* { return new ShopModel(); };
  f.destroy = [](Model* m) { delete static_cast<ShopModel*>(m); };
  ModelManager::setModelFactory(kModelShop, f);
  ShopControler::setGiftPackOpener(openShopGiftPack);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_shop_installed;
const int client_shop_installed = (zelframe::installShop(), 1);
