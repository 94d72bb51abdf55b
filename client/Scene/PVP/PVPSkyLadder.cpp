#include "client/Scene/PVP/PVPSkyLadder.h"

#include <algorithm>
#include <memory>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Feed/FeedScene.h"
#include "client/Scene/Fight/Gauge/FightGaugeScene.h"
#include "client/Scene/GroupScene/PVPGroupScene.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/LadderList.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/PVP/PVPControler.h"
#include "client/Scene/PVP/PVPGiftItem.h"
#include "client/Scene/PVP/PVPGiftScene.h"
#include "client/Scene/PVP/PVPItem.h"
#include "client/Scene/PVP/PVPMeStage.h"
#include "client/Scene/PVP/entryAnimation/EntryAnimation.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/FightType.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {
const char* const kCommonPackage = "CommonScene.pakx";
const int kCommonTextTable = 0, kCommonTextColumn = 1;
const int kBackKey = 4;
const int kBelowOthers = -1;

PVPModel* ladderPvpModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<PVPModel*>(mm->getPvpModel()) : nullptr;
}

PVPGiftModel* ladderGiftModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<PVPGiftModel*>(mm->getPvpGiftModel()) : nullptr;
}

TMainParam* mainParam() {
  MainModel* m = MainModel::sharedModel();
  return m ? m->getMainParam() : nullptr;
}

void setBars(float alpha, bool focusable) {
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  for (Component* bar :
       {static_cast<Component*>(root->getPlayerInfo()), static_cast<Component*>(root->getFuncSelScene())}) {
    if (!bar) continue;
    bar->setAlpha(alpha);
    bar->setFocusable(focusable);
  }
}

void fadeBarsOut(float seconds) {
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  for (Component* bar :
       {static_cast<Component*>(root->getPlayerInfo()), static_cast<Component*>(root->getFuncSelScene())}) {
    if (!bar) continue;
    bar->runAction(ZCFadeOut::create(seconds));
    bar->setFocusable(false);
  }
}
}  // namespace

PVPSkyLadder::PVPSkyLadder() {
  if (CProject* p = m_kit.loadPackage(ladderui::kPvpPackage)) setProject(p);
  m_kit.loadPackage(ladderui::kCharacterPackage);
  m_common = m_kit.loadPackage(kCommonPackage);
  loadMapScene(kPageScene);
  m_controller.reset(new PVPControler());
  m_controller->requestPVPRank();
  m_controller->requestPVPPeriodReward();
  m_kit.observe(this, []() -> Observable* { return ladderPvpModel(); });
  m_kit.listenReconnection(this);
  setHasPlayerInfo(true);
  sethasFuncBar(true);
}

PVPSkyLadder::~PVPSkyLadder() {
  clearAllRes();
  removeAndDelete(this, m_help);
  removeAndDelete(this, m_mask);
  removeAll();
}

void PVPSkyLadder::readRects() {
  m_opponentRect = screenkit::layoutRect(this, kOpponentItem);
  m_ownRect = screenkit::layoutRect(this, kOwnAreaItem);
  m_listRect = screenkit::layoutRect(this, kListItem);
  m_firstAscent = screenkit::layoutRect(this, kFirstAscentItem);
  m_secondAscent = screenkit::layoutRect(this, kSecondAscentItem);
  m_rewardRect = screenkit::layoutRect(this, kRewardItem);
  m_helpRect = screenkit::layoutRect(this, kHelpItem);
}

PVPMeStage* PVPSkyLadder::newStage(const _TPVPPara* record, int side) {
  auto* stage = new PVPMeStage(record, side, this);
  stage->init();
  stage->setShowPriority(kBelowOthers);
  append(stage);
  return stage;
}

void PVPSkyLadder::stopStage(PVPMeStage* stage) {
  if (stage && stage->getActionManager()) stage->getActionManager()->removeAllActionsFromTarget(stage);
}

void PVPSkyLadder::freeStage(PVPMeStage*& stage) {
  stopStage(stage);
  // Deleted later, perhaps after the page: it gives back what it lent now.
  if (stage) stage->leavePage();
  if (stage) SystemManager::deleteGC(stage);  // a stage's own tap may be what frees it
  if (stage) remove(stage);
  stage = nullptr;
}

