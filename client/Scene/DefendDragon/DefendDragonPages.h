// The four pages the dragon-defence screen shows in its container: the
// start page, the start reward (yesterday's bonuses), the enemy selection
// and the win reward (today's special reward). Each owns a controller and
// reads the dragon model when the screen shows it (initDisplay).
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Scene/DefendDragon/DragonControler.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class HeroIcon;
class ImageText;

class DragonPage : public StudioWindow {
 public:
  virtual void initDisplay() = 0;

 protected:
  DragonPage(int scene);
  ScreenKit m_kit;  // first: it goes last
  DragonControler m_control;
};

enum eShowStartPage { START_PAGE_OPEN_TODAY = 0, START_PAGE_OPEN = 1, START_PAGE_NO_RUNS = 2 };

class DefendDragonStartScene : public DragonPage {
 public:
  static constexpr int kScene = 5;
  static constexpr int kStartButton = 4, kHelpButton = 7, kRunsMarkA = 5, kRunsMarkB = 1, kDayMark = 3;
  static constexpr int kBestChapterItem = 3, kTotalStarsItem = 4, kRunsItem = 5;
  static constexpr int kStarGlyphs = 34, kRunGlyphs = 47;
  static constexpr int kLevelVariable = 23;
  static constexpr int kTextTable = 1, kLevelTextRow = 3;

  DefendDragonStartScene();
  ~DefendDragonStartScene() override;
  void initDisplay() override;
  void setStarsMost(int stars);
  void setLevelMost(int chapter);
  void setChallengeTimesLeft(int runs);
  void setShowStartPage(eShowStartPage kind);
  bool onDefendDragonCallback(ZelNode*, ZelNode*);
  eShowStartPage shownKind() const { return m_kind; }
  ImageText* runsLabel() const { return m_runs; }

 private:
  ImageText* m_best = nullptr;  // owned through the recycle list
  ImageText* m_stars = nullptr;
  ImageText* m_runs = nullptr;
  eShowStartPage m_kind = START_PAGE_OPEN;
};

class EnemySelectScene : public DragonPage {
 public:
  static constexpr int kScene = 7;
  static constexpr int kHardButton = 7, kMiddleButton = 6, kEasyButton = 5;
  static constexpr int kChapterItem = 27;
  static constexpr int kPictureItems[3] = {17, 16, 15};  // easy, middle, hard
  static constexpr int kGeneralItems[3] = {24, 21, 18};  // first of easy, middle, hard
  static constexpr int kHpItem = 10, kAttackItem = 11, kDefenceItem = 12, kTotalStarsItem = 13,
                       kLeftStarsItem = 14;
  static constexpr int kChapterGlyphs = 47, kBonusGlyphs = 38, kStarGlyphs = 34;
  static constexpr int kPictureTable = 2;

  EnemySelectScene();
  ~EnemySelectScene() override;
  void initDisplay() override;
  void initDragonRect();
  void resetChallengeBtnState();
  void clearNPCArmy();
  void setNPCArmyInfo(BloodyBattleComm::TBoodyBattleChildChapterInfo& enemy);
  void updateStageIndex(int chapter);
  void initMeAttributeBuff(std::vector<BloodyBattleComm::TAttrAdd> list);
  void setMeGetAndLeftStars(int total, int left);
  bool easyChallengeCallBack(ZelNode*, ZelNode*);
  bool middleChallengeCallBack(ZelNode*, ZelNode*);
  bool hardChallengeCallBack(ZelNode*, ZelNode*);

  int chapterId() const { return m_chapter; }
  const BloodyBattleComm::TBoodyBattleChildChapterInfo& enemy(int multiple) const {
    return m_enemies[multiple - 1];
  }
  int pictureCount() const { return static_cast<int>(m_pictures.size()); }
  int iconCount() const { return static_cast<int>(m_icons.size()); }
  ImageText* hpLabel() const { return m_hp; }

