// The lord page's official positions: eighteen positions on two pages of
// nine, each with its holder's portrait or a lock, the lord's prestige and
// the page arrows. An open position opens the hero picker; a designation
// that fills a position of the shown page plays the card, the portrait
// flying into its slot and the screen's shake.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/LordScene/LordControllerPosition.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class HeroCardIcon;
class LordScene;
class StringItem;
class StudioDialog;

// What one slot shows.
struct PositionItemInfo {
  static constexpr int kNoIcon = -1, kNoPortrait = -2;
  bool locked = true;
  int iconId = kNoIcon;
  int positionId = 1;
  int category = 0;
  int evolutionLevel = 0;
};

// One position's slot: frame, portrait, name and lock.
class LordScenePositionItem : public StudioWindow {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr int kScene = 10;
  static constexpr int kPortraitElement = 0;                                // layer 0
  static constexpr int kFrameSprite = 0, kNameSprite = 1, kLockSprite = 2;  // layer 1

  LordScenePositionItem();
  ~LordScenePositionItem() override;

  void setPositionId(int id);
  int getPositionId() const { return m_positionId; }
  // -1 or more: the portrait of that icon id (none found for -1); below:
  // none at all. `frame` is the slot frame's sub-index.
  void setHeaderIcon(int iconId, int frame);
  void setLocked(bool locked);

  CAction* portrait() const { return m_portrait; }
  bool isLocked() const;
  int frameShown() const;
  int nameShown() const;

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_characters = nullptr;
  int m_positionId = 0;
  Component* m_portraitHolder = nullptr;
  CAction* m_portrait = nullptr;
};

class LordScenePosition : public StudioWindow, public ReconnectionListener, public Observer {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr const char* kCharacterPackage = "Character.pakx";
  static constexpr int kScene = 3;
  static constexpr int kSlots = 9;
  static constexpr int kPages = 2;
  static constexpr int kRightSprite = 0, kLeftSprite = 1, kHelpSprite = 2;
  static constexpr int kSlotAnchors[kSlots] = {2, 1, 5, 4, 3, 9, 8, 7, 6};
  static constexpr int kPrestigeElement = 10;
  static constexpr int kCardCombiner = 11, kPortraitCombiner = 12, kShakeCombiner = 13;
  static constexpr int kCardNode = 16, kQualityNode = 28, kPlateNode = 41, kNameNode = 54;
  static constexpr int kPortraitNode = 6, kSecondPortraitNode = 13;
  static constexpr int kPlateSprite = 8, kNameSprite = 11;
  static constexpr int kCardDialogPriority = 4;
  static constexpr int kTextTable = 1, kTextColumn = 1;
  static constexpr int kPrestigeRow = 11, kLockedRow = 12, kHintRow = 13;

  explicit LordScenePosition(LordScene* owner);
  ~LordScenePosition() override;

  void showNotify() override;
  void hideNotify() override;
  void replayStart() override {}
  void replaySuccess() override;
  void updateSelf(void* param) override;

  void initDisplay(int newPositionId);
  void setPositionItem(int slot, const PositionItemInfo& info);
  void showAssignAnimation(int slot, PositionItemInfo& info);
  void setCurrentPrestige(int prestige);
  void shakeScreen();

  bool onLeftClicked(ZelNode* sender, ZelNode* other);
  bool onRightClicked(ZelNode* sender, ZelNode* other);
  bool onItemClicked(ZelNode* sender, ZelNode* other);
  bool onHelpClicked(ZelNode* sender, ZelNode* other);
  void onHeroSelected(std::vector<int>& ids);
  void onBigHeaderAnimationEnd();
  void onSmallHeader1AnimationEnd();
  void onShakeScreenEnd();

  // A text of the package's table 1 (GBK), empty without the row.
  std::string packageText(int row) const;

  int page() const { return m_page; }
  bool shown() const { return m_shown; }
  int selectedPosition() const { return m_selectedPosition; }
  int animatedSlot() const { return m_animSlot; }
  LordScenePositionItem* slot(int i) const { return i >= 0 && i < kSlots ? m_items[i] : nullptr; }
  StringItem* prestigeText() const { return m_prestige; }
  StudioDialog* cardDialog() const { return m_dialog; }
  Component* portraitFlight() const { return m_flight; }
  bool shaking() const { return m_shaking; }
  LordControllerPosition& controller() { return m_control; }

 private:
  void setArrows();
  void playAssignedMilestone();
  void disposeCardDialog();

  ScreenKit m_kit;  // first: it goes last
  LordScene* m_owner;
  CProject* m_characters = nullptr;
  CProject* m_lord = nullptr;
  LordScenePositionItem* m_items[kSlots] = {};
  StringItem* m_prestige = nullptr;
  int m_page = 0;
  int m_selectedPosition = -1;
  PositionItemInfo m_animInfo;
  int m_animSlot = -1;
  StudioDialog* m_dialog = nullptr;
  StudioWindow* m_cardWindow = nullptr;  // owned by the dialog
  Component* m_flight = nullptr;
  bool m_shaking = false;
  bool m_shown = false;
  LordControllerPosition m_control;
};

}  // namespace zelframe