void PVPSkyLadder::init(bool animate) {
  readRects();
  m_fightGranted = false;
  m_nobodyStage = newStage(nullptr, E_F_OPP_SIDE);
  if (animate) {
    m_nobodyStage->setPosition(m_opponentRect.iax - kStageSlide, m_opponentRect.iay);
    AnimationDataPara para;
    para.project = getProject();
    para.node = m_nobodyStage;
    EntryAnimation::createEnemyEntryAnimation(para);
  } else {
    m_nobodyStage->setPosition(m_opponentRect.iax, m_opponentRect.iay);
  }

  PVPModel* model = ladderPvpModel();
  m_ownStage = newStage(model ? &model->getMePVPPara() : nullptr, E_F_PVP_SELF_SIDE);
  const int ownX = m_ownRect.iax + m_ownRect.getw() - m_ownStage->getWidth();
  const int ownY = m_ownRect.iay + m_ownRect.geth() - m_ownStage->getHeight();
  if (animate) {
    m_ownStage->setPosition(ownX + kOwnSlide, ownY);
    AnimationDataPara para;
    para.project = getProject();
    para.node = m_ownStage;
    para.target = this;
    para.callback = static_cast<AnimationDataPara::Callback>(&PVPSkyLadder::meEntryEnded);
    EntryAnimation::createMeEntryAnimation(para);
  } else {
    m_ownStage->setPosition(ownX, ownY);
  }

  m_list = new LadderList();
  m_list->initBound(m_listRect.iax, m_listRect.iay, m_listRect.getw(), m_listRect.geth());
  m_list->setShowPriority(kBelowOthers);
  append(m_list);
  m_records.clear();
  int own = -1;
  if (model) {
    for (const _TPVPPara* entry : model->getPVPParaList()) {
      // A script may have left a gap in the list.
      if (!entry) continue;
      if (entry->eWhichSide == E_F_PVP_SELF_SIDE && own < 0) own = int(m_records.size());
      m_records.push_back(*entry);
    }
  }
  m_ownNew = DataCenter::sharedDataCenter()->feedDataSource.getData().iFeedFlag == 1;
  m_list->setAscentPoint(opoint(m_firstAscent.iax, m_firstAscent.iay),
                         opoint(m_secondAscent.iax + kSecondAscentShift, m_secondAscent.iay));
  int rowHeight = 0;
  {
    PVPItem probe(nullptr);
    rowHeight = probe.getHeight();
  }
  m_list->setRowSource(this, int(m_records.size()), rowHeight);
  m_list->resetList();
  if (Component* focused = m_list->getFocusItem()) focused->setFocus(false);
  m_list->setFocusChangedListener(this);
  m_list->setItemFocusChangedCom(this);
  // The own row brought into view, as far down as the view goes.
  if (own >= 0 && rowHeight > 0) {
    const int bottom = (own + 1) * rowHeight;
    const int view = m_list->getHeight();
    if (bottom > view) m_list->setViewPortY(bottom - view);
  }

  m_entryRows.clear();
  if (animate) {
    std::unique_ptr<std::vector<Component*>> inView(m_list->getCurrentViewItems());
    if (inView) {
      for (auto it = inView->rbegin(); it != inView->rend() && m_entryRows.size() < kEntryRows; ++it)
        if (auto* row = dynamic_cast<PVPItem*>(*it)) m_entryRows.push_back(row);
    }
    AnimationDataPara para;
    para.project = getProject();
    for (PVPItem* row : m_entryRows) {
      row->setAlpha(0);
      para.components.push_back(row);
    }
    EntryAnimation::createPVPListEntryAnimation(para);
  } else {
    initStageRewardIcon();
  }

  if (!m_help) {
    CSprite* from = dynamic_cast<CSprite*>(getBaseInChipSet(kHelpChipLayer, kHelpChip));
    if (from) {
      m_help = new CSprite(getProject());
      m_help->CopyFrom(from);
      m_help->setVisible(true);
      m_help->setPosition(m_helpRect.iax, m_helpRect.iay);
      m_help->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPSkyLadder::onHelp));
      append(m_help);
    }
  }
}

void PVPSkyLadder::meEntryEnded(Component*, void*) { initStageRewardIcon(); }

const std::vector<PVPItem*>& PVPSkyLadder::getRows() const { return rowsInView(m_list, m_rows); }

Component* PVPSkyLadder::makeRow() { return new PVPItem(nullptr); }

