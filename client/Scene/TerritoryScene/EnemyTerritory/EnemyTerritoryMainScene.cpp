#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainScene.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/TerritoryScene/CloudAnimation.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EncounterEnemyAnimation.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyCityDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyFightRewardDialog.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainSceneHeader.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMap.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {

const char* const kEnemyScreenPackage = "Territory.pakx";
const char* const kEnemyScreenTag = "EnemyTerritory";
const char* const kPumpHoldSetting = "territory.pump_hold_seconds";
const int kChangeFrameTaken = 2;
// A tap on a city outside the enemy's territory.
const char* const kNotTheEnemysCityText = "主公，只能攻打对方疆域内的城池";
const char* const kMatchedMilestone = "enemy-matched";

Observable* enemyModel() { return EnemyTerritoryModel::existingInstance(); }

float pumpHoldSeconds() {
  const int s =
      Settings::getInt(kPumpHoldSetting, static_cast<int>(EnemyTerritoryMainScene::kPumpHoldSeconds));
  return s > 0 ? static_cast<float>(s) : EnemyTerritoryMainScene::kPumpHoldSeconds;
}

}  // namespace

EnemyTerritoryMainScene::EnemyTerritoryMainScene() : m_model(EnemyTerritoryModel::sharedInstance()) {
  setProject(m_kit.loadPackage(kEnemyScreenPackage));
  m_kit.observe(this, enemyModel);
  m_model->setMapEventListener(this);
  m_controller = new EnemyTerritoryController(this);
  m_kit.listenReconnection(this);
  initUI();
  sethasFuncBar(false);
  setHasPlayerInfo(false);
}

EnemyTerritoryMainScene::~EnemyTerritoryMainScene() {
  if (m_pumpHeld) {
    // Gone before the clouds opened: the replies must not stay held.
    log(kEnemyScreenTag, "the screen went with the message pump held: it runs again");
    setPump(true);
  }
  // Transitions still over the screen call back into it: they go first.
  for (int i = getPopComponentsCount() - 1; i >= 0; --i) {
    Component* pop = getPopComponent(i);
    if (auto* clouds = dynamic_cast<CloudAnimation*>(pop))
      clouds->cancel();
    else if (auto* encounter = dynamic_cast<EncounterEnemyAnimation*>(pop))
      encounter->cancel();
  }
  disposeEnemyCityDialog();
  if (m_enemyMap) {
    m_enemyMap->removeCityClickListener(this);
    remove(m_enemyMap);
    delete m_enemyMap;
    m_enemyMap = nullptr;
  }
  delete m_controller;
  m_controller = nullptr;
  m_model->removeMapEventListener();
  removeAll();
  // The model goes with the screen and takes its observers along; the kit
  // then finds no model to leave.
  EnemyTerritoryModel::destroyInstance();
}

void EnemyTerritoryMainScene::setPump(bool on) {
  m_pumpHeld = !on;
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->setMessagePumpOn(on);
}

void EnemyTerritoryMainScene::initUI() {
  loadMapScene(kScene);
  m_enemyMap = new EnemyTerritoryMap(m_model);
  m_enemyMap->addCityClickListener(this);
  append(m_enemyMap);
  m_header = new EnemyTerritoryMainSceneHeader(this);
  m_kit.observe(m_header, enemyModel);
  const orect headerAt = screenkit::layoutRect(this, kHeaderPlace);
  m_header->setPosition(headerAt.iax, headerAt.iay);
  append(m_header);
  addToRecycleList(m_header);
  m_changeButton = copyPackageSprite(getProject(), kChangeSprite);
  if (m_changeButton) {
    const orect at = screenkit::layoutRect(this, kChangePlace);
    m_changeButton->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&EnemyTerritoryMainScene::callBackshowCloud));
    m_changeButton->setPosition(at.iax, at.iay);
    m_changeButton->SetSubIndex(0);
    m_changeButton->setClickAni(true);
    m_changeButton->setSize(at.getw(), at.geth());
    append(m_changeButton);
    addToRecycleList(m_changeButton);
  }
  if (CSprite* retreat = copyPackageSprite(getProject(), kRetreatSprite)) {
    const orect at = screenkit::layoutRect(this, kRetreatPlace);
    retreat->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&EnemyTerritoryMainScene::callBackRetreat));
    retreat->setPosition(at.iax, at.iay);
    append(retreat);
    addToRecycleList(retreat);
  }
  showCloudAnimation(EnemyTerritoryController::kMatchNew);
}

void EnemyTerritoryMainScene::showCloudAnimation(int mode) {
  // A new enemy costs the orders 出征 names; the current one nothing.
  if (mode != EnemyTerritoryController::kMatchRefresh)
    Promise(kMatchedMilestone).movesBy("orders", -matchOrders()).log();
  EnemyTerritoryController::sendGetMatcherReq(mode);
  setPump(false);
  m_kit.schedule(this, &EnemyTerritoryMainScene::restoreHeldPump, 0, 0, pumpHoldSeconds());
  auto* clouds = new CloudAnimation();
  clouds->setOpenCallBack(
      this, static_cast<CloudAnimation::Callback>(&EnemyTerritoryMainScene::callBackChangeEnemy));
  clouds->setCloseCallBack(
      this, static_cast<CloudAnimation::Callback>(&EnemyTerritoryMainScene::callBackCloudClosed));
  clouds->show(this);
}

void EnemyTerritoryMainScene::callBackChangeEnemy() {
  m_kit.unschedule(this, &EnemyTerritoryMainScene::restoreHeldPump);
  setPump(true);
}

void EnemyTerritoryMainScene::restoreHeldPump(float) {
  m_kit.unschedule(this, &EnemyTerritoryMainScene::restoreHeldPump);
  if (!m_pumpHeld) return;
  log(kEnemyScreenTag, "the clouds never opened: the message pump runs again");
  setPump(true);
}

