// The lord's official positions over the demo player as the local server
// plays them (prestige 350: positions 1 to 8 open; 张飞 holds position 1 and
// another hero position 3): the first and second pages, the picker of an open
// position with its buff, and the card of a hero just set.
#include <memory>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordScenePosition.h"
#include "client/Scene/LordScene/LordScenePositionHeroSelect.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/LordPositionService.h"
#include "server/PlayerWorld.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

namespace gs = GameSvrClientProto;

const int kPositionsBack = static_cast<int>(0xff1e2a1a);
const int kPositionsTop = 162;  // below the lord page's tab bar
const int kPositionsFrames = 10, kPositionCardFrames = 22;
const int kPositionsPrestige = 350;

// The server's positions over the demo player, the table already sent.
struct PositionRun {
  zeltest::PlayerWorld world;
  zeltest::LordPositionService service;
  PositionRun() : world(player()), service(world, holders()) {}
  static gs::TGameLoginUserInfo player() {
    gs::TGameLoginUserInfo u = *DataCenter::sharedDataCenter()->gameLoginUserInfo;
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

StudioWindow* positionsBackdrop(screens::Stage& s) {
  auto* w = new StudioWindow();
  w->setSize(screens::kScreenW, screens::kScreenH);
  w->setBackColor(kPositionsBack);
  s.adopt(w);
  return w;
}

// On `root` when given (as the lord page shows it there), else on the stage.
LordScenePosition* showPositions(screens::Stage& s, PositionRun& run, Component* root = nullptr) {
  ModelManager::sharedInstance();
  auto* panel = new LordScenePosition(nullptr);
  panel->setPosition(0, kPositionsTop);
  if (root) {
    root->append(panel);
    s.ownShown(root, panel);
  } else {
    s.adopt(panel);
  }
  panel->showNotify();
  gs::TOfficialPositionShowMsgRsp table = run.table();
  panel->controller().handlePositionInfo(&table);
  WaitingAnimation::notifyDispose();
  return panel;
}

void showPositionsPage(screens::Stage& s, int page) {
  positionsBackdrop(s);
  LordScenePosition* panel = showPositions(s, positionRun(s));
  if (page == 1) panel->onRightClicked(nullptr, nullptr);
}

void showPositionPicker(screens::Stage& s) {
  PositionRun& run = positionRun(s);
  positionsBackdrop(s);
  showPositions(s, run)->setVisible(false);
  auto* picker = new LordScenePositionHeroSelect(-1, {}, {}, 1, E_HERO_COMPARATOR_1, true, false, "");
  picker->setPropertyAdd(1040002, 0.07f);
  picker->setPositionName(2);
  s.adopt(picker);
}

void showPositionCard(screens::Stage& s) {
  PositionRun& run = positionRun(s);
  Component* root = screens::showRootScene(s);
  // The positions' guide page has been seen: the card shows alone.
  if (GuideCenter* guide = GuideCenter::sharedInstance())
    guide->setGuidedAndSave(TRIGGER_GUIDE_LORD_POSITION);
  LordScenePosition* panel = showPositions(s, run, root);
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
