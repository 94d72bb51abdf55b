// The daily-task dialog rebuilt from its model (DailyTaskScene::updateUI:
// reward buttons, thresholds, milestones, task tiles, the bar) against
// making and deleting the same reward buttons and task tiles once from the
// loaded packages (a rebuild deletes the last ones too), medians of
// repeated rounds on the screens harness's stage.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Scene/DailyTask/DailyTaskController.h"
#include "client/Scene/DailyTask/DailyTaskScene.h"
#include "client/Scene/DailyTask/model/DailyTaskModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

constexpr int kRewards = 20, kTasks = 5;
constexpr int kWarm = 10, kRounds = 200;

G::TDailyQuestGetMsgRsp dailyDay() {
  G::TDailyQuestGetMsgRsp rsp;
  rsp.iParam1 = 55;
  for (int i = 0; i < kRewards; ++i) {
    G::TDailyQuestRewardInfo r;
    r.iParam0 = i + 1;
    r.iParam1 = i < 2 ? 1 : 0;
    r.iParam2 = 10 * (i + 1);
    r.stRewardBag.mapCurrency[1 + i % 3] = 100 * (i + 1);
    G::TUserItemInfo item;
    item.iItemID = 60210;
    item.iCount = 1 + i % 4;
    r.stRewardBag.vecItem.push_back(item);
    rsp.vecRewardInfo.push_back(r);
  }
  for (int i = 0; i < kTasks; ++i) {
    G::TDailyQuestTaskInfo t;
    t.iTaskID = i + 1;
    t.iParam1 = 3;
    t.iParam2 = i % 4;
    t.iParam3 = 10;
    rsp.vecTaskInfo.push_back(t);
  }
  return rsp;
}

template <typename F>
std::vector<double> rounds(F&& f) {
  for (int i = 0; i < kWarm; ++i) f();
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(zelbench::msSince(t0));
  }
  return ms;
}

}  // namespace

int main() {
  if (!zelbench::wanted("daily-task")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("daily-task", stage.error());
  DailyTaskModel* model = DailyTaskModel::sharedModel();
  if (!model) return zelbench::missing("daily-task", "no daily-task model");
  RootScene* root = screens::showRootScene(stage);
  DailyTaskController::receivedTaskInfoMsg = true;
  DataCenter::sharedDataCenter()->dailyTaskDataSource.updateGetInfoData(dailyDay());
  auto* dialog = new DailyTaskScene();
  dialog->show(root);
  stage.frames(2);
  // The reference: the dialog's reward buttons and task tiles, made once
  // from the packages the dialog holds, as a rebuild makes them.
  const size_t rewardsShown = dialog->getRewardUIs().size(), tilesShown = dialog->getTaskIcons().size();
  if (rewardsShown == 0 || tilesShown == 0)
    return zelbench::missing("daily-task", "the dialog shows no rows");
  std::vector<StudioWindow*> made;
  const double rows = zelbench::median(rounds([&] {
    for (size_t i = 0; i < rewardsShown; ++i)
      made.push_back(new TaskReward(model->getRewards()[i].iRewardId));
    for (size_t i = 0; i < tilesShown; ++i) {
      const G::TDailyQuestTaskInfo& t = model->getTasks()[i];
      auto* tile = new TaskIcon(dialog);
      tile->setTaskIcon(t.iTaskID);
      tile->setTaskCount(t.iParam2, t.iParam1);
      tile->setTaskAddValue(t.iParam3);
      made.push_back(tile);
    }
    for (StudioWindow* w : made) delete w;
    made.clear();
  }));
  const double rebuild = zelbench::median(rounds([&] { dialog->updateUI(); }));
  if (rows <= 0) return zelbench::missing("daily-task", "the rows took no measurable time");
  const std::string ref = "making its " + std::to_string(rewardsShown) + " reward buttons and " +
                          std::to_string(tilesShown) + " task tiles once";
  zelbench::report("daily-task", rebuild, "ms", rebuild / rows, ref.c_str());
  return 0;
}
