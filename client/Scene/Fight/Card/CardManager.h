// The replay engine of one fight: the round, turn and phase machines that
// walk the server's fight record on the board, polled every frame, with the
// opening before the first round and the melee after the last. The action
// factories ask it for the fight window and effect package, the hurt block
// of the turn, the cards dying in it and the main target. Without a record
// (the bare form) it only answers the factories.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/ActionFactory/ActionParas.h"
#include "client/Scene/Fight/ActionFactory/BufferAnimation.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

class CAction;
class CardManager;
class CProject;
class GridManager;
class HeroCard;
class Melee;
class NormalSkill;
class SkillManager;
class StudioWindow;

// One line of the replay's trace: engine milliseconds since the replay
// began, the round and turn indices (-1 outside), the turn's phase and what
// happened.
struct FightTraceEvent {
  long long ms = 0;
  int round = -1;
  int turn = -1;
  int phase = 0;
  std::string event;
};

typedef std::vector<std::pair<int, std::vector<HeroCard*>>> CardRows;

enum _FSM_STATE {
  FSM_IDLE = 0,
  FSM_ROUND_START = 1,
  FSM_ROUND_LOADED = 2,
  FSM_ROUND_RUNNING = 3,
  FSM_ROUND_OVER = 5,
  FSM_MELEE = 6,
  FSM_FIGHT_OVER = 8,
  FSM_TURN_START = 9,
  FSM_TURN_LOADED = 10,
  FSM_TURN_RUNNING = 11,
  FSM_TURN_OVER = 12,
  FSM_TURN_NONE_LEFT = 13,
};

// The callback targets of the hurt step, the move-back and the fight's end.
class ActionListener : public ZelObject {
 public:
  explicit ActionListener(CardManager* manager) : m_manager(manager) {}
  void NotifyHurtActionEnd(Component*);
  void NotifyOneTurnEnd(Component*);
  void NotifyFightEnd(Component*);

 private:
  CardManager* m_manager;
};

class Turn {
 public:
  explicit Turn(CardManager* manager) : m_manager(manager) {}
  void turnLogicExcute(const GameSvrClientProto::TRound& round);
  void turnStart();
  void doTurn();
  void gotoNextTurn();
  int getTurnState() const { return m_state; }
  void resetTurnState() {
    m_state = FSM_TURN_START;
    m_index = 0;
  }
  int getTurnIndex() const { return m_index; }
  const GameSvrClientProto::TFightTurn& getTurnData() const { return m_turn; }

 private:
  CardManager* m_manager;
  int m_state = FSM_TURN_START;
  const GameSvrClientProto::TRound* m_round = nullptr;  // read in place
  GameSvrClientProto::TFightTurn m_turn;
  int m_index = 0;
};

class Round {
 public:
  explicit Round(CardManager* manager) : m_manager(manager), m_turn(manager) {}
  void roundLogicExcute();
  void roundStart();
  void gotoNextRound();
  void setRoundState(int state) { m_state = state; }
  int getRoundState() const { return m_state; }
  int getRoundIndex() const { return m_index; }
  // The round at the index; an empty one (round id 0) past the end.
  GameSvrClientProto::TRound getCurrentRoundData() const;
  const GameSvrClientProto::TFightTurn& getCurrentTurnData() const { return m_turn.getTurnData(); }
  Turn& turn() { return m_turn; }

 private:
  CardManager* m_manager;
  GameSvrClientProto::TRound m_round;
  int m_state = FSM_IDLE;
  int m_index = 0;
  int m_count = 0;
  Turn m_turn;
};

class CardManager : public ZelObject {
 public:
  static constexpr int kBigShake = 10, kSmallShake = 5;
  // The board: 5 x 5 cells, no gap, 100 pixels above, 59 below.
  static constexpr int kBoardRows = 5, kBoardCols = 5, kBoardGap = 0, kBoardTop = 100, kBoardBottom = 59;
  static constexpr float kFirstTurnDelay = 0.3f;
  static constexpr float kNormalSpeed = 1.5f, kDoubleSpeed = 2.2f;
  static constexpr int kMaskColour = static_cast<int>(0x99000000);
  static constexpr float kMaskFadeSeconds = 0.25f;
  static constexpr int kDyingFlag = 0x10;
  static constexpr int kBeautyBuff1 = 1040104, kBeautyBuff2 = 1040105;
  static constexpr int kLordHeroId = 1;
  static constexpr int kScreenShakeTable = 4, kBossScreenShakeTable = 5;
  static constexpr int kMeleeSprite = 8;
  static constexpr int kEntryFlashSprite = 68;
  static constexpr int kEnteringPriority = 9;
  static constexpr int kMeleeDone = 1;  // iNeedMelee: E_MELEE_YES
  // A phase waiting longer than this (engine seconds) is moved on.
  static constexpr int kDefaultStallSeconds = 5;

