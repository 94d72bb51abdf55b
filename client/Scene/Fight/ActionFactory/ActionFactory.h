// The factories of a turn's motions: for each step the replay fills a
// parameter block and takes the engine action the recipe builds from the
// turn's skill record, the cards and the packages' animations.
#pragma once
#include <utility>
#include <vector>

#include "base/util/Geometry.h"
#include "client/Scene/Fight/ActionFactory/ActionParas.h"

namespace zelframe {

class CAction;
class CCombiner;
class CProject;
class GridManager;
class Melee;
class ZCAction;
class ZCFiniteTimeAction;

// Shared pieces of the recipes.
namespace fightfx {
// The card picture's centre; the origin without a card.
opoint centreOf(HeroCard* card);
// The fight's board (the shared one without a manager).
GridManager* gridOf(CardManager* manager);
// The centre of the board's middle cell of a row.
opoint middleCellCentre(CardManager* manager, int row);
// A timed action as long as the animation that shows it at the point on
// the layer (turned by 180 degrees when asked), and takes it off at its end.
ZCFiniteTimeAction* effectAt(Component* layer, CAction* animation, opoint point, bool flip, bool keepPivot);
// A copy of a package animation that plays once from its first frame,
// freed with the layer.
CAction* freshCopy(Component* layer, CAction* animation);
}  // namespace fightfx

class AttackerActionFactory {
 public:
  static constexpr int kAttackPriority = 9, kFlyingCardPriority = 5;
  static constexpr int kChargeCombiner = 3;
  static constexpr float kFlySeconds = 0.15f, kAfterFlySeconds = 0.2f;
  static constexpr float kShootSecondsPerTwoCards = 0.08f;
  static constexpr float kBossPrepareSeconds = 1.15f;
  static const int kBossSideNodes[4];
  static constexpr int kBossPrepareNode = 33;

  static ZCAction* createCardShakeAction(const AttackDataPara* p);
  static ZCAction* createCardAttackAction(const AttackDataPara* p);
  static ZCAction* createCardShootAction(const AttackDataPara* p);
  static ZCAction* createCardMoveAction(const AttackDataPara* p);
  static void runBossSkillPrepareAction(const AttackDataPara* p, CProject* fightEffect);
  static ZCAction* createBossSkillAttackAction(const AttackDataPara* p);
  static void runBossSkillAllAttackAction(const AttackDataPara* p);

  // The shoot's duration: the projectile's flight over the vertical
  // distance, 0.08 s per two card heights.
  static float shootSeconds(const AttackDataPara* p);
  static opoint bossAttackPoint(const AttackDataPara* p);
};

class HurterActionFactory {
 public:
  static constexpr float kNumberSeconds = 0.8f, kTintSeconds = 0.2f, kBloodSeconds = 0.4f;
  static constexpr float kMoveBackSeconds = 0.2f;

  // Each answers null (with a log line) when the hurt names no card.
  static ZCAction* createCardAction(const HurterDataPara& h);
  static ZCAction* createBloodBarAction(const HurterDataPara& h);
  static ZCAction* createAfterSkillAction(HurterDataPara& h, float d);
  static ZCAction* createHurtAction(HurterDataPara& h, float& duration);
  static void createMoveBackAction(const HurterDataPara& h, float wait);
  static opoint getBossSkillHurtActionPosition(const HurterDataPara& h);
  static opoint getSkillHurtActionPosition(const HurterDataPara& h);
  static opoint getNormalHurtActionPosition(const HurterDataPara& h);
  static bool isHurtActionRotate(const HurterDataPara& h);
  static ZCAction* createParryAction(HurterDataPara& h);
  static ZCAction* createBgEffectAction(const HurterDataPara& h, int priority);

  // The blood bar's scale after the hurt.
  static float bloodRatio(int soldiers, int maxSoldiers, int barWidth);
  // The card a hurt block names; null when there is none.
  static HeroCard* hurtCard(const HurterDataPara& h);
};

// Shake combiners from the fight package's tables. The package is held,
// one reference, from the first look-up until the factory ends.
class RockActionFactory {
 public:
  static constexpr int kNormalTable = 1, kSkillTable = 2, kBossTable = 3;
  static constexpr int kAttackPhase = 2, kHurtPhase = 3;

  static RockActionFactory* sharedInstance();
  static void destroyInstance();

  ZCAction* createAttackRockAction(const AttackDataPara* p);
  // The combiner the attack shake is built from, or null; its tree holds
  // the package's named calls (the built action keeps no tree).
  CCombiner* attackRockCombiner(const AttackDataPara* p);
  ZCAction* createHurtRockAction(const HurterDataPara* h, HeroCard* card);
  CCombiner* getNormalRockCombiner(bool ranged, bool attack, int direction);
  CCombiner* getSkillRockCombiner(int phase, int direction, int key);
  CCombiner* getBossRockCombiner(int phase, int direction, int key);

  // 0 without either card; 1 when the other stands above, 2 below; on the
  // same row 2 for an attacker in the upper two rows, else 1.
  static int direction(HeroCard* attacker, HeroCard* other);
  static int skillKey(int profession, int skillClass);

  static CProject* pRockPrj;

 private:
  RockActionFactory() = default;
  ~RockActionFactory();
  void lazyInit();
  void releaseRes();
  CCombiner* combinerOfRow(int table, int row);
  CCombiner* phaseRow(int table, int phase, int direction, int key);
};

class MeleeActionFactory {
 public:
  // The card manager of the latest melee.
  static CardManager* pCardManager;

  // Starts the charge: the melee animation plays on the layer while, after
  // a second, the cards charge (the melee's own call back) and the
  // animation fades; then the block's callback. Null without an animation.
  static ZCAction* createCardAction(Melee* melee, CardManager* cardManager, const MeleeDataPara* p);

  // Every row's cards charge, each after its offset.
  static void cardMove(const MeleeDataPara* p);
  static void createRowAnimation(const MeleeDataPara* p,
                                 const std::vector<std::pair<int, std::vector<HeroCard*>>>& rows, int row,
                                 float& offset);
  static void createCardAnimation(const MeleeDataPara* p, HeroCard* card, float offset);
};

}  // namespace zelframe
