#include "client/Scene/TerritoryScene/TerritoryScene.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/TerritoryScene/CastleControlPanelScene.h"
#include "client/Scene/TerritoryScene/CastleFightPanelScene.h"
#include "client/Scene/TerritoryScene/CloudAnimation.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryFightResult.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/TerritoryScreens.h"
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"

namespace zelframe {

namespace {

const char* const kTerritoryPackage = "Territory.pakx";
const char* const kTerritoryLogTag = "Territory";
const int kPageScene = 0;
const int kPanelPlace = 1, kAttackPlace = 4, kMorePlace = 8, kHelpPlace = 9, kTroopStyle = 10,
          kCostStyle = 11;
const int kAttackSpriteId = 125, kMoreSpriteId = 128, kOverlaySpriteId = 101;
const int kSilverCombiner = 4, kSilverDigitSprite = 146, kSilverNodeA = 52, kSilverNodeB = 42;
const int kAttackOpenVariable = 60;
const int64_t kTaxQueryMinutes = 2;

TerritoryEntries& entryHooks() {
  static TerritoryEntries e;
  return e;
}

int64_t pageNowSeconds() { return static_cast<int64_t>(zelGetCurTime() / 1000); }

int styleInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

}  // namespace

void TerritoryScene::setEntries(const TerritoryEntries& entries) { entryHooks() = entries; }
const TerritoryEntries& TerritoryScene::entries() { return entryHooks(); }

TerritoryScene::TerritoryScene() {
  m_controller = new TerritoryController();
  m_controller->setReceiveProgressMsgCallBack(
      this, static_cast<TerritoryController::ProgressCallback>(&TerritoryScene::receiveProgressMsgCallBack));
  m_kit.listenReconnection(this);
  TerritoryController::sendGetTerritoryProgressMsg();
}

TerritoryScene::~TerritoryScene() {
  removeAndDelete(m_attackButton ? static_cast<Component*>(m_attackButton) : this, m_troopText);
  delete m_controller;
  m_controller = nullptr;
  disposeCityInfoPanel();
  if (m_map) m_map->removeCityClickListener(this);
  if (TerritoryModel* model = TerritoryModel::sharedModel()) model->removeMapEventListener();
  if (CallFuncManager* calls = CallFuncManager::sharedInstance()) {
    calls->removeScudCallFunc("zhendong1", this);
    calls->removeScudCallFunc("heiping1", this);
  }
  if (GuideCenter* g = GuideCenter::existingInstance()) g->setTerritoryScene(nullptr);
  remvoveAllActions();
  removeAll();
}

void TerritoryScene::receiveProgressMsgCallBack() {
  // A second reply before the interface is built (the main screen's own
  // query, a reconnection's) builds it no second time.
  if (m_loaded || m_loading) {
    m_refreshPending = false;
    return;
  }
  m_loading = true;
  WaitingAnimation::notifyShow();
  asynStart(nullptr);
}

void TerritoryScene::asyncLoading(void*) { initUI(); }

// The worker only loads the packages: the map observes the model and
// schedules its timer, so it and the page's sprites are built on the main
// thread.
void TerritoryScene::initUI() {
  ResManager* res = ResManager::sharedInstance();
  if (res) res->loadRes(kTerritoryPackage);
}

void TerritoryScene::buildOnMainThread() {
  setProject(m_kit.loadPackage(kTerritoryPackage));
  if (ResManager* res = ResManager::sharedInstance())
    res->releaseRes(kTerritoryPackage);  // the worker's hold
  loadMapScene(kPageScene);
  m_map = new TerritoryMap(TerritoryModel::sharedModel());
  m_map->addCityClickListener(this);
  append(m_map);
  addToRecycleList(m_map);
  CProject* p = getProject();
  const orect attackAt = screenkit::layoutRect(this, kAttackPlace);
  m_attackButton = copyPackageSprite(p, kAttackSpriteId);
  if (m_attackButton) {
    m_attackButton->setPosition(attackAt.iax, attackAt.iay);
    m_attackButton->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&TerritoryScene::callBackAttack));
    append(m_attackButton);
    addToRecycleList(m_attackButton);
    showMatchCost();
  }
  if (CSprite* more = copyPackageSprite(p, kMoreSpriteId)) {
    const orect at = screenkit::layoutRect(this, kMorePlace);
    more->setPosition(at.iax, at.iay);
    more->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TerritoryScene::callBackMore));
    append(more);
    addToRecycleList(more);
  }
  if (CSprite* overlay = copyPackageSprite(p, kOverlaySpriteId)) {
    overlay->setFocusable(false);
    append(overlay);
    addToRecycleList(overlay);
  }
  if (CABase* base = GetBaseActionChipSetCopyed(1, 1)) {
    const orect at = screenkit::layoutRect(this, kHelpPlace);
    base->setPosition(at.iax, at.iay);
    base->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&TerritoryScene::onHelpGuide));
    append(base);
    addToRecycleList(base);
    m_helpButton = base;
  } else {
    log(kTerritoryLogTag, "the page's scene has no help button");
  }
}

