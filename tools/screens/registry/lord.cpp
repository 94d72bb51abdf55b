// The lord's dialogs over the demo lord: the fate locks with four fates
// (two active, one locked) and two fate-lock items.
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/LordScene/LordSceneInfo.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"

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
  hero.vecLockedFate = {2};
  hero.iWashCapsCount = 3;
  ModelManager::sharedInstance();
  dc->lordDataSource.notifyObservers(nullptr);
  auto* panel = new LordSceneInfo(nullptr);
  panel->setPosition(0, 162);
  s.adopt(panel);
}

const bool registered[] = {
    screens::registerScreen("lord-info", showInfo, kLordDialogFrames),
    screens::registerScreen("lord-fate-lock", showFateLock, kLordDialogFrames),
};

}  // namespace
