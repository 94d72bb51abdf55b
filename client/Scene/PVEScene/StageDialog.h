// The stage dialogs: what a stage offers and its fight button. The base
// makes the checks before a fight (forage, the day's limit), starts it (the
// stage's start story first when one is due) and offers forage for ingots.
#pragma once
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;

namespace pve {

class StageModel;

class AbstractStageDialog : public StudioDialog {
 public:
  static constexpr const char* kPackage = "PVESceneRes.pakx";
  static constexpr const char* kCharacterPackage = "Character.pakx";
  static constexpr const char* kCommonPackage = "CommonScene.pakx";
  static constexpr int kBackKey = 4;
  static constexpr int kForageGoodsId = 70003;
  // The offers' texts: "CommonScene.pakx" table 0, column 1.
  static constexpr int kOfferTable = 0, kOfferColumn = 1;
  static constexpr int kNoMoreRow = 1, kPriceRow = 7, kFreeRow = 12;
  // Tips types of the offers and the tips dialogs' map scenes.
  static constexpr int kNoMoreTips = 0, kPriceTips = 2, kFreeTips = 3;
  static constexpr int kNoMoreScene = 8, kPriceScene = 6, kFreeScene = 0;
  static constexpr int kConfirmButton = 0, kFreeCancelButton = 1;
  static constexpr size_t kPriceTextMax = 127;
  static constexpr const char* kDailyLimitText = "已达当日挑战次数上限";
  // The milestone a fight's result reaches, the currency kinds a drop
  // record may name (1 to 6: silver, ingots, grain, orders, experience,
  // prestige) and the item the lord counts as wash pills.
  static constexpr const char* kFightResultMilestone = "fight-result";
  static constexpr int kSilverCurrency = 1, kGrainCurrency = 3, kExperienceCurrency = 5, kCurrencyKinds = 6;
  static constexpr int kWashPill = 61000;

  // What a won fight of the stage leaves, as its dialog lists it: the
  // grain it takes, its silver and experience, and the drops it shows.
  static Promise rewardsPromise(const StageModel* stage);

  explicit AbstractStageDialog(StageModel* stage);
  ~AbstractStageDialog() override;

  virtual void initUI() = 0;
  virtual bool startFight(ZelNode* sender, ZelNode* sub);
  virtual bool closeDialog(ZelNode* sender, ZelNode* sub);
  virtual void showBuyForageMsgBox();
  void hideNotify() override;
  bool itemAction(Component* source, Component* sub) override;

  StageModel* getStageModel() const { return stageModel; }
  bool isGuideOnHide() const { return guideOnHide; }
  // The offer open over the dialog, or null.
  StudioDialog* getOffer() const { return m_offer; }

 protected:
  // The checks of a fight start (steps 1 to 3); true when it may go on.
  bool checkFight();
  // The fight itself (steps 4 to 6): the story or the loading dialog and
  // the request, and the dialog closes.
  void fight();
  StudioDialog* showOffer(int row, int tipsType, const std::string& text);
  void closeOffer();
  // A free-standing copy of the action a "Character.pakx" table names.
  CAction* characterAction(int table, int keyColumn, int key, int valueColumn);

  ScreenKit m_kit;  // first: it goes last
  StageModel* stageModel;
  CProject* characterProject = nullptr;
  CProject* commonProject = nullptr;
  bool guideOnHide = true;
  StudioDialog* m_offer = nullptr;
  int m_offerScene = -1;  // the open offer's tips scene
};

// Every stage's dialog but the special boss stage's (map scene 1).
class StageDialog : public AbstractStageDialog {
 public:
  static constexpr int kScene = 1;
  static constexpr int kColourTable = 0, kColourColumn = 1, kColourARow = 0, kColourBRow = 1;
  // Layer 0 elements.
  static constexpr int kPortraitElement = 0, kFirstDropIcon = 1, kExpElement = 5, kMoneyElement = 6;
  static constexpr int kCountElement = 7, kFirstDropName = 8, kShownDrops = 3;
  // The grain a fight takes (the demo package's own element).
  static constexpr int kCostElement = 11;
  // Layer 1 element the portrait hangs on.
  static constexpr int kPortraitHolderLayer = 1, kPortraitHolder = 1;
  static constexpr int kNoDropsSprite = 0, kStarsSprite = 3, kCloseSprite = 4, kFightSprite = 5;
  static constexpr int kFightOpen = 0, kFightLocked = 2;
  // "Character.pakx" table 2: a chief's portrait by its icon id.
  static constexpr int kChiefTable = 2, kChiefKeyColumn = 0, kChiefPortraitColumn = 1;
  static constexpr const char* kCountLabel = "今日挑战：";

  explicit StageDialog(StageModel* stage);
  void initUI() override;

 private:
  void appendStringItem(const std::string& gbkText, int colour, int align, int index, bool oneLine);
};

// The special boss stage's dialog (map scene 4) with its entrance.
class SpecialBossStageDialog : public AbstractStageDialog {
 public:
  static constexpr int kScene = 4;
  static constexpr int kCloseSprite = 96, kFightSprite = 95;
  static constexpr int kCloseElement = 0, kFightElement = 1, kButtonPriority = 9;
  static constexpr int kShakeCombiner = 1, kEntranceCombiner = 2, kFightCombiner = 3;
  static constexpr int kHeadNodes[6] = {79, 86, 93, 67, 55, 43};
  static constexpr float kButtonFadeSeconds = 0.5f;
  static constexpr const char* kDoneCall = "callBackDone";
  static constexpr const char* kShakeCall = "BOSS_zhenping";
  static constexpr const char* kEntranceSound = "Effect/sanxingboss.ogg";
  // "Character.pakx": a head's portrait (table 2 by icon id) and frame
  // (table 5 by quality).
  static constexpr int kHeadTable = 2, kHeadKeyColumn = 0, kHeadPortraitColumn = 4;
  static constexpr int kFrameTable = 5, kFrameKeyColumn = 3, kFrameColumn = 0;

  explicit SpecialBossStageDialog(StageModel* stage);
  ~SpecialBossStageDialog() override;
  void initUI() override;
  bool startFight(ZelNode* sender, ZelNode* sub) override;

  void createBossAnimation();
  // The head of a chief (portrait in its frame), or null.
  Component* createEnemyHead(int iconId, int quality);
  void callBackShowBtnAnimation();
  void callBackShakeScreen();
  void callBackStartFight();
  CSprite* getCloseButton() const { return closeButton; }
  CSprite* getFightButton() const { return fightButton; }
  Component* getAnimationHolder() const { return animationHolder; }

 private:
  CSprite* placeButton(int sprite, int element, SEL_ComponentAction action);
  Component* animationHolder = nullptr;
  CSprite* closeButton = nullptr;
  CSprite* fightButton = nullptr;
};

}  // namespace pve
}  // namespace zelframe