void TerritoryScene::asyncLoadedNotify(void*) {
  WaitingAnimation::notifyDispose();
  buildOnMainThread();
  m_kit.observeModel<MainModel>(this);
  m_kit.observeModel<TerritoryModel>(this);
  if (TerritoryModel* model = TerritoryModel::sharedModel()) model->setMapEventListener(this);
  if (GuideCenter* g = GuideCenter::existingInstance()) g->setTerritoryScene(this);
  updateFightBtnTroops();
  if (RootScene* root = RootScene::shareRootScene()) root->sceneLoadedNotify();
  m_loaded = true;
  zelReachMilestone("territory-shown");
}

void TerritoryScene::handle(float dt) {
  AbstractTerritoryScene::handle(dt);
  if (m_refreshPending) {
    m_refreshPending = false;
    TerritoryController::sendGetTerritoryProgressMsg();
  }
}

void TerritoryScene::replayStart() {}
void TerritoryScene::replaySuccess() { m_refreshPending = true; }
void TerritoryScene::notifyFightResult(bool won) { m_showWinAnimation = won; }

void TerritoryScene::onRetreat() {
  auto* clouds = new CloudAnimation();
  clouds->show(RootScene::shareRootScene());
}

void TerritoryScene::setMapPosition(int x, int y) {
  if (m_map) m_map->setViewWindowPos(x, y);
}

void TerritoryScene::disposeCityInfoPanel() {
  if (!m_cityPanel) return;
  if (m_map) m_map->restoreSelectedCityState();
  remove(m_cityPanel);
  SystemManager::deleteGC(m_cityPanel);
  m_cityPanel = nullptr;
}

void TerritoryScene::showCastleControlPanel(int cityId) {
  disposeCityInfoPanel();
  auto* panel = new CastleControlPanelScene(cityId);
  panel->setParentWindow(this);
  const orect at = screenkit::layoutRect(this, kPanelPlace);
  panel->setPosition(at.iax, at.iay);
  m_cityPanel = panel;
  append(panel);
}

void TerritoryScene::showCastleFightPanel(int cityId) {
  disposeCityInfoPanel();
  auto* panel = new CastleFightPanelScene(cityId, true);
  panel->setParentWindow(this);
  const orect at = screenkit::layoutRect(this, kPanelPlace);
  panel->setPosition(at.iax, at.iay);
  m_cityPanel = panel;
  append(panel);
}

void TerritoryScene::onCityClick(int cityId) {
  m_clickedCityId = cityId;
  const int64_t now = pageNowSeconds();
  if (m_lastTaxQuery != 0 && (now - m_lastTaxQuery) / 60 < kTaxQueryMinutes) {
    showCurrentClickCityPanel(cityId);
    return;
  }
  m_lastTaxQuery = now;
  TerritoryController::sendGetNowCityCanTaxesReq();
}

void TerritoryScene::showCurrentClickCityPanel(int cityId) {
  TerritoryModel* model = TerritoryModel::sharedModel();
  m_currentCity = model ? model->searchCityInfoById(cityId) : nullptr;
  if (m_currentCity) {
    if (m_currentCity->attackable || !m_currentCity->owned)
      showCastleFightPanel(cityId);
    else
      showCastleControlPanel(cityId);
  }
  m_clickedCityId = 0;
}

bool TerritoryScene::castleCancelUpgradeCallback(ZelNode*, ZelNode*) {
  if (m_currentCity)
    TerritoryController::sendTUpgradeCityReq(TerritoryController::kUpgradeCancel, {m_currentCity->cityId});
  return true;
}

bool TerritoryScene::garrisonDelReqCallBack(ZelNode*, ZelNode*) {
  if (m_currentCity)
    TerritoryController::sendAskFriendsGarrisonReq(m_currentCity->cityId,
                                                   TerritoryClient::E_CITY_OP_DISMISS_GARRISON);
  return true;
}

