#include "client/Scene/Fight/Card/CardManager.h"

#include <algorithm>
#include <cstdio>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/Chat/ChatAnimation.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Grid/GridItem.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "client/Scene/Fight/Melee/Melee.h"
#include "client/Scene/Fight/SkillAction/SkillManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace gs = GameSvrClientProto;

namespace {
const char* const kReplayFightEffect = "FightEffect.pakx";
const char* const kReplayCharacter = "Character.pakx";
const char* const kReplayFightRes = "FightRes.pakx";
const char* const kReplayActions = "Actions.pakx";
const char* const kFashen = "fashenjineng";
const char* const kStallSetting = "fight.stall_timeout_s";
// The shake's way out and back, each 0.8 eighteenths of a second.
const float kReplayShakeSeconds = 0.8f / 18;
const int kReplayShakeBackColour = static_cast<int>(0xff000000);
const float kReplayEighteenth = 1.0f / 18;
const int kDodgedBits = 1, kCriticalMask = 3, kCritical = 2, kParryMask = 7, kParried = 4;
const float kHurtStagger = 0.1f;
const int kStaggerEvery = 3;
const float kBuffDialogAfter = 0.5f, kBuffShownFor = 2.1f, kBlinkPerBeauty = 0.2f, kBlinkStep = 0.2f;
const float kEnterScale = 3.5f, kEnterSettle = 0.92f, kEnterBounce = 1.1f, kEaseRate = 5;
const unsigned char kEnterTint = 100;
const float kFlashShorter = 0.05f;
CardManager::TraceSink g_traceSink;

void stopNode(ZelNode* n) {
  if (!n) return;
  ZCActionManager* m = n->getActionManager();
  if (!m) m = ZelNode::sharedActionManager();
  if (m) m->removeAllActionsFromTarget(n);
}

// The actions of a component and of everything in it.
void stopTree(Component* c) {
  if (!c) return;
  stopNode(c);
  for (Component* child : c->getChildren()) stopTree(child);
}

ZCScheduler* schedulerOf(StudioWindow* w) {
  ZCScheduler* s = w ? w->getScheduler() : nullptr;
  return s ? s : ZelNode::sharedScheduler();
}
}  // namespace

// ---- ActionListener ---------------------------------------------------------

void ActionListener::NotifyHurtActionEnd(Component*) { m_manager->notifyHurtEnd(); }
void ActionListener::NotifyOneTurnEnd(Component*) { m_manager->notifyOneTurnEnd(); }
void ActionListener::NotifyFightEnd(Component* node) { m_manager->notifyFightEnd(node); }

// ---- Round and Turn ---------------------------------------------------------

gs::TRound Round::getCurrentRoundData() const {
  const auto& rounds = m_manager->getSequence().vecRounds;
  if (m_index >= 0 && m_index < static_cast<int>(rounds.size())) return rounds[static_cast<size_t>(m_index)];
  gs::TRound none;
  none.bRoundID = 0;
  return none;
}

void Round::roundStart() {
  m_count = static_cast<int>(m_manager->getSequence().vecRounds.size());
  if (m_index < m_count) {
    m_round = getCurrentRoundData();
    m_state = FSM_ROUND_LOADED;
    m_turn.resetTurnState();
    m_manager->onRoundStart(m_index);
  } else {
    m_state = FSM_FIGHT_OVER;
  }
}

void Round::gotoNextRound() {
  ++m_index;
  if (m_index < m_count) {
    m_round = getCurrentRoundData();
    m_state = FSM_ROUND_START;
  } else {
    m_state = m_manager->getSequence().iNeedMelee == CardManager::kMeleeDone && m_count > 0 ? FSM_MELEE
                                                                                            : FSM_FIGHT_OVER;
  }
}

void Round::roundLogicExcute() {
  switch (m_state) {
    case FSM_ROUND_START: roundStart(); break;
    case FSM_ROUND_RUNNING:
      m_turn.turnLogicExcute(m_round);
      if (m_turn.getTurnState() == FSM_TURN_NONE_LEFT) m_state = FSM_ROUND_OVER;
      break;
    case FSM_ROUND_OVER: gotoNextRound(); break;
    case FSM_MELEE: m_manager->excuteMeleeLogic(); break;
    case FSM_FIGHT_OVER:
      m_state = FSM_IDLE;
      m_manager->fightOver(nullptr, nullptr);
      break;
    default: break;
  }
}

void Turn::turnLogicExcute(const gs::TRound& round) {
  m_round = &round;
  switch (m_state) {
    case FSM_TURN_START: turnStart(); break;
    case FSM_TURN_LOADED: doTurn(); break;
    case FSM_TURN_RUNNING:
      if (!m_manager->getAttackState()) m_state = FSM_TURN_OVER;
      break;
    case FSM_TURN_OVER: gotoNextTurn(); break;
    default: break;
  }
}

void Turn::turnStart() {
  if (m_round && m_index < static_cast<int>(m_round->vecFightTurns.size())) {
    m_turn = m_round->vecFightTurns[static_cast<size_t>(m_index)];
    m_state = FSM_TURN_LOADED;
  } else {
    m_state = FSM_TURN_NONE_LEFT;
  }
}

void Turn::doTurn() {
  m_manager->doAttack();
  m_state = FSM_TURN_RUNNING;
  m_manager->setAttackState(true);
}

void Turn::gotoNextTurn() {
  m_manager->getGrid()->pathGridShineRemove();
  ++m_index;
  if (m_round && m_index < static_cast<int>(m_round->vecFightTurns.size())) {
    m_turn = m_round->vecFightTurns[static_cast<size_t>(m_index)];
    m_state = FSM_TURN_START;
  } else {
    m_state = FSM_TURN_NONE_LEFT;
  }
}

// ---- CardManager: construction ----------------------------------------------

CardManager::CardManager(StudioWindow* window) : m_window(window) {
  m_fightEffect = ResManager::sharedInstance()->loadRes(kReplayFightEffect);
  m_attackPara.cardManager = this;
  m_hurtPara.cardManager = this;
  m_attackPara.layer = window;
  m_hurtPara.layer = window;
}

CardManager::CardManager(const gs::TFightSequence& sequence, StudioWindow* window, _E_Fight_Type type,
                         bool isReplay)
    : CardManager(window) {
  m_full = true;
  m_sequence = sequence;
  m_type = type;
  m_isReplay = isReplay;
  m_startMs = zelGetCurTime();
  m_stallSeconds = static_cast<float>(Settings::getInt(kStallSetting, kDefaultStallSeconds));
  m_character = ResManager::sharedInstance()->loadRes(kReplayCharacter);
  m_fightRes = ResManager::sharedInstance()->loadRes(kReplayFightRes);
  m_actions = ResManager::sharedInstance()->loadRes(kReplayActions);
  m_grid = new GridManager();
  m_grid->setAppendWin(window);
  m_grid->initCreateGrids(kBoardRows, kBoardCols, kBoardGap, kBoardTop, kBoardBottom);
  m_listener = new ActionListener(this);
  m_skills.reset(new SkillManager());
  m_round.reset(new Round(this));
  m_round->setRoundState(FSM_ROUND_START);
  initHeroCard();
  initCardBuff();
  onStart();
}

