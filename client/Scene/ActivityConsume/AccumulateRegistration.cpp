// The development entry of the two accumulate pages, which the scripts make
// through the game bindings in the game: with the setting
// "activity.dev_page" (`login` or `consume`; scripts/run --activity) the
// page of the local server's activity opens over the main screen once the
// login reaches it.
#include <string>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelSettings.h"
#include "client/Scene/ActivityConsume/ActivityConsumeScene.h"
#include "client/Scene/ActivityLogin/ActivityLoginScene.h"
#include "client/Scene/MainScene/RootScene.h"

namespace zelframe {

namespace {

const char* const kAccumulateDevSetting = "activity.dev_page";
const char* const kAccumulateLogTag = "activity";
// The local server's two accumulate activities.
const int kDevLoginActivity = 1001, kDevConsumeActivity = 1002;
const int kDevPageTop = 120;

void openAccumulateDevPage() {
  const std::string which = Settings::get(kAccumulateDevSetting);
  if (which.empty()) return;
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  AccumulatePage* page = nullptr;
  if (which == "login")
    page = new ActivityLoginScene(kDevLoginActivity, nullptr);
  else if (which == "consume")
    page = new ActivityConsumeScene(kDevConsumeActivity, nullptr);
  if (!page) {
    log(kAccumulateLogTag, "no accumulate page named %s", which.c_str());
    return;
  }
  log(kAccumulateLogTag, "the %s page over the main screen", which.c_str());
  // x 0: the pages act on their show notice only there.
  page->setPosition(0, kDevPageTop);
  root->append(page);
  page->releaseToHolders();  // the main screen's from now on
  page->showNotify();
}

bool installAccumulatePages() {
  zelOnMilestone("main-screen", &openAccumulateDevPage);
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_accumulate_installed;
const int client_accumulate_installed = (zelframe::installAccumulatePages(), 1);