bool TerritoryScene::isAttackOpen() {
  MainModel* main = MainModel::sharedModel();
  const int level = main ? main->getMainParam()->level : 0;
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TGlobalVariable* row = db ? db->searchGlobalVariable(kAttackOpenVariable) : nullptr;
  const int needed = row ? std::atoi(row->sParam.c_str()) : 0;
  if (level >= needed) return true;
  screenkit::toast("未达到开放等级，开放等级" + std::to_string(needed));
  return false;
}

void TerritoryScene::showExchangeScene() {
  if (entryHooks().honour)
    entryHooks().honour(this);
  else
    log(kTerritoryLogTag, "the honour exchange is not in this build");
}

void TerritoryScene::updateFightBtnTroops() {
  if (!m_attackButton) return;
  removeAndDelete(m_attackButton, m_troopText);
  TerritoryModel* model = TerritoryModel::sharedModel();
  const std::string text =
      std::to_string(model ? model->troops() : 0) + "/" + std::to_string(model ? model->getTotalTroops() : 0);
  CABase* style = getBaseInLayout(0, kTroopStyle);
  m_troopText = buttonText(text, style, screenkit::layoutRect(this, kTroopStyle), styleInt(style, 0, 18));
}

// What 出征 costs, on the button before the player taps it: at the layout
// item of its own, else along the button's top in the troops' style.
void TerritoryScene::showMatchCost() {
  const int cost = matchOrders();
  if (!m_attackButton || cost <= 0) return;
  CABase* own = getBaseInLayout(0, kCostStyle);
  CABase* style = own ? own : getBaseInLayout(0, kTroopStyle);
  const orect a = screenkit::layoutRect(this, kAttackPlace);
  const int font = styleInt(style, 0, 16);
  const orect r =
      own ? screenkit::layoutRect(this, kCostStyle) : orect(a.iax, a.iay + 2, a.ibx, a.iay + 2 + font);
  m_costText = buttonText(screenkit::gbk("消耗军令") + std::to_string(cost), style, r, font);
  m_costText->setFocusable(false);
  m_attackButton->addToRecycleList(m_costText);
}

// A line on the attack button in a layout item's style (user ints: font
// height, colour, stroke colour), centred across the rectangle `r` of the
// page at its top.
StringItem* TerritoryScene::buttonText(const std::string& gbkText, CABase* style, const orect& r, int font) {
  const orect a = screenkit::layoutRect(this, kAttackPlace);
  auto* t = new StringItem(false);
  t->setFrontColor(styleInt(style, 1, -1));
  t->setFontHeight(font);
  t->setStrokeEffect(styleInt(style, 2, 0), 2);
  t->setMultiLine(false);
  t->setString(gbkText.c_str());
  const int w = StringItem::getGBKStringWidth(gbkText.c_str(), static_cast<unsigned>(font));
  t->setSize(w, font + 2);
  t->setPosition(r.iax + (r.getw() - w) / 2 - a.iax, r.iay - a.iay);
  m_attackButton->append(t);
  return t;
}

void TerritoryScene::createFullScreenSilverAnimation(int silver) {
  CProject* p = getProject();
  if (!p) return;
  if (!m_silverDigits) {
    CSprite* glyphs = packageSprite(p, kSilverDigitSprite);
    if (!glyphs) return;
    auto* sprite = new CSprite(p);
    sprite->CopyFrom(glyphs);
    m_silverDigits = new ImageText("0123456789", sprite);
    m_silverHolder = new CSprite(p);
    m_silverHolder->append(m_silverDigits);
    addToRecycleList(m_silverHolder);
  }
  m_silverDigits->setFocusable(false);
  m_silverDigits->setString(std::to_string(silver).c_str());
  // As wide as the silver box the animation shows, the amount centred in
  // it: the package places the holder on the box.
  const int w = std::max(screenkit::combinerSize(p, kSilverCombiner).iw, m_silverDigits->getWidth());
  m_silverHolder->setSize(w, m_silverDigits->getHeight());
  m_silverDigits->setPosition((w - m_silverDigits->getWidth()) / 2, 0);
  // The page runs it where it stands: centring the page would leave it, its
  // buttons and every panel placed on it off the screen.
  screenkit::runCombinerInPlace(p, kSilverCombiner, this,
                                {{kSilverNodeA, m_silverHolder}, {kSilverNodeB, m_silverHolder}}, nullptr);
}

bool TerritoryScene::callBackAttack(ZelNode*, ZelNode*) {
  disposeCityInfoPanel();
  if (!isAttackOpen()) return true;
  const bool enough = entryHooks().hasEnoughMilitaryOrder ? entryHooks().hasEnoughMilitaryOrder() : true;
  if (!enough) {
    showBuyMilitaryMsgBox();
    return true;
  }
  if (entryHooks().attack)
    entryHooks().attack(this);
  else
    log(kTerritoryLogTag, "the enemy territory is not in this build");
  return true;
}

