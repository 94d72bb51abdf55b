#include "client/Scene/Fight/Gauge/FightGaugeScene.h"

#include <algorithm>
#include <cstdio>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {
const char* const kGaugeFightEffect = "FightEffect.pakx";
const char* const kGaugeFightRes = "FightRes.pakx";
const int kBlack = static_cast<int>(0xff000000);
const char* const kPVEErrorText = "战斗情报出错，error:";
}  // namespace

gs::TFightSequence& FightGaugeScene::lastFight() {
  static gs::TFightSequence last;
  return last;
}

std::vector<int> FightGaugeScene::getIdsFromWyzData(const gs::TFightSequence& fight) {
  std::vector<int> ids;
  for (const gs::TRound& r : fight.vecRounds)
    for (const gs::TFightTurn& t : r.vecFightTurns) ids.push_back(t.iEffectID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

FightGaugeScene::FightGaugeScene(StageModel* stage, gs::TFightSequence* sequence, _E_Fight_Type type,
                                 bool isReplay, bool blackBackground)
    : KitComponent(m_kit), m_stage(stage), m_type(type), m_isReplay(isReplay) {
  // Offered replies as a pop component only, while it is one.
  m_kit.repliesOnlyAsComponent();
  m_kit.onReply<msg::PveFight>(this, &FightGaugeScene::onPveFight);
  m_kit.onReply<msg::TerritoryFight>(this, &FightGaugeScene::onTerritoryFight);
  if (blackBackground) setBackColor(kBlack);
  setCanHandleMessageAsPop(true);
  SystemManager* s = SystemManager::getSystemInstance();
  initBound(0, 0, s ? s->getWidth() : 0, s ? s->getHeight() : 0);
  setModuleDialog(false);
  m_fightEffect = m_kit.loadPackage(kGaugeFightEffect);
  m_fightRes = m_kit.loadPackage(kGaugeFightRes);
  // The worker reads the packages: it stops before they go (after the
  // poll, scheduled later, has stopped).
  m_kit.onRelease([this] {
    m_cancel = true;
    joinWorker();
  });
  m_kit.listenReconnection(this);
  if (sequence) {
    m_WyzData = *sequence;
    lastFight() = m_WyzData;
    startPreload();
  } else if (!isReplay && (type == PVE_FIGHT_TYPE || type == TERRITORY_FIGHT_TYPE)) {
    m_awaiting = true;
  }
}

FightGaugeScene::~FightGaugeScene() {
  // Now, not when the kit goes: the worker is joined before its thread
  // member is destroyed.
  m_kit.releaseAll();
}

void FightGaugeScene::showNotify() {
  StudioDialog::showNotify();
  // The wait animation shown over us hides us: that is no leaving.
  // Nor is being shown again as the wait comes down while we close.
  if (m_leaving) return;
  m_raisingWait = true;
  WaitingAnimation::notifyShow();
  m_raisingWait = false;
}

void FightGaugeScene::hideNotify() {
  if (!m_raisingWait) WaitingAnimation::notifyDispose();
  StudioDialog::hideNotify();
}

void FightGaugeScene::dispose() {
  m_leaving = true;
  StudioDialog::dispose();
  WaitingAnimation::notifyDispose();
}

void FightGaugeScene::joinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

void FightGaugeScene::startPreload() {
  if (m_worker.joinable() || m_closed) return;
  m_loaded = false;
  m_cancel = false;
  m_worker = std::thread([this] {
    asyncLoading();
    m_loaded = true;
  });
  m_kit.schedule(this, &FightGaugeScene::checkLoaded, 0);
}

void FightGaugeScene::replayFightProgress() {
  if (m_worker.joinable() || m_closed) return;
  m_WyzData = lastFight();
  m_WyzData.iIsSkippable = 1;
  m_WyzData.iSkipTime = 0;
  startPreload();
}

void FightGaugeScene::forEachPreloaded(void (*step)(CABase*)) {
  for (int id : getIdsFromWyzData(m_WyzData)) {
    if (m_cancel) return;
    if (CSprite* s = TableDataSearcher::searchComponent<CSprite>(
            m_fightEffect, kEffectTable, kEffectKeyColumn, id, kEffectSpriteColumn, ATYPE_SPRITE))
      step(s);
  }
  for (auto table :
       {std::make_pair(m_fightEffect, kEffectPreloadTable), std::make_pair(m_fightRes, kResPreloadTable)})
    for (CSprite* s : TableDataSearcher::getAllSprite(table.first, table.second, 0)) {
      if (m_cancel) return;
      if (s) step(s);
    }
}

void FightGaugeScene::asyncLoading() { forEachPreloaded(&CProject::InitFileRes); }

void FightGaugeScene::checkLoaded(float) {
  if (!m_loaded || !m_worker.joinable() || m_closed) return;
  m_kit.unschedule(this, &FightGaugeScene::checkLoaded);
  joinWorker();
  asyncLoadedNotify();
}

void FightGaugeScene::asyncLoadedNotify() {
  forEachPreloaded(&CProject::InitTextureRes);
  DataCenter* d = DataCenter::sharedDataCenter();
  if (d && m_type == PVE_FIGHT_TYPE && m_pveArrived) d->updatePVEFightInfo(m_pveRsp);
  if (d && m_type == TERRITORY_FIGHT_TYPE && m_territoryArrived) d->updateTerritoryFightInfo(&m_territoryRsp);
  FightScene* scene = new FightScene(m_stage, &m_WyzData, true, m_type, m_isReplay);
  // The scene took over our package references.
  m_kit.handOverPackage(kGaugeFightEffect);
  m_kit.handOverPackage(kGaugeFightRes);
  scene->setBackUI(getBackUI());
  m_closed = true;
  SystemManager::show(scene);
  dispose();
}

// Only the reply this dialog waits for: a stray fight travels on and never
// touches a fight being loaded.
bool FightGaugeScene::onPveFight(const gs::TPVERsp* rsp) {
  if (!m_awaiting || m_closed || !rsp) return false;
  m_awaiting = false;
  m_pveRsp = *rsp;
  if (m_pveRsp.iReturn != 0) {
    if (RootScene::isInitialized()) SystemManager::show(RootScene::shareRootScene());
    screenkit::toast(kPVEErrorText + std::to_string(m_pveRsp.iReturn));
    closeWithoutFight();
    if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onPVESceneShowed();
    return true;
  }
  m_pveArrived = true;
  m_WyzData = m_pveRsp.stFightSequence;
  lastFight() = m_WyzData;
  startPreload();
  GuideCenter* guide = GuideCenter::existingInstance();
  if (guide && m_stage) guide->onFightShowed(PVE_FIGHT_TYPE, m_stage->id, m_WyzData.iWin == 0);
  return true;
}

bool FightGaugeScene::onTerritoryFight(const gs::TTerritoryFightRsp* rsp) {
  if (!m_awaiting || m_closed) return false;
  WaitingAnimation::notifyDispose();
  if (!rsp) return false;
  m_awaiting = false;
  m_territoryRsp = *rsp;
  if (m_territoryRsp.iReturn != 0) {
    screenkit::toastError(m_territoryRsp.iReturn, screenkit::kUnknownCodeText);
    closeWithoutFight();
    return true;
  }
  m_territoryArrived = true;
  m_WyzData = m_territoryRsp.stFightSequence;
  lastFight() = m_WyzData;
  startPreload();
  if (GuideCenter* guide = GuideCenter::existingInstance())
    guide->onFightShowed(TERRITORY_FIGHT_TYPE, m_territoryRsp.stCity.iCityID, m_WyzData.iWin == 0);
  return true;
}

void FightGaugeScene::closeWithoutFight() {
  if (m_closed) return;
  m_closed = true;
  // The worker goes before the dialog (and the packages it reads) do.
  m_kit.releaseAll();
  dispose();
}

void FightGaugeScene::replaySuccess() {
  log(kFightLogTag, "reconnected while a fight was loading: the fight is abandoned");
  closeWithoutFight();
}

}  // namespace zelframe
