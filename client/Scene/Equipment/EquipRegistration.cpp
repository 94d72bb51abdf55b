// Puts the equipment page behind the main screen's equipment entry, and the
// development entry "equipment" (zel.first_scene=equipment): the main
// screen over the game server's connection with the player of a login
// reply file (`equipment.demo_login`; scripts/run gives the demo login),
// whose equipment entry opens a second later.
#include <fstream>
#include <iterator>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipScene.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kEquipDemoLoginSetting = "equipment.demo_login";

namespace {

const char* const kEquipLogTag = "equipment";
const size_t kEquipSessionKeyBytes = 16;

class EquipmentEntry : public ZelObject {
 public:
  static constexpr float kConnectSeconds = 1.0f;
  void go(float) {
    log(kEquipLogTag, "the equipment page from the main screen");
    if (RootScene* root = RootScene::shareRootScene()) root->gotoEquip();
  }
};

Component* makeEquipmentEntry() {
  static EquipmentEntry entry;
  std::string key = Settings::get(kDemoSessionKeySetting);
  if (TicketsProtocol::tickets.sessionKey.empty() && key.size() == kEquipSessionKeyBytes)
    TicketsProtocol::tickets.sessionKey = key;
  const std::string login = Settings::get(kEquipDemoLoginSetting);
  if (!login.empty() && !DataCenter::sharedDataCenter()->initFromLoginFile(login))
    log(kEquipLogTag, "%s is no login reply", login.c_str());
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->scheduleSelector(schedule_selector(EquipmentEntry::go), &entry, 0, 0, EquipmentEntry::kConnectSeconds,
                        false);
  return root;
}

}  // namespace

void installEquipmentPages() {
  MainPages::registerPage(ENTRY_EQUIP, []() -> StudioWindow* { return new EquipScene(nullptr); });
  registerNamedFirstScene("equipment", &makeEquipmentEntry);
}

}  // namespace zelframe

extern const int client_equipment_installed;
const int client_equipment_installed = (zelframe::installEquipmentPages(), 1);
