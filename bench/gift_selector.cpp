// The palace's gift selector opened over 5,000 pieces of jewellery (the
// dialog built with the rows it shows, and one frame) against the same over
// 50 pieces; the medians, on the screens harness's stage.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

constexpr int kFewPieces = 50, kManyPieces = 5000;
constexpr int kWarm = 3, kRounds = 15;
// Two kinds of the demo set's jewellery.
constexpr int kJewels[] = {60701, 60703};

double openMedian(screens::Stage& stage, int pieces, int& listed) {
  std::vector<G::TUserItemInfo>& held = DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems;
  held.clear();
  for (int id : kJewels) {
    G::TUserItemInfo i;
    i.iItemID = id;
    i.iCount = pieces / 2;
    held.push_back(i);
  }
  auto round = [&] {
    auto t0 = std::chrono::steady_clock::now();
    auto* selector = new GiftSelecotrScene();
    stage.system().append(selector);
    stage.frames(1);
    const double ms = zelbench::msSince(t0);
    listed = selector->getItemSize();
    stage.system().remove(selector);
    delete selector;
    return ms;
  };
  for (int i = 0; i < kWarm; ++i) round();
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) ms.push_back(round());
  return zelbench::median(ms);
}

}  // namespace

int main() {
  if (!zelbench::wanted("gift-selector")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("gift-selector-5k", stage.error());
  ModelManager::sharedInstance();
  int few = 0, many = 0;
  const double fewMs = openMedian(stage, kFewPieces, few);
  const double manyMs = openMedian(stage, kManyPieces, many);
  if (few != kFewPieces || many != kManyPieces)
    return zelbench::missing("gift-selector-5k", "the selector lists " + std::to_string(many) + " pieces");
  zelbench::report("gift-selector-5k", manyMs, "ms", fewMs > 0 ? manyMs / fewMs : 0,
                   "opening it over 50 pieces");
  return 0;
}