void EnemyTerritoryMainScene::callBackCloudClosed() {
  if (GuideCenter* g = GuideCenter::existingInstance()) g->onTerritoryCloudAnimationEnd();
}

bool EnemyTerritoryMainScene::callBackshowCloud(ZelNode*, ZelNode*) {
  disposeEnemyCityDialog();
  if (m_changeButton && m_changeButton->GetSubIndex() == kChangeFrameTaken) {
    screenkit::toast("开始进攻后不能换人");
  } else if (hasEnoughMilitaryOrder()) {
    showCloudAnimation(EnemyTerritoryController::kMatchOther);
  } else {
    showBuyMilitaryMsgBox();
  }
  return true;
}

bool EnemyTerritoryMainScene::hasEnoughMilitaryOrder() {
  MainModel* main = MainModel::sharedModel();
  return main && main->hasEnoughMilitaryOrder(matchOrders());
}

bool EnemyTerritoryMainScene::callBackRetreat(ZelNode*, ZelNode*) {
  disposeEnemyCityDialog();
  if (EnemyTerritoryModel::hasOccupiedCity())
    showFightRewardDialog();
  else
    dispose();
  return true;
}

void EnemyTerritoryMainScene::onCityClick(int cityId) { showEnemyCityDialog(cityId); }

void EnemyTerritoryMainScene::showEnemyCityDialog(int cityId) {
  disposeEnemyCityDialog();
  CityInfo* city = m_model->searchCityInfoById(cityId);
  if (!city) return;
  if (!city->owned) {
    // Not the enemy's: nothing to attack here, and the player hears why.
    screenkit::toast(kNotTheEnemysCityText);
    return;
  }
  m_cityDialog = new EnemyCityDialog(cityId);
  m_cityDialog->setParentWindow(this);
  const orect at = screenkit::layoutRect(this, kDialogPlace);
  m_cityDialog->setPosition(at.iax, at.iay);
  append(m_cityDialog);
}

void EnemyTerritoryMainScene::disposeEnemyCityDialog() {
  if (!m_cityDialog) return;
  if (m_enemyMap) m_enemyMap->restoreSelectedCityState();
  remove(m_cityDialog);
  SystemManager::deleteGC(m_cityDialog);
  m_cityDialog = nullptr;
}

void EnemyTerritoryMainScene::showFightRewardDialog() {
  auto* d = new EnemyFightRewardDialog([this] { dispose(); });
  d->setPosition((getWidth() - d->getWidth()) / 2, (getHeight() - d->getHeight()) / 2);
  setNeedShadow(true);
  d->show(this);
  m_attackOver = false;
  zelReachMilestone("enemy-summary");
}

void EnemyTerritoryMainScene::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  RetreatListener* listener = m_retreatListener;
  showBackUI();
  SystemManager::deleteGC(this);
  if (listener) listener->onRetreat();
}

void EnemyTerritoryMainScene::notifyFightResult(bool won) { m_attackOver = !won; }

void EnemyTerritoryMainScene::updateSelf(void*) {
  // Every notification rebuilds the model's records: a dialog open on one
  // closes.
  disposeEnemyCityDialog();
  if (m_changeButton && EnemyTerritoryModel::hasOccupiedCity()) {
    m_changeButton->SetSubIndex(kChangeFrameTaken);
    m_changeButton->setClickAni(false);
  }
}

void EnemyTerritoryMainScene::handle(float dt) {
  AbstractTerritoryScene::handle(dt);
  if (m_refreshPending) {
    m_refreshPending = false;
    EnemyTerritoryController::sendGetMatcherReq(EnemyTerritoryController::kMatchRefresh);
  }
}

void EnemyTerritoryMainScene::showNotify() {
  AbstractTerritoryScene::showNotify();
  if (!m_attackOver) return;
  if (m_model->troops() != 0) {
    showFightRewardDialog();
    return;
  }
  SystemManager* root = SystemManager::getSystemInstance();
  if (!root) {
    showFightRewardDialog();
    return;
  }
  m_attackOver = false;
  auto* g = new GuideScene(root, kTroopsGuidePage);
  g->setOnGuideSceneEndCallback(
      this, static_cast<SEL_OnGuideSceneEnd>(&EnemyTerritoryMainScene::callbackTroopsNotEnough));
  root->append(g);
  root->setFocusItem(g);
}

void EnemyTerritoryMainScene::callbackTroopsNotEnough(GuideScene*, int) { showFightRewardDialog(); }

void EnemyTerritoryMainScene::centreEnemyMap() {
  if (m_enemyMap) m_enemyMap->setViewCenter();
  zelReachMilestone(kMatchedMilestone);
}

void EnemyTerritoryMainScene::checkCastleIsFriendGuard(GameSvrClientProto::TFightSequence* sequence,
                                                       bool guarded,
                                                       GameSvrClientProto::TGuardFriendInfo& guard) {
  if (!guarded) {
    showFightScene(sequence);
    return;
  }
  auto* encounter = new EncounterEnemyAnimation(sequence, this, &guard);
  encounter->setPosition((getWidth() - encounter->getWidth()) / 2,
                         (getHeight() - encounter->getHeight()) / 2);
  encounter->setModuleDialog(false);
  encounter->show(this);
}

void EnemyTerritoryMainScene::showFightScene(GameSvrClientProto::TFightSequence* sequence) {
  auto* gauge = new FightGaugeScene(nullptr, sequence, ENEMY_TERRITORY_FIGHT_TYPE, false, false);
  gauge->setBackUI(this);
  gauge->show(this);
}

}  // namespace zelframe
