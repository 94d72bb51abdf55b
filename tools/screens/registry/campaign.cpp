// The campaign: its screen on the first chapter (three stages won, the
// reward stage open), a stage's dialog, the special boss's, the reward
// stage's, and a line of the first stage's start story over the screen.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/PVEScene/ChapterScene.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEScene.h"
#include "client/Scene/PVEScene/RewardDialog.h"
#include "client/Scene/Story/StoryScene.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

namespace gs = GameSvrClientProto;

// Chapter 0 of the demo quests: stages 1 (three stars), 2 (two), 3 (the
// boss, one), the reward stage 4 not taken.
gs::TPVEProgressRsp demoProgress() {
  gs::TPVEProgressRsp r;
  gs::TBigGapPVEInfo& c = r.mapBigGapPVEInfo[0];
  c.iChapterID = 0;
  const int stars[] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) {
    gs::TPVEMonsterInfo& m = c.mapPVEMonsterInfo[i];
    m.iChapterID = 0;
    m.iStageID = i;
    m.iWinResultValue = stars[i];
    m.iPassTimes = i == 3 ? 0 : 1;
  }
  r.iProgressValue = 1;
  return r;
}

// The campaign screen as the function bar's 战役 opens it, built.
pve::PVEScene* showCampaign(screens::Stage& s) {
  RootScene* root = screens::showRootScene(s);
  root->gotoBattle();
  auto* page = dynamic_cast<pve::PVEScene*>(root->getPreparedPage());
  if (!page) return nullptr;
  gs::TPVEProgressRsp r = demoProgress();
  page->getController()->parsePVEProgressMsg(&r);
  // The maps are decoded off the main thread: the build ends on a frame.
  for (int i = 0; i < 200 && !page->isLoaded(); ++i) s.frames(1);
  return page;
}

void showDialog(screens::Stage& s, int stageId, bool reward) {
  pve::PVEScene* page = showCampaign(s);
  if (!page) return;
  pve::StageModel* stage = page->getController()->getPVEModel()->searchStageById(stageId);
  if (!stage) return;
  StudioDialog* d = reward ? new pve::RewardDialog(stage) : pve::ChapterScene::makeStageDialog(stage);
  if (!d) return;
  d->setPosition((page->getWidth() - d->getWidth()) / 2, (page->getHeight() - d->getHeight()) / 2);
  d->setModuleDialog(false);
  d->show(RootScene::shareRootScene());
}

void showStory(screens::Stage& s) {
  if (!showCampaign(s)) return;
  SystemManager* sys = SystemManager::getSystemInstance();
  StoryScene* story = new StoryScene(sys, "Story.pakx");
  if (!story->initDisplay(1, 0)) {
    delete story;
    return;
  }
  sys->append(story);
}

const int kCampaignFrames = 10, kBossFrames = 90;

const bool registered[] = {
    screens::registerScreen(
        "campaign", [](screens::Stage& s) { showCampaign(s); }, kCampaignFrames),
    screens::registerScreen(
        "campaign-stage", [](screens::Stage& s) { showDialog(s, 2, false); }, kCampaignFrames),
    screens::registerScreen(
        "campaign-boss", [](screens::Stage& s) { showDialog(s, 5, false); }, kBossFrames),
    screens::registerScreen(
        "campaign-reward", [](screens::Stage& s) { showDialog(s, 4, true); }, kCampaignFrames),
    screens::registerScreen(
        "campaign-story", [](screens::Stage& s) { showStory(s); }, kCampaignFrames),
};

}  // namespace
