#include "client/Scene/Fight/FightEntry.h"

#include "ZEL_Platform/platform/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

const char* const kDemoStageSetting = "fight.demo_stage";

namespace {
// The campaign entry's page until the campaigns land: showing it starts the
// demo fight, and the page stays behind as the way back.
class DemoCampaignPage : public PlaceholderPage {
 public:
  DemoCampaignPage(int w, int h) : PlaceholderPage("ENTRY_BATTLE", w, h) {}
  void showNotify() override {
    PlaceholderPage::showNotify();
    startCampaignFight(demoStage(), RootScene::isInitialized() ? RootScene::shareRootScene() : nullptr);
  }
};
}  // namespace

StageModel* demoStage() {
  static StageModel stage;
  stage.id = Settings::getInt(kDemoStageSetting, kDefaultDemoStage);
  return &stage;
}

FightGaugeScene* startCampaignFight(StageModel* stage, Component* back) {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (!game || !stage) return nullptr;
  FightGaugeScene* gauge = new FightGaugeScene(stage, nullptr, PVE_FIGHT_TYPE, false, false);
  gauge->setBackUI(back ? back : game->getComponent(0));
  gauge->show(game);
  MsgEncoder e;
  e.encodePVEFightMsg(stage->id);
  if (e.getLength() > 0) game->sendSocketMsg(e.getBuffer(), e.getLength(), true);
  return gauge;
}

void installFightEntries() {
  MainPages::registerPage(ENTRY_BATTLE, []() -> StudioWindow* {
    SystemManager* s = SystemManager::getSystemInstance();
    return new DemoCampaignPage(s ? s->getWidth() : 0, s ? s->getHeight() : 0);
  });
}

}  // namespace zelframe
