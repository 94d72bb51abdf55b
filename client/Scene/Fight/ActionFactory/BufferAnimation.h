// The dialog over the board that shows a side's harem beauty granting its
// buff: the beauty's figure and the buff's description carried by the
// effect package's beauty combiners, for the own side, the enemy's or both.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/AppEntry/ResManager.h"

namespace zelframe {

class CardManager;
class CSprite;

struct BufferAnimationPara {
  CardManager* cardManager = nullptr;
  float delay = 0;  // seconds before the animations start
  bool showOwn = false;
  int ownBeautyId = 0;
  int unusedOwn = 0;
  bool showEnemy = false;
  int enemyBeautyId = 0;
  int unusedEnemy = 0;
};

// What the beauties look like; the lord's harem fills it. Without it the
// figures stay the package's own and no description is shown.
class BeautyArt {
 public:
  virtual ~BeautyArt() {}
  // Makes the sprite show the beauty with that id.
  virtual void setBeautySprite(CSprite* sprite, int beautyId) = 0;
  // A component describing the beauty's buff, owned by the caller.
  virtual Component* createBeautyBufferDesc(int beautyId, bool, float) = 0;
};

class BufferAnimation : public StudioDialog {
 public:
  static constexpr int kOwnCombiner = 5, kEnemyCombiner = 6;
  static constexpr int kOwnSprite = 27, kEnemySprite = 28;
  static const int kFigureNodes[4];
  static constexpr int kDescriptionNode = 38;
  static constexpr int kOwnRow = 3, kEnemyRow = 1;
  static constexpr int kOwnDrop = 60, kEnemyRise = 70;
  static constexpr int kHolderPriority = 4;
  // The value slot of the component the dialog was shown on that says the
  // beauties have finished (1); the card manager clears it as it shows one.
  static constexpr int kFinishedSlot = 7;

  static void setBeautyArt(BeautyArt* art);

  explicit BufferAnimation(BufferAnimationPara* para);
  ~BufferAnimation() override;

  void initBufferAnimation();
  void dispose() override;

  Component* getOwnHolder() { return m_ownHolder; }
  Component* getEnemyHolder() { return m_enemyHolder; }

 private:
  // One side's animation on its holder; the dialog closes after it when
  // `closes`.
  void showSide(Component* holder, int combiner, int row, int shift, int sprite, int beautyId, bool closes);

  BufferAnimationPara m_para;
  HeldPackage m_effectsHeld;  // "FightEffect.pakx", for the dialog's life
  CProject* m_effects;
  Component* m_ownHolder;
  Component* m_enemyHolder;
  Component* m_descriptions[2] = {nullptr, nullptr};  // owned
};

}  // namespace zelframe
