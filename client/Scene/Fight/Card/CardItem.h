// The picture of one battle card: border, portrait, border mask, blood bar,
// profession badge and lights from the character package, the buff border
// and blink of a beauty's buff, a motion trail and the death animation.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "base/util/Geometry.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class StudioWindow;

class CardItem : public Component {
 public:
  // Package numbers of the card's art.
  static constexpr int kBorderTable = 5, kBorderLevelColumn = 3, kBorderColumn = 1, kBorderMaskColumn = 2;
  static constexpr int kHeroTable = 0, kMonsterTable = 2, kIconColumn = 0, kPortraitColumn = 2;
  static constexpr int kBloodSprite = 13, kOwnBadgeSprite = 12, kOtherBadgeSprite = 11, kLightSprite = 16;
  static constexpr int kHurtLightAction = 4;
  static constexpr int kBuffBorderSprite = 34, kBlinkSprite = 33, kDeathSprite = 13;  // of the effects
  static constexpr int kDeathShakeCombiner = 11;                                      // of the actions
  static constexpr int kMaxBorderLevel = 3;
  static constexpr int kTrailImages = 4, kTrailStep = 35;

  CardItem(StudioWindow* window, CProject* characterPackage, int iconId, int quality, int rank,
           E_PROFESSION profession, bool isMe, _E_Fight_Type type, bool isHuman, _E_ADDITIONAL_BUFF buff);
  ~CardItem() override;

  void draw() override;

  void startTrail(opoint target);
  void stopTrail();
  bool isTrailing() const { return m_trail; }
  void insertHurtLight();
  void removeHurtLight();
  void setCardIdentity(E_PROFESSION profession);
  CAction* getBloodFront() { return m_bloodFront; }
  void setDie(ZelObject* target, SEL_CardCallback callback);
  void playDieAnim();
  void startCardBlink(float delay);
  void showCardBlinkAnimation();
  void showCardBorderLight();
  // Takes every part off the picture (they stay owned).
  void removeAllItem();

  // The parts, for the screens' checks.
  CAction* getBorder() { return m_border; }
  CAction* getPortrait() { return m_portrait; }
  CAction* getBorderMask() { return m_borderMask; }
  CAction* getBloodFrame() { return m_bloodFrame; }
  CAction* getBloodThird() { return m_bloodThird; }
  CSprite* getBadge() { return m_badge; }
  CAction* getBuffBorder() { return m_buffBorder; }
  CAction* getBlink() { return m_blink; }
  CAction* getProfessionLight() { return m_professionLight; }
  CAction* getHurtLight() { return m_hurtLight; }
  CAction* getDeathAnim() { return m_death; }
  int getBorderLevel() const { return m_borderLevel; }
  // The afterimages drawn before the picture: offset and alpha of each.
  struct TrailImage {
    opoint offset;
    float alpha;
  };
  std::vector<TrailImage> trailImages();

  // Border level of a card: the quality, one more with a rank, at most 3.
  static int borderLevel(int quality, int rank);

 private:
  CAction* part(CProject* p, int table, int keyColumn, int key, int valueColumn);
  CAction* spriteAction(CProject* p, int sprite, int action);
  void dieNow();

  StudioWindow* m_window;
  CProject* m_character;
  HeldPackage m_actionsHeld;  // "Actions.pakx", for the card's life
  HeldPackage m_effectsHeld;  // "FightEffect.pakx", for the card's life
  CProject* m_actions;
  CProject* m_effects;
  _E_ADDITIONAL_BUFF m_buff;
  int m_borderLevel = 0;
  CAction* m_border = nullptr;
  CAction* m_borderMask = nullptr;
  CAction* m_portrait = nullptr;
  CSprite* m_badge = nullptr;
  CAction* m_bloodFrame = nullptr;
  CAction* m_bloodFront = nullptr;
  CAction* m_bloodThird = nullptr;
  CAction* m_buffBorder = nullptr;
  CAction* m_blink = nullptr;
  CAction* m_professionLight = nullptr;
  CAction* m_hurtLight = nullptr;
  CAction* m_death = nullptr;
  ZCAction* m_dying = nullptr;  // the timed action that plays the death, retained
  ZelObject* m_dieTarget = nullptr;
  SEL_CardCallback m_dieCallback = nullptr;
  bool m_trail = false;
  opoint m_trailTarget;
};

}  // namespace zelframe
