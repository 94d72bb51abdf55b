// The lord's level-up over a result dialog: the new level, what it brings,
// and attack, defence and blood before the fight, which the package's
// animation replaces by the values after it. Only its return button closes
// it, and closing it tells the tutorial the result was shown.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FightResultModel;
class ImageNumber;
class StringItem;

class UpgradePanel : public StudioDialog {
 public:
  static constexpr int kScene = 18;
  static constexpr int kColourTable = 6, kNowColourRow = 10, kAfterColourRow = 11;
  static constexpr int kBloodNow = 11, kAttackNow = 12, kDefenceNow = 13;
  static constexpr int kBloodAfter = 14, kAttackAfter = 15, kDefenceAfter = 16;
  static constexpr int kDescriptionItem = 9, kReturnItem = 19;
  static constexpr int kReturnSprite = 26, kLevelGlyphs = 52, kLevelSprite = 44;
  static constexpr int kDescriptionTable = 9;
  static constexpr int kAnimationCombiner = 26;
  static constexpr int kLevelNodes[2] = {44, 37};
  static constexpr int kBloodNode = 52, kAttackNode = 56, kDefenceNode = 60;
  static constexpr int kHolderX = -18, kHolderY = -120, kLevelSpriteDrop = 7;

  UpgradePanel(FightResultModel* model, _E_Fight_Type type);
  ~UpgradePanel() override;

  virtual void initUI();
  void initItemRect();
  void initFontColor();
  void initBtnState();
  void initLordLevel(int level);
  void initUpgradeDescription(int level);
  void initLordAttackAttribute(int v);
  void initLordBloodAttribute(int v);
  void initLordDeffeceAttribute(int v);
  void initLordAttackAttributePreview(int v);
  void initLordBloodAttributePreview(int v);
  void initLordDeffeceAttributePreview(int v);
  void createUpgradeLvlAnimation();
  void getRectByResId(orect& rect, int itemId);
  StringItem* createStringItem(orect rect, int colour);
  bool itemActionReturn(ZelNode*, ZelNode*);

  ImageNumber* getLevelNumber() { return m_level; }
  StringItem* getDescription() { return m_description; }
  // Attack, defence, blood: before (shown) and after (the animation's).
  StringItem* getNowText(int i) { return m_now[i]; }
  StringItem* getAfterText(int i) { return m_after[i]; }
  CSprite* getReturnButton() { return m_return; }

 private:
  StringItem* valueText(orect rect, int colour, int value);
  void makeHolder();

  ScreenKit m_kit;            // first: it goes last
  FightResultModel* m_model;  // not owned
  _E_Fight_Type m_type;
  int m_nowColour = -1, m_afterColour = -1;
  orect m_rects[kReturnItem + 1];
  ImageNumber* m_level = nullptr;
  StringItem* m_description = nullptr;
  StringItem* m_now[3] = {nullptr, nullptr, nullptr};
  StringItem* m_after[3] = {nullptr, nullptr, nullptr};
  Component* m_levelGroup = nullptr;
  CSprite* m_levelSprite = nullptr;
  CSprite* m_return = nullptr;
  Component* m_holder = nullptr;
  fightresult::AnimationParts m_parts;  // the after-values and the level group
};

}  // namespace zelframe
