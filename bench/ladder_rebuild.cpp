// A 50-row ladder reply (18024) to the painted ladder page: the reply's
// bytes read, handed to the ladder's controller, the page rebuilt from its
// notice (rows, stages, entry slide) and the frame painted to the end of GL
// work; the median against a plain list of 50 text rows built and painted
// the same way, on the screens harness's stage; and the page's painted
// frame afterwards against its GL ES calls issued plainly (ladder-paint).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/PVP/PVPControler.h"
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

// The plain reference: 50 text rows in a list, replacing the last one.
struct PlainRows {
  std::vector<std::unique_ptr<StringItem>> rows;
  List* list = nullptr;
  void rebuild(Component& parent) {
    if (list) {
      parent.remove(list);
      delete list;
    }
    rows.clear();
    std::vector<Component*> raw;
    for (int i = 1; i <= kRows; ++i) {
      rows.emplace_back(new StringItem());
      rows.back()->setSize(600, 0);
      rows.back()->setString(("Opponent " + std::to_string(i) + "  rank " + std::to_string(i) + "  level " +
                              std::to_string(10 + i % 20))
                                 .c_str());
      raw.push_back(rows.back().get());
    }
    list = new List();
    list->initBound(0, 150, 640, 750);
    list->setList(List::IMPLICIT, raw);
    parent.append(list);
  }
  void clear(Component& parent) {
    if (list) parent.remove(list);
    delete list;
    list = nullptr;
    rows.clear();
  }
};

}  // namespace

int main() {
  if (!zelbench::wanted("ladder-rebuild") && !zelbench::wanted("ladder-paint")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("ladder-rebuild", stage.error());
  LumoGameSystem& sys = stage.system();
  if (!PVPModel::sharedModel()) return zelbench::missing("ladder-rebuild", "no ladder model");
  const std::vector<unsigned char> bytes = rankReply();

  // The plain list first, alone on the stage.
  PlainRows plain;
  auto plainRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    plain.rebuild(sys);
    zelbench::engineFrame(sys, kFrameSecs);
    return zelbench::msSince(t0);
  };
  for (int i = 0; i < kWarm; ++i) plainRound();
  std::vector<double> plainMs;
  for (int i = 0; i < kRounds; ++i) plainMs.push_back(plainRound());
  plain.clear(sys);

  auto* page = new PVPSkyLadder();
  stage.adopt(page);
  PVPControler controler;
  size_t shown = 0;
  auto ladderRound = [&] {
    auto t0 = std::chrono::steady_clock::now();
    G::TGetPVPRankRsp rsp;
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
    controler.execute(msg::PvpRank::kId, &rsp);
    zelbench::engineFrame(sys, kFrameSecs);
    const double ms = zelbench::msSince(t0);
    shown = page->getRecordCount();
    return ms;
  };
  for (int i = 0; i < kWarm; ++i) ladderRound();
  std::vector<double> ladderMs;
  for (int i = 0; i < kRounds; ++i) ladderMs.push_back(ladderRound());
  if (shown != static_cast<size_t>(kRows))
    return zelbench::missing("ladder-rebuild", "the page shows " + std::to_string(shown) + " rows, not 50");

  const double ladder = zelbench::median(ladderMs), reference = zelbench::median(plainMs);
  zelbench::report("ladder-rebuild", ladder, "ms", reference > 0 ? ladder / reference : 0,
                   "a plain list of 50 text rows built and painted");
  zelbench::FramePair frames("ladder-paint");
  for (int i = 0; i < kRounds; ++i) frames.run([&] { zelbench::engineFrame(sys, kFrameSecs); });
  frames.report();
  return 0;
}
