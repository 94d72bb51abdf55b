// The lord's official positions on the lord page over the demo player as the
// local server plays them (prestige 350: positions 1 to 8 open, 9 on
// locked; 张飞 holds position 1 and another hero position 3): the first and
// second pages, the picker that 太尉's card opens, with its buff, and the
// card of a hero just set.
#include <memory>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/LordPositionService.h"
#include "server/PlayerWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/LordStage.h"

using namespace zelframe;

namespace {

namespace gs = GameSvrClientProto;

const int kPositionsFrames = 10, kPositionCardFrames = 22;
const int kPositionsPrestige = 350;
const int kPickedSlot = 1;  // 太尉, open and empty

// The server's positions over the demo player, the table already sent.
struct PositionRun {
  zeltest::PlayerWorld world;
  zeltest::LordPositionService service;
  PositionRun() : world(player()), service(world, holders()) {}
  static gs::TGameLoginUserInfo player() {
    gs::TGameLoginUserInfo u = *DataCenter::sharedDataCenter()->gameLoginUserInfo;
    u.iPrestigeCount = kPositionsPrestige;
    u.iParam30 = kPositionsPrestige;
    return u;
  }
  static zeltest::LordPositionService::Options holders() {
    zeltest::LordPositionService::Options o;
    o.holders = {{1, 1002}, {3, 1006}};
    return o;
  }
  gs::TOfficialPositionShowMsgRsp table() {
    return world.change([&](gs::TGameLoginUserInfo& u) { return service.show(u); });
  }
  gs::TOfficialPositionDesignatedRsp set(int position, int hero) {
    return world.change([&](gs::TGameLoginUserInfo& u) { return service.designate(u, position, hero); });
  }
};

PositionRun& positionRun(screens::Stage& s) {
  static std::unique_ptr<PositionRun> run;
  run.reset(new PositionRun());
  s.onTeardown([] { run.reset(); });
  return *run;
}

// The positions tab of the lord page, its table answered by the run.
LordScenePosition* showPositions(screens::Stage& s, PositionRun& run) {
  ModelManager::sharedInstance();
  LordScene* page = screens::showLordPage(s, LORD_TAB_POSITION);
  auto* panel = page ? dynamic_cast<LordScenePosition*>(page->positionPanel()) : nullptr;
  if (!panel) return nullptr;
  gs::TOfficialPositionShowMsgRsp table = run.table();
  panel->controller().handlePositionInfo(&table);
  WaitingAnimation::notifyDispose();
  return panel;
}

void showPositionsPage(screens::Stage& s, int page) {
  LordScenePosition* panel = showPositions(s, positionRun(s));
  if (panel && page == 1) panel->onRightClicked(nullptr, nullptr);
}

void showPositionPicker(screens::Stage& s) {
  LordScenePosition* panel = showPositions(s, positionRun(s));
  if (LordScenePositionItem* card = panel ? panel->slot(kPickedSlot) : nullptr)
    panel->onItemClicked(card, nullptr);
}

void showPositionCard(screens::Stage& s) {
  PositionRun& run = positionRun(s);
  // The positions' guide page has been seen: the card shows alone.
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  LordScenePosition* panel = showPositions(s, run);
  if (!panel) return;
  gs::TOfficialPositionDesignatedRsp set = run.set(2, 1004);
  panel->controller().handlePositionAssign(&set);
}

const bool registered[] = {
    screens::registerScreen(
        "lord-positions", [](screens::Stage& s) { showPositionsPage(s, 0); }, kPositionsFrames),
    screens::registerScreen(
        "lord-positions-page2", [](screens::Stage& s) { showPositionsPage(s, 1); }, kPositionsFrames),
    screens::registerScreen("lord-position-picker", showPositionPicker, kPositionsFrames),
    screens::registerScreen("lord-position-card", showPositionCard, kPositionCardFrames),
};

}  // namespace
