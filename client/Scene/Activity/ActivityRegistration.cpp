// Puts the activity model into the model registry, the activity list into
// the main screen's registration point, and the web page behind the
// settings' and the hero history's page openers.
#include "client/Scene/Activity/ActivityList.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/Activity/WebScene.h"
#include "client/Scene/Heros/HeroDetailScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/SettingScene.h"

namespace zelframe {

namespace {

// Their addresses come from the package's table or the settings, not from
// the server: what they open may use the page bridge.
void openClientPage(const std::string& url, int title, int ret, bool transparent) {
  WebScene::open(url, title, ret, transparent, false);
}

bool installActivities() {
  ModelManager::setModelFactory(kModelActivity, ModelFactory::of<ActivityModel>());
  MainPages::registerScreen(MainPages::SCREEN_ACTIVITY_LIST,
                            []() -> Component* { return new ActivityList(true); });
  SettingScene::setPageOpener(openClientPage);
  HeroDetailScene::setPageOpener(openClientPage);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_activities_installed;
const int client_activities_installed = (zelframe::installActivities(), 1);