  // The phases of a turn.
  enum Phase {
    PHASE_IDLE = 0,
    PHASE_PREPARE = 1,
    PHASE_ATTACKER_PREPARE = 2,
    PHASE_SHAKE = 3,
    PHASE_SHOOT = 4,
    PHASE_ATTACK = 5,
    PHASE_MOVE = 6,
    PHASE_SHAKE_AFTER_MOVE = 7,
    PHASE_HURT = 8,
    PHASE_MOVE_BACK = 9,
    PHASE_WAIT = 10,
    PHASE_TURN_END = 11,
  };

  // The bare manager the factories' tests use: no record, no board.
  explicit CardManager(StudioWindow* window);
  CardManager(const GameSvrClientProto::TFightSequence& sequence, StudioWindow* window, _E_Fight_Type type,
              bool isReplay);
  ~CardManager() override;

  StudioWindow* getWindow() { return m_window; }
  CProject* getFightEffectProject() { return m_fightEffect; }
  HurterDataPara& getHurtPara() { return m_hurtPara; }
  AttackDataPara& getAttackPara() { return m_attackPara; }
  std::vector<std::pair<int, int>>& getDyingList() { return m_dying; }
  // This fight's board (the shared one for the bare manager).
  GridManager* getGrid();
  const GameSvrClientProto::TFightSequence& getSequence() const { return m_sequence; }
  _E_Fight_Type getFightType() const { return m_type; }
  bool getAttackState() const { return m_attackState; }
  void setAttackState(bool on) { m_attackState = on; }
  int getPhase() const { return m_phase; }
  Round* getRound() { return m_round.get(); }
  Melee* getMelee() { return m_melee; }
  CardRows& getMyRows() { return m_myRows; }
  CardRows& getEnemyRows() { return m_enemyRows; }
  bool isReplay() const { return m_isReplay; }

  // The first card marked as the main target, else the first; null for none.
  static HeroCard* getMainTarget(const std::vector<HeroCard*>& cards);
  // Whether the card at (row, col) dies in this turn.
  bool checkCardIsDieByRowCol(int row, int col) const;
  static bool isSkillAttack(int skillClass);
  static bool isBossAttack(int skillClass);

  // The skip control.
  bool isCanSkip();
  void skip();

  // The round sequencer's notices.
  void onRoundStart(int roundIndex);
  void doAttack();
  void scheduleFightProcess(float dt);
  void schedulePKLoop(float dt);
  void fightOver(Component* node, void* data);
  // The end waits on its deaths' animations: polled until they have played.
  void waitForDeaths(float dt);
  void excuteMeleeLogic();
  CardRows fetchMeleeCards();
  void MeleeEndCallBack(Component*, void*);

  // Callbacks of the turn's animations.
  void attackEndCallBack(Component* node, void* data);
  void moveEndCallBack(Component* node, void* data);
  void startAttackAction();
  // The boss's prepare animation has played: the turn goes on.
  void bossSkillPrepareFinished();
  void setBossPrepareListener(std::function<void()> listener) { m_bossPrepared = std::move(listener); }
  void callBackMaskIn();
  void callBackMaskOut();
  void dieAnimationEndCallBack(Component*, void*);
  // A card's death animation has played.
  void deathShown(Component*, void*);
  void notifyHurtEnd();
  void notifyOneTurnEnd();
  void notifyFightEnd(Component* node);
  void doOneTurnEnd();

  // The opening.
  void cardEnter();
  void createRowAnimation(CardRows& rows, int row, float& delay);
  void createCardAnimation(Component* picture, float delay, int row, int index);
  void createChatAnimation(float& delay);
  void checkIsShowBeautyBuffAniamtion(float delay);
  void showBeautyBuffAniamtion(float);
  void showCardBinkAnimation(float);
  int getMaxBeautyHeroCount() const;
  void setCardShowPriority(Component* picture, void*);
  void playCardEnterSound(Component*, void*);
  void resetAllCardsShowPriority(Component*, void*);
  // A screen shake: 10 pixels when the call's data is strongShake(), 5
  // for any other. The back colour is black while the window shakes.
  void cardEnterCreateScreenViberate(Component*, void* shake);
  // The data of a strong shake's call: a mark, owned by nobody, so that a
  // call never made frees nothing and leaks nothing.
  static void* strongShake();
  void viberateEndCallback(Component*, void*);

