// The share views as the capture takes them: the ladder's won fight with
// its share window (the lord's name and rank) over the dialog, the
// formation with its share banner at the bottom, and the toast of a
// failed capture. The game counts as started through Lumo.
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultScene.h"
#include "client/Scene/GroupScene/GroupScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Share/ShareManager.h"
#include "client/Scene/Util/Toast.h"
#include "server/FightFixtures.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

const int kFightBackColour = static_cast<int>(0xff202830);
const int kShareFrames = 40;

void startedThroughLumo(screens::Stage& s) {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (!sys) return;
  sys->setAppStartPlatform(kAppPlatformLumo);
  s.onTeardown([sys] { sys->setAppStartPlatform(0); });
}

void showLadderShare(screens::Stage& s) {
  startedThroughLumo(s);
  zeltest::LadderFight l;
  zeltest::ladderFixtureReply("basic", l);
  PVPFightResultModel::storeBattle(l.reply, l.lastRank, l.currentRank);
  StudioWindow* fight = new StudioWindow();
  fight->setSize(screens::kScreenW, screens::kScreenH);
  fight->setBackColor(kFightBackColour);
  s.adopt(fight);
  PVPFightResultScene* d = new PVPFightResultScene();
  d->show(fight);
  d->setBackUI(fight);
  d->appendShareWindow();
}

void showFormationShare(screens::Stage& s) {
  startedThroughLumo(s);
  ModelManager::destroyInstance();
  ModelManager::sharedInstance();
  s.onTeardown([] { ModelManager::destroyInstance(); });
  RootScene* root = screens::showRootScene(s);
  root->gotoLineUp();
  GroupScene* scene = dynamic_cast<GroupScene*>(s.system().getComponent(0));
  if (!scene) return;
  s.ownShown(&s.system(), scene);
  scene->appendShareWindow();
}

void showFailedToast(screens::Stage& s) {
  StudioWindow* back = new StudioWindow();
  back->setSize(screens::kScreenW, screens::kScreenH);
  back->setBackColor(kFightBackColour);
  s.adopt(back);
  Toast::show(ZAduzev::G_CodeConverter::toGbk(ShareManager::snapFailedText()), 1.0f, 0);
  s.onTeardown([] { Toast::destroyInstance(); });
}

const bool registered[] = {
    screens::registerScreen("share-ladder", &showLadderShare, kShareFrames),
    screens::registerScreen("share-formation", &showFormationShare, kShareFrames),
    screens::registerScreen("share-failed", &showFailedToast, 5),
};

}  // namespace
