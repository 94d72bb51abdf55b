// The main city: the first page of the main screen, a city whose buildings
// lead to the features, with the gift, inbox and daily-task buttons and the
// marks that tell the player that something waits.
#pragma once
#include <cstdint>
#include <functional>

#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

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

class MainCityScene : public SceneBase, public Observer {
 public:
  static constexpr int kCityMapScene = 1;
  static constexpr int kCityLayout = 0;
  // Sprites of the map scene.
  static constexpr int kFriendMarkSprite = 0;
  static constexpr int kPalaceSprite = 2;
  static constexpr int kHeroSprite = 3;
  static constexpr int kEquipSprite = 4;
  static constexpr int kSkillSprite = 5;
  static constexpr int kFriendSprite = 6;
  static constexpr int kBagSprite = 7;
  static constexpr int kFirstNpcSprite = 8;
  static constexpr int kLastNpcSprite = 10;
  static constexpr int kLordHintSprite = 25;
  // Stories of the NPCs, in the order of their sprites.
  static constexpr int kFirstNpcStory = 87;
  // Sprite objects of the package.
  static constexpr int kGiftIconObject = 46;
  static constexpr int kInboxIconObject = 47;
  static constexpr int kActivityButtonObject = 48;
  static constexpr int kDailyTaskButtonObject = 49;
  // Items of layout 0.
  static constexpr int kDailyTaskItem = 2;
  static constexpr int kFirstIconItem = 3;
  static constexpr int kSecondIconItem = 4;
  static constexpr int kActivityItem = 5;
  // States of a button that has something to take, and of one that has not.
  static constexpr int kRewardState = 2;
  static constexpr int kIdleState = 0;
  static constexpr float kIconMoveSecs = 0.2f;
  // Guide bits the lord hint depends on.
  static constexpr int kLordPositionGuide = 4;
  static constexpr int kPalaceVisitedGuide = 128;
  // Friend-source kinds that raise the friend notice.
  static constexpr int kFriendNotifyStateKind = 20308;
  static constexpr int kFriendFightNotifyKind = 20309;
  // Table object of the package with the four text colours (column 1).
  static constexpr int kFontColorTable = 1;
  static constexpr int kFontColorColumn = 1;
  static constexpr int kEarlyLordHintVariable = 57;
  static constexpr int kLateLordHintVariable = 61;
  static constexpr int kDefaultEarlyLordHintLevel = 1;
  static constexpr int kDefaultLateLordHintLevel = 44;

  static void setFeatures(const MainCityFeatures& features);
  // The hooks one by one: each feature fills its own.
  static MainCityFeatures& featureHooks();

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
  void wireSprite(int id, SEL_ComponentAction handler);
  // A copy of a sprite object of the package, at an item of layout 0 and
  // appended to the page; null without the object.
  CSprite* placeObject(int object, int item);
  bool itemPosition(int item, int& x, int& y);
  void pressSound();
  // The daily-task or gift-bag dialog, centred on the page, over the root scene.
  void showDialog(int screen);

  ScreenKit m_kit;  // first: it goes last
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
