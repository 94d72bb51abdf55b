// The main city: the first page of the main screen, a city whose buildings
// lead to the features, with the gift, inbox and daily-task buttons and the
// marks that tell the player that something waits.
#pragma once
#include <cstdint>
#include <functional>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"

namespace zelframe {

class CSprite;
class Component;
class MainCityController;
class RootScene;

// What the city asks of the gift-bag and daily-task models, which lie
// above this layer. Unset hooks mean nothing to take.
struct MainCityFeatures {
  std::function<bool()> giftBagCanReceive;   // GiftBagModel::checkIfCanReceive
  std::function<bool()> dailyTaskHasReward;  // DailyTaskModel::hasReceivableReward
};

class MainCityScene : public StudioWindow, public Observer {
 public:
  static constexpr int kCityMapScene = 1;
  static constexpr int kEarlyLordHintVariable = 57;
  static constexpr int kLateLordHintVariable = 61;
  static constexpr int kDefaultEarlyLordHintLevel = 1;
  static constexpr int kDefaultLateLordHintLevel = 44;

  static void setFeatures(const MainCityFeatures& features);

  explicit MainCityScene(RootScene* root);
  ~MainCityScene() override;

  void showNotify() override;
  void hideNotify() override;
  void handle(float dt) override;
  void updateSelf(void* param) override;

  void setLoginRewardIconVisible(bool visible);
  void setInboxRewardIconVisible(bool visible);
  void updateGiftBagBtnState();
  void updateLordState();
  void updateCityFriendState();
  void clearCityFriendState();
  void initGlobalFontColor();

  // Page handlers, called by the engine's item-action callback.
  bool gotoSelf(ZelNode* sender, ZelNode* sub);
  bool gotoHero(ZelNode* sender, ZelNode* sub);
  bool gotoEquip(ZelNode* sender, ZelNode* sub);
  bool gotoSkill(ZelNode* sender, ZelNode* sub);
  bool gotoFriend(ZelNode* sender, ZelNode* sub);
  bool gotoBag(ZelNode* sender, ZelNode* sub);
  bool gotoNpcTip(ZelNode* sender, ZelNode* sub);
  bool gotoActivity(ZelNode* sender, ZelNode* sub);
  bool showDailyTaskDialog(ZelNode* sender, ZelNode* sub);
  bool showLoginReward(ZelNode* sender, ZelNode* sub);
  bool showInbox(ZelNode* sender, ZelNode* sub);

  // State the tests and the screens harness read.
  MainCityController* getController() const { return m_controller; }
  CSprite* getGiftIcon() const { return m_giftIcon; }
  CSprite* getInboxIcon() const { return m_inboxIcon; }
  CSprite* getDailyTaskButton() const { return m_dailyTaskButton; }
  CSprite* getActivityButton() const { return m_activityButton; }
  bool isFriendNoticePending() const { return m_friendNoticePending; }
  int getEarlyLordHintLevel() const { return m_earlyLordHintLevel; }
  int getLateLordHintLevel() const { return m_lateLordHintLevel; }

 private:
  void loadGlobalVariables();
  void lazyInit();
  void initUiCallback(float dt);

  RootScene* m_root;
  MainCityController* m_controller = nullptr;
  CSprite* m_giftIcon = nullptr;
  CSprite* m_inboxIcon = nullptr;
  CSprite* m_dailyTaskButton = nullptr;
  CSprite* m_activityButton = nullptr;
  bool m_friendNoticePending = false;
  int32_t m_earlyLordHintLevel = kDefaultEarlyLordHintLevel;
  int32_t m_lateLordHintLevel = kDefaultLateLordHintLevel;
};

}  // namespace zelframe
