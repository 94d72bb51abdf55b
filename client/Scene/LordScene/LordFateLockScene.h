// The fate-lock dialog: the lord's first six fates with their lock state,
// a lock button a row, and the fate-lock items owned.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/LordScene/LordControllerFateLock.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class StringItem;
struct FateInfo;

// What opened the dialog: it shows the fates again when the dialog closes.
class LordFateLockOwner {
 public:
  virtual ~LordFateLockOwner() = default;
  virtual void showFatesNow() = 0;
};

class LordFateLockScene : public StudioDialog {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr int kScene = 9;
  static constexpr int kRows = 6;
  static constexpr int kBackgrounds[kRows] = {7, 6, 5, 4, 3, 0};  // sprites of the scene
  static constexpr int kNameItems[kRows] = {30, 31, 32, 33, 34, 35};
  static constexpr int kDescriptionItems[kRows] = {36, 37, 38, 39, 40, 41};
  static constexpr int kButtonItems[kRows] = {19, 22, 23, 24, 25, 26};
  static constexpr int kOwnedTipItem = 27, kCountItem = 28, kKeptTipItem = 29;
  static constexpr int kLockedSprite = 1, kUnlockedSprite = 3, kCloseSprite = 8;
  static constexpr int kNameFont = 24, kDescriptionFont = 20;
  // Background frames: active, inactive, and each locked.
  static constexpr int kFrameActive = 0, kFrameInactive = 1, kFrameActiveLocked = 2, kFrameInactiveLocked = 3;

  explicit LordFateLockScene(LordFateLockOwner* panel);
  ~LordFateLockScene() override;

  void initStaticData();
  void initDisplay();
  // With `apply`, the lord model's fates take the locks of `locked`.
  void updateDisplay(int count, const std::vector<int>& locked, bool apply);
  void setFate(const std::vector<FateInfo>& fates);
  bool lockCallBack(ZelNode* sender, ZelNode* other);
  bool closeDialog(ZelNode* sender, ZelNode* other);

  // The background frame of a fate's row.
  static int backgroundFrame(const FateInfo& fate);

  LordControllerFateLock& controller() { return m_control; }
  CSprite* lockButton(int row) const { return m_buttons[row]; }
  bool rowLocked(int row) const { return m_locked[row]; }
  StringItem* nameItem(int row) const { return m_names[row]; }
  StringItem* countItem() const { return m_count; }

 private:
  ScreenKit m_kit;  // first: it goes last
  LordFateLockOwner* m_panel;
  CSprite* m_buttons[kRows] = {};
  bool m_locked[kRows] = {};
  int m_fateIds[kRows] = {};
  StringItem* m_names[kRows] = {};
  StringItem* m_descriptions[kRows] = {};
  StringItem* m_ownedTip = nullptr;
  StringItem* m_keptTip = nullptr;
  StringItem* m_count = nullptr;
  LordControllerFateLock m_control;
};

}  // namespace zelframe
