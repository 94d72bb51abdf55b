// Puts the skills page behind the main screen's skill entry, and the
// development entry "skills" (zel.first_scene=skills): the main screen over
// the game server's connection with the player of a login reply file
// (`skills.demo_login`; scripts/run gives the demo login), whose skill
// entry opens a second later.
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightEntry.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillScene.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

const char* const kSkillsDemoLoginSetting = "skills.demo_login";

namespace {

const char* const kSkillsLogTag = "skills";
const size_t kSkillsSessionKeyBytes = 16;

class SkillsEntry : public ZelObject {
 public:
  static constexpr float kConnectSeconds = 1.0f;
  void go(float) {
    log(kSkillsLogTag, "the skills page from the main screen");
    if (RootScene* root = RootScene::shareRootScene()) root->gotoSkill();
  }
};

Component* makeSkillsEntry() {
  static SkillsEntry entry;
  std::string key = Settings::get(kDemoSessionKeySetting);
  if (TicketsProtocol::tickets.sessionKey.empty() && key.size() == kSkillsSessionKeyBytes)
    TicketsProtocol::tickets.sessionKey = key;
  const std::string login = Settings::get(kSkillsDemoLoginSetting);
  if (!login.empty() && !DataCenter::sharedDataCenter()->initFromLoginFile(login))
    log(kSkillsLogTag, "%s is no login reply", login.c_str());
  if (LumoGameSystem* game = LumoGameSystem::getSystemInstance()) game->startSocketCommunicatorCenter();
  RootScene* root = RootScene::shareRootScene();
  if (!root) root = new RootScene();
  if (ZCScheduler* s = ZelNode::sharedScheduler())
    s->scheduleSelector(schedule_selector(SkillsEntry::go), &entry, 0, 0, SkillsEntry::kConnectSeconds,
                        false);
  return root;
}

}  // namespace

void installSkillPages() {
  MainPages::registerPage(ENTRY_SKILL, []() -> StudioWindow* { return new SkillScene(nullptr); });
  registerNamedFirstScene("skills", &makeSkillsEntry);
}

}  // namespace zelframe

extern const int client_skills_installed;
const int client_skills_installed = (zelframe::installSkillPages(), 1);
