#include "client/Scene/Fight/FightEntry.h"

#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

const char* const kDemoStageSetting = "fight.demo_stage";
const char* const kDemoSessionKeySetting = "fight.demo_session_key";

namespace {
// The development entry "fight" (zel.first_scene=fight): the main screen
// over a connection to the game server, and its campaign entry a moment
// later, when the connection stands.
const size_t kSessionKeyBytes = 16;

class DemoEntry : public ZelObject {
 public:
  static constexpr float kConnectSeconds = 1.0f;
  void go(float) {
    log(kFightLogTag, "demo fight of stage %d from the main screen", demoStage()->id);
    if (RootScene* root = RootScene::shareRootScene()) root->gotoBattle();
  }
};

Component* makeDemoEntry() {
  static DemoEntry entry;
  // No login has given a session key: the development server's comes from
  // the setting (scripts/run passes the local server's).
  std::string key = Settings::get(kDemoSessionKeySetting);
  if (TicketsProtocol::tickets.sessionKey.empty() && key.size() == kSessionKeyBytes)
    TicketsProtocol::tickets.sessionKey = key;
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->scheduleSelector(schedule_selector(DemoEntry::go), &entry, 0, 0, DemoEntry::kConnectSeconds, false);
  return root;
}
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
  ScreenKit::send<msg::PveFight>(e);
  log(kFightLogTag, "campaign fight of stage %d asked (%d bytes)", stage->id, e.getLength());
  return gauge;
}

void installFightEntries() { registerNamedFirstScene("fight", &makeDemoEntry); }

}  // namespace zelframe