void PVPSkyLadder::bindRow(Component* c, int record) {
  auto* row = static_cast<PVPItem*>(c);
  if (record < 0 || size_t(record) >= m_records.size()) return;
  const _TPVPPara& r = m_records[size_t(record)];
  row->setRecord(&r);
  if (r.eWhichSide == E_F_PVP_SELF_SIDE) {
    row->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPSkyLadder::onOwnRow));
    if (m_ownNew) row->initNewFlag();
  } else {
    row->registerItemActionCallback(nullptr, nullptr);
  }
  row->showFoucsBackImage(m_opponent && m_opponent->iUin == r.iUin);
}

// Rows may go from inside their own tap: deleted after the frame.
void PVPSkyLadder::dropRow(Component* row) { SystemManager::deleteGC(row); }

void PVPSkyLadder::clearAllRes() {
  freeStage(m_nobodyStage);
  freeStage(m_ownStage);
  freeStage(m_opponentStage);
  freeStage(m_previousStage);
  removeAndDelete(this, m_rewardIcon);
  if (m_list) {
    m_list->clearRows();
    remove(m_list);
    SystemManager::deleteGC(m_list);
    m_list = nullptr;
  }
  m_rows.clear();
  m_records.clear();
  m_entryRows.clear();
  if (m_mask) remove(m_mask);
  m_opponent.reset();
  m_firstSelection = true;
}

void PVPSkyLadder::initStageRewardIcon() {
  bool ready = false;
  if (PVPGiftModel* gifts = ladderGiftModel())
    for (const PVPGiftPara& r : gifts->getPVPPeriodRewardParaList()) ready = ready || r.iTimeStamp > 0;
  removeAndDelete(this, m_rewardIcon);
  m_rewardSprite = ready ? kRewardReadySprite : kRewardSprite;
  m_rewardIcon = ladderui::copySpriteAction(getProject(), m_rewardSprite, 0);
  if (!m_rewardIcon) return;
  m_rewardIcon->setPadding(kRewardTouchWiden, kRewardTouchWiden, kRewardTouchWiden, kRewardTouchWiden);
  m_rewardIcon->setPosition(m_rewardRect.iax, m_rewardRect.iay);
  m_rewardIcon->setAlpha(0);
  m_rewardIcon->registerItemActionCallback(this,
                                           static_cast<SEL_ComponentAction>(&PVPSkyLadder::onRewardIcon));
  append(m_rewardIcon);
  m_rewardIcon->runAction(ZCFadeIn::create(kRewardFadeSeconds));
}

bool PVPSkyLadder::onRewardIcon(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_openGift = true;
  m_controller->requestPVPPeriodReward();
  return true;
}

bool PVPSkyLadder::onHelp(ZelNode* sender, ZelNode*) {
  if (GuideCenter* guide = GuideCenter::existingInstance()) return guide->onHelpGuide(sender, this);
  screenkit::playPress();
  return true;
}

bool PVPSkyLadder::onOwnRow(ZelNode* sender, ZelNode*) {
  if (auto* row = dynamic_cast<PVPItem*>(static_cast<ZelObject*>(sender))) row->clearFeedNewFlag();
  m_ownNew = false;
  Component* root = SystemManager::getRoot();
  if (!root) return true;
  auto* feed = new FeedScene();
  feed->setPosition((root->getWidth() - feed->getWidth()) / 2, (root->getHeight() - feed->getHeight()) / 2);
  feed->show(root);
  return true;
}

void PVPSkyLadder::itemFocusChangedListener(Component* oldItem, Component* newItem) {
  SceneBase::itemFocusChangedListener(oldItem, newItem);
  auto* row = dynamic_cast<PVPItem*>(newItem);
  if (!row || !row->getPlayerPara() || m_fightGranted) return;
  if (row->getPlayerPara()->pvpState == E_PVP_RANK_MATCH_TYPE_SELF) return;
  screenkit::playPress();
  for (PVPItem* r : getRows()) r->showFoucsBackImage(r == row);
  replaceOpponent(row);
}

