// The lord's dialogs over the demo lord: the fate locks with four fates
// (two active, one locked) and two fate-lock items; the lord page on each
// of its tabs as the main city opens it, the skill dialog and the skill
// upgrade page with a soul offered, and a wash's rising gains.
#include <vector>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/LordScene/LordSceneSkillUpgrade.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/LordStage.h"

using namespace zelframe;

namespace {

const int kLordBack = static_cast<int>(0xff1e2a1a);
const int kLordDialogFrames = 15;

void showFateLock(screens::Stage& s) {
  TLordParam& lord = ModelManager::sharedInstance()->getLordModel()->lordParam();
  const char* const names[4][2] = {{"桃园结义", "与刘备、张飞同在阵中：攻击+10%"},
                                   {"青龙偃月", "装备青龙偃月刀：攻击+20%"},
                                   {"武圣", "习得武圣：防御+15%"},
                                   {"万人敌", "与张飞同在阵中：生命+10%"}};
  lord.vecFateInfo.clear();
  for (int i = 0; i < 4; ++i) {
    FateInfo f;
    f.fateId = i + 1;
    f.fateName = screenkit::gbk(names[i][0]);
    f.fateDescription = screenkit::gbk(names[i][1]);
    f.fateFixed = i < 2;
    f.fateLocked = i == 1;
    lord.vecFateInfo.push_back(f);
  }
  lord.iFateLockCount = 2;
  auto* back = new StudioWindow();
  back->setSize(screens::kScreenW, screens::kScreenH);
  back->setBackColor(kLordBack);
  s.adopt(back);
  auto* d = new LordFateLockScene(nullptr);
  d->setPosition((screens::kScreenW - d->getWidth()) / 2, (screens::kScreenH - d->getHeight()) / 2);
  d->show(back);
}

// The demo lord with three fates (one locked) and three wash pills.
void showInfo(screens::Stage& s) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  GameSvrClientProto::TCustomHeroInfo& hero = dc->lordDataSource.getData().customHeroInfo;
  hero.sFateId = "1|2|3";
  hero.vecLockedFateId = {2};
  hero.iWashCapsCount = 3;
  ModelManager::sharedInstance();
  dc->lordDataSource.notifyObservers(nullptr);
  auto* panel = new LordSceneInfo(nullptr);
  panel->setPosition(0, 162);
  s.adopt(panel);
}

using screens::showLordPage;

void showSkillDialog(screens::Stage& s) {
  LordScene* page = showLordPage(s, LORD_TAB_SKILL);
  if (LordSceneSkill* skills = page ? page->skillPanel() : nullptr)
    skills->skillItemCallback(skills->iconOf(2), nullptr);
}

// Skill 2 of the demo lord with the twelve souls of 关羽 offered.
void showSkillUpgrade(screens::Stage& s) {
  showLordPage(s, LORD_TAB_SKILL);
  auto* page = new LordSceneSkillUpgrade(2);
  RootScene::shareRootScene()->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  SoulModel::sharedModel();
  std::vector<int> souls = {10101};
  page->onHeroSelected(souls);
}

// A wash's gains over the information tab, 0.46 s in: the first (the
// attack's) has risen with its marker and not yet begun to fade (at 0.5 s).
const int kWashRisenFrames = 14;
void showWash(screens::Stage& s) {
  LordScene* page = showLordPage(s, LORD_TAB_INFO);
  if (LordSceneInfo* info = page ? page->infoPanel() : nullptr) info->showWashAnimation(12, 8, 0, 0, 0, 0, 0);
}

const bool registered[] = {
    screens::registerScreen("lord-page-info", [](screens::Stage& s) { showLordPage(s, LORD_TAB_INFO); }),
    screens::registerScreen("lord-page-wash", showWash, kWashRisenFrames),
    screens::registerScreen("lord-page-skill", [](screens::Stage& s) { showLordPage(s, LORD_TAB_SKILL); }),
    screens::registerScreen("lord-page-position",
                            [](screens::Stage& s) { showLordPage(s, LORD_TAB_POSITION); }),
    screens::registerScreen("lord-page-palace", [](screens::Stage& s) { showLordPage(s, LORD_TAB_PALACE); }),
    screens::registerScreen("lord-skill-dialog", showSkillDialog, kLordDialogFrames),
    screens::registerScreen("lord-skill-upgrade", showSkillUpgrade, kLordDialogFrames),
    screens::registerScreen("lord-info", showInfo, kLordDialogFrames),
    screens::registerScreen("lord-fate-lock", showFateLock, kLordDialogFrames),
};

}  // namespace
