// The screen of the logged-in game: hosts the page of the current feature,
// the two bars and the broadcast roll; owns the navigation between the
// features, the stack of secondary pages over the current page, three
// server pushes and the midnight refresh.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/ReplyRouter.h"
#include "base/util/Geometry.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootController.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

class BroadcastArt;
class CProject;
class FuncSelScene;
class PlayerInfo;
class ScrollText;

enum PosMainUI {
  POS_FROM_HEAD = 0,
  POS_IN_MIDDLE = 1,
  POS_FULL_SCREEN = 2,
  POS_SELF_MAKE = 3,
};

// Pool keys: the names of entries 0-13, null for SUB_PAGE.
extern const char* const Component_Cache[ENTRY_MAX_UI];

extern const char* const kMainScenePackage;  // "Mainscene.pakx"
extern const char* const kStoryPackage;      // "Story.pakx"

// The top-most child of the system object is a tutorial or a story scene.
bool isShowingGuideOrStory();

class RootScene : public KitComponent<StudioWindow>, public AsyncLoader, public RefreshTimerListener {
 public:
  static constexpr int kRootMapScene = 0;
  static constexpr int kRootLayout = 0;
  static constexpr int kPlayerInfoItem = 3;
  static constexpr int kPageItem = 4;
  static constexpr int kLockTextTable = 3;
  static constexpr int kLockTextColumn = 1;
  static constexpr size_t kLockTextMax = 63;
  static constexpr int kRefreshHour = 0;
  static constexpr int kRollShowPriority = 11;
  static constexpr int kRollWidth = 640;
  static constexpr int kRollHeight = 42;
  static constexpr int kActivityListTab = 1;

  RootScene();
  ~RootScene() override;

  static RootScene* shareRootScene();
  static void destroy();
  static bool isInitialized();
  // The page is shown, being prepared, or under the shown one: the pool
  // keeps it alive until it is replaced.
  static bool showsPage(const Component* page);
  // The lock text with its integer conversion filled with the level
  // (screenkit::formatText: the text comes from a package), cut to
  // kLockTextMax bytes between characters.
  static std::string formatLockText(const std::string& format, int level);

  // StudioWindow
  void handle(float dt) override;
  bool keyPressed(int key) override;
  // What the back key does over the pages: back to the page that opened
  // this one, else to the main city. A screen's own back button calls it.
  bool goBack();
  void showNotify() override;
  bool itemAction(Component* source, Component* sub) override;
  bool execute(int msgId, void* msg) override;
  // AsyncLoader
  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;
  // RefreshTimerListener
  void notifyRefresh() override;

  bool gotoMainScene();
  bool gotoHero();
  bool gotoEquip();
  bool gotoSkill();
  bool gotoSelf(eLordTabIndex tab);
  bool gotoBag(eStoreTabIndex tab);
  bool gotoBattle();
  bool gotoAdventure(eAdventureIndex index);
  bool gotoAlliance();
  bool gotoShop(_SHOPTABINDEX tab);
  bool gotoFriend();
  bool gotoTerritory();
  bool gotoLineUp();
  bool gotoPlayInfoDetail();
  bool gotoActivityList();
  void showActivityLogined();
  // A screen that is not built yet: a stand-in naming its feature over the
  // root scene, which a tap or the back key closes.
  bool showStandIn(MainPages::Screen screen);
  bool gotoNpcTip(int storyId);

  void replaceMainUI(Component* page, PosMainUI pos, opoint point, bool, bool);
  void replaceMainUI(Component* page, PosMainUI pos);
  void returnMainUI();
  void setMainUI(Component* page);
  Component* getMainUI();
  void sceneLoadedNotify();
  void releaseAlliance(bool flag = true);
  void showBroadCast(std::vector<std::string>& lines);

  FuncSelScene* getFuncSelScene() { return m_funcBar; }
  PlayerInfo* getPlayerInfo() { return m_playerInfo; }
  RootController* getRootControler() { return &m_rootController; }
  GiftBagControl* getGiftBagController() { return m_giftBagController.get(); }
  DailyTaskControl* getDailyTaskController() { return m_dailyTaskController.get(); }
  void setHorseRaceTicketsUpdateFlag(int flag) { m_horseRaceTicketsUpdateFlag = flag; }
  int getHorseRaceTicketsUpdateFlag() const { return m_horseRaceTicketsUpdateFlag; }
  void sendTTwentyFourRefreshInfoReq();

  // The page of an entry, built, placed and hidden (a placeholder while the
  // entry is not filled); null for entries without a page. Not pooled.
  StudioWindow* createMainFuncUI(EntryFromMainScene entry);

  EntryFromMainScene getCurrEntry() const { return m_currEntry; }
  int getFuncSelIndex() const { return m_funcSelIndex; }
  Component* getPreparedPage() const { return m_preparedPage; }
  ScrollText* getRollMsgBar() { return m_rollMsgBar; }
  RefreshTimer& getRefreshTimer() { return m_refreshTimer; }
  bool isNpcTipShowing() const { return m_npcTipShowing; }
  // "<application data>/download", emptied at the first start-up.
  static std::string getDownloadFolder();

 private:
  void lazyInit();
  void initRollMsgBar();
  void initFuncBar();
  void initPlayerInfo();
  void appendMsgBar();
  bool gotoEntry(EntryFromMainScene entry);
  bool gotoTabbedEntry(EntryFromMainScene entry, int tab);
  void updateMainFuncUI(bool showNow);
  void clearCurrMainUISubPage();
  bool refuseLocked(int row, int level);
  void highlightFuncBar(int index);
  void logMissingOnce(const char* what);
  bool playInfoDetailItemAction(ZelNode* sender, ZelNode* sub);
  bool onShowNextContent(Component* story);
  void parseTerritoryFriendGarrisonPush(const TerritoryClient::TGarrisonFriendCityPushRsp* push);
  void parseTCancelGarrisonCityPushRsp(const TerritoryClient::TCancelGarrisonCityPushRsp* push);
  void parseTTwentyFourRefreshInfo(const GameSvrClientProto::TTwentyFourRefreshInfoRsp* rsp);

  ScreenKit m_kit;  // first: it goes last
  bool m_npcTipShowing = false;
  ScrollText* m_rollMsgBar = nullptr;
  RefreshTimer m_refreshTimer{kRefreshHour};
  EntryFromMainScene m_currEntry = ENTRY_MAINSCENE;
  int m_funcSelIndex = 0;
  StudioWindow* m_currPage = nullptr;
  std::unique_ptr<DailyTaskControl> m_dailyTaskController;
  std::unique_ptr<GiftBagControl> m_giftBagController;
  std::vector<std::unique_ptr<MainScreenPart>> m_parts;
  bool m_activityShown = false;
  RootController m_rootController;
  int m_horseRaceTicketsUpdateFlag = 0;
  StudioWindow* m_preparedPage = nullptr;
  PlayerInfo* m_playerInfo = nullptr;
  FuncSelScene* m_funcBar = nullptr;
  std::unique_ptr<BroadcastArt> m_rollArt;
  CProject* m_mainProject = nullptr;
  std::set<std::string> m_missingLogged;
};

}  // namespace zelframe