void PVPSkyLadder::replaceOpponent(PVPItem* row) {
  stopStage(m_previousStage);
  if (m_opponent) {
    freeStage(m_previousStage);
    m_previousStage = newStage(m_opponent.get(), E_F_OPP_SIDE);
    m_previousStage->setNotify([this](PVPMeStage* s) { onStageEvent(s); });
    m_previousStage->setPosition(m_opponentRect.iax, m_opponentRect.iay);
  }
  m_opponent.reset(new _TPVPPara(*row->getPlayerPara()));
  freeStage(m_opponentStage);
  m_opponentStage = newStage(m_opponent.get(), E_F_OPP_SIDE);
  m_opponentStage->setNotify([this](PVPMeStage* s) { onStageEvent(s); });
  m_opponentStage->setClickMenuNotify([this](PVPMeStage*, bool head) { onHeadClick(head); });
  m_opponentStage->setAddFriendNotify(
      [](PVPMeStage*, const std::string& name) { LadderFriends::addFriendRequest(name.c_str()); });
  m_opponentStage->setLookGroupNotify(
      [this](PVPMeStage*, const _TPVPPara& who) { m_controller->requestPVPPlayerInfo(who.iUin, 0); });
  m_opponentStage->setPosition(m_opponentRect.iax - kStageSlide, m_opponentRect.iay);

  PVPMeStage* out = m_firstSelection ? m_nobodyStage : m_previousStage;
  m_firstSelection = false;
  AnimationDataPara para;
  para.project = getProject();
  para.target = this;
  para.callback = static_cast<AnimationDataPara::Callback>(&PVPSkyLadder::enemyOutEnded);
  if (out) {
    out->setPosition(m_opponentRect.iax, m_opponentRect.iay);
    para.node = out;
    EntryAnimation::createEnemyOutAnimation(para);
  } else {
    enemyOutEnded(nullptr, nullptr);
  }
}

void PVPSkyLadder::enemyOutEnded(Component*, void*) {
  if (!m_opponentStage) return;
  m_opponentStage->setPosition(m_opponentRect.iax - kStageSlide, m_opponentRect.iay);
  AnimationDataPara para;
  para.project = getProject();
  para.node = m_opponentStage;
  EntryAnimation::createEnemyEntryAnimation(para);
}

void PVPSkyLadder::onStageEvent(PVPMeStage* stage) {
  const _TPVPPara* r = stage ? stage->getPVPPara() : nullptr;
  if (!r || m_fightGranted) return;
  if (r->pvpState == E_PVP_RANK_MATCH_TYPE_ENEMY || r->pvpState == E_PVP_RANK_MATCH_TYPE_COMMON)
    m_controller->requestPVPBattle(r->iUin, r->pvpState, PVPControler::PVP_BATTLE_REQ_TYPE_PVP);
  else if (r->pvpState == E_PVP_RANK_MATCH_TYPE_FIXED)
    m_controller->requestPVPPlayerInfo(r->iUin, 0);
}

void PVPSkyLadder::onHeadClick(bool headClicked) {
  if (!m_mask) {
    m_mask = new Component();
    m_mask->initBound(0, 0, getWidth(), getHeight());
    m_mask->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&PVPSkyLadder::onMask));
  }
  remove(m_mask);
  if (headClicked) append(m_mask);
}

bool PVPSkyLadder::onMask(ZelNode*, ZelNode*) {
  remove(m_mask);
  if (m_opponentStage) m_opponentStage->showPopMenu(false);
  return true;
}

