// The dragon defence over a run as the local server plays it (chapter 2,
// two wins, six stars): the start page, yesterday's bonuses, the enemies,
// today's reward, the won fight's result with four drops, the lost one and
// the run's summary; and heaven worship with two heroes chosen.
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/DefendDragonScene.h"
#include "client/Scene/DefendDragon/DragonResultScenes.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/LordScene/HeavenScene.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/DragonRun.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

const int kDragonBack = static_cast<int>(0xff1e2a1a);
const int kDragonPageFrames = 15, kDragonResultFrames = 60, kDragonSummaryFrames = 40;

StudioWindow* dragonBackdrop(screens::Stage& s) {
  auto* w = new StudioWindow();
  w->setSize(screens::kScreenW, screens::kScreenH);
  w->setBackColor(kDragonBack);
  s.adopt(w);
  return w;
}

void showDragonPage(screens::Stage& s, int status) {
  screens::showAdventurePage(s, new DefendDragonScene());
  DataCenter::sharedDataCenter()->defendDragonDataSource.updateData(screens::dragonrun::init(status), true);
  // The screen's own request is dropped on the stage: its wait goes as the
  // reply would take it.
  WaitingAnimation::notifyDispose();
}

void showDragonResult(screens::Stage& s, bool won) {
  DataCenter::sharedDataCenter()->defendDragonDataSource.updateData(screens::dragonrun::fight(won), true);
  StudioWindow* back = dragonBackdrop(s);
  if (StudioDialog* d = FightRegistry::makeResultDialog(DRAGON_FIGHT_TYPE, nullptr)) d->show(back);
}

void showDragonSummary(screens::Stage& s) {
  DataCenter::sharedDataCenter()->defendDragonDataSource.updateData(screens::dragonrun::fight(false), true);
  StudioWindow* back = dragonBackdrop(s);
  auto* d = new DragonRewardDetailScene();
  d->setPosition((screens::kScreenW - d->getWidth()) / 2, (screens::kScreenH - d->getHeight()) / 2);
  d->show(back);
}

void showHeaven(screens::Stage& s) {
  auto* screen = new HeavenScene();
  screens::showAdventurePage(s, screen);
  std::vector<int> two = {1003, 1004};
  screen->onHeroSelected(two);
}

const bool registered[] = {
    screens::registerScreen(
        "dragon-start", [](screens::Stage& s) { showDragonPage(s, 0); }, kDragonPageFrames),
    screens::registerScreen(
        "dragon-start-reward", [](screens::Stage& s) { showDragonPage(s, 1); }, kDragonPageFrames),
    screens::registerScreen(
        "dragon-enemies", [](screens::Stage& s) { showDragonPage(s, 2); }, kDragonPageFrames),
    screens::registerScreen(
        "dragon-win-reward", [](screens::Stage& s) { showDragonPage(s, 3); }, kDragonPageFrames),
    screens::registerScreen(
        "dragon-result-win", [](screens::Stage& s) { showDragonResult(s, true); }, kDragonResultFrames),
    screens::registerScreen(
        "dragon-result-lost", [](screens::Stage& s) { showDragonResult(s, false); }, kDragonPageFrames),
    screens::registerScreen("dragon-summary", showDragonSummary, kDragonSummaryFrames),
    screens::registerScreen("heaven-worship", showHeaven, kDragonPageFrames),
};

}  // namespace
