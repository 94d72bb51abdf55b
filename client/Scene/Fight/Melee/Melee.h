// The melee after the last round: every card left charges, then a face-off
// shows both lords with their soldier bars; the loser's bar empties, the
// loser's lord dies and the fight ends.
#pragma once
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/ActionFactory/ActionParas.h"

namespace zelframe {

class CAction;
class CardManager;
class CProject;
class CSprite;
class HeroCard;

class Melee : public StudioWindow {
 public:
  static constexpr int kScene = 8;
  static constexpr int kMyLordBase = 3, kEnemyLordBase = 2, kMyBarBase = 5, kEnemyBarBase = 4;
  static constexpr int kAnimationSprite = 47;
  static constexpr int kMyFront = 11, kMyBack = 12, kMyFrame = 9, kEnemyFront = 13, kEnemyBack = 14,
                       kEnemyFrame = 10;
  static constexpr int kFrameOffsetX = 6, kFrameOffsetY = 4;
  static constexpr float kBarSeconds = 1.0f, kBackBarDelay = 0.2f;

  explicit Melee(CardManager* manager);
  ~Melee() override;

  void init(CProject* project);
  void runMeleeAction(MeleeDataPara* para);
  void showBloodAction(ZelObject* target, SEL_CallFuncND callback, void* data);
  void showCardDie(Component*, void*);
  void showAnimationEndCallBack(Component*, void*);

  // The bar scales of a face-off: f over the larger of g and f, 0 for 0/0.
  static float barScale(int winnerLeft, int sideLeft);
  bool playerWon() const { return m_won; }
  HeroCard* getMyLord() { return m_myLord; }
  HeroCard* getEnemyLord() { return m_enemyLord; }
  CSprite* getBar(int which) { return m_bars[which]; }

 private:
  CSprite* barCopy(int sprite, int base, bool frame);

  CardManager* m_manager;
  HeldPackage m_characterHeld;  // for the melee's life
  HeldPackage m_fightResHeld;
  CProject* m_character;
  CProject* m_fightRes;
  CSprite* m_bars[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};  // owned
  CAction* m_animation = nullptr;
  HeroCard* m_myLord = nullptr;
  HeroCard* m_enemyLord = nullptr;
  MeleeDataPara m_para;
  bool m_won = true;
};

}  // namespace zelframe
