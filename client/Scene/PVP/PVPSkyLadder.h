// The ladder page of the main screen: the slanted ladder list, the own
// stage, the opponent stage that slides in for the tapped row, the battle
// feed from the own row, the rewards dialog from the reward icon, the
// versus splash and the fight of a granted challenge, and the offers to buy
// attempts or military orders when the server refuses one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/AnimationScene/FightEntryAnimation.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class LadderList;
class PVPControler;
class PVPGiftItem;
class PVPGiftScene;
class PVPItem;
class PVPMeStage;
class StudioDialog;

class PVPSkyLadder : public SceneBase, public Observer, public ReconnectionListener, private List::RowSource {
 public:
  static constexpr int kPageScene = 0;
  static constexpr int kOpponentItem = 0, kOwnAreaItem = 1, kListItem = 2, kSecondAscentItem = 4,
                       kFirstAscentItem = 5, kRewardItem = 7, kHelpItem = 9;
  static constexpr int kHelpChipLayer = 1, kHelpChip = 10;
  static constexpr int kRewardSprite = 13, kRewardReadySprite = 14;
  static constexpr int kSplashCombiner = 5, kSplashValue = 6;
  static constexpr int kStageSlide = 400, kOwnSlide = 424, kSecondAscentShift = 9, kEntryRows = 6;
  static constexpr int kRewardTouchWiden = 40;
  static constexpr float kRewardFadeSeconds = 0.5f, kBarsFadeSeconds = 0.2f;
  // Rows of table 0 of "CommonScene.pakx" (column 1).
  static constexpr int kMilitaryNoBuysRow = 2, kPvpNoBuysRow = 3, kMilitaryPriceRow = 8, kPvpPriceRow = 9,
                       kMilitaryFreeRow = 13, kPvpFreeRow = 14;
  static constexpr int kShopOffer = 0, kPricedOffer = 2, kFreeOffer = 3;
  static constexpr int kPricedScene = 6, kShopScene = 8, kFreeScene = 0;
  static constexpr size_t kTextLimit = 512;

  enum Purchase { PURCHASE_NONE, PURCHASE_PVP_TIMES, PURCHASE_MILITARY };

  PVPSkyLadder();
  ~PVPSkyLadder() override;

  void updateSelf(void* param) override;
  void replayStart() override {}
  void replaySuccess() override;
  void showNotify() override;
  void hideNotify() override;
  bool keyPressed(int key) override;
  bool itemAction(Component* source, Component* dialog) override;
  void itemFocusChangedListener(Component* oldItem, Component* newItem) override;

  void init(bool animate);
  void clearAllRes();
  void initStageRewardIcon();
  void showBuyPvpCountMsgBox();
  void showBuyMilitaryMsgBox();
  void pvpFightAnimationEndCallBack(Component* layer, void* data);
  void receiveRewardCallback(PVPGiftItem* row, const PVPGiftPara& reward);
  void exchangeGoodsCallback(PVPGiftItem* row, const PVPGiftPara& goods);
  void giftSceneCloseCallback();

  // Taps, as the widgets deliver them.
  bool onOwnRow(ZelNode* sender, ZelNode* other);
  bool onRewardIcon(ZelNode* sender, ZelNode* other);
  bool onHelp(ZelNode* sender, ZelNode* other);
  bool onMask(ZelNode* sender, ZelNode* other);

  // What the page shows, for the tests and the screens harness.
  LadderList* getList() const { return m_list; }
  // The rows in view (rows are made for those only), top first; valid
  // until the list scrolls or is rebuilt.
  const std::vector<PVPItem*>& getRows() const;
  size_t getRecordCount() const { return m_records.size(); }
  PVPMeStage* getOwnStage() const { return m_ownStage; }
  PVPMeStage* getNobodyStage() const { return m_nobodyStage; }
  PVPMeStage* getOpponentStage() const { return m_opponentStage; }
  PVPMeStage* getPreviousStage() const { return m_previousStage; }
  const _TPVPPara* getCurrentOpponent() const { return m_opponent.get(); }
  CAction* getRewardIcon() const { return m_rewardIcon; }
  int getRewardSprite() const { return m_rewardSprite; }
  PVPGiftScene* getGiftScene() const { return m_giftScene; }
  Purchase getPurchase() const { return m_purchase; }
  bool isKeyBlocked() const { return m_keyBlock; }
  bool isFightGranted() const { return m_fightGranted; }
  StudioDialog* getOffer() const { return m_offer; }
  PVPControler* getController() const { return m_controller.get(); }
  std::vector<PVPItem*> entryAnimatedRows() const { return m_entryRows; }

 private:
  Component* makeRow() override;
  void bindRow(Component* row, int record) override;
  void dropRow(Component* row) override;
  void readRects();
  void onStageEvent(PVPMeStage* stage);
  void onHeadClick(bool headClicked);
  void replaceOpponent(PVPItem* row);
  void enemyOutEnded(Component* node, void* data);
  void meEntryEnded(Component* node, void* data);
  void showOffer(int priceRow, int freeRow, int price);
  void buy(Purchase kind);
  void stopStage(PVPMeStage* stage);
  void freeStage(PVPMeStage*& stage);
  PVPMeStage* newStage(const _TPVPPara* record, int side);

  ScreenKit m_kit;  // first: it goes last
  std::unique_ptr<PVPControler> m_controller;
  FightEntryAnimation m_splash;
  CProject* m_common = nullptr;
  orect m_opponentRect, m_ownRect, m_listRect, m_firstAscent, m_secondAscent, m_rewardRect, m_helpRect;
  LadderList* m_list = nullptr;
  // The rank list shown, one row each while in view.
  std::vector<_TPVPPara> m_records;
  bool m_ownNew = false;
  mutable std::vector<PVPItem*> m_rows;
  std::vector<PVPItem*> m_entryRows;
  PVPMeStage* m_ownStage = nullptr;
  PVPMeStage* m_nobodyStage = nullptr;
  PVPMeStage* m_opponentStage = nullptr;
  PVPMeStage* m_previousStage = nullptr;
  std::unique_ptr<_TPVPPara> m_opponent;
  bool m_firstSelection = true;
  CAction* m_rewardIcon = nullptr;
  int m_rewardSprite = -1;
  CSprite* m_help = nullptr;
  Component* m_mask = nullptr;
  PVPGiftScene* m_giftScene = nullptr;
  StudioDialog* m_offer = nullptr;
  Purchase m_purchase = PURCHASE_NONE;
  bool m_openGift = false, m_refreshGift = false, m_afterReconnect = false;
  bool m_keyBlock = false;
  // From a granted fight to the rebuild: the rows and stages show the
  // ladder before the fight, whose records the model has replaced.
  bool m_fightGranted = false;
};

}  // namespace zelframe
