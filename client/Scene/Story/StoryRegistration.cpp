// Fills the lower layers' story seams when the campaign library is linked:
// the logout's reset, the main city's NPC tips, the tutorial's question
// whether a story shows, and the fight results' story switch.
#include "client/Scene/FightResult/FightResultScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Story/StoryScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StoryCenter.h"

namespace zelframe {

void installStories() {
  StoryCenter::setLogoutAction([] { pve::StoryCenter::shareInstance()->onLogout(); });
  MainPages::registerStory(
      [](Component* parent, const char* package) -> Component* { return new StoryScene(parent, package); });
  GuideCenter::featureHooks().isStoryScene = [](Component* c) {
    return dynamic_cast<StoryScene*>(c) != nullptr;
  };
  AbstractFightResultScene::setStorySwitch(
      [](bool on) { pve::StoryCenter::shareInstance()->setStoryEnabled(on); });
}

}  // namespace zelframe

extern const int client_stories_installed;
const int client_stories_installed = (zelframe::installStories(), 1);