 private:
  void challenge(int multiple);

  int m_chapter = 0;
  BloodyBattleComm::TBoodyBattleChildChapterInfo m_enemies[3];  // easy, middle, hard
  std::vector<Component*> m_pictures;                           // owned
  std::vector<HeroIcon*> m_icons;                               // owned
  orect m_pictureRects[3];
  orect m_generalRects[3][3];
  ImageText* m_chapterLabel = nullptr;
  ImageText* m_hp = nullptr;
  ImageText* m_attack = nullptr;
  ImageText* m_defence = nullptr;
  ImageText* m_total = nullptr;
  ImageText* m_left = nullptr;
};

class DefendDragonStartRewardScene : public DragonPage {
 public:
  static constexpr int kScene = 6;
  static constexpr int kButtons[3] = {2, 3, 4};
  static constexpr int kIconItems[3] = {12, 13, 14};
  static constexpr int kValueItems[3] = {20, 21, 22};
  static constexpr int kBestChapterItem = 18, kTotalStarsItem = 19;
  static constexpr int kStarGlyphs = 34, kValueGlyphs = 39;
  static constexpr int kIconTemplate = 0;

  DefendDragonStartRewardScene();
  ~DefendDragonStartRewardScene() override;
  void initDisplay() override;
  void setLevelMost(int chapter);
  void setStarsMost(int stars);
  void setItemInfo(unsigned slot, int iconIndex, float value);
  bool onChooseCallback(ZelNode*, ZelNode* clicked);

 private:
  CSprite* m_icons[3] = {nullptr, nullptr, nullptr};
  ImageText* m_values[3] = {nullptr, nullptr, nullptr};
  ImageText* m_best = nullptr;
  ImageText* m_stars = nullptr;
};

class DefendDragonWinRewardScene : public DragonPage {
 public:
  static constexpr int kScene = 8;
  static constexpr int kButtons[3] = {3, 4, 5};
  static constexpr int kIconItems[3] = {13, 14, 15};
  static constexpr int kValueItems[3] = {16, 17, 18};
  static constexpr int kHpItem = 10, kAttackItem = 11, kDefenceItem = 12, kTotalStarsItem = 19,
                       kLeftStarsItem = 20;
  static constexpr int kStarGlyphs = 34, kTotalGlyphs = 38, kValueGlyphs = 39;
  static constexpr int kItemTemplate = 0, kIconTemplate = 1;
  static constexpr int kTextTable = 1, kTooFewStarsRow = 2;

  DefendDragonWinRewardScene();
  ~DefendDragonWinRewardScene() override;
  void initDisplay() override;
  void setStarsMost(int stars);
  void setStarsLeft(int stars);
  void setPercentHP(float v);
  void setPercentAttack(float v);
  void setPercentDefend(float v);
  void setItemInfo(unsigned slot, unsigned iconIndex, float value, bool affordable);
  bool onChooseCallback(ZelNode*, ZelNode* clicked);
  bool slotEnabled(int slot) const { return slot >= 0 && slot < 3 && m_enabled[slot]; }

 private:
  CSprite* m_icons[3] = {nullptr, nullptr, nullptr};
  CSprite* m_items[3] = {nullptr, nullptr, nullptr};
  ImageText* m_values[3] = {nullptr, nullptr, nullptr};
  ImageText* m_counts[3] = {nullptr, nullptr, nullptr};
  bool m_enabled[3] = {false, false, false};
  ImageText* m_hp = nullptr;
  ImageText* m_attack = nullptr;
  ImageText* m_defence = nullptr;
  ImageText* m_total = nullptr;
  ImageText* m_left = nullptr;
};

// Icon index of the slot pictures: 0 hit points, 1 attack, 2 defence, 3 to 5
// items 60212, 60211, 60210; -1 for an attribute of another type.
int dragonBonusIcon(int attrType);
int dragonItemIcon(int itemId);

}  // namespace zelframe
