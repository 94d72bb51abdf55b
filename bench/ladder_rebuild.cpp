// A 50-row ladder reply (18024) to the painted ladder page: the reply's
// bytes read, handed to the ladder's controller, the page rebuilt from its
// notice (rows, stages, entry slide) and the frame painted to the end of GL
// work; the median against the same work done plainly: that frame's
// picture drawn minimally (gles_minimal.h), and the rows in view made once
// from the loaded package. On the screens harness's stage; and the page's
// painted frame afterwards against its picture drawn minimally
// (ladder-paint).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPSkyLadder.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Tickets/TicketsProtocol.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "ladder_ranks.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace G = GameSvrClientProto;

namespace {

constexpr int kRows = 50, kOwnRank = 40;
constexpr int kWarm = 10, kRounds = 60;
constexpr float kFrameSecs = 1.0f / 60;

std::vector<unsigned char> rankReply() {
  oyb::WyzWriter w;
  zelbench::ladderRanks(kRows, kOwnRank).writeTo(w);
  return w.bytes();
}

// The records of the rows the page shows, top first.
std::vector<_TPVPPara> shownRecords(const PVPSkyLadder& page) {
  std::vector<_TPVPPara> out;
  for (const PVPItem* row : page.getRows())
    if (row->getPlayerPara()) out.push_back(*row->getPlayerPara());
  return out;
}

}  // namespace

int main() {
  if (!zelbench::wanted("ladder-rebuild") && !zelbench::wanted("ladder-paint")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("ladder-rebuild", stage.error());
  LumoGameSystem& sys = stage.system();
  if (!PVPModel::sharedModel()) return zelbench::missing("ladder-rebuild", "no ladder model");
  const std::vector<unsigned char> bytes = rankReply();

  auto* page = new PVPSkyLadder();
  stage.adopt(page);
  PVPControler controler;
  auto rebuild = [&] {
    G::TGetPVPRankRsp rsp;
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
    controler.execute(msg::PvpRank::kId, &rsp);
    zelbench::engineFrame(sys, kFrameSecs);
  };
  for (int i = 0; i < kWarm; ++i) rebuild();
  if (page->getRecordCount() != static_cast<size_t>(kRows))
    return zelbench::missing("ladder-rebuild",
                             "the page shows " + std::to_string(page->getRecordCount()) + " rows, not 50");
  // The reference's rows: those the page shows, made once from the package
  // the page holds loaded, each given its record.
  const std::vector<_TPVPPara> records = shownRecords(*page);
  auto rowsOnce = [&] {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<PVPItem>> made;
    for (const _TPVPPara& r : records) made.emplace_back(new PVPItem(&r));
    for (auto& row : made) row->init();
    return zelbench::msSince(t0);
  };
  // In turns: a rebuild with its frame's picture drawn minimally, then the
  // rows made once.
  zelbench::FramePair rebuilds("ladder-rebuild");
  std::vector<double> rowsMs;
  for (int i = 0; i < kRounds; ++i) {
    rebuilds.run(rebuild);
    rowsMs.push_back(rowsOnce());
  }
  if (!rebuilds.samePixels())
    return zelbench::missing("ladder-rebuild", rebuilds.why().empty()
                                                   ? "its GL ES calls issued again paint other pixels"
                                                   : rebuilds.why());
  const double ladder = rebuilds.median();
  const double reference = rebuilds.reference() + zelbench::median(rowsMs);
  const std::string ref =
      "its frame drawn minimally and its " + std::to_string(records.size()) + " rows in view made once";
  zelbench::report("ladder-rebuild", ladder, "ms", reference > 0 ? ladder / reference : 0, ref.c_str());
  zelbench::FramePair frames("ladder-paint");
  for (int i = 0; i < kRounds; ++i) frames.run([&] { zelbench::engineFrame(sys, kFrameSecs); });
  frames.report();
  return 0;
}
