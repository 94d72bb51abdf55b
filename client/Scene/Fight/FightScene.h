// The screen a fight is replayed on: music and battlefield, the skip and
// speed buttons and the round flag over the board, the replay engine, and
// at the end the result dialog of the fight's kind.
#pragma once
#include <cstdint>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CardManager;
class CSprite;
class StageModel;

// The replay reports the end of the fight to its window through this.
class FightListener {
 public:
  virtual ~FightListener() {}
  virtual void notifyActionStart(Component*) = 0;
  virtual void notifyActionEnd(Component*) = 0;
};

class FightScene : public StudioWindow, public FightListener {
 public:
  static constexpr int kSkipSprite = 51, kSpeedSprite = 69, kRoundFlagSprite = 54;
  static constexpr int kStageBackgroundTable = 7, kDragonBackgroundTable = 8;
  static constexpr int kControlPriority = 11, kSpeedTouchMargin = 20;
  // The global variable holding the lord level that unlocks double speed.
  static constexpr int kSpeedUnlockVariable = 24;

  // Takes over the references of the fight's effect and resource packages
  // that the loading dialog took.
  FightScene(StageModel* stage, GameSvrClientProto::TFightSequence* sequence, bool showResult,
             _E_Fight_Type type, bool isReplay);
  ~FightScene() override;

  bool touchEventUp(int x, int y) override;
  bool itemAction(Component* source, Component* sub) override;
  void notifyActionStart(Component*) override {}
  void notifyActionEnd(Component*) override;

  void ShowFightResultWin();
  void setRoundFlag(int index);
  void onChatAnimationEndCallBack();
  // Seconds on the engine clock; 0 until the opening chat has ended.
  int64_t getSkipStartTime() const { return m_skipStartTime; }
  static bool checkSpeedUpIsOpen(bool showToast);
  bool skipActionForBtn(ZelNode*, ZelNode*);
  bool speedActionForBtn(ZelNode*, ZelNode*);

  CardManager* getCardManager() { return m_cards; }
  CSprite* getSkipButton() { return m_skip; }
  CSprite* getSpeedButton() { return m_speed; }
  CSprite* getRoundFlag() { return m_roundFlag; }
  _E_Fight_Type getFightType() const { return m_type; }
  // The background scene the stage asks for (0 when out of range).
  static int backgroundScene(CProject* fightRes, StageModel* stage, _E_Fight_Type type);

 private:
  ScreenKit m_kit;  // first: it goes last
  GameSvrClientProto::TFightSequence m_sequence;
  bool m_showResult;
  _E_Fight_Type m_type;
  StageModel* m_stage;
  CardManager* m_cards = nullptr;
  CSprite* m_skip = nullptr;
  CSprite* m_speed = nullptr;
  CSprite* m_roundFlag = nullptr;
  int64_t m_skipStartTime = 0;
  bool m_resultShown = false;
};

}  // namespace zelframe