CardManager::~CardManager() {
  if (m_full) {
    clearAllCardRes();
    ZCScheduler* s = schedulerOf(m_window);
    if (s) s->unscheduleAllForFreedTarget(this);
    if (m_skill) stopNode(m_skill->attackAction);
    stopNode(m_window);
    if (m_meleePara.meleeAction) stopNode(m_meleePara.meleeAction);
    delete m_grid;
    delete m_listener;
    m_skills.reset();
    m_round.reset();
    if (m_mask) {
      if (m_window) m_window->remove(m_mask);
      stopNode(m_mask);
      delete m_mask;
    }
    CallFuncManager::sharedInstance()->removeScudCallFunc(kFashen, m_window);
    ResManager::sharedInstance()->releaseRes(kReplayCharacter);
    ResManager::sharedInstance()->releaseRes(kReplayFightRes);
    ResManager::sharedInstance()->releaseRes(kReplayActions);
    if (MeleeActionFactory::pCardManager == this) MeleeActionFactory::pCardManager = nullptr;
  }
  ResManager::sharedInstance()->releaseRes(kReplayFightEffect);
}

GridManager* CardManager::getGrid() { return m_grid ? m_grid : GridManager::shareInstance(); }

void CardManager::setTraceSink(TraceSink sink) { g_traceSink = std::move(sink); }

void CardManager::trace(const std::string& event) {
  if (!g_traceSink) return;
  FightTraceEvent e;
  e.ms = static_cast<long long>(zelGetCurTime() - m_startMs);
  e.round = m_round && m_round->getRoundState() != FSM_IDLE ? m_round->getRoundIndex() : -1;
  e.turn = m_round ? m_round->turn().getTurnIndex() : -1;
  e.phase = m_phase;
  e.event = event;
  g_traceSink(e);
}

int CardManager::beautyBuffOf(const gs::TFightPlayerBase& p) {
  if (p.iBeautyID < 1) return E_ADDITIONAL_BUFF_NONE;
  if (p.iBeautyBuffID == kBeautyBuff1) return E_ADDITIONAL_BUFF_1;
  if (p.iBeautyBuffID == kBeautyBuff2) return E_ADDITIONAL_BUFF_2;
  return E_ADDITIONAL_BUFF_NONE;
}

void CardManager::addToRows(CardRows& rows, HeroCard* card) {
  auto row =
      std::lower_bound(rows.begin(), rows.end(), card->row,
                       [](const std::pair<int, std::vector<HeroCard*>>& e, int r) { return e.first < r; });
  if (row == rows.end() || row->first != card->row) row = rows.insert(row, {card->row, {}});
  auto& cards = row->second;
  auto at = std::upper_bound(cards.begin(), cards.end(), card->col,
                             [](int c, HeroCard* other) { return c < other->col; });
  cards.insert(at, card);
}

void CardManager::initHeroCard() {
  bool enemyHuman = checkEnemyIsHuman();
  for (int side = 0; side < 2; ++side) {
    bool me = side == 0;
    const auto& players = me ? m_sequence.vecMeFightPlayers : m_sequence.vecEnemyFightPlayers;
    for (const gs::TFightPlayerBase& p : players) {
      int quality = p.iQuality;
      if (p.iHeroID == kLordHeroId && p.iRank >= 1) quality = std::max(0, quality - 1);
      HeroCard* card = new HeroCard(m_window, m_character, p.stPos.nRow, p.stPos.nCol, p.iIconID, quality,
                                    p.iRank, professionOf(p.iProfession), me, m_type, me ? true : enemyHuman,
                                    static_cast<_E_ADDITIONAL_BUFF>(beautyBuffOf(p)));
      m_cards.push_back(card);
      if (!m_grid->bindCardToGrid(card, p.stPos.nRow, p.stPos.nCol)) {
        card->cardItem->setVisible(false);
        card->alive = false;
        continue;
      }
      card->cardItem->setVisible(!me);
      addToRows(me ? m_myRows : m_enemyRows, card);
    }
  }
}

void CardManager::initCardBuff() {
  for (const auto* players : {&m_sequence.vecMeFightPlayers, &m_sequence.vecEnemyFightPlayers})
    for (const gs::TFightPlayerBase& p : *players)
      if (HeroCard* c = m_grid->getLiveCardAtRowCol(p.stPos.nRow, p.stPos.nCol))
        c->maxSoldiers = c->soldiers = std::max(0, p.iSoliderNum);
}

void CardManager::onStart() {
  trace("opening");
  cardEnter();
  float speed = kNormalSpeed;
  if (FightScene::checkSpeedUpIsOpen(false) && Setting::sharedInstance()->getFightSpeed() == 1)
    speed = kDoubleSpeed;
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setSpeed(speed);
}

void CardManager::scheduleEvery(SEL_SCHEDULE selector, float delay) {
  if (ZCScheduler* s = schedulerOf(m_window))
    s->scheduleSelector(selector, this, 0, kZCRepeatForever, delay, false);
}

void CardManager::scheduleOnce(SEL_SCHEDULE selector, float delay) {
  if (ZCScheduler* s = schedulerOf(m_window)) s->scheduleSelector(selector, this, 0, 0, delay, false);
}

// ---- the opening ------------------------------------------------------------

void CardManager::cardEnter() {
  float delay = 0;
  for (int i = static_cast<int>(m_myRows.size()) - 1; i >= 0; --i) {
    createRowAnimation(m_myRows, m_myRows[static_cast<size_t>(i)].first, delay);
    delay = ((3.0f * i + 6) / 18 + delay) / kNormalSpeed;
  }
  if (m_sequence.iIsSkippable == 0) createChatAnimation(delay);
  for (const gs::TFightPlayerBase& p : m_sequence.vecMeFightPlayers)
    if (p.iBeautyID > 0) {
      m_hasMyBeauty = true;
      m_myBeauty = p.iBeautyID;
      break;
    }
  for (const gs::TFightPlayerBase& p : m_sequence.vecEnemyFightPlayers)
    if (p.iBeautyID > 0) {
      m_hasEnemyBeauty = true;
      m_enemyBeauty = p.iBeautyID;
      break;
    }
  if (m_hasEnemyBeauty || m_hasMyBeauty)
    checkIsShowBeautyBuffAniamtion(delay);
  else
    scheduleEvery(schedule_selector(CardManager::schedulePKLoop), delay);
}

