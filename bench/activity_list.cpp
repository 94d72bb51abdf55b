// The activity list's relayout when a row of 50 unfolds (the row laid out
// again, every row handed to the list again, the offset kept and the row
// scrolled into view) against ActivityModel::convertWyz2UiData of the same
// 50 activities; the medians, on the screens harness's stage.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/Scene/Activity/ActivityList.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

constexpr int kActivityBenchRows = 50;
constexpr int kActivityBenchWarm = 5, kActivityBenchRounds = 30;

std::vector<gs::TActivityMsg> benchActivities() {
  std::vector<gs::TActivityMsg> list;
  for (int i = 0; i < kActivityBenchRows; ++i) {
    gs::TActivityMsg m;
    m.sTitle = screenkit::gbk("活动" + std::to_string(i));
    m.sDesc = screenkit::gbk("活动期间每天登录，累计天数越多奖励越丰厚。第" + std::to_string(i) + "期。");
    m.sExpand = i % 3 == 0 ? "3" : i % 3 == 1 ? "0[https://ev.example/" + std::to_string(i) + ".html]" : "";
    m.sImage = "vip.png";
    m.iWeight = (i * 7) % 50;
    list.push_back(m);
  }
  return list;
}

}  // namespace

int main() {
  if (!zelbench::wanted("activity-list")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("activity-list", stage.error());
  RootScene* root = screens::showRootScene(stage);
  DataCenter::sharedDataCenter()->updateActivityInfo(benchActivities());
  ActivityModel* model = ActivityModel::sharedModel();
  if (!model || model->getActivityInfo().size() != size_t(kActivityBenchRows))
    return zelbench::missing("activity-list", "no activity model of 50 activities");

  auto convertRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    model->convertWyz2UiData(nullptr);
    return zelbench::msSince(t0);
  };
  for (int i = 0; i < kActivityBenchWarm; ++i) convertRound();
  std::vector<double> convertMs;
  for (int i = 0; i < kActivityBenchRounds; ++i) convertMs.push_back(convertRound());

  auto* list = new ActivityList(true);
  list->initDisplay(1);
  list->show(root);
  if (list->rowCount() != size_t(kActivityBenchRows))
    return zelbench::missing("activity-list", "the list holds " + std::to_string(list->rowCount()) + " rows");
  ActivityListItem* row = list->getRow(kActivityBenchRows - 10);
  auto unfoldRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    row->onExpendCallback(nullptr, nullptr);
    const double ms = zelbench::msSince(t0);
    row->onFolderCallback(nullptr, nullptr);
    return ms;
  };
  const int foldedHeight = row->getHeight();
  row->onExpendCallback(nullptr, nullptr);
  const bool unfolded = row->isExpanded() && row->getHeight() > foldedHeight;
  row->onFolderCallback(nullptr, nullptr);
  if (!unfolded) return zelbench::missing("activity-list", "the row does not unfold");
  for (int i = 0; i < kActivityBenchWarm; ++i) unfoldRound();
  std::vector<double> unfoldMs;
  for (int i = 0; i < kActivityBenchRounds; ++i) unfoldMs.push_back(unfoldRound());

  const double unfold = zelbench::median(unfoldMs), reference = zelbench::median(convertMs);
  zelbench::report("activity-list", unfold, "ms", reference > 0 ? unfold / reference : 0,
                   "ActivityModel::convertWyz2UiData of the same 50");
  return 0;
}
