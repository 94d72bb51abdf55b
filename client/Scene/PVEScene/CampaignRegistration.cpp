// Fills the main screen's campaign entry with the campaign screen when the
// campaign library is linked. Under the development entry the first screen
// made fights the demo stage.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/PVEScene/PVEScene.h"

namespace zelframe {

namespace {
const char* const kFirstSceneSetting = "zel.first_scene";
const char* const kDemoFirstScene = "fight";
}  // namespace

void installCampaignScreen() {
  MainPages::registerPage(ENTRY_BATTLE, []() -> StudioWindow* {
    if (Settings::get(kFirstSceneSetting) == kDemoFirstScene && pve::PVEScene::takeDemoEntry()) {
      pve::PVEScene::setDemoStage(Settings::getInt(kDemoStageSetting, kDefaultDemoStage));
    }
    return new pve::PVEScene();
  });
}

}  // namespace zelframe

extern const int client_campaign_screen_installed;
const int client_campaign_screen_installed = (zelframe::installCampaignScreen(), 1);