void CardManager::createRowAnimation(CardRows& rows, int row, float& delay) {
  for (auto& entry : rows) {
    if (entry.first != row) continue;
    for (size_t j = 0; j < entry.second.size(); ++j) {
      delay = j * 0.35f / 18 + 2.8f / 18 + delay;
      createCardAnimation(entry.second[j]->cardItem, delay, row, static_cast<int>(j));
    }
  }
}

void CardManager::createCardAnimation(Component* picture, float delay, int row, int index) {
  if (!picture) return;
  picture->setScaleCenter(picture->getWidth() / 2, picture->getHeight() / 2);
  CAction* flash = nullptr;
  if (CSprite* s = packageSprite(m_fightRes, kEntryFlashSprite))
    flash = fightfx::freshCopy(m_window, dynamic_cast<CAction*>(s->GetAction(0)));
  if (flash) flash->setShowPriority(-1);
  ZCFiniteTimeAction* flashing = nullptr;
  if (flash) {
    // The flash ends a little before its last frame.
    float seconds = std::max(0.0f, flash->GetActionTotalTimeOfSecond() - kFlashShorter);
    flash->resetAction();
    flash->StartAnim(false);
    opoint at(picture->getX(), picture->getY());
    flashing = TimeAction::create(seconds, m_window, flash, &at, nullptr, false, false, false);
  } else {
    flashing = ExtraAction::create();
  }
  picture->runAction(ZCSpawn::create(
      ZCCallFuncND::create(this, callfuncND_selector(CardManager::resetAllCardsShowPriority), nullptr),
      ZCSequence::create(
          ZCCallFuncND::create(this, callfuncND_selector(CardManager::setCardShowPriority), nullptr),
          ZCDelayTime::create(delay),
          ZCCallFuncND::create(this, callfuncND_selector(CardManager::playCardEnterSound), nullptr),
          ZCShow::create(), ZCScaleTo::create(0, kEnterScale),
          ZCTintTo::create(0, kEnterTint, kEnterTint, kEnterTint),
          ZCSpawn::create(ZCEaseIn::create(ZCScaleTo::create(2 * kReplayEighteenth, kEnterSettle), kEaseRate),
                          ZCTintTo::create(2 * kReplayEighteenth, 255, 255, 255),
                          ZCFadeIn::create(2 * kReplayEighteenth), nullptr),
          ZCCallFuncND::create(this, callfuncND_selector(CardManager::cardEnterCreateScreenViberate),
                               row == 0 && index == 0 ? strongShake() : nullptr),
          ZCSpawn::create(flashing,
                          ZCSequence::create(ZCScaleTo::create(1.2f * kReplayEighteenth, kEnterBounce),
                                             ZCScaleTo::create(kReplayEighteenth, 1.0f), nullptr),
                          nullptr),
          nullptr),
      nullptr));
}

void CardManager::setCardShowPriority(Component* picture, void*) {
  if (!picture) return;
  picture->setShowPriority(kEnteringPriority);
  if (m_window) m_window->sortSubComponent();
}

void CardManager::playCardEnterSound(Component*, void*) { PLAY_EFFECT("Effect/ruchang.ogg"); }

void CardManager::resetAllCardsShowPriority(Component*, void*) {
  for (auto& row : m_myRows)
    for (HeroCard* c : row.second) c->cardItem->setShowPriority(0);
  if (m_window) m_window->sortSubComponent();
}

void CardManager::createChatAnimation(float& delay) {
  ChatAnimation* chat = new ChatAnimation(m_type, m_isReplay);
  if (m_window) m_window->setNeedShadow(false);
  if (FightScene* scene = dynamic_cast<FightScene*>(m_window))
    chat->setChatAnimationEndNotify(
        scene, static_cast<void (ZelObject::*)()>(&FightScene::onChatAnimationEndCallBack));
  chat->show(m_window);
  trace("chat");
  chat->start(delay);
}

void CardManager::checkIsShowBeautyBuffAniamtion(float delay) {
  m_buffPara = BufferAnimationPara();
  m_buffPara.cardManager = this;
  m_buffPara.ownBeautyId = m_myBeauty;
  m_buffPara.enemyBeautyId = m_enemyBeauty;
  DBSearcher* db = DBSearcher::sharedInstance();
  auto shows = [db](bool has, int id) {
    if (!has || !db) return false;
    auto* row = db->searchHarem(id);
    return row && row->iShowBattleBuff != 0;
  };
  m_buffPara.showOwn = shows(m_hasMyBeauty, m_myBeauty);
  m_buffPara.showEnemy = shows(m_hasEnemyBeauty, m_enemyBeauty);
  float a = delay + kBuffDialogAfter;
  if (m_buffPara.showOwn || m_buffPara.showEnemy) {
    scheduleOnce(schedule_selector(CardManager::showBeautyBuffAniamtion), delay + kBuffDialogAfter);
    a = delay + kBuffShownFor;
  }
  scheduleOnce(schedule_selector(CardManager::showCardBinkAnimation), a);
  scheduleEvery(schedule_selector(CardManager::schedulePKLoop),
                a + kBlinkPerBeauty * getMaxBeautyHeroCount());
}

void CardManager::showBeautyBuffAniamtion(float) {
  BufferAnimation* dialog = new BufferAnimation(&m_buffPara);
  if (m_window) m_window->setNeedShadow(false);
  trace("beauty buff");
  dialog->show(m_window);
}

void CardManager::showCardBinkAnimation(float) {
  trace("blink");
  for (CardRows* rows : {&m_myRows, &m_enemyRows})
    for (auto& row : *rows)
      for (size_t j = 0; j < row.second.size(); ++j) row.second[j]->cardItem->startCardBlink(j * kBlinkStep);
}

int CardManager::getMaxBeautyHeroCount() const {
  auto count = [](const std::vector<gs::TFightPlayerBase>& v) {
    return static_cast<int>(
        std::count_if(v.begin(), v.end(), [](const gs::TFightPlayerBase& p) { return p.iBeautyID > 0; }));
  };
  return std::max(count(m_sequence.vecMeFightPlayers), count(m_sequence.vecEnemyFightPlayers));
}

void* CardManager::strongShake() {
  static char mark;
  return &mark;
}

void CardManager::cardEnterCreateScreenViberate(Component*, void* shake) {
  int a = shake && shake == strongShake() ? kBigShake : kSmallShake;
  if (!m_window) return;
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setBackColor(kReplayShakeBackColour);
  m_window->runAction(ZCSequence::create(
      ZCMoveBy::create(kReplayShakeSeconds, opoint(a, a)),
      ZCMoveBy::create(kReplayShakeSeconds, opoint(-a, -a)),
      ZCCallFuncND::create(this, callfuncND_selector(CardManager::viberateEndCallback), nullptr), nullptr));
}

void CardManager::viberateEndCallback(Component*, void*) {
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setBackColor(0);
}

void CardManager::schedulePKLoop(float) {
  if (m_round) m_round->roundLogicExcute();
}

// ---- rounds and turns -------------------------------------------------------

