// Puts the daily-task model into the model registry, the controller and
// the dialog into the main screen's registration point and the model's
// claimable reward into the main city's badge.
#include "client/Scene/DailyTask/DailyTaskController.h"
#include "client/Scene/DailyTask/DailyTaskScene.h"
#include "client/Scene/DailyTask/model/DailyTaskModel.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

bool installDailyTasks() {
  ModelManager::setModelFactory(kModelDailyTask, ModelFactory::of<DailyTaskModel>());
  MainPages::registerDailyTask([] { return std::unique_ptr<DailyTaskControl>(new DailyTaskController()); });
  MainPages::registerScreen(MainPages::SCREEN_DAILY_TASK,
                            []() -> Component* { return new DailyTaskScene(); });
  MainCityScene::featureHooks().dailyTaskHasReward = [] {
    DailyTaskModel* model = DailyTaskModel::sharedModel();
    return model && model->hasReceivableReward();
  };
  return true;
}

}  // namespace

}  // namespace zelframe

extern const int client_daily_tasks_installed;
const int client_daily_tasks_installed = (zelframe::installDailyTasks(), 1);
