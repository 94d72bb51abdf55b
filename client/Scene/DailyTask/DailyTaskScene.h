// The daily-task dialog over the main screen: the activity points, the
// progress bar with a milestone a reward, a claim button a reward and a
// tile a task that jumps to where the task is done. Rebuilt from the daily
// task model whenever it notifies.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class DailyTaskScene;
class ImageText;
class StringItem;

// One reward's claim button (map scene 9).
class TaskReward : public StudioWindow {
 public:
  static constexpr int kScene = 9;
  static constexpr int kIconItem = 0, kNameItem = 1, kClaimedItem = 2;
  static constexpr int kGlowDx = -10, kGlowDy = -12;

  explicit TaskReward(int rewardId);
  ~TaskReward() override;

  void initUI();
  void setIcon();
  void updateState();
  bool onClickCallBack(ZelNode* sender, ZelNode* data);

  int getRewardId() const { return m_rewardId; }
  bool isClaimable() const { return m_claimable; }
  CSprite* getClaimedMark() const { return m_claimed; }
  CSprite* getGlow() const { return m_glow; }
  Component* getIcon() const { return m_icon; }

 private:
  ScreenKit m_kit;  // first: it goes last
  int m_rewardId;
  Component* m_icon = nullptr;
  CSprite* m_claimed = nullptr;
  CSprite* m_glow = nullptr;
  bool m_claimable = false;
};

// One task's tile (map scene 8).
class TaskIcon : public StudioWindow {
 public:
  static constexpr int kScene = 8;
  static constexpr int kDoneItem = 0, kCountItem = 1, kPointsItem = 3, kActivityIconItem = 4;

  explicit TaskIcon(DailyTaskScene* scene);
  ~TaskIcon() override;

  void setTaskIcon(int taskId);
  void setTaskCount(int current, int target);
  void setTaskAddValue(int points);
  bool taskJumpCallBack(ZelNode* sender, ZelNode* data);

  int getTaskId() const { return m_taskId; }
  CSprite* getTile() const { return m_tile; }
  CSprite* getDoneMark() const { return m_done; }
  ImageText* getCount() const { return m_count; }

 private:
  ScreenKit m_kit;  // first: it goes last
  int m_taskId = 0;
  DailyTaskScene* m_scene;
  CSprite* m_tile = nullptr;
  CSprite* m_done = nullptr;
  ImageText* m_count = nullptr;
};

class DailyTaskScene : public StudioDialog, public Observer {
 public:
  static constexpr const char* kPackage = "Mainscene.pakx";
  static constexpr int kScene = 7;
  // Layout 0 of the dialog.
  static constexpr int kFirstTaskItem = 0, kActiveTextItem = 5, kFirstRewardItem = 7, kFirstNumberItem = 20;
  // Reached once the tiles show the day's tasks.
  static constexpr const char* kTasksShownMilestone = "daily-tasks-shown";
  // Layer 1 of the dialog.
  static constexpr int kCloseSprite = 3, kBarFrameSprite = 8;
  // Sprite objects of the package.
  static constexpr int kReachedDigits = 60, kPendingDigits = 61, kMarkerSprite = 62, kFillSprite = 63,
                       kHeadSprite = 64, kClaimedSprite = 65, kTaskDigits = 71, kDoneSprite = 73,
                       kActivityIconSprite = 74, kGlowSprite = 50;
  // Tables of the package.
  static constexpr int kColourTable = 1, kLockTable = 3, kTaskSpriteTable = 4;
  static constexpr int kActivityColourRow = 4, kStrokeColourRow = 5, kRewardNameColourRow = 6;
  static constexpr int kShopLockRow = 0, kAdventureLockRow = 1, kPvpLockRow = 2;
  static constexpr int kFillX = 2, kHeadDy = -11, kDigitSpacing = -4;
  static constexpr size_t kLockTextMax = 63;

  DailyTaskScene();
  ~DailyTaskScene() override;

  void updateSelf(void* param) override;
  void initUI();
  void updateUI();
  void clearUI();
  void setActiveValue();
  void setProcessValue();
  void setRewardUI();
  void setTaskIcon();
  bool callBackClose(ZelNode* sender, ZelNode* data);

  // A colour cell of table 1 (a number or a text such as "0xffcae2f4").
  static int colourOf(CProject* project, int row);

  struct RewardUI {
    TaskReward* button = nullptr;
    CSprite* marker = nullptr;  // none for the first and the last reward
    ImageText* number = nullptr;
  };
  const std::vector<RewardUI>& getRewardUIs() const { return m_rewardUIs; }
  const std::vector<TaskIcon*>& getTaskIcons() const { return m_taskIcons; }
  StringItem* getActiveText() const { return m_activeText; }
  CSprite* getFill() const { return m_fill; }
  CSprite* getHead() const { return m_head; }

 private:
  ScreenKit m_kit;  // first: it goes last
  StringItem* m_activeText = nullptr;
  CSprite* m_fill = nullptr;  // the package's own objects, never deleted here
  CSprite* m_head = nullptr;
  CABase* m_barFrame = nullptr;
  std::vector<RewardUI> m_rewardUIs;
  std::vector<TaskIcon*> m_taskIcons;
  // The icon packages the dialog holds for its rewards' icons.
  std::set<std::string> m_iconPackages;

  void holdIconPackage(const char* name);
};

}  // namespace zelframe