void CardManager::onRoundStart(int roundIndex) {
  m_round->setRoundState(FSM_ROUND_RUNNING);
  trace("round " + std::to_string(roundIndex));
  if (FightScene* scene = dynamic_cast<FightScene*>(m_window)) scene->setRoundFlag(roundIndex);
}

void CardManager::doAttack() {
  trace("attack");
  setPhase(PHASE_PREPARE);
  // An existing timer keeps its start: only the first turn waits 0.3 s.
  scheduleEvery(schedule_selector(CardManager::scheduleFightProcess), kFirstTurnDelay);
}

void CardManager::setPhase(int phase) {
  m_prevPhase = m_phase;
  m_phase = phase;
  m_waited = 0;
}

void CardManager::runOnAttacker(ZCAction* action, void (CardManager::*fallback)()) {
  // A missing animation would leave the turn waiting: go on at once.
  if (action && m_attackPara.attacker) {
    m_attackPara.attacker->runAction(action);
    return;
  }
  if (action) zcDiscardUnowned(action);
  log(kFightLogTag, "turn %d: no animation for phase %d, going on", m_round->turn().getTurnIndex(),
      m_prevPhase);
  (this->*fallback)();
}

void CardManager::scheduleFightProcess(float dt) {
  tickDeaths(dt);
  switch (m_phase) {
    case PHASE_PREPARE: preFightPrepare(); break;
    case PHASE_ATTACKER_PREPARE: attackerActionPrepare(); break;
    case PHASE_SHAKE:
    case PHASE_SHAKE_AFTER_MOVE:
      m_attackPara.callbackTarget = nullptr;
      m_attackPara.callback = nullptr;
      setPhase(PHASE_WAIT);
      playAttackPrepareEffect();
      runOnAttacker(AttackerActionFactory::createCardShakeAction(&m_attackPara),
                    &CardManager::startAttackAction);
      break;
    case PHASE_SHOOT:
    case PHASE_ATTACK: {
      bool shoot = m_phase == PHASE_SHOOT;
      m_attackPara.callbackTarget = this;
      m_attackPara.callback = callfuncND_selector(CardManager::attackEndCallBack);
      setPhase(PHASE_WAIT);
      runOnAttacker(shoot ? AttackerActionFactory::createCardShootAction(&m_attackPara)
                          : AttackerActionFactory::createCardAttackAction(&m_attackPara),
                    &CardManager::attackEndNow);
      break;
    }
    case PHASE_MOVE:
      m_attackPara.callbackTarget = this;
      m_attackPara.callback = callfuncND_selector(CardManager::moveEndCallBack);
      setPhase(PHASE_WAIT);
      runOnAttacker(AttackerActionFactory::createCardMoveAction(&m_attackPara), &CardManager::moveEndNow);
      break;
    case PHASE_HURT:
      setPhase(PHASE_WAIT);
      doHurt();
      break;
    case PHASE_MOVE_BACK:
      m_hurtPara.listener = m_listener;
      m_hurtPara.callback = static_cast<SEL_CallFuncN>(&ActionListener::NotifyOneTurnEnd);
      setPhase(PHASE_WAIT);
      HurterActionFactory::createMoveBackAction(m_hurtPara, 0);
      break;
    case PHASE_WAIT:
      m_waited += dt;
      if (m_waited > m_stallSeconds) stalled();
      break;
    case PHASE_TURN_END:
      setPhase(PHASE_IDLE);
      m_listener->NotifyOneTurnEnd(nullptr);
      break;
    default: break;
  }
}

void CardManager::stalled() {
  log(kFightLogTag, "turn %d stalled after phase %d for %.1f s: moving on", m_round->turn().getTurnIndex(),
      m_prevPhase, static_cast<double>(m_waited));
  trace("stalled after " + std::to_string(m_prevPhase));
  m_waited = 0;
  switch (m_prevPhase) {
    case PHASE_ATTACKER_PREPARE:
    case PHASE_SHAKE:
    case PHASE_SHAKE_AFTER_MOVE:
      if (m_attackPara.skillClass == E_SKILL_CLASS_BOSS && m_prevPhase == PHASE_ATTACKER_PREPARE && m_skill &&
          !m_skill->isMove)
        bossSkillPrepareFinished();
      else
        startAttackAction();
      break;
    case PHASE_SHOOT:
    case PHASE_ATTACK: attackEndNow(); break;
    case PHASE_MOVE: moveEndNow(); break;
    case PHASE_HURT: notifyHurtEnd(); break;
    case PHASE_PREPARE:  // the mask's fade
      callBackMaskIn();
      break;
    default:  // move back, mask out: end the turn
      doOneTurnEnd();
      break;
  }
}

void CardManager::preFightPrepare() {
  flushDeaths();
  gs::TFightTurn turn = m_round->getCurrentTurnData();
  HeroCard* attacker = m_grid->getLiveCardAtRowCol(turn.stPos.nRow, turn.stPos.nCol);
  prepareWeapon(turn, attacker ? attacker->iconId : 0);
  std::vector<HeroCard*> targets = prepareHurters(turn);
  prepareMainHurters(turn);
  m_attackPara.cardManager = this;
  m_attackPara.layer = m_window;
  m_attackPara.attackerSide = turn.iAttackSide;
  m_attackPara.profession = attacker ? attacker->profession : -1;
  m_attackPara.attacker = attacker;
  m_attackPara.skill = m_skill;
  m_attackPara.targets = targets;
  m_attackPara.callbackTarget = this;
  m_attackPara.callback = nullptr;
  m_attackPara.skillClass = turn.iSkillClass;
  m_attackPara.effectId = turn.iEffectID;
  m_attackPara.raisePriority = m_skill && m_skill->isMove;
  m_attackPara.attackSide = turn.iAttackSide;
  resetHurtData();
  m_hurtPara.attacker = attacker;
  m_hurtPara.layer = m_window;
  m_hurtPara.targets = targets;
  m_hurtPara.skillClass = turn.iSkillClass;
  m_hurtPara.effectId = turn.iEffectID;
  m_hurtPara.profession = attacker ? attacker->profession : -1;
  m_hurtPara.cardManager = this;
  trace("turn " + std::to_string(m_round->turn().getTurnIndex()) + " attacker " +
        std::to_string(turn.stPos.nRow) + "," + std::to_string(turn.stPos.nCol) + " class " +
        std::to_string(turn.iSkillClass) + " effect " + std::to_string(turn.iEffectID) + " targets " +
        std::to_string(targets.size()));
  if (!attacker || targets.empty()) {
    if (!attacker) trace("no attacker");
    m_attackPara.targets.clear();
    m_hurtPara.targets.clear();
    setPhase(PHASE_TURN_END);
  } else if (isSkillAttack(turn.iSkillClass) || isBossAttack(turn.iSkillClass)) {
    prepareMaskForSkill();
    setPhase(PHASE_WAIT);
  } else {
    setPhase(PHASE_ATTACKER_PREPARE);
  }
}

