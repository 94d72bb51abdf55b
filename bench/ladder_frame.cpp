// A frame of the painted ladder page (its per-frame work and paint, to the
// end of GL work) holding 5,000 rows against the same page holding 50; the
// medians, on the screens harness's stage.
#include <chrono>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/PVP/PVPSkyLadder.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "engine_frame.h"
#include "ladder_ranks.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

constexpr int kFewRows = 50, kManyRows = 5000;
constexpr int kSettle = 120, kWarm = 10, kFrames = 60;
constexpr float kFrameSecs = 1.0f / 60;

}  // namespace

int main() {
  if (!zelbench::wanted("ladder-frame")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("ladder-frame-5k", stage.error());
  LumoGameSystem& sys = stage.system();
  if (!PVPModel::sharedModel()) return zelbench::missing("ladder-frame-5k", "no ladder model");
  auto* page = new PVPSkyLadder();
  stage.adopt(page);
  PVPControler controler;
  auto frameMedian = [&](int rows, size_t& shown) {
    // The player four fifths down.
    G::TGetPVPRankRsp rsp = zelbench::ladderRanks(rows, rows * 4 / 5);
    controler.execute(msg::PvpRank::kId, &rsp);
    // The entry slides end before the frames are taken.
    for (int i = 0; i < kSettle; ++i) zelbench::engineFrame(sys, kFrameSecs);
    shown = page->getRecordCount();
    for (int i = 0; i < kWarm; ++i) zelbench::engineFrame(sys, kFrameSecs);
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      zelbench::engineFrame(sys, kFrameSecs);
      ms.push_back(zelbench::msSince(t0));
    }
    return zelbench::median(ms);
  };
  size_t few = 0, many = 0;
  const double fewMs = frameMedian(kFewRows, few);
  const double manyMs = frameMedian(kManyRows, many);
  if (few != size_t(kFewRows) || many != size_t(kManyRows))
    return zelbench::missing("ladder-frame-5k", "the page shows " + std::to_string(many) + " rows");
  zelbench::report("ladder-frame-5k", manyMs, "ms", fewMs > 0 ? manyMs / fewMs : 0,
                   "a frame of the page with 50 rows");
  return 0;
}
