// The replay engine of one fight, as far as the action factories ask it:
// the fight window and effect package, the hurt block of the turn, the
// cards dying in it, the main target, and the screen shake of a card's
// entry. The replay's round, turn and phase machines build on it.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "client/Scene/Fight/ActionFactory/ActionParas.h"

namespace zelframe {

class CProject;
class HeroCard;
class StudioWindow;

class CardManager : public ZelObject {
 public:
  static constexpr int kBigShake = 10, kSmallShake = 5;

  explicit CardManager(StudioWindow* window);
  ~CardManager() override;

  StudioWindow* getWindow() { return m_window; }
  CProject* getFightEffectProject() { return m_fightEffect; }
  HurterDataPara& getHurtPara() { return m_hurtPara; }
  AttackDataPara& getAttackPara() { return m_attackPara; }
  std::vector<std::pair<int, int>>& getDyingList() { return m_dying; }

  // The first card marked as the main target, else the first; null for none.
  static HeroCard* getMainTarget(const std::vector<HeroCard*>& cards);
  // Whether the card at (row, col) dies in this turn.
  bool checkCardIsDieByRowCol(int row, int col) const;
  static bool isSkillAttack(int skillClass);
  static bool isBossAttack(int skillClass);

  // The boss's prepare animation has played: the turn goes on (the phase
  // machine sets what follows).
  void bossSkillPrepareFinished();
  void setBossPrepareListener(std::function<void()> listener) { m_bossPrepared = std::move(listener); }
  // A screen shake: 10 pixels for the point (0, 0), 5 for any other; the
  // point is freed. The back colour is black while the window shakes.
  void cardEnterCreateScreenViberate(Component*, void* point);
  void viberateEndCallback(Component*, void*);

 private:
  StudioWindow* m_window;
  CProject* m_fightEffect;  // "FightEffect.pakx", one reference
  AttackDataPara m_attackPara;
  HurterDataPara m_hurtPara;
  std::vector<std::pair<int, int>> m_dying;
  std::function<void()> m_bossPrepared;
};

}  // namespace zelframe
