// The daily-task dialog over the main city, on the local server's tasks of
// a new day (tasks 1 and 4 finished, the first reward claimable), and the
// same after the first reward was claimed.
#include "client/Scene/DailyTask/DailyTaskController.h"
#include "client/Scene/DailyTask/DailyTaskScene.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "server/DailyTaskService.h"
#include "server/PlayerWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

void showDailyTasks(screens::Stage& s, bool firstClaimed) {
  RootScene* root = screens::showRootScene(s);
  zeltest::PlayerWorld world;
  zeltest::DailyTaskService tasks(world);
  G::TDailyQuestGetMsgRsp rsp = tasks.list();
  DailyTaskController::receivedTaskInfoMsg = true;
  if (firstClaimed) rsp.vecRewardInfo.front().iParam1 = 1;
  DataCenter::sharedDataCenter()->dailyTaskDataSource.updateGetInfoData(rsp);
  auto* dialog = new DailyTaskScene();
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->show(root);
}

const bool registered[] = {
    screens::registerScreen("daily-task", [](screens::Stage& s) { showDailyTasks(s, false); }),
    screens::registerScreen("daily-task-claimed", [](screens::Stage& s) { showDailyTasks(s, true); }),
};

}  // namespace
