// Puts the heroes screen behind the main screen's hero entry, and the
// development entry "heroes" (zel.first_scene=heroes): the main screen over
// the game server's connection with the player of a login reply file
// (`heroes.demo_login`; scripts/run gives the demo login), whose hero entry
// opens a second later.
#include <string>

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/Heros/HerosScene.h"
#include "client/Scene/ShopScene/model/ItemsModel.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kHeroesDemoLoginSetting = "heroes.demo_login";

namespace {

const char* const kHeroesLogTag = "heroes";
const size_t kSessionKeyBytes = 16;

class HeroesEntry : public ZelObject {
 public:
  static constexpr float kConnectSeconds = 1.0f;
  void go(float) {
    log(kHeroesLogTag, "the heroes screen from the main screen");
    if (RootScene* root = RootScene::shareRootScene()) root->gotoHero();
  }
};

Component* makeHeroesEntry() {
  static HeroesEntry entry;
  std::string key = Settings::get(kDemoSessionKeySetting);
  if (TicketsProtocol::tickets.sessionKey.empty() && key.size() == kSessionKeyBytes)
    TicketsProtocol::tickets.sessionKey = key;
  const std::string login = Settings::get(kHeroesDemoLoginSetting);
  if (!login.empty() && !DataCenter::sharedDataCenter()->initFromLoginFile(login))
    log(kHeroesLogTag, "%s is no login reply", login.c_str());
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->scheduleSelector(schedule_selector(HeroesEntry::go), &entry, 0, 0, HeroesEntry::kConnectSeconds,
                        false);
  return root;
}

}  // namespace

void installHeroPages() {
  ModelManager::setModelFactory(kModelItems, ModelFactory::of<ItemsModel>());
  MainPages::registerPage(ENTRY_HERO, []() -> StudioWindow* { return new HerosScene(); });
  registerNamedFirstScene("heroes", &makeHeroesEntry);
}

}  // namespace zelframe
