// The gift-bag dialog over the main city on the local server's packs: its
// three tabs on the login tab, and, every login pack claimed, its two tabs
// on the sign-in tab.
#include "client/Scene/GiftBag/GiftBagController.h"
#include "client/Scene/GiftBag/GiftBagScene.h"
#include "server/GiftBagService.h"
#include "server/PlayerWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

void showGiftBags(screens::Stage& s, bool loginClaimed) {
  RootScene* root = screens::showRootScene(s);
  zeltest::PlayerWorld world;
  zeltest::GiftBagService packs(world);
  G::TGiftPacksShowMsgRsp rsp = packs.show();
  if (loginClaimed)
    for (auto& p : rsp.mapGiftPacks1) p.second.iParam0 = 1;
  // As the reply to the main screen's first request arrives.
  if (GiftBagController* controller = GiftBagController::shared()) controller->handleGiftBagInfo(&rsp);
  auto* dialog = new GiftBagScene();
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->show(root);
}

const bool registered[] = {
    screens::registerScreen("gift-bags", [](screens::Stage& s) { showGiftBags(s, false); }),
    screens::registerScreen("gift-bags-two-tabs", [](screens::Stage& s) { showGiftBags(s, true); }),
};

}  // namespace
