// The activity list over the main city on the demo login's activities, as
// it opens (the heaviest row unfolded) and with every row folded, and the
// web page its notice opens.
#include "client/Scene/Activity/ActivityList.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/Activity/WebScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

ActivityList* showActivityList(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoActivityList();
  ActivityList* list = nullptr;
  for (Component* c : root->getPopComponents())
    if (auto* l = dynamic_cast<ActivityList*>(c)) list = l;
  return list;
}

void showActivityListFolded(screens::Stage& s) {
  ActivityList* list = showActivityList(s);
  if (ActivityListItem* first = list ? list->getRow(0) : nullptr) first->onFolderCallback(nullptr, nullptr);
}

void showActivityWebPage(screens::Stage& s) {
  screens::showRootScene(s);
  ActivityModel* model = ActivityModel::sharedModel();
  if (!model) return;
  for (const ActivityInfo& a : model->getActivityInfo())
    if (a.activityType == ACTIVITY_JUMP_WEB && !a.url.empty()) {
      ActivityList::jumpTo(a);
      return;
    }
}

const bool registered[] = {
    screens::registerScreen("activity-list", [](screens::Stage& s) { showActivityList(s); }),
    screens::registerScreen("activity-list-folded", showActivityListFolded),
    screens::registerScreen("activity-web-page", showActivityWebPage),
};

}  // namespace