void PVPSkyLadder::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return;
  switch (p->id) {
    case PVPModel::PVP_RANK_LIST:
      clearAllRes();
      init(true);
      zelReachMilestone("ladder-shown");
      break;
    case PVPModel::PVP_CHALENGE_RET: {
      fadeBarsOut(kBarsFadeSeconds);
      if (m_rewardIcon) m_rewardIcon->setFocusable(false);
      m_keyBlock = true;
      m_fightGranted = true;
      EntryAnimationPara para;
      para.project = getProject();
      para.combinerId = kSplashCombiner;
      para.unused = kSplashValue;
      para.window = this;
      para.target = this;
      para.callback = static_cast<SEL_EntryAnimationEnd>(&PVPSkyLadder::pvpFightAnimationEndCallBack);
      m_splash.createPVPFightAnimation(&para);
      if (m_ownStage && ladderPvpModel())
        m_ownStage->updateChallengeTimes(ladderPvpModel()->getChallengeTime());
      break;
    }
    case PVPModel::PVP_SHOW_GROUP_SCENE: {
      const auto* reply = noticeData<PVPModel::ShowGroup>(p);
      auto* group = new PVPGroupScene(reply, true, false);
      group->setBackUI(RootScene::shareRootScene());
      if (SystemManager* s = SystemManager::getSystemInstance()) s->show(group);
      break;
    }
    case PVPModel::PVP_UPDATE_CHALLENGE_TIME:
      if (m_ownStage && ladderPvpModel())
        m_ownStage->updateChallengeTimes(ladderPvpModel()->getChallengeTime());
      break;
    case PVPModel::PVP_RECEIVE_PVP_REWARD:
      if (const PvpReceivedReward* reward = noticeData<PVPModel::RewardReceived>(p))
        if (m_giftScene && hasPopComponent(m_giftScene))
          m_giftScene->removeReceiveReward(reward->goodsId, reward->timeStamp);
      break;
    case PVPModel::PVP_UPDATE_HU_FU_COUNT:
      if (const int* prestige = noticeData<PVPModel::PrestigeChanged>(p))
        if (m_giftScene && hasPopComponent(m_giftScene)) m_giftScene->updateHufushu(*prestige);
      break;
    case PVPModel::PVP_CHALENGE_TIME_NOT_ENOUGH:
      m_purchase = PURCHASE_PVP_TIMES;
      showBuyPvpCountMsgBox();
      break;
    case PVPModel::PVP_MILITARY_NOT_ENOUGH:
      m_purchase = PURCHASE_MILITARY;
      showBuyMilitaryMsgBox();
      break;
    case PVPModel::PVP_UPDATE_RECEIVE_REWARD:
      if (m_openGift) {
        m_openGift = false;
        removePlayerInfo();
        removeFuncBar();
        m_giftScene = new PVPGiftScene(
            this, [this](PVPGiftItem* row, const PVPGiftPara& r) { receiveRewardCallback(row, r); },
            [this](PVPGiftItem* row, const PVPGiftPara& r) { exchangeGoodsCallback(row, r); });
        m_giftScene->setPosition((getWidth() - m_giftScene->getWidth()) / 2,
                                 (getHeight() - m_giftScene->getHeight()) / 2);
        m_giftScene->show(this);
        m_giftScene->setExitNotify([this] { giftSceneCloseCallback(); });
      } else if (m_refreshGift) {
        m_refreshGift = false;
        if (m_giftScene && hasPopComponent(m_giftScene)) {
          m_giftScene->clearList();
          m_giftScene->init();
        }
      } else if (m_afterReconnect) {
        m_afterReconnect = false;
        TMainParam* m = mainParam();
        if (m && m->iPrestigeCount > 0 && m_giftScene && hasPopComponent(m_giftScene))
          m_giftScene->updateHufushu(static_cast<int>(m->iPrestigeCount));
      }
      break;
    case PVPModel::PVP_REFRESH_PERIOD_REWARD:
      m_refreshGift = true;
      m_controller->requestPVPPeriodReward();
      break;
    case PVPModel::PVP_NEW_FEED_NOTIFY: {
      if (const PvpFeedArrival* feed = noticeData<PVPModel::NewFeed>(p))
        if (feed->taken) *feed->taken = true;
      const uint32_t me = ladderui::loggedInUin();
      m_ownNew = true;
      for (PVPItem* row : getRows())
        if (row->getUin() == me) row->initNewFlag();
      break;
    }
    default: break;
  }
}

void PVPSkyLadder::pvpFightAnimationEndCallBack(Component*, void*) {
  setFocusable(false);
  if (getActionManager()) getActionManager()->removeAllActionsFromTarget(this);
  clearAllRes();
  init(false);
  PVPModel* model = ladderPvpModel();
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  if (!model || !game) return;
  // The gauge reads the fight it is given and keeps its own copy.
  auto* gauge = new FightGaugeScene(
      nullptr, const_cast<GameSvrClientProto::TFightSequence*>(model->getPVPFightSequence()), PVP_FIGHT_TYPE,
      false, true);
  gauge->show(game);
  gauge->setBackUI(RootScene::shareRootScene());
}

void PVPSkyLadder::replaySuccess() {
  m_controller->requestPVPRank();
  m_controller->requestPVPPeriodReward();
  m_afterReconnect = true;
}

void PVPSkyLadder::showNotify() {
  setBars(1.0f, true);
  SceneBase::showNotify();
  setFocusable(true);
  if (m_rewardIcon) m_rewardIcon->setFocusable(true);
  // Shown again after a fight: the ladder rebuilt with the new ranks.
  if (m_keyBlock) zelReachMilestone("ladder-rebuilt");
  m_keyBlock = false;
  if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onPVPSceneShowed();
}

