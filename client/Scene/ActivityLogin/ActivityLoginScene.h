// The page of the accumulated-login activity: a progress bar over the
// reward thresholds with a marker and a number each, the rewards in their
// slots (not yet, can be taken, taken), the countdown to the end and the
// finish tip. Touching a reward asks for its contents, whose dialog takes
// it. Made by the scripts with an activity id and a package name.
#pragma once
#include <vector>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/ActivityConsume/AccumulatePage.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/goods/GoodsRowParts.h"

namespace GameSvrClientProto {
struct TAccumulateInfo;
}

namespace zelframe {

class CAction;
class CSprite;
class ImageText;
class StringItem;

enum eActivityLoginRewardItemEvent { kActivityLoginRewardShowDetail = 0 };
enum eActivityLoginRewardItemStatus {
  kActivityLoginRewardNotYet = 0,
  kActivityLoginRewardCanTake = 1,
  kActivityLoginRewardTaken = 2
};

typedef bool (Component::*SEL_ActivityLoginRewardItemEvent)(eActivityLoginRewardItemEvent, int);

// One reward: its icon, quality border, name and state mark (scene 1).
class ActivityLoginRewardItem : public StudioWindow {
 public:
  static constexpr int kScene = 1;
  static constexpr int kIconItem = 0, kNameItem = 1, kTakenItem = 2;
  static constexpr int kCanTakeChip = 1, kTakenChip = 0;

  ActivityLoginRewardItem();
  ~ActivityLoginRewardItem() override;

  void setItemId(int goodsId) { m_goodsId = goodsId; }
  void setEventCallback(Component* target, SEL_ActivityLoginRewardItemEvent callback);
  void setIconById(int kind, int iconId);
  void setIconBorder(int quality);
  void setGoodName(const char* gbkName);
  void setGoodStatus(eActivityLoginRewardItemStatus status);
  bool onItemShowDetailCallback(ZelNode* sender, ZelNode* sub);

  int getItemId() const { return m_goodsId; }
  eActivityLoginRewardItemStatus getStatus() const { return m_status; }
  bool isClickable() const { return m_clickable; }
  CAction* getIcon() const { return m_icon; }
  CAction* getBorder() const { return m_border; }
  CSprite* getMark() const { return m_mark; }
  StringItem* getNameLabel() const { return m_name; }

 private:
  ScreenKit m_kit;  // first: it goes last
  GoodsRowPackages m_packages;
  int m_goodsId = 0;
  CAction* m_icon = nullptr;
  CAction* m_border = nullptr;
  CSprite* m_mark = nullptr;
  StringItem* m_name = nullptr;
  bool m_clickable = true;
  eActivityLoginRewardItemStatus m_status = kActivityLoginRewardNotYet;
  Component* m_target = nullptr;
  SEL_ActivityLoginRewardItemEvent m_callback = nullptr;
};

class ActivityLoginScene : public AccumulatePage, public ReconnectionListener, public RefreshTimerListener {
 public:
  static constexpr const char* kPackage = "ActivityLogin.pakx";
  // Scene 0: layer 1's bar, layer 0's current value and labels' style.
  static constexpr int kBarSprite = 9, kValueItem = 10, kLabelItem = 17;
  static constexpr int kValueChip = 10, kReachedChip = 7, kBelowChip = 8;
  // User-defined ints telling a package object's role.
  static constexpr int kMarkerRole = 2, kSlotRole = 3, kPlaceRole = 1;
  static constexpr int kMarkerRoleInt = 0, kItemRoleInt = 4;
  static constexpr int kDigitSpacing = -2;
  static constexpr size_t kTextMax = 127;

  ActivityLoginScene(int activityId, const char* package);
  ~ActivityLoginScene() override;

  void showNotify() override;
  void handle(float dt) override;
  void replayStart() override {}
  void replaySuccess() override { m_reconnected = true; }
  void notifyRefresh() override { m_midnightDue = true; }
  bool activityLoginRewardItemEventCallback(eActivityLoginRewardItemEvent event, int goodsId);

  void initUI();
  void initDisplay() override;
  void setListItemData(const std::vector<GameSvrClientProto::TAccumulateInfo>& records);
  void setItemData(unsigned index, const GameSvrClientProto::TAccumulateInfo& record);
  void setCurrentValue(int value);
  void setProgress(float progress);

  CSprite* getBar() const { return m_bar; }
  const std::vector<CSprite*>& getMarkers() const { return m_markers; }
  const std::vector<ImageText*>& getThresholdNumbers() const { return m_numbers; }
  const std::vector<ActivityLoginRewardItem*>& getItems() const { return m_items; }
  ImageText* getCurrentValueNumber() const { return m_value; }
  int getShownValue() const { return m_shownValue; }
  RefreshTimer& getMidnightTimer() { return m_midnight; }

 private:
  ActivityLoginRewardItem* newItemIn(size_t slot);
  ImageText* numberAt(const char* text, const orect& place, int chip);
  void clearNumbers();

  CSprite* m_bar = nullptr;
  int m_barWidth = 0, m_barHeight = 0;
  std::vector<CSprite*> m_markers;
  std::vector<orect> m_places;
  std::vector<orect> m_slots;
  std::vector<int> m_thresholds;
  ImageText* m_value = nullptr;
  int m_shownValue = -1;
  std::vector<ImageText*> m_numbers;
  std::vector<ActivityLoginRewardItem*> m_items;
  bool m_reconnected = false;
  bool m_midnightDue = false;
  RefreshTimer m_midnight{0};
};

}  // namespace zelframe
