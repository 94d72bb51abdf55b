// The lord page's information tab: head, name, class, quality and rank, the
// three attributes, the wash pills and up to six fates; its wash button
// washes through LordControllerInfo and a wash's reply is drawn with the
// gains animated.
#pragma once
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class ImageText;
class LordControllerInfo;
class StringItem;

class LordSceneInfo : public StudioWindow, public Observer, public LordFateLockOwner {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr const char* kCharacterPackage = "Character.pakx";
  static constexpr int kScene = 1;
  static constexpr int kWashSprite = 11, kFateLockSprite = 22, kHelpSprite = 1;
  static constexpr int kNameItem = 9, kAttackItem = 1, kDefenceItem = 0, kTroopsItem = 5, kPillsItem = 7;
  static constexpr int kHeadArea = 18, kClassSprite = 21, kQualitySprite = 3, kRankSprite = 23;
  static constexpr int kPillDigitsChip = 19;
  // The pill count's caption: the wash pill's name from its item row.
  static constexpr int kPillCaptionItem = 45, kPillCaptionFont = 22;
  static constexpr int kFateSlots[6] = {12, 13, 14, 15, 16, 17};
  static constexpr int kFateNames[6] = {12, 13, 14, 15, 16, 17};
  static constexpr int kShortTexts[6] = {18, 21, 23, 25, 27, 29};
  static constexpr int kLongTexts[6] = {19, 22, 24, 26, 28, 30};
  static constexpr size_t kLongText = 41;  // bytes from which the long place is used
  static constexpr int kColourTable = 0, kHeadTable = 3;
  static constexpr int kFadeCombiner = 0, kGainCombiner = 9, kRankCombiner = 10;
  static constexpr int kGainDigits = 99, kGainMarker = 54, kQualityFrames = 80, kRankBadges = 73;
  static constexpr int kOverlayColour = 0x77000000, kOverlayPriority = 10;

  explicit LordSceneInfo(Component* lordScene);
  ~LordSceneInfo() override;

  void initStaticData();
  void initDisplay(bool animated);
  void updateSelf(void* param) override;
  void showFatesNow() override;
  void showNotify() override {}
  void hideNotify() override {}

  void setHeaderIcon(int iconId);
  void setNickname(const std::string& gbkName);
  void setLordClass(int profession);
  void setWashCapCount(int count);
  void setQualityAndRank(int category, int rank);
  void setFate(const std::vector<FateInfo>& fates, bool animated);
  void onFateInfoSet();
  void onFateInfoSetTick(float dt);
  void showWashAnimation(int dAttack, int dDefence, int dTroops, int newCategory, int newRank,
                         int oldCategory, int oldRank);
  void onWashAnimationEnd();

  bool gotoWashing(ZelNode*, ZelNode*);
  bool onFateLockedCallback(ZelNode*, ZelNode*);

  // The description place of a fate text of `bytes` bytes in slot i.
  static int descriptionItem(int slot, size_t bytes);

  LordControllerInfo& controller() { return *m_control; }
  int fatesShown() const { return m_fatesShown; }
  StringItem* fateName(int slot) const { return m_fateNames[slot]; }
  StringItem* fateText(int slot) const { return m_fateTexts[slot]; }
  CSprite* fateSlot(int slot) const { return m_slots[slot]; }
  StringItem* attackText() const { return m_attack; }
  StringItem* troopsText() const { return m_troops; }
  ImageText* pillsText() const { return m_pills; }
  StringItem* pillCaption() const { return m_pillCaption; }
  Component* overlay() const { return m_overlay; }
  // The gains the last wash animation showed, in start order, with their delays.
  struct Gain {
    int value;
    float delay;
  };
  const std::vector<Gain>& lastGains() const { return m_gains; }

 private:
  StringItem* valueText(int item, int colourRow, int strokeRow);
  int tableColour(int row);
  bool overlayParentLive() const;
  void drawFates(const std::vector<FateInfo>& fates);

  ScreenKit m_kit;  // first: it goes last
  Component* m_lordScene;
  int m_activeName = -1, m_activeText = -1, m_idleName = -1, m_idleText = -1;
  StringItem* m_name = nullptr;
  StringItem* m_attack = nullptr;
  StringItem* m_defence = nullptr;
  StringItem* m_troops = nullptr;
  StringItem* m_fateNames[6] = {};
  StringItem* m_fateTexts[6] = {};
  CSprite* m_slots[6] = {};
  CAction* m_head = nullptr;
  ImageText* m_pills = nullptr;
  StringItem* m_pillCaption = nullptr;
  int m_shownAttack = 0, m_shownDefence = 0, m_shownTroops = 0, m_shownCategory = 0, m_shownRank = 0;
  int m_fatesShown = 0;
  std::vector<FateInfo> m_pendingFates;
  std::vector<Gain> m_gains;
  Component* m_overlay = nullptr;
  Component* m_overlayParent = nullptr;
  unsigned int m_overlayParentId = 0;
  fightresult::AnimationParts m_animation;  // the figures the gains tree places
  std::unique_ptr<LordControllerInfo> m_control;
};

}  // namespace zelframe
