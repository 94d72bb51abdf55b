// Puts the gift-bag model into the model registry, the controller and the
// dialog into the main screen's registration point and the model's
// claimable pack into the main city's gift button.
#include "client/Scene/GiftBag/GiftBagController.h"
#include "client/Scene/GiftBag/GiftBagScene.h"
#include "client/Scene/GiftBag/model/GiftBagModel.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

bool installGiftBags() {
  ModelManager::setModelFactory(kModelGiftBag, ModelFactory::of<GiftBagModel>());
  MainPages::registerGiftBag([] { return std::unique_ptr<GiftBagControl>(new GiftBagController()); });
  MainPages::registerScreen(MainPages::SCREEN_GIFT_BAG, []() -> Component* { return new GiftBagScene(); });
  MainCityScene::featureHooks().giftBagCanReceive = [] {
    GiftBagModel* model = GiftBagModel::sharedModel();
    return model && model->checkIfCanReceive();
  };
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_gift_bags_installed;
const int client_gift_bags_installed = (zelframe::installGiftBags(), 1);
