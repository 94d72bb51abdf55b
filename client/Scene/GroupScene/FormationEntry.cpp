// The development entry "formation" (zel.first_scene=formation): until the
// login leads to the main screen, the main screen over the game server's
// connection with the data centre filled from a login reply file
// (`formation.demo_login`), and its line-up entry opened a moment later.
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
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

namespace {

const char* const kFormationLogTag = "FormationEntry";
const char* const kDemoLoginSetting = "formation.demo_login";
const char* const kSessionKeySetting = "fight.demo_session_key";
const size_t kSessionKeyLength = 16;

class FormationDemoEntry : public ZelObject {
 public:
  static constexpr float kConnectSeconds = 1.0f;
  void go(float) {
    log(kFormationLogTag, "the formation screen from the main screen");
    if (RootScene* root = RootScene::shareRootScene()) root->gotoLineUp();
  }
};

Component* makeFormationEntry() {
  static FormationDemoEntry entry;
  const std::string login = Settings::get(kDemoLoginSetting);
  if (!login.empty() && !DataCenter::sharedDataCenter()->initFromLoginFile(login))
    log(kFormationLogTag, "%s is no login reply: the formation starts empty", login.c_str());
  ModelManager::sharedInstance();
  std::string key = Settings::get(kSessionKeySetting);
  if (TicketsProtocol::tickets.sessionKey.empty() && key.size() == kSessionKeyLength)
    TicketsProtocol::tickets.sessionKey = key;
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->scheduleSelector(schedule_selector(FormationDemoEntry::go), &entry, 0, 0,
                        FormationDemoEntry::kConnectSeconds, false);
  return root;
}

}  // namespace

void installFormationEntry() { registerNamedFirstScene("formation", &makeFormationEntry); }

}  // namespace zelframe
