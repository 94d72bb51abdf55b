// The one registration point through which the main screen reaches the
// features that lie above it: a factory per page entry, one per separate
// screen it opens, and the small interfaces it calls on what they make.
// Until an entry is filled the main screen shows a placeholder page.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace zelframe {

class Component;
class StudioWindow;

enum EntryFromMainScene {
  ENTRY_MAINSCENE = 0,
  ENTRY_LINEUP = 1,
  ENTRY_HERO = 2,
  ENTRY_EQUIP = 3,
  ENTRY_SKILL = 4,
  ENTRY_SELF = 5,
  ENTRY_BAG = 6,
  ENTRY_SET = 7,
  ENTRY_BATTLE = 8,
  ENTRY_ADVENTURE = 9,
  ENTRY_ALLIENCE = 10,
  ENTRY_SHOP = 11,
  ENTRY_FRIEND = 12,
  ENTRY_TERRITORY = 13,
  SUB_PAGE = 14,
  ENTRY_MAX_UI = 15,
};

// The tabs the goto operations pass on; the pages that own them give them
// their meaning.
enum eLordTabIndex { LORD_TAB_INFO = 0, LORD_TAB_SKILL = 1, LORD_TAB_POSITION = 2, LORD_TAB_PALACE = 3 };
enum eStoreTabIndex {
  STORE_TAB_ITEMS = 0,
  STORE_TAB_GIFTS = 1,
  STORE_TAB_EXCHANGE = 2,
  STORE_TAB_HELP = 3,
  STORE_TAB_NONE = 4
};
enum _SHOPTABINDEX { SHOP_TAB_HIRE = 0, SHOP_TAB_GOODS = 1, SHOP_TAB_NONE = 2, SHOP_TAB_VIP = 3 };
typedef int eAdventureIndex;

// A page or dialog that opens on a tab: the lord and bag pages, the
// activity list.
class TabbedPage {
 public:
  virtual ~TabbedPage() {}
  virtual void initDisplay(int tab) = 0;
};

// The shop page selects its tab after it is shown.
class ShopTabPage {
 public:
  virtual ~ShopTabPage() {}
  virtual void setTab(int tab) = 0;
};

// The campaign's story dialogue as the main screen's story tips use it.
// The component a story factory makes implements it.
class StoryTip {
 public:
  // Asked when the story wants its next content; true shows it.
  using NextContent = std::function<bool(int story, int content)>;
  virtual ~StoryTip() {}
  virtual int getContentCount(int storyId) = 0;
  virtual bool initDisplay(int storyId, int contentIndex) = 0;
  virtual void setShouldShowNextContentCallback(NextContent next) = 0;
};

// The ladder's model offers its challenge times through this; the root
// controller adds the times it buys.
class PvpChallengeTimes {
 public:
  virtual ~PvpChallengeTimes() {}
  virtual int getChallengeTime() = 0;
  virtual void setChallengeTime(int times) = 0;
};

// The ladder model's notice of a new top feed, which the root controller
// sends: a ladder page that shows the feed marks it taken, and the function
// bar's new flag is then left alone.
struct PvpFeedArrival {
  bool* taken = nullptr;
};
struct PvpNewFeed {
  static constexpr int kId = 50012;
  using Data = PvpFeedArrival;
};

// The controllers the root scene holds for the daily tasks and the gift
// bags; the main city calls them every frame.
class DailyTaskControl {
 public:
  virtual ~DailyTaskControl() {}
  virtual void sendReconnectGetTaskInfo() {}
};

class GiftBagControl {
 public:
  virtual ~GiftBagControl() {}
  virtual void checkIfReSendGiftBagReq() {}
};

// What a feature keeps for the main screen's whole life: the territory's
// progress, asked as the player comes in, so that its honour and troops are
// the world's before its page first opens.
class MainScreenPart {
 public:
  virtual ~MainScreenPart() {}
};

class MainPages {
 public:
  using PageFactory = std::function<StudioWindow*()>;
  using ScreenFactory = std::function<Component*()>;
  // Made with the story's parent and package; the result implements StoryTip.
  using StoryFactory = std::function<Component*(Component* parent, const char* package)>;
  using DailyTaskFactory = std::function<std::unique_ptr<DailyTaskControl>()>;
  using GiftBagFactory = std::function<std::unique_ptr<GiftBagControl>()>;
  using PartFactory = std::function<std::unique_ptr<MainScreenPart>()>;

  // The feature page of an entry (the main city's is built in).
  static void registerPage(EntryFromMainScene entry, PageFactory make);
  static StudioWindow* makePage(EntryFromMainScene entry);
  static bool hasPage(EntryFromMainScene entry);

  // The formation screen, the activity list (a TabbedPage), the daily-task
  // and gift-bag dialogs.
  enum Screen { SCREEN_LINEUP = 0, SCREEN_ACTIVITY_LIST, SCREEN_DAILY_TASK, SCREEN_GIFT_BAG, SCREEN_COUNT };
  static void registerScreen(Screen screen, ScreenFactory make);
  static Component* makeScreen(Screen screen);

  static bool hasScreen(Screen screen);

  // The feature's own name (UTF-8), as a stand-in page or screen shows it
  // until the feature is built; "" for a slot that names no feature.
  static const char* entryName(EntryFromMainScene entry);
  static const char* screenName(Screen screen);

  // The adventure entry's screens, by place and then registration order,
  // each with its own name (UTF-8): until the scripts' adventure page
  // exists the entry shows a stand-in page with one button a screen, which
  // opens it in the main area. A second screen of a name replaces the first.
  static void registerAdventureScreen(const char* name, ScreenFactory make, int place = 0);
  static int adventureScreenCount();
  static const char* adventureScreenName(int index);
  static Component* makeAdventureScreen(int index);

  static void registerStory(StoryFactory make);
  static Component* makeStory(Component* parent, const char* package);

  // Without a factory a controller that does nothing is made.
  static void registerDailyTask(DailyTaskFactory make);
  static void registerGiftBag(GiftBagFactory make);
  static std::unique_ptr<DailyTaskControl> makeDailyTask();
  static std::unique_ptr<GiftBagControl> makeGiftBag();
  // Each main screen makes one of every part, in the order registered.
  static void registerPart(PartFactory make);
  static std::vector<std::unique_ptr<MainScreenPart>> makeParts();

  // Forgets every factory (tests).
  static void clear();
};

}  // namespace zelframe
