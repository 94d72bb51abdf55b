// The dragon defence's two summaries: the result dialog after each fight
// (stars by the fight's multiple, today's best and the drops, or the
// defeat) and the run summary the screen opens after a lost run.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/FightResult/FightResultScene.h"

namespace zelframe {

class DefendDragonResultModel;
class List;

// Combiner 25 + 3 x stars + multiple (29 to 37) for stars and multiple of 1
// to 3, else -1.
int dragonStarCombiner(int stars, int multiple);
// The star sprite's frame: 0 for three stars, 1 for two, 2 for one; -1.
int dragonStarFrame(int stars);
// A drop name's colour from its table cell: one without alpha gives white.
int dragonNameColour(int cell);

class DragonResultScene : public AbstractFightResultScene {
 public:
  static constexpr int kWinScene = 19, kLoseScene = 13, kDropLayoutScene = 16;
  static constexpr int kButtonLayer = 1, kReplayButton = 5, kWinClose = 7, kLoseClose = 6;
  static constexpr int kMultipleSprite = 60, kStarSprite = 17, kShakeCombiner = 27, kDropCombiner = 38;
  static constexpr int kMultipleNode = 35, kStarNodes[2] = {6, 12};
  static constexpr int kDropNodes[4] = {4, 9, 14, 19};
  static constexpr int kRecordNode = 22, kRecordNumberNode = 25;
  static constexpr int kRecordDigits = 63, kNewRecordSprite = 64, kNoRecordSprite = 65;
  static constexpr int kTextTable = 6, kNameColourRow = 2, kNameStrokeRow = 3;

  DragonResultScene();
  ~DragonResultScene() override;

  void initUI() override;
  void callBackShowWinAnimation() override;
  void callBackShakeScreen();
  void callDropItemListAnimation();
  StudioWindow* createDropItem(int index);
  DefendDragonResultModel* getModel() { return m_model; }
  // The combiner the stars ran, or -1.
  int starCombiner() const { return m_starCombiner; }
  bool dropsRunning() const { return m_dropsRunning; }

 private:
  DefendDragonResultModel* m_model = nullptr;  // owned
  StudioWindow* m_dropLayout = nullptr;
  Component* m_starHolder = nullptr;
  Component* m_dropHolder = nullptr;
  fightresult::AnimationParts m_parts;
  int m_starCombiner = -1;
  bool m_dropsRunning = false;
};

class DragonRewardDetailScene : public StudioDialog {
 public:
  static constexpr int kScene = 12, kCloseButton = 0, kChapterMark = 1, kStarMark = 2;
  static constexpr int kChaptersItem = 19, kStarsItem = 20, kListItem = 21, kIconItem = 22, kNameItem = 23,
                       kRowItem = 24;
  static constexpr int kGlyphs = 34;
  static constexpr float kStarMarkDelay = 0.4f;

  DragonRewardDetailScene();
  ~DragonRewardDetailScene() override;
  void initUI();
  bool callBackClose(ZelNode*, ZelNode*);
  void setPassBarrierTotalAmount(int chapters);
  void setGetStarsTotalAmount(int stars);
  void updateNewRecordFlag(int chapterRecord, int starRecord);
  void showStarNewRecord(float);
  void showStarNow();
  void initRewardItemList();
  StudioWindow* createDropItem(int index);
  void clearRewardItemList();
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  DefendDragonResultModel* getModel() { return m_model; }

 private:
  ScreenKit m_kit;                             // first: it goes last
  DefendDragonResultModel* m_model = nullptr;  // owned
  List* m_list = nullptr;
  std::vector<StudioWindow*> m_rows;
};

}  // namespace zelframe