void PVPSkyLadder::hideNotify() {
  SceneBase::hideNotify();
  if (GuideCenter* guide = GuideCenter::existingInstance()) guide->onPVPSceneHided();
}

bool PVPSkyLadder::keyPressed(int key) {
  if (m_keyBlock) return true;
  return SceneBase::keyPressed(key);
}

void PVPSkyLadder::showOffer(int priceRow, int freeRow, int price) {
  std::string text;
  const int row = price != 0 ? priceRow : freeRow;
  TableDataSearcher::searchValue(m_common, kCommonTextTable, row, kCommonTextColumn, DTYPE_STRING, text);
  if (price != 0) text = screenkit::formatText(text, {price}, kTextLimit);
  m_offer = DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this,
                                          price != 0 ? kPricedOffer : kFreeOffer);
}

void PVPSkyLadder::showBuyPvpCountMsgBox() {
  TMainParam* m = mainParam();
  showOffer(kPvpPriceRow, kPvpFreeRow, m ? m->iNowIngotPvpTimesAmount : 0);
}

void PVPSkyLadder::showBuyMilitaryMsgBox() {
  TMainParam* m = mainParam();
  showOffer(kMilitaryPriceRow, kMilitaryFreeRow, m ? m->iNowIngotMOrdersAmount : 0);
}

void PVPSkyLadder::buy(Purchase kind) {
  if (kind == PURCHASE_MILITARY) RootController::requestBuyMilitary(RootController::kMilitaryGoodsId);
  if (kind == PURCHASE_PVP_TIMES) RootController::requestBuyPvpCount(RootController::kPvpTimesGoodsId);
}

bool PVPSkyLadder::itemAction(Component* source, Component* dialog) {
  if (SceneBase::itemAction(source, dialog)) return true;
  auto* sprite = dynamic_cast<CSprite*>(source);
  auto* offer = dynamic_cast<PayStudioDialog*>(dialog);
  if (!sprite || !offer || !offer->getScene()) return false;
  const int scene = offer->getScene()->GetID();
  const int pressed = sprite->GetID();
  if (offer == m_offer) m_offer = nullptr;
  if (pressed != 0) {
    offer->dispose();
    return true;
  }
  TMainParam* m = mainParam();
  if (scene == kPricedScene) {
    const bool military = m_purchase == PURCHASE_MILITARY;
    const int left = m ? (military ? m->iNowLeftIngotBuyMOrdersTimes : m->iNowLeftIngotBuyPvpTimes) : 0;
    const int price = m ? (military ? m->iNowIngotMOrdersAmount : m->iNowIngotPvpTimesAmount) : 0;
    offer->dispose();
    if (left <= 0) {
      std::string text;
      TableDataSearcher::searchValue(m_common, kCommonTextTable,
                                     military ? kMilitaryNoBuysRow : kPvpNoBuysRow, kCommonTextColumn,
                                     DTYPE_STRING, text);
      m_offer = DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, kShopOffer);
    } else if (m && m->ingotLeftAmount >= price) {
      buy(m_purchase);
    }
    return true;
  }
  if (scene == kShopScene) {
    RootScene* root = RootScene::shareRootScene();
    if (SystemManager* s = SystemManager::getSystemInstance()) s->show(root);
    if (root) root->gotoShop(SHOP_TAB_VIP);
    offer->dispose();
    if (root) root->releaseAlliance(true);  // deferred: the page is rebuilt on the next visit
    return true;
  }
  if (scene == kFreeScene) {
    buy(m_purchase);
    offer->dispose();
    return true;
  }
  return false;
}

void PVPSkyLadder::receiveRewardCallback(PVPGiftItem*, const PVPGiftPara& reward) {
  GameSvrClientProto::TMiniPVPPeriodReward r;
  r.iGoodsType = reward.iType;
  r.iGoodsID = reward.iGoods;
  r.iNum = reward.iNum;
  r.sDesc = reward.sDesc;
  r.iTimeStamp = reward.iTimeStamp;
  m_controller->requestReceivePvpReward(r);
}

void PVPSkyLadder::exchangeGoodsCallback(PVPGiftItem*, const PVPGiftPara& goods) {
  m_controller->requestExchangeGoods(goods);
}

void PVPSkyLadder::giftSceneCloseCallback() {
  m_giftScene = nullptr;
  initStageRewardIcon();
  showNotify();
}

}  // namespace zelframe
