// The dialogs a fight ends on. The base holds what every result dialog
// does: victory or defeat music, the win animation hook, replay, return and
// hide. The campaign's shows coins, experience, stars, the first rewards and
// the level-ups, and offers a re-challenge and the forage purchase.
#pragma once
#include <functional>
#include <memory>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class FightResultModel;
class StageModel;
class StudioWindow;

class AbstractFightResultScene : public StudioDialog {
 public:
  static constexpr int kBackKey = 4;
  // Reached as a result dialog shows.
  static constexpr const char* kShownMilestone = "fight-result";

  // Allows or suppresses the tutorial's story scenes: filled by the
  // tutorial's stories; while empty the dialogs switch the guides only.
  using StorySwitch = std::function<void(bool enabled)>;
  static void setStorySwitch(StorySwitch on);

  AbstractFightResultScene();
  ~AbstractFightResultScene() override;

  virtual void initUI() = 0;
  virtual void callBackShowWinAnimation() = 0;
  virtual bool callBackReplay(ZelNode*, ZelNode*);
  virtual bool callBackHide(ZelNode*, ZelNode*);
  virtual void callBackReturn();
  void show(Component* parent) override;
  bool keyPressed(int key) override;
  void shakeScreenCallBack();
  // The guides and the stories on or off together.
  static void setTutorialEnabled(bool enabled);

  bool getIsWin() const { return isWin != 0; }
  _E_Fight_Type getFightType() const { return fightType; }

 protected:
  ScreenKit m_kit;  // first: it goes last, after every result dialog's own parts
  // The back key hides the dialog (set by the layouts that say so).
  bool m_backKeyHides = false;
  CProject* m_common = nullptr;  // "CommonScene.pakx": the purchase texts
  int isWin = 0;
  StageModel* stageModel = nullptr;  // campaign only, not owned
  _E_Fight_Type fightType = PVE_FIGHT_TYPE;
};

class FightResultScene : public AbstractFightResultScene {
 public:
  static constexpr int kWinScene = 12, kLoseScene = 13, kIconScene = 16;
  static constexpr int kButtonLayer = 1;
  static constexpr int kWinReplay = 6, kWinHide = 5, kWinRechallenge = 4;
  static constexpr int kLoseReplay = 5, kLoseHide = 6;
  static constexpr int kWinCombiner = 25, kLevelUpCombiner = 24, kShakeCombiner = 27;
  static constexpr int kCoinNode = 15, kExpNode = 7, kGlyphSprite = 18;
  static constexpr int kStarNodes[2] = {42, 48};
  static constexpr int kStarSprite = 17;
  static constexpr int kRewardNodes[4] = {20, 25, 30, 35};
  static constexpr int kLevelUpTextNode = 21;
  static constexpr int kTextTable = 6, kRewardFontRow = 2, kRewardColourRow = 3;
  static constexpr int kLevelUpFontRow = 4, kLevelUpColourRow = 5;
  static constexpr int kForageGoodsId = 70003;
  static constexpr int kShopTextRow = 1, kPriceTextRow = 7, kInfoTextRow = 12;
  static constexpr size_t kPriceTextMax = 63;
  static constexpr int kShopTips = 0, kPriceTips = 2, kInfoTips = 3;
  static constexpr float kLordPanelDelay = 0.5f;
  static constexpr unsigned kShakeBackground = 0xff000000u;

  // The icon of a reward: filled by the library that draws icons; without it
  // rewards show their names only.
  using RewardIcon = std::function<Component*(StudioWindow* window, orect rect, int iconId, int quality,
                                              int type, int count, int id)>;
  static void setRewardIcon(RewardIcon make);

  FightResultScene(FightResultModel* model, StageModel* stage);
  FightResultScene();
  ~FightResultScene() override;

  void initUI() override;
  void callBackShowWinAnimation() override;
  bool itemAction(Component* source, Component* sub) override;
  virtual void lordUpgradeCallback(Component*, void*);

  bool callBackRechallenge(ZelNode*, ZelNode*);
  StudioWindow* createDropItem(int index);
  void callBackShowLevelUpAnimation();
  void callBackShakeScreen();
  void showBuyForageMsgBox();

  FightResultModel* getModel() { return m_model; }
  Component* getWinHolder() { return m_winHolder; }
  Component* getLevelUpHolder() { return m_levelUpHolder; }
  // The forage prompt up, if any.
  StudioDialog* getPrompt();
  StudioDialog* getLordPanel() { return m_lordPanel; }

 protected:
  // For the result dialogs of other fights built on this one: the model is
  // held (and converted) but no page is built.
  explicit FightResultScene(FightResultModel* model);
  CSprite* button(int id);
  // The reward template window of the won page (map scene 16).
  void initIconWindow();

 private:
  void setButtonsFocusable(bool on);
  void buyForage();
  void closePrompt();
  void lordPanelStep();
  Component* promptListener();
  class PromptListener;

  FightResultModel* m_model = nullptr;  // owned
  StudioWindow* m_iconWindow = nullptr;
  Component* m_winHolder = nullptr;
  Component* m_levelUpHolder = nullptr;
  fightresult::AnimationParts m_parts;  // what the animations show
  StudioDialog* m_prompt = nullptr;     // the forage prompt up, if any
  int m_promptType = -1;
  std::unique_ptr<Component> m_promptListener;
  StudioDialog* m_lordPanel = nullptr;
};

}  // namespace zelframe