void CardManager::prepareWeapon(gs::TFightTurn& turn, int iconId) {
  m_skill = turn.iSkillClass == E_SKILL_CLASS_BOSS ? m_skills->getBossSkill(turn, iconId)
                                                   : m_skills->getSkill(turn);
}

std::vector<HeroCard*> CardManager::prepareHurters(gs::TFightTurn& turn) {
  m_dying.clear();
  m_hurts.clear();
  std::vector<HeroCard*> targets;
  for (const gs::TFightHurt& h : turn.vecFightHurt) {
    HeroCard* card = m_grid->getLiveCardAtRowCol(h.stPos.nRow, h.stPos.nCol);
    if (!card) {
      trace("hurt on empty cell " + std::to_string(h.stPos.nRow) + "," + std::to_string(h.stPos.nCol));
      continue;
    }
    int flag = static_cast<uint16_t>(h.bFlag);
    HurtShown shown;
    shown.critical = (flag & kCriticalMask) == kCritical;
    shown.dodged = !shown.critical && (flag & kDodgedBits);
    shown.parried = !shown.critical && !shown.dodged && (flag & kParryMask) == kParried;
    card->isCritical = shown.critical;
    card->isDodged = shown.dodged;
    card->isParried = shown.parried;
    targets.push_back(card);
    card->setCardDamage(h.iDamage);
    shown.damage = h.iDamage;
    shown.soldiersAfter = card->soldiers;
    // Only the record's flag kills: a card left without soldiers but not
    // flagged stands on, as the server computed it.
    shown.dies = (flag & kDyingFlag) != 0;
    if (shown.dies && !checkCardIsDieByRowCol(card->row, card->col))
      m_dying.push_back({card->row, card->col});
    m_hurts.push_back(shown);
  }
  return targets;
}

void CardManager::prepareMainHurters(gs::TFightTurn& turn) {
  std::vector<HeroCard*> all;
  m_grid->getAllCards(all);
  for (HeroCard* c : all) c->isMainTarget = false;
  if (HeroCard* c = m_grid->getLiveCardAtRowCol(turn.stMainPos.nRow, turn.stMainPos.nCol))
    c->isMainTarget = true;
}

void CardManager::prepareMaskForSkill() {
  if (!m_window) {
    callBackMaskIn();
    return;
  }
  if (!m_mask) {
    m_mask = new Component();
    m_mask->setSize(m_window->getWidth(), m_window->getHeight());
    m_mask->setBackColor(kMaskColour);
    m_mask->setShowPriority(-1);
  }
  m_window->append(m_mask);
  m_window->sortSubComponent();
  m_mask->setAlpha(0);
  m_mask->runAction(
      ZCSequence::create(ZCFadeTo::create(kMaskFadeSeconds, 255),
                         ZCCallFunc::create(this, callfunc_selector(CardManager::callBackMaskIn)), nullptr));
  trace("mask in");
}

void CardManager::callBackMaskIn() {
  if (m_phase != PHASE_WAIT) return;
  setPhase(PHASE_ATTACKER_PREPARE);
}

void CardManager::clearMaskForSkill() {
  // No mask made yet: nothing to fade, the turn ends at once.
  if (!m_mask || !m_window) {
    doOneTurnEnd();
    return;
  }
  // A mask lifted after an earlier turn (a turn without targets made none)
  // fades out all the same, unseen from alpha 1, so that every general's
  // turn ends after the fade; off the window its action would not run.
  if (m_window->getComponentIndexOf(m_mask) < 0) {
    m_window->append(m_mask);
    m_window->sortSubComponent();
  }
  m_mask->setAlpha(1);
  m_mask->runAction(
      ZCSequence::create(ZCFadeTo::create(kMaskFadeSeconds, 0),
                         ZCCallFunc::create(this, callfunc_selector(CardManager::callBackMaskOut)), nullptr));
  setPhase(PHASE_WAIT);
}

void CardManager::callBackMaskOut() {
  if (m_mask && m_window) m_window->remove(m_mask);
  trace("mask out");
  doOneTurnEnd();
}

void CardManager::attackerActionPrepare() {
  if (m_attackPara.targets.empty()) return;
  if (m_skill && m_skill->isMove) {
    setPhase(PHASE_MOVE);
  } else if (isBossAttack(m_attackPara.skillClass)) {
    setPhase(PHASE_WAIT);
    if (m_fightEffect && m_skill && m_skill->bossPrepareAction)
      AttackerActionFactory::runBossSkillPrepareAction(&m_attackPara, m_fightEffect);
    else
      bossSkillPrepareFinished();
    playAttackPrepareEffect();
  } else {
    setPhase(PHASE_SHAKE);
  }
  CallFuncManager* calls = CallFuncManager::sharedInstance();
  if (!calls->isExist(kFashen)) {
    ScudCallFuncAction* call = ScudCallFuncAction::create(
        0, kFashen, ZCCallFunc::create(this, callfunc_selector(CardManager::startAttackAction)), nullptr);
    if (!calls->registerScudCallFunc(kFashen, m_window, call)) zcDiscardUnowned(call);
  }
}

void CardManager::startAttackAction() {
  if (m_phase != PHASE_WAIT || (m_prevPhase != PHASE_SHAKE && m_prevPhase != PHASE_SHAKE_AFTER_MOVE &&
                                m_prevPhase != PHASE_ATTACKER_PREPARE))
    return;  // not waiting for the blow (a late or stray call)
  if (m_prevPhase == PHASE_SHAKE_AFTER_MOVE) {
    m_attackPara.callbackTarget = nullptr;
    m_attackPara.callback = nullptr;
    if (ZCAction* a = AttackerActionFactory::createCardAttackAction(&m_attackPara)) {
      if (m_attackPara.attacker)
        m_attackPara.attacker->runAction(a);
      else
        zcDiscardUnowned(a);
    }
    setPhase(PHASE_HURT);
  } else {
    setPhase(m_skill && m_skill->isShoot ? PHASE_SHOOT : PHASE_ATTACK);
  }
  playAttackEffect();
}

void CardManager::attackEndCallBack(Component*, void* data) {
  if (m_phase != PHASE_WAIT) return;
  setPhase(data ? PHASE_HURT : PHASE_TURN_END);
}

void CardManager::moveEndCallBack(Component*, void* data) {
  if (!data || m_phase != PHASE_WAIT) return;
  if (m_attackPara.targets.empty())
    setPhase(PHASE_TURN_END);
  else
    setPhase(m_skill && m_skill->attackAfterMove ? PHASE_SHAKE_AFTER_MOVE : PHASE_SHAKE);
}