bool TerritoryScene::callBackMore(ZelNode*, ZelNode*) {
  disposeCityInfoPanel();
  auto* panel = new ButtonPanel(this);
  panel->setRevenueCallback(this, static_cast<SEL_ComponentAction>(&TerritoryScene::doRevenue));
  panel->show(this);
  return true;
}

bool TerritoryScene::doRevenue(ZelNode*, ZelNode*) {
  DataCenter* d = DataCenter::sharedDataCenter();
  const int free = d ? d->territoryDataSource.getData().iLeftFreePayTaxesCount : 0;
  if (free > 0)
    TerritoryController::sendPayTaxesReq();
  else
    showBuyPayTaxesMsgBox();
  return true;
}

bool TerritoryScene::onHelpGuide(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (GuideCenter* g = GuideCenter::existingInstance()) g->startHelpGuide(kTerritoryPackage, kPageScene);
  return true;
}

void TerritoryScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->self == static_cast<Observable*>(MainModel::sharedModel())) return;
  using Source = TerritoryDataSource<TerritoryData>;
  switch (p->id) {
    case Source::kNotifyUpgradeFinished: {
      const TerritoryComm::TCity* city = noticeData<TerritoryUpgradeFinished>(p);
      if (m_cityPanel && city) m_cityPanel->updateCastle(city->iCityID);
      TerritoryModel* model = TerritoryModel::sharedModel();
      CityInfo* info = city && model ? model->searchCityInfoById(city->iCityID) : nullptr;
      if (info && info->cityKind == E_CITY_KIND_TROOP) updateFightBtnTroops();
      break;
    }
    case Source::kNotifyProgress: {
      DataCenter* d = DataCenter::sharedDataCenter();
      if (d) {
        const TerritoryClient::TUserPayTaxesInfo& info = d->territoryDataSource.getData().tPayTaxesInfo;
        MainData& main = d->mainCityDataSource.getData();
        main.iNowLeftIngotBuyOtherTimes = info.iParam1;
        main.iNowIngotOtherAmount = info.iParam2;
        d->mainCityDataSource.notifyObservers(nullptr);
      }
      if (GuideCenter* g = GuideCenter::existingInstance()) g->onTerritorySceneShowed();
      break;
    }
    case Source::kNotifyGarrisonState:
    case Source::kNotifyFriendGarrison: {
      const GameFriendSvrComm::TGarrisonCityInfo* g = p->id == Source::kNotifyGarrisonState
                                                          ? noticeData<TerritoryGarrisonState>(p)
                                                          : noticeData<TerritoryFriendGarrison>(p);
      if (m_cityPanel && g) m_cityPanel->updateCastle(g->iParam0);
      break;
    }
    case Source::kNotifyPayTaxes: {
      if (m_map) m_map->createSilverAnimation();
      DataCenter* d = DataCenter::sharedDataCenter();
      createFullScreenSilverAnimation(d ? d->territoryDataSource.getData().iCollectedSilver : 0);
      break;
    }
    case Source::kNotifyCityTaxes:
      if (TerritoryModel* model = TerritoryModel::sharedModel()) model->refreshNowCanGetSilver();
      showCurrentClickCityPanel(m_clickedCityId);
      break;
    case Source::kNotifyCancelGarrison: {
      const auto* push = noticeData<TerritoryCancelGarrison>(p);
      if (m_cityPanel && push) m_cityPanel->updateCastle(push->iCityID);
      break;
    }
    case Source::kNotifyTwentyFourRefresh:
    case Source::kNotifyTroops: updateFightBtnTroops(); break;
    default: break;
  }
}

void TerritoryScene::showNotify() {
  AbstractTerritoryScene::showNotify();
  updateFightBtnTroops();
  if (m_showWinAnimation) {
    auto* win = new FightWinAnimation();
    win->setPosition((getWidth() - win->getWidth()) / 2, (getHeight() - win->getHeight()) / 2);
    win->show(this);
    m_showWinAnimation = false;
  }
  TerritoryModel* model = TerritoryModel::sharedModel();
  if (model && model->hasInitedFromSrv())
    if (GuideCenter* g = GuideCenter::existingInstance()) g->onTerritorySceneShowed();
}

void TerritoryScene::hideNotify() { AbstractTerritoryScene::hideNotify(); }

}  // namespace zelframe