  // The lord queries of the melee: the last master of a side.
  int getMeMainLord() const;
  int getOpponentMainLord() const;
  int getMeMainLordQuality() const;
  int getOpponentMainLordQuality() const;
  int getMeMainLordRank() const;
  int getOpponentMainLordRank() const;
  int getMeMainLordJob() const;
  int getOpponentMainLordJob() const;
  int getMeMainLordBeautyBufferType() const;
  int getOpponentMainLordBeautyBufferType() const;
  bool checkEnemyIsHuman() const;
  static int beautyBuffOf(const GameSvrClientProto::TFightPlayerBase& player);

  // The replay's trace (tests, the screens): every step of the machines.
  using TraceSink = std::function<void(const FightTraceEvent&)>;
  static void setTraceSink(TraceSink sink);
  void trace(const std::string& event);

 private:
  void initHeroCard();
  void initCardBuff();
  void onStart();
  void preFightPrepare();
  void prepareWeapon(GameSvrClientProto::TFightTurn& turn, int iconId);
  std::vector<HeroCard*> prepareHurters(GameSvrClientProto::TFightTurn& turn);
  void prepareMainHurters(GameSvrClientProto::TFightTurn& turn);
  void attackerActionPrepare();
  void doHurt();
  void resetHurtData();
  void resetAfterOneTurnEnd();
  void prepareMaskForSkill();
  void clearMaskForSkill();
  void createScreenVibrate(int type);
  void playAttackEffect();
  void playAttackPrepareEffect();
  void clearAllCardRes();
  void setPhase(int phase);
  void runOnAttacker(ZCAction* action, void (CardManager::*fallback)());
  void attackEndNow() { attackEndCallBack(nullptr, &m_attackPara); }
  void moveEndNow() { moveEndCallBack(nullptr, &m_attackPara); }
  void stalled();
  // Deaths: queued with their delay, shown once each.
  void queueDeath(HeroCard* card, float delay);
  void tickDeaths(float dt);
  void flushDeaths();
  void showDeath(HeroCard* card);
  void endFight(Component* node);
  void stopBattleActions();
  void addToRows(CardRows& rows, HeroCard* card);
  const GameSvrClientProto::TFightPlayerBase* lastMaster(bool me) const;
  void scheduleEvery(SEL_SCHEDULE selector, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);

  // A hurt as the record gives it, so that a card hit twice in one turn
  // shows each hurt's own number and outcome.
  struct HurtShown {
    int damage = 0;
    int soldiersAfter = 0;
    bool critical = false, dodged = false, parried = false, dies = false;
  };
  struct PendingDeath {
    HeroCard* card;
    float left;
  };

  StudioWindow* m_window;
  CProject* m_fightEffect;  // "FightEffect.pakx", one reference
  AttackDataPara m_attackPara;
  HurterDataPara m_hurtPara;
  std::vector<std::pair<int, int>> m_dying;
  std::function<void()> m_bossPrepared;

  bool m_full = false;  // a replay (not the bare form)
  GameSvrClientProto::TFightSequence m_sequence;
  _E_Fight_Type m_type = PVE_FIGHT_TYPE;
  bool m_isReplay = false;
  GridManager* m_grid = nullptr;  // owned: one board per fight
  CProject* m_character = nullptr;
  CProject* m_fightRes = nullptr;
  CProject* m_actions = nullptr;
  std::unique_ptr<SkillManager> m_skills;
  NormalSkill* m_skill = nullptr;
  std::unique_ptr<Round> m_round;
  ActionListener* m_listener = nullptr;
  bool m_attackState = false;
  int m_phase = PHASE_IDLE;
  int m_prevPhase = PHASE_IDLE;
  std::vector<HeroCard*> m_cards;  // owned, in creation order
  CardRows m_myRows, m_enemyRows;
  std::vector<HurtShown> m_hurts;
  std::vector<PendingDeath> m_pending;
  Melee* m_melee = nullptr;  // owned by the window's recycle list
  bool m_meleeMade = false;
  MeleeDataPara m_meleePara;
  Component* m_mask = nullptr;
  int m_dieRow = -1, m_dieCol = -1;
  bool m_skipped = false;
  bool m_over = false;
  int m_deathsPlaying = 0;  // death animations started and not yet played
  bool m_ending = false;    // the end waits on them
  Component* m_endNode = nullptr;
  float m_endWaited = 0;
  float m_waited = 0;  // engine seconds in the present wait
  float m_stallSeconds = kDefaultStallSeconds;
  uint64_t m_startMs = 0;
  int m_myBeauty = 0, m_enemyBeauty = 0;
  bool m_hasMyBeauty = false, m_hasEnemyBeauty = false;
  BufferAnimationPara m_buffPara;
};

}  // namespace zelframe