void CardManager::bossSkillPrepareFinished() {
  if (m_bossPrepared) m_bossPrepared();
  if (!m_full || !isBossAttack(m_attackPara.skillClass) || m_phase != PHASE_WAIT) return;
  if (m_attackPara.targets.empty()) {
    setPhase(PHASE_TURN_END);
    return;
  }
  if (!m_skill || !m_skill->attackAfterMove) {
    m_attackPara.callbackTarget = this;
    m_attackPara.callback = callfuncND_selector(CardManager::attackEndCallBack);
    setPhase(PHASE_WAIT);
    playAttackEffect();
    runOnAttacker(AttackerActionFactory::createBossSkillAttackAction(&m_attackPara),
                  &CardManager::attackEndNow);
    return;
  }
  m_attackPara.callbackTarget = nullptr;
  m_attackPara.callback = nullptr;
  if (!m_skill->skipBossAttackAction) {
    int area = m_skill->bossAttackArea;
    if (area == 2) {
      AttackerActionFactory::runBossSkillAllAttackAction(&m_attackPara);
    } else if (area == 1 || area == 3 || area == 5) {
      if (ZCAction* a = AttackerActionFactory::createBossSkillAttackAction(&m_attackPara))
        m_attackPara.attacker->runAction(a);
    }
  }
  playAttackEffect();
  setPhase(PHASE_HURT);
}

void CardManager::notifyHurtEnd() {
  if (m_phase != PHASE_WAIT) return;
  setPhase(m_skill && m_skill->isMove ? PHASE_MOVE_BACK : PHASE_TURN_END);
}

void CardManager::notifyOneTurnEnd() {
  if (isSkillAttack(m_attackPara.skillClass) || isBossAttack(m_attackPara.skillClass))
    clearMaskForSkill();
  else
    doOneTurnEnd();
}

void CardManager::resetAfterOneTurnEnd() {
  if (!m_attackPara.raisePriority) return;
  if (m_skill && m_skill->attackAction) m_skill->attackAction->setShowPriority(0);
  if (m_attackPara.attacker) m_attackPara.attacker->cardItem->setShowPriority(0);
  if (m_window) m_window->sortSubComponent();
}

void CardManager::resetHurtData() {
  m_hurtPara.isMiss = m_hurtPara.isParry = false;
  m_hurtPara.hurtIndex = -1;
  m_hurtPara.profession = -1;
  m_hurtPara.listener = nullptr;
  m_hurtPara.callback = nullptr;
  m_hurtPara.attackerHome = opoint(0, 0);
  m_hurtPara.effectNode = nullptr;
  m_dieRow = m_dieCol = -1;
}

void CardManager::doOneTurnEnd() {
  resetAfterOneTurnEnd();
  resetHurtData();
  m_attackPara.callbackTarget = nullptr;
  m_attackPara.callback = nullptr;
  m_attackPara.targets.clear();
  m_attackPara.profession = -1;
  m_attackPara.raisePriority = false;
  if (m_phase == PHASE_WAIT) setPhase(PHASE_IDLE);
  trace("turn end");
  m_attackState = false;
}

void CardManager::doHurt() {
  m_hurtPara.skill = m_skill;
  m_hurtPara.listener = m_listener;
  if (m_skill && m_skill->hasBgEffect && m_skill->bgEffectAction)
    if (ZCAction* a = HurterActionFactory::createBgEffectAction(m_hurtPara, -1))
      m_skill->bgEffectAction->runAction(a);
  const std::vector<HeroCard*> targets = m_hurtPara.targets;
  int lastHit = -1;
  for (size_t i = 0; i < targets.size(); ++i)
    if (!m_hurts[i].dodged) lastHit = static_cast<int>(i);
  bool allDodged = lastHit < 0;
  bool onAll = !m_skill || m_skill->hurtEffectOnAll;
  bool hitAllowed = true, callbackGiven = false;
  SEL_CallFuncN hurtEnd = static_cast<SEL_CallFuncN>(&ActionListener::NotifyHurtActionEnd);
  for (size_t i = 0; i < targets.size(); ++i) {
    HeroCard* card = targets[i];
    const HurtShown& shown = m_hurts[i];
    // Each hurt shows its own number and outcome.
    card->lastDamage = shown.damage;
    card->soldiers = shown.soldiersAfter;
    card->isCritical = shown.critical;
    card->isDodged = shown.dodged;
    card->isParried = shown.parried;
    m_hurtPara.hurtIndex = static_cast<int>(i);
    trace("hurt " + std::to_string(card->row) + "," + std::to_string(card->col) + " " +
          std::to_string(shown.damage) +
          (shown.critical  ? " critical"
           : shown.dodged  ? " dodged"
           : shown.parried ? " parried"
                           : "") +
          (shown.dies ? " dying" : "") + " left " + std::to_string(shown.soldiersAfter));
    if (shown.dodged) {
      m_hurtPara.isMiss = true;
      m_hurtPara.isParry = false;
      bool carries = allDodged && i == 0;
      m_hurtPara.callback = carries ? hurtEnd : nullptr;
      ZCAction* a = HurterActionFactory::createAfterSkillAction(m_hurtPara, 0);
      if (a && m_hurtPara.effectNode) {
        m_hurtPara.effectNode->runAction(a);
        callbackGiven = callbackGiven || carries;
      } else if (a) {
        zcDiscardUnowned(a);
      }
      continue;
    }
    m_hurtPara.isMiss = false;
    m_hurtPara.isParry = shown.parried;
    if (checkCardIsDieByRowCol(card->row, card->col)) {
      m_dieRow = card->row;
      m_dieCol = card->col;
    }
    float t = static_cast<float>(static_cast<int>(i) % kStaggerEvery) * kHurtStagger;
    if (hitAllowed) {
      bool carries = !callbackGiven && (static_cast<int>(i) == lastHit || !onAll);
      m_hurtPara.callback = carries ? hurtEnd : nullptr;
      ZCAction* a = HurterActionFactory::createAfterSkillAction(m_hurtPara, 0);
      if (a && m_hurtPara.effectNode) {
        m_hurtPara.effectNode->runAction(
            ZCSequence::create(ZCDelayTime::create(t), static_cast<ZCFiniteTimeAction*>(a), nullptr));
        callbackGiven = callbackGiven || carries;
      } else if (a) {
        zcDiscardUnowned(a);
      }
      hitAllowed = onAll;
    }
    m_hurtPara.callback = nullptr;
    if (shown.parried && m_hurtPara.effectNode) {
      float wait = m_skill && m_skill->hurtDelayMs >= 1 ? t + m_skill->hurtDelayMs / 1000.0f : t;
      if (ZCAction* a = HurterActionFactory::createParryAction(m_hurtPara)) {
        if (Component* c = dynamic_cast<Component*>(m_hurtPara.effectNode))
          c->setShowPriority(kEnteringPriority);
        m_hurtPara.effectNode->runAction(
            ZCSequence::create(ZCDelayTime::create(wait), static_cast<ZCFiniteTimeAction*>(a), nullptr));
      }
    }
    if (ZCAction* a = HurterActionFactory::createCardAction(m_hurtPara))
      card->cardItem->runAction(
          ZCSequence::create(ZCDelayTime::create(t), static_cast<ZCFiniteTimeAction*>(a), nullptr));
    if (!checkCardIsDieByRowCol(card->row, card->col))
      if (CAction* front = card->cardItem->getBloodFront())
        if (ZCAction* a = HurterActionFactory::createBloodBarAction(m_hurtPara))
          front->runAction(
              ZCSequence::create(ZCDelayTime::create(t), static_cast<ZCFiniteTimeAction*>(a), nullptr));
  }
  // No effect carried the end (no skill record, every effect missing): the
  // hurts end at once.
  if (!callbackGiven) {
    m_hurtPara.callback = nullptr;
    m_listener->NotifyHurtActionEnd(nullptr);
  }
  if (!m_dying.empty()) {
    float delay = m_skill ? static_cast<float>(m_skill->dieDelayMs / 1000) : 0;
    for (const auto& rc : m_dying)
      if (HeroCard* c = m_grid->getLiveCardAtRowCol(rc.first, rc.second)) queueDeath(c, delay);
  }
  if (isSkillAttack(m_attackPara.skillClass) || isBossAttack(m_attackPara.skillClass)) createScreenVibrate(1);
}

