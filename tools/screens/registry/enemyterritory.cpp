// The enemy territory over a held match: the enemy's map after the clouds
// with a city taken, the dialog of an attackable city, the won fight's
// result, the attack's summary and the territory feed.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/TerritoryFeedScene.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyFightRewardDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/EnemyTerritoryService.h"
#include "server/WireText.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
using zeltest::EnemyTerritoryService;

namespace {

const int kEnemyBack = static_cast<int>(0xff1e2a1a);
const int kEnemyTaken = 1009, kEnemyOpen = 1008;

// Enemy 0 of the local server, 1009 taken: 2 fights, silver and honour summed.
void holdMatch() {
  TerritoryClient::TGetMatcherRsp rsp;
  TerritoryClient::TTerritoryMatcherInfo& m = rsp.stMatcherInfo;
  m.iParam0 = EnemyTerritoryService::uinOf(0);
  m.sName = zeltest::wireText("袁绍");
  for (int id : EnemyTerritoryService::citiesOf(0)) {
    TerritoryComm::TCity c;
    c.iGroupID = (id - 1001) / 6 + 1;
    c.iCityID = id;
    c.iParam2 = EnemyTerritoryService::levelOf(0, id);
    m.mapCityGroup[c.iGroupID].iGroupID = c.iGroupID;
    m.mapCityGroup[c.iGroupID].mapCity[id] = c;
  }
  m.vecParam4 = {kEnemyTaken};
  rsp.iParam2 = 1800;
  EnemyTerritoryDataSource<EnemyTerritoryData>& source =
      DataCenter::sharedDataCenter()->enemyTerritoryDataSource;
  source.getData().tLastFightRsp.stCaptureSumInfo.iParam1 = 5;
  source.updateData(&rsp);
  // The capture's silver, which a match clears, as the fight on 1009 left it.
  source.getData().tLastFightRsp.stCaptureSumInfo.iParam0 = 100;
  source.notifyObservers(nullptr);
}

EnemyTerritoryMainScene* showEnemy(screens::Stage& s) {
  auto* screen = new EnemyTerritoryMainScene();
  s.adopt(screen);
  // The match answered, as the controller stores it.
  holdMatch();
  WaitingAnimation::notifyDispose();
  return screen;
}

void showEnemyDialog(screens::Stage& s) {
  EnemyTerritoryMainScene* screen = showEnemy(s);
  screen->showEnemyCityDialog(kEnemyOpen);
}

StudioWindow* enemyBackdrop(screens::Stage& s) {
  auto* w = new StudioWindow();
  w->setSize(screens::kScreenW, screens::kScreenH);
  w->setBackColor(kEnemyBack);
  s.adopt(w);
  return w;
}

void showSummary(screens::Stage& s) {
  EnemyTerritoryModel::sharedInstance();
  holdMatch();
  s.onTeardown([] { EnemyTerritoryModel::destroyInstance(); });
  StudioWindow* back = enemyBackdrop(s);
  back->setNeedShadow(true);
  auto* d = new EnemyFightRewardDialog([] {});
  d->setPosition((screens::kScreenW - d->getWidth()) / 2, (screens::kScreenH - d->getHeight()) / 2);
  d->show(back);
}

void showEnemyResult(screens::Stage& s) {
  gs::TMatcherTerritoryFightRsp& rsp =
      DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData().tLastFightRsp;
  rsp.stFightSequence.iWin = 0;
  rsp.stCity.iCityID = kEnemyTaken;
  rsp.stRewardBag.mapCurrency[1] = 100;
  rsp.stRewardBag.mapCurrency[EnemyTerritoryService::kHonourCurrency] = EnemyTerritoryService::kHonourPerCity;
  StudioWindow* back = enemyBackdrop(s);
  if (StudioDialog* d = FightRegistry::makeResultDialog(ENEMY_TERRITORY_FIGHT_TYPE, nullptr)) d->show(back);
}

// The feed after its reply: a city taken, two attacks suffered, one nameless.
void showFeed(screens::Stage& s) {
  StudioWindow* back = enemyBackdrop(s);
  auto* feed = new TerritoryFeedScene();
  feed->setPosition((screens::kScreenW - feed->getWidth()) / 2, (screens::kScreenH - feed->getHeight()) / 2);
  feed->show(back);
  TerritoryClient::TGetExpeditionFeedRsp rsp;
  const int now = 1767607200;
  auto add = [&rsp, now](const char* name, int kind, int silver, int ago) {
    TerritoryComm::TExpeditionFeedInfo e;
    e.sName = zeltest::wireText(name);
    e.iType = kind;
    e.iSilver = silver;
    e.iHonor = kind == 1 ? 5 : 0;
    e.iCityCount = 1;
    e.iTime = now - ago;
    rsp.vecFeedInfo.push_back(e);
  };
  add("袁绍", 1, 450, 300);
  add("吕布", 2, 300, 3600);
  add("", 2, 120, 4 * 86400);
  rsp.iParam2 = 15;
  rsp.iParam3 = now;
  DataCenter::sharedDataCenter()->feedDataSource.updateTerritoryFeed(rsp);
  WaitingAnimation::notifyDispose();
}

// The clouds of the match are gone after 2.25 s.
const int kEnemyMapFrames = 90, kEnemyDialogFrames = 15, kEnemyResultFrames = 40;

const bool enemyRegistered[] = {
    screens::registerScreen(
        "enemy-territory-map", [](screens::Stage& s) { showEnemy(s); }, kEnemyMapFrames),
    screens::registerScreen("enemy-city-dialog", showEnemyDialog, kEnemyMapFrames),
    screens::registerScreen("enemy-summary", showSummary, kEnemyDialogFrames),
    screens::registerScreen("enemy-result-win", showEnemyResult, kEnemyResultFrames),
    screens::registerScreen("territory-feed", showFeed, kEnemyDialogFrames),
};

}  // namespace
