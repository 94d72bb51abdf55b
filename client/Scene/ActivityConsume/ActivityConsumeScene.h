// The page of the accumulated-consumption activity: the ingots spent as an
// image number, a bar with a reward standing under each threshold mark,
// the thresholds' numbers, the countdown to the end and the finish tip.
// Made by the scripts with an activity id and a package name; it asks the
// server whenever it is shown, unless it holds the data and the ingots
// have not moved since.
#pragma once
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ActivityConsume/AccumulatePage.h"

namespace zelframe {

class ActivityConsumeScene;
class CSprite;
class ImageNumber;
class ImageText;

// One reward (the page's package, scene 1); its threshold mark and number
// stand in the page.
class RewardItemInfo : public StudioWindow {
 public:
  static constexpr int kScene = 1;
  static constexpr int kIconItem = 0, kNameItem = 1, kTakenItem = 2, kCanTakeItem = 3;

  RewardItemInfo(const GameSvrClientProto::TAccumulateInfo& record, ActivityConsumeScene* page);
  ~RewardItemInfo() override;

  void initUI();
  bool onClickCallBack(ZelNode* sender, ZelNode* sub);

  const GameSvrClientProto::TAccumulateInfo& getRecord() const { return m_record; }
  Component* getIcon() const { return m_icon; }
  CSprite* getTakenMark() const { return m_taken; }
  CSprite* getCanTakeMark() const { return m_canTake; }
  CSprite* getMark() const { return m_mark; }
  ImageText* getNumber() const { return m_number; }

 private:
  GameSvrClientProto::TAccumulateInfo m_record;
  ActivityConsumeScene* m_page;
  Component* m_icon = nullptr;
  CSprite* m_taken = nullptr;
  CSprite* m_canTake = nullptr;
  CSprite* m_mark = nullptr;      // in the page
  ImageText* m_number = nullptr;  // in the page
};

class ActivityConsumeScene : public AccumulatePage {
 public:
  static constexpr const char* kPackage = "ActivityConsum.pakx";
  // Scene 0.
  static constexpr int kAmountItem = 6, kLabelItem = 8, kFrameSprite = 8;
  // Sprite objects of the package.
  static constexpr int kAmountDigits = 0, kReachedDigits = 1, kBelowDigits = 2, kFillSprite = 3,
                       kMarkSprite = 6, kTakenSprite = 7, kCanTakeSprite = 12;
  static constexpr int kFillX = 4, kFillY = 3;
  static constexpr int kNumberGap = 10, kItemGap = 6, kDigitSpacing = -2;
  static constexpr int kNameColourTable = 0;

  ActivityConsumeScene(int activityId, const char* package);
  ~ActivityConsumeScene() override;

  void showNotify() override;
  void initDisplay() override { initUI(); }
  void initUI();
  void clearUI();

  ImageNumber* getAmount() const { return m_amount; }
  CSprite* getFill() const { return m_fill; }
  const std::vector<RewardItemInfo*>& getItems() const { return m_items; }

 private:
  ImageNumber* m_amount = nullptr;
  CSprite* m_fill = nullptr;     // the package's own
  Component* m_frame = nullptr;  // the scene's own
  std::vector<RewardItemInfo*> m_items;
};

}  // namespace zelframe