// ---- deaths -----------------------------------------------------------------

void CardManager::queueDeath(HeroCard* card, float delay) {
  for (const PendingDeath& p : m_pending)
    if (p.card == card) return;  // dies once
  m_pending.push_back({card, delay});
  trace("death " + std::to_string(card->row) + "," + std::to_string(card->col) + " in " +
        std::to_string(static_cast<int>(delay * 1000)) + " ms");
}

void CardManager::tickDeaths(float dt) {
  std::vector<HeroCard*> due;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    it->left -= dt;
    if (it->left <= 0) {
      due.push_back(it->card);
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  for (HeroCard* c : due) showDeath(c);
}

void CardManager::flushDeaths() {
  std::vector<PendingDeath> pending;
  pending.swap(m_pending);
  for (const PendingDeath& p : pending) showDeath(p.card);
}

void CardManager::showDeath(HeroCard* card) {
  if (!card || !card->alive) return;
  PLAY_EFFECT("Effect/siwang.ogg");
  card->setCardAlive(false);
  trace("die " + std::to_string(card->row) + "," + std::to_string(card->col));
  ++m_deathsPlaying;
  card->die(this, static_cast<SEL_CardCallback>(&CardManager::deathShown));
}

void CardManager::deathShown(Component*, void*) {
  if (m_deathsPlaying > 0) --m_deathsPlaying;
}

void CardManager::dieAnimationEndCallBack(Component*, void*) { m_attackState = false; }

// ---- shakes and sounds ------------------------------------------------------

void CardManager::createScreenVibrate(int type) {
  int key = m_attackPara.skillClass == E_SKILL_CLASS_BOSS
                ? m_attackPara.effectId
                : m_attackPara.profession + 256 * m_attackPara.skillClass;
  int table = m_attackPara.skillClass == E_SKILL_CLASS_BOSS ? kBossScreenShakeTable : kScreenShakeTable;
  CTableData* t = TableDataSearcher::table(m_fightRes, table);
  if (!t || !m_window) return;
  for (int r = 0; r < t->GetRowCount(); ++r) {
    int k = 0, ty = 0, combiner = 0;
    if (!TableDataSearcher::searchValue(m_fightRes, table, r, 1, DTYPE_INT, k) || k != key) continue;
    if (!TableDataSearcher::searchValue(m_fightRes, table, r, 2, DTYPE_INT, ty) || ty != type) continue;
    TableDataSearcher::searchValue(m_fightRes, table, r, 0, DTYPE_INT, combiner);
    CCombiner* c = dynamic_cast<CCombiner*>(m_fightRes->GetObject(combiner, ATYPE_COMBINER));
    ZCAction* a = c ? c->getZCAction() : nullptr;
    if (!a) return;
    if (SystemManager* s = SystemManager::getSystemInstance()) s->setBackColor(kReplayShakeBackColour);
    trace("screen shake " + std::to_string(combiner));
    m_window->runAction(ZCSequence::create(
        static_cast<ZCFiniteTimeAction*>(a),
        ZCCallFuncND::create(this, callfuncND_selector(CardManager::viberateEndCallback), nullptr), nullptr));
    return;
  }
}

void CardManager::playAttackPrepareEffect() {
  if (m_skill && !m_skill->text1.empty()) PLAY_EFFECT(("Effect/" + m_skill->text1).c_str());
}

void CardManager::playAttackEffect() {
  if (m_skill && !m_skill->text2.empty()) PLAY_EFFECT(("Effect/" + m_skill->text2).c_str());
}

// ---- skip and the end -------------------------------------------------------

bool CardManager::isCanSkip() {
  if (m_sequence.iIsSkippable == 0) return false;
  if (m_sequence.iSkipTimeType == 1) {
    FightScene* scene = dynamic_cast<FightScene*>(m_window);
    int64_t start = scene ? scene->getSkipStartTime() : 0;
    int64_t now = static_cast<int64_t>(zelGetCurTime() / 1000);
    return now - start >= static_cast<int64_t>(m_sequence.iSkipTime);
  }
  if (m_sequence.iSkipTimeType == 0) {
    if (m_sequence.iSkipTime == 0) return true;
    if (m_sequence.iSkipTime >= 1 && m_sequence.iSkipTime <= 3 && m_round)
      return static_cast<int>(m_round->getCurrentRoundData().bRoundID) > m_sequence.iSkipTime;
    return false;
  }
  return false;
}

void CardManager::stopBattleActions() {
  // Only the battle's actions: the window's tree, the cards and the effects
  // of the turn; other screens keep theirs.
  stopTree(m_window);
  for (HeroCard* c : m_cards) {
    stopNode(c);
    stopTree(c->cardItem);
  }
  if (m_skill)
    for (CAction* a : {m_skill->attackAction, m_skill->hurtAction, m_skill->missAction, m_skill->parryAction,
                       m_skill->bgEffectAction, m_skill->bossPrepareAction, m_skill->extraActions[0],
                       m_skill->extraActions[1]})
      stopNode(a);
  if (m_meleePara.meleeAction) stopNode(m_meleePara.meleeAction);
}

void CardManager::skip() {
  if (!m_round || m_over) return;
  trace("skip");
  m_skipped = true;
  stopBattleActions();
  m_pending.clear();
  m_deathsPlaying = 0;  // their animations are stopped
  Toast::clearToast();
  setPhase(PHASE_IDLE);
  m_round->setRoundState(FSM_FIGHT_OVER);
}

void CardManager::fightOver(Component* node, void*) {
  if (m_over) return;
  if (!m_skipped) {
    // Deaths still waiting are shown, and the board stays until they have
    // played (at most the stall time-out): the last death is seen.
    flushDeaths();
    if (m_deathsPlaying > 0) {
      if (!m_ending) {
        m_ending = true;
        m_endNode = node;
        m_endWaited = 0;
        trace("end after the deaths");
        scheduleEvery(schedule_selector(CardManager::waitForDeaths), 0);
      }
      return;
    }
  }
  endFight(node);
}

void CardManager::waitForDeaths(float dt) {
  m_endWaited += dt;
  if (!m_skipped && m_deathsPlaying > 0 && m_endWaited <= m_stallSeconds) return;
  if (!m_skipped && m_deathsPlaying > 0) {
    log(kFightLogTag, "fight end: %d deaths still playing after %.1f s, ending", m_deathsPlaying,
        static_cast<double>(m_endWaited));
    trace("deaths stalled");
  }
  endFight(m_endNode);
}

void CardManager::endFight(Component* node) {
  if (m_over) return;
  if (m_ending)
    if (ZCScheduler* s = schedulerOf(m_window))
      s->unscheduleSelector(schedule_selector(CardManager::waitForDeaths), this);
  m_over = true;
  m_endNode = nullptr;
  trace("fight over");
  if (SystemManager* s = SystemManager::getSystemInstance()) s->setSpeed(1.0f);
  m_listener->NotifyFightEnd(node);
}

void CardManager::notifyFightEnd(Component* node) {
  clearAllCardRes();
  if (FightListener* l = dynamic_cast<FightListener*>(m_window)) l->notifyActionEnd(node);
}

void CardManager::clearAllCardRes() {
  for (HeroCard* c : m_cards) {
    if (GridItem* g = m_grid ? m_grid->gridAt(c->row, c->col) : nullptr) g->detachCard(c);
    stopNode(c);
    stopTree(c->cardItem);
    delete c;
  }
  m_cards.clear();
  m_myRows.clear();
  m_enemyRows.clear();
  m_attackPara.attacker = nullptr;
  m_attackPara.targets.clear();
  m_hurtPara.attacker = nullptr;
  m_hurtPara.targets.clear();
  m_meleePara.rows.clear();
  m_pending.clear();
  m_deathsPlaying = 0;
}

// ---- melee ------------------------------------------------------------------

CardRows CardManager::fetchMeleeCards() {
  CardRows rows;
  for (const auto* players : {&m_sequence.vecMeFightPlayers, &m_sequence.vecEnemyFightPlayers})
    for (const gs::TFightPlayerBase& p : *players)
      if (HeroCard* c = m_grid->getLiveCardAtRowCol(p.stPos.nRow, p.stPos.nCol)) {
        bool listed = false;
        for (auto& r : rows)
          for (HeroCard* o : r.second) listed = listed || o == c;
        if (!listed) addToRows(rows, c);
      }
  return rows;
}

void CardManager::excuteMeleeLogic() {
  if (m_meleeMade) return;
  flushDeaths();
  m_meleeMade = true;
  trace("melee");
  m_melee = new Melee(this);
  m_meleePara.layer = m_window;
  m_meleePara.rows = fetchMeleeCards();
  m_meleePara.meleeAction = nullptr;
  if (CSprite* s = packageSprite(m_fightRes, kMeleeSprite))
    if (CAction* a = dynamic_cast<CAction*>(s->GetAction(0))) {
      a->resetAction();
      a->setCirclePlay(false);
      m_meleePara.meleeAction = a;
    }
  m_meleePara.callbackTarget = this;
  m_meleePara.callback = callfuncND_selector(CardManager::MeleeEndCallBack);
  m_melee->runMeleeAction(&m_meleePara);
  if (m_window) m_window->addToRecycleList(m_melee);
}

void CardManager::MeleeEndCallBack(Component*, void*) {
  if (!m_melee || !m_window || m_over) return;
  if (!m_window->hasPopComponent(m_melee)) {
    m_window->addPopComponent(m_melee);
    trace("face-off");
    m_melee->showBloodAction(this, callfuncND_selector(CardManager::fightOver), nullptr);
  }
  for (HeroCard* c : m_cards) c->cardItem->removeHurtLight();
}

// ---- questions --------------------------------------------------------------

HeroCard* CardManager::getMainTarget(const std::vector<HeroCard*>& cards) {
  for (HeroCard* c : cards)
    if (c && c->isMainTarget) return c;
  return cards.empty() ? nullptr : cards.front();
}

bool CardManager::checkCardIsDieByRowCol(int row, int col) const {
  return std::find(m_dying.begin(), m_dying.end(), std::make_pair(row, col)) != m_dying.end();
}

bool CardManager::isSkillAttack(int skillClass) { return skillClass == E_SKILL_CLASS_GENERAL; }
bool CardManager::isBossAttack(int skillClass) { return skillClass == E_SKILL_CLASS_BOSS; }

const gs::TFightPlayerBase* CardManager::lastMaster(bool me) const {
  const auto& players = me ? m_sequence.vecMeFightPlayers : m_sequence.vecEnemyFightPlayers;
  const gs::TFightPlayerBase* found = nullptr;
  for (const auto& p : players)
    if (p.iIsMaster == 1) found = &p;
  return found;
}

int CardManager::getMeMainLord() const { return lastMaster(true) ? lastMaster(true)->iIconID : 0; }
int CardManager::getOpponentMainLord() const { return lastMaster(false) ? lastMaster(false)->iIconID : 0; }
int CardManager::getMeMainLordQuality() const { return lastMaster(true) ? lastMaster(true)->iQuality : 0; }
int CardManager::getOpponentMainLordQuality() const {
  return lastMaster(false) ? lastMaster(false)->iQuality : 0;
}
int CardManager::getMeMainLordRank() const { return lastMaster(true) ? lastMaster(true)->iRank : 0; }
int CardManager::getOpponentMainLordRank() const { return lastMaster(false) ? lastMaster(false)->iRank : 0; }
int CardManager::getMeMainLordJob() const { return lastMaster(true) ? lastMaster(true)->iProfession : -1; }
int CardManager::getOpponentMainLordJob() const {
  return lastMaster(false) ? lastMaster(false)->iProfession : -1;
}

int CardManager::getMeMainLordBeautyBufferType() const {
  for (const auto& p : m_sequence.vecMeFightPlayers)
    if (p.iIsMaster == 1) return beautyBuffOf(p);
  return 0;
}

int CardManager::getOpponentMainLordBeautyBufferType() const {
  for (const auto& p : m_sequence.vecEnemyFightPlayers)
    if (p.iIsMaster == 1) return beautyBuffOf(p);
  return 0;
}

bool CardManager::checkEnemyIsHuman() const {
  for (const auto& p : m_sequence.vecEnemyFightPlayers)
    if (p.iHeroID == kLordHeroId) return true;
  return false;
}

}  // namespace zelframe
