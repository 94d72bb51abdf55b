#include "client/Utils/GameRandom.h"
#include "client/Scene/MainScene/RootScene.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgHandle.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularUtil.h"
#include "client/Scene/MainScene/MainGuideHost.h"
#include "client/Scene/MainScene/MainParts.h"
#include "client/Scene/MainScene/AdventurePage.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/Util/ComponentPool.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScrollText.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

const char* const Component_Cache[ENTRY_MAX_UI] = {
    "ENTRY_MAINSCENE", "ENTRY_LINEUP", "ENTRY_HERO",   "ENTRY_EQUIP",     "ENTRY_SKILL",
    "ENTRY_SELF",      "ENTRY_BAG",    "ENTRY_SET",    "ENTRY_BATTLE",    "ENTRY_ADVENTURE",
    "ENTRY_ALLIENCE",  "ENTRY_SHOP",   "ENTRY_FRIEND", "ENTRY_TERRITORY", nullptr,
};

const char* const kMainScenePackage = "Mainscene.pakx";
const char* const kStoryPackage = "Story.pakx";

namespace {

const char* const kRootLogTag = "RootScene";
const char* const kDownloadFolder = "/download";
const char* const kAdventureTable = "AdventureScene";
const char* const kAdventureFunction = "showAdventureScene";
const char* const kAdventureSignature = "ii>i";
const float kLockToastSeconds = 1.0f;
const float kLockToastDelay = 0.0f;
// Broadcast art: sprite objects of "Mainscene.pakx".
const int kRollBackgroundSprite = 55;
const int kRollIconSprite = 56;

// The screens' classes, as the log names what is not built yet.
const char* const kScreenClasses[MainPages::SCREEN_COUNT] = {"GroupScene", "ActivityList", "DailyTaskScene",
                                                             "GiftBagScene"};

// Where a page of an entry goes.
enum PagePlace { PLACE_NONE, PLACE_ORIGIN, PLACE_ITEM, PLACE_ITEM_X };

struct EntryInfo {
  PagePlace place;
  int funcIndex;  // -1 highlights nothing
};

const EntryInfo kEntries[ENTRY_MAX_UI] = {
    {PLACE_ORIGIN, 0},  // ENTRY_MAINSCENE
    {PLACE_NONE, -1},   // ENTRY_LINEUP: a screen of its own
    {PLACE_ITEM, -1},   // ENTRY_HERO
    {PLACE_ITEM, -1},   // ENTRY_EQUIP
    {PLACE_ITEM, -1},   // ENTRY_SKILL
    {PLACE_ITEM, -1},   // ENTRY_SELF
    {PLACE_ITEM, -1},   // ENTRY_BAG
    {PLACE_NONE, -1},   // ENTRY_SET
    {PLACE_ORIGIN, 1},  // ENTRY_BATTLE
    {PLACE_ITEM, 4},    // ENTRY_ADVENTURE: made by the scripts; the stand-in's place
    {PLACE_ITEM_X, 3},  // ENTRY_ALLIENCE
    {PLACE_ITEM_X, 5},  // ENTRY_SHOP
    {PLACE_ITEM, -1},   // ENTRY_FRIEND
    {PLACE_ORIGIN, 2},  // ENTRY_TERRITORY
    {PLACE_NONE, -1},   // SUB_PAGE
};

RootScene* g_rootScene = nullptr;
bool g_initialized = false;

// The broadcast band's art from the root scene's package.
class RootBroadcastArt : public BroadcastArt {
 public:
  explicit RootBroadcastArt(CProject* project) : m_project(project) {}
  Component* makeBackground() override { return copy(kRollBackgroundSprite); }
  Component* makeIcon() override { return copy(kRollIconSprite); }

 private:
  Component* copy(int id) {
    if (!m_project) return nullptr;
    CSprite* source = packageSprite(m_project, id);
    if (!source) return nullptr;
    CSprite* sprite = new CSprite(m_project);
    sprite->CopyFrom(source);
    return sprite;
  }
  CProject* m_project;
};

// Empties the download folder on a worker. The job owns itself, not the
// root scene: a logout may end the root scene before the job reports back
// on the main thread.
class DownloadFolderJob : public AsyncLoader {
 public:
  explicit DownloadFolderJob(std::string folder) : m_folder(std::move(folder)) {}
  void asyncLoading(void*) override { zelDeleteDirectory(m_folder.c_str()); }
  void asyncLoadedNotify(void*) override { delete this; }

 private:
  std::string m_folder;
};

}  // namespace

bool isShowingGuideOrStory() {
  SystemManager* sys = SystemManager::getSystemInstance();
  if (!sys) return false;
  Component* top = sys->getLastComponent();
  if (!top) return false;
  return mainparts::isGuideScene(top) || dynamic_cast<StoryTip*>(top) != nullptr;
}

std::string RootScene::formatLockText(const std::string& format, int level) {
  return screenkit::formatText(format, {level}, kLockTextMax);
}

RootScene::RootScene()
    : KitComponent(m_kit),
      m_dailyTaskController(MainPages::makeDailyTask()),
      m_giftBagController(MainPages::makeGiftBag()),
      m_parts(MainPages::makeParts()) {
  g_rootScene = this;
  // Offered replies as the shown scene only.
  m_kit.repliesOnlyAsComponent();
  m_kit.onReply<msg::GarrisonFriendCityPush>(this, &RootScene::parseTerritoryFriendGarrisonPush);
  m_kit.onReply<msg::CancelGarrisonCityPush>(this, &RootScene::parseTCancelGarrisonCityPushRsp);
  m_kit.onReply<msg::TwentyFourRefresh>(this, &RootScene::parseTTwentyFourRefreshInfo);
  ComponentPool::sharedInstance()->setInUse(&RootScene::showsPage);
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->setMainScreenEnd(&RootScene::destroy);
  // The server's broadcasts reach the band of whichever root scene is current.
  MsgHandle::setBroadcastSink([](const std::vector<std::string>& lines) {
    RootScene* root = shareRootScene();
    if (!root) return false;
    std::vector<std::string> copy(lines);
    root->showBroadCast(copy);
    return true;
  });
  installMainGuideHost();
  m_mainProject = m_kit.loadPackage(kMainScenePackage);
  setProject(m_mainProject);
  loadMapScene(kRootMapScene);
  lazyInit();
}

RootScene::~RootScene() {
  onRootSceneGone(this);
  m_refreshTimer.setListener(nullptr);
  removeAndDelete(this, m_rollMsgBar);
  if (Component* info = mainparts::asComponent(m_playerInfo)) {
    remove(info);
    delete info;
  }
  m_playerInfo = nullptr;
  if (Component* bar = mainparts::asComponent(m_funcBar)) {
    remove(bar);
    delete bar;
  }
  m_funcBar = nullptr;
  clearCurrMainUISubPage();
  m_currPage = nullptr;
  m_preparedPage = nullptr;
  if (g_rootScene == this) ComponentPool::sharedInstance()->setInUse(nullptr);
  ComponentPool::sharedInstance()->releaseAllComponent();
  setProject(nullptr);
  m_mainProject = nullptr;
  g_initialized = false;
  if (g_rootScene == this) g_rootScene = nullptr;
  // The members go next: the root controller, the gift-bag and daily-task
  // controllers, then the timer; the kit releases the package last.
}

RootScene* RootScene::shareRootScene() { return g_rootScene; }

void RootScene::destroy() {
  if (g_rootScene) SystemManager::deleteGC(g_rootScene);
}

bool RootScene::isInitialized() { return g_initialized; }

bool RootScene::showsPage(const Component* page) {
  RootScene* root = g_rootScene;
  if (!root || !page) return false;
  if (page == root->m_preparedPage) return true;
  // A chain that loops back stops at its length limit.
  const int kChainLimit = 64;
  int steps = 0;
  for (Component* at = root->m_currPage; at && steps < kChainLimit; ++steps) {
    if (at == page) return true;
    auto* window = dynamic_cast<Window*>(at);
    at = window ? window->getBackUI() : nullptr;
  }
  return false;
}

std::string RootScene::getDownloadFolder() { return zelGetAppDataRoot() + kDownloadFolder; }

void RootScene::lazyInit() {
  if (!g_initialized) {
    m_refreshTimer.setListener(this);
    initRollMsgBar();
    initFuncBar();
    initPlayerInfo();
    if (Component* info = mainparts::asComponent(m_playerInfo)) {
      if (CABase* item = getBaseInLayout(kRootLayout, kPlayerInfoItem))
        info->setPosition(item->getX(), item->getY());
      info->registerItemActionCallback(
          this, static_cast<SEL_ComponentAction>(&RootScene::playInfoDetailItemAction));
    }
    if (Component* bar = mainparts::asComponent(m_funcBar))
      bar->setPosition(0, getHeight() - bar->getHeight());
    updateMainFuncUI(true);
    highlightFuncBar(m_funcSelIndex);
    std::string folder = getDownloadFolder();
    if (zelCheckFolderExist(folder.c_str())) (new DownloadFolderJob(folder))->asynStart(nullptr);
  }
  g_initialized = true;
}

void RootScene::initRollMsgBar() {
  if (m_rollMsgBar) return;
  m_rollArt.reset(new RootBroadcastArt(m_mainProject));
  m_rollMsgBar = new ScrollText(ROLL_RIGHT_TO_LEFT, m_rollArt.get());
  m_rollMsgBar->initBound(0, 0, kRollWidth, kRollHeight);
  m_rollMsgBar->setFocusable(false);
}

void RootScene::initFuncBar() {
  if (!m_funcBar) m_funcBar = mainparts::makeFuncBar();
}

void RootScene::initPlayerInfo() {
  if (!m_playerInfo) m_playerInfo = mainparts::makePlayerInfo();
}

void RootScene::appendMsgBar() {
  if (!m_rollMsgBar || getComponentIndexOf(m_rollMsgBar) >= 0) return;
  m_rollMsgBar->setShowPriority(kRollShowPriority);
  append(m_rollMsgBar);
}

bool RootScene::playInfoDetailItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  gotoPlayInfoDetail();
  return true;
}

void RootScene::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_refreshTimer.canRefresh()) m_refreshTimer.doRefresh();
}

void RootScene::showNotify() {
  StudioWindow::showNotify();
  appendMsgBar();
}

bool RootScene::itemAction(Component* source, Component* sub) {
  Component::itemAction(source, sub);
  return true;
}

bool RootScene::keyPressed(int key) {
  if (StudioWindow::keyPressed(key)) return true;
  if (key != kBackKey) return false;
  return goBack();
}

bool RootScene::goBack() {
  if (m_currPage && m_currPage->getBackUI() && !mainparts::isShowingGuide()) {
    returnMainUI();
    return true;
  }
  if (m_currEntry == ENTRY_MAINSCENE) return false;
  if (!isShowingGuideOrStory()) gotoMainScene();
  return true;
}

// Pages ------------------------------------------------------------------

// What is not built yet is said once for a root scene, not at every visit.
void RootScene::logMissingOnce(const char* what) {
  if (!m_missingLogged.insert(what).second) return;
  log(kRootLogTag, "%s is not built yet", what);
}

StudioWindow* RootScene::createMainFuncUI(EntryFromMainScene entry) {
  if (entry < 0 || entry >= ENTRY_MAX_UI || kEntries[entry].place == PLACE_NONE) return nullptr;
  StudioWindow* page = nullptr;
  if (entry == ENTRY_MAINSCENE) {
    page = mainparts::makeMainCity(this);
  } else {
    page = MainPages::makePage(entry);
  }
  opoint at;
  CABase* item = getBaseInLayout(kRootLayout, kPageItem);
  if (item && kEntries[entry].place == PLACE_ITEM) at = opoint(item->getX(), item->getY());
  if (item && kEntries[entry].place == PLACE_ITEM_X) at = opoint(item->getX(), 0);
  // The adventure screens' stand-in while the scripts' page is absent.
  if (!page && entry == ENTRY_ADVENTURE && MainPages::adventureScreenCount() > 0)
    page = new AdventurePage(getWidth() - at.ix, getHeight() - at.iy);
  if (!page) {
    logMissingOnce(Component_Cache[entry]);
    page = new PlaceholderPage(MainPages::entryName(entry), getWidth() - at.ix, getHeight() - at.iy);
  }
  page->setPosition(at.ix, at.iy);
  page->setVisible(false);
  return page;
}

void RootScene::updateMainFuncUI(bool showNow) {
  const char* key = Component_Cache[m_currEntry];
  if (!key) return;
  ComponentPool* pool = ComponentPool::sharedInstance();
  if (Component* pooled = pool->getComponent(key)) {
    m_preparedPage = dynamic_cast<StudioWindow*>(pooled);
    sceneLoadedNotify();
    return;
  }
  StudioWindow* page = createMainFuncUI(m_currEntry);
  m_preparedPage = page;
  if (!page) return;
  pool->pushComponent(page, key);
  // A stand-in loads nothing and never reports: it shows at once.
  if (showNow || dynamic_cast<PlaceholderPage*>(page)) sceneLoadedNotify();
}

void RootScene::sceneLoadedNotify() {
  if (!m_preparedPage) return;
  clearCurrMainUISubPage();
  m_currPage = m_preparedPage;
  m_preparedPage = nullptr;
  m_currPage->setVisible(true);
  append(m_currPage);
  m_currPage->showNotify();
  setFocusItem(m_currPage);
  ComponentPool::sharedInstance()->forgetReleased();
}

void RootScene::clearCurrMainUISubPage() {
  if (!m_currPage) return;
  m_currPage->hideNotify();
  remove(m_currPage);
  while (Component* back = m_currPage->getBackUI()) {
    SystemManager::deleteGC(m_currPage);
    m_currPage = dynamic_cast<StudioWindow*>(back);
    if (!m_currPage) break;
  }
}

void RootScene::highlightFuncBar(int index) { mainparts::highlight(m_funcBar, index); }

bool RootScene::gotoEntry(EntryFromMainScene entry) {
  if (m_currEntry == entry) return false;
  m_currEntry = entry;
  updateMainFuncUI(entry != ENTRY_BATTLE && entry != ENTRY_TERRITORY);
  m_funcSelIndex = kEntries[entry].funcIndex;
  highlightFuncBar(m_funcSelIndex);
  return true;
}

bool RootScene::refuseLocked(int row, int level) {
  highlightFuncBar(m_funcSelIndex);
  std::string format;
  TableDataSearcher::searchValue(getProject(), kLockTextTable, row, kLockTextColumn, DTYPE_STRING, format);
  Toast::show(formatLockText(format, level), kLockToastSeconds, kLockToastDelay);
  return false;
}

namespace {

bool lockedFeature(mainparts::Feature feature) { return !mainparts::isEnabled(feature); }

}  // namespace

bool RootScene::gotoMainScene() {
  if (!gotoEntry(ENTRY_MAINSCENE)) return false;
  if (mainparts::shouldShowActivity()) showActivityLogined();
  mainparts::onMainSceneShowed();
  return true;
}

bool RootScene::gotoHero() { return gotoEntry(ENTRY_HERO); }
bool RootScene::gotoEquip() { return gotoEntry(ENTRY_EQUIP); }
bool RootScene::gotoSkill() { return gotoEntry(ENTRY_SKILL); }
bool RootScene::gotoFriend() { return gotoEntry(ENTRY_FRIEND); }
bool RootScene::gotoBattle() { return gotoEntry(ENTRY_BATTLE); }

bool RootScene::gotoTabbedEntry(EntryFromMainScene entry, int tab) {
  if (m_currEntry == entry) return false;
  // A pooled page opens its tab before it is shown, a new one after.
  Component* pooled = ComponentPool::sharedInstance()->getComponent(Component_Cache[entry]);
  if (TabbedPage* page = dynamic_cast<TabbedPage*>(pooled)) page->initDisplay(tab);
  gotoEntry(entry);
  if (!pooled) {
    if (TabbedPage* page = dynamic_cast<TabbedPage*>(m_currPage)) page->initDisplay(tab);
  }
  return true;
}

bool RootScene::gotoSelf(eLordTabIndex tab) { return gotoTabbedEntry(ENTRY_SELF, tab); }
bool RootScene::gotoBag(eStoreTabIndex tab) { return gotoTabbedEntry(ENTRY_BAG, tab); }

bool RootScene::gotoShop(_SHOPTABINDEX tab) {
  if (lockedFeature(mainparts::FEATURE_SHOP))
    return refuseLocked(mainparts::FEATURE_SHOP, mainparts::enabledLevel(mainparts::FEATURE_SHOP));
  if (!gotoEntry(ENTRY_SHOP)) return false;
  if (ShopTabPage* page = dynamic_cast<ShopTabPage*>(m_currPage)) page->setTab(tab);
  return true;
}

bool RootScene::gotoTerritory() {
  if (lockedFeature(mainparts::FEATURE_TERRITORY))
    return refuseLocked(mainparts::FEATURE_TERRITORY, mainparts::enabledLevel(mainparts::FEATURE_TERRITORY));
  return gotoEntry(ENTRY_TERRITORY);
}

bool RootScene::gotoAdventure(eAdventureIndex index) {
  if (lockedFeature(mainparts::FEATURE_ADVENTURE))
    return refuseLocked(mainparts::FEATURE_ADVENTURE, mainparts::enabledLevel(mainparts::FEATURE_ADVENTURE));
  if (m_currEntry == ENTRY_ADVENTURE) return false;
  m_currEntry = ENTRY_ADVENTURE;
  FormularScriptState* state = FormularUtil::defaultState();
  int ignored = 0;
  if (!state || !FormularUtil::call_table_func_va(state, kAdventureTable, kAdventureFunction,
                                                  kAdventureSignature, 0, index, &ignored)) {
    // Without the scripts' page the entry still answers: its stand-in.
    logMissingOnce(kAdventureTable);
    updateMainFuncUI(true);
  }
  m_funcSelIndex = kEntries[ENTRY_ADVENTURE].funcIndex;
  highlightFuncBar(m_funcSelIndex);
  return true;
}

bool RootScene::gotoAlliance() {
  if (lockedFeature(mainparts::FEATURE_PVP))
    return refuseLocked(mainparts::FEATURE_PVP, mainparts::enabledLevel(mainparts::FEATURE_PVP));
  if (m_currEntry == ENTRY_ALLIENCE) return false;
  m_currEntry = ENTRY_ALLIENCE;
  updateMainFuncUI(true);
  m_funcSelIndex = kEntries[ENTRY_ALLIENCE].funcIndex;
  FeedData& feed = DataCenter::sharedDataCenter()->feedDataSource.getData();
  if (feed.iFeedFlag == 1) {
    feed.iFeedFlag = 0;
    m_rootController.sendCancelTopPVPFeedFlagReq();
    mainparts::setNewFlag(m_funcBar, m_funcSelIndex, false);
  }
  // Highlighted after the mark goes (clearing it shows the plain look): a
  // jump from elsewhere (a daily task) leaves no other button lit and
  // unfocusable.
  highlightFuncBar(m_funcSelIndex);
  return true;
}

void RootScene::releaseAlliance(bool) {
  ComponentPool::sharedInstance()->releaseComponent(Component_Cache[ENTRY_ALLIENCE]);
}

// Screens over the root scene --------------------------------------------

namespace {

// Shown over `root`: a dialog shows itself, anything else becomes a pop-up.
void showOver(Component* root, Component* screen) {
  if (StudioDialog* dialog = dynamic_cast<StudioDialog*>(screen)) {
    dialog->show(root);
  } else {
    root->addPopComponent(screen);
  }
}

}  // namespace

bool RootScene::gotoLineUp() {
  Component* screen = MainPages::makeScreen(MainPages::SCREEN_LINEUP);
  if (!screen) return showStandIn(MainPages::SCREEN_LINEUP);
  if (Window* window = dynamic_cast<Window*>(screen)) window->setBackUI(this);
  SystemManager::show(screen);
  return true;
}

bool RootScene::showStandIn(MainPages::Screen screen) {
  if (screen < 0 || screen >= MainPages::SCREEN_COUNT) return false;
  logMissingOnce(kScreenClasses[screen]);
  PlaceholderPage* page = new PlaceholderPage(MainPages::screenName(screen), getWidth(), getHeight());
  page->setReturnsToBackUI(true);
  page->setHasPlayerInfo(false);
  page->sethasFuncBar(false);
  page->setBackUI(this);
  SystemManager::show(page);
  return true;
}

bool RootScene::gotoPlayInfoDetail() {
  StudioWindow* dialog = mainparts::makePlayInfoDetail();
  if (!dialog) return true;
  dialog->setPosition(getWidth() / 2 - dialog->getWidth() / 2, getHeight() / 2 - dialog->getHeight() / 2);
  showOver(this, dialog);
  return true;
}

bool RootScene::gotoActivityList() {
  Component* list = MainPages::makeScreen(MainPages::SCREEN_ACTIVITY_LIST);
  if (!list) return showStandIn(MainPages::SCREEN_ACTIVITY_LIST);
  list->setPosition((getWidth() - list->getWidth()) / 2, (getHeight() - list->getHeight()) / 2);
  if (TabbedPage* page = dynamic_cast<TabbedPage*>(list)) page->initDisplay(kActivityListTab);
  showOver(this, list);
  return true;
}

void RootScene::showActivityLogined() {
  // A stand-in is for the player who asks for the list, not for every login.
  if (m_activityShown || !MainPages::hasScreen(MainPages::SCREEN_ACTIVITY_LIST)) return;
  m_activityShown = true;
  gotoActivityList();
}

bool RootScene::gotoNpcTip(int storyId) {
  SystemManager* sys = SystemManager::getSystemInstance();
  Component* story = MainPages::makeStory(sys, kStoryPackage);
  StoryTip* tip = dynamic_cast<StoryTip*>(story);
  if (!tip || !sys) {
    if (!story) logMissingOnce("StoryScene");
    delete story;
    return true;
  }
  int count = tip->getContentCount(storyId);
  int index = GameRandom::below(count);
  if (!tip->initDisplay(storyId, index)) {
    delete story;
    return true;
  }
  tip->setShouldShowNextContentCallback([this, story](int, int) { return onShowNextContent(story); });
  sys->append(story);
  m_npcTipShowing = true;
  return true;
}

bool RootScene::onShowNextContent(Component* story) {
  if (SystemManager* sys = SystemManager::getSystemInstance()) sys->remove(story);
  addToFreshRect(0, 0, getWidth(), getHeight());
  SystemManager::deleteGC(story);
  m_npcTipShowing = false;
  return false;
}

// Secondary pages ----------------------------------------------------------

void RootScene::replaceMainUI(Component* page, PosMainUI pos, opoint point, bool, bool) {
  StudioWindow* window = dynamic_cast<StudioWindow*>(page);
  if (!window) return;
  if (m_currPage) {
    m_currPage->hideNotify();
    remove(m_currPage);
  }
  window->setBackUI(m_currPage);
  m_currPage = window;
  opoint at;
  if (pos == POS_IN_MIDDLE) {
    if (CABase* item = getBaseInLayout(kRootLayout, kPageItem)) at = opoint(item->getX(), item->getY());
  } else if (pos == POS_SELF_MAKE) {
    at = point;
  }
  window->setPosition(at.ix, at.iy);
  append(window);
  window->showNotify();
  sortSubComponent();
}

void RootScene::replaceMainUI(Component* page, PosMainUI pos) {
  replaceMainUI(page, pos, opoint(), false, false);
}

void RootScene::returnMainUI() {
  if (!m_currPage || !m_currPage->getBackUI()) return;
  StudioWindow* popped = m_currPage;
  remove(popped);
  m_currPage = dynamic_cast<StudioWindow*>(popped->getBackUI());
  if (m_currPage) {
    append(m_currPage);
    m_currPage->showNotify();
  }
  SystemManager::deleteGC(popped);
  ComponentPool::sharedInstance()->forgetReleased();
}

void RootScene::setMainUI(Component* page) {
  StudioWindow* window = dynamic_cast<StudioWindow*>(page);
  if (!window) return;
  clearCurrMainUISubPage();
  m_currPage = window;
  window->setVisible(true);
  append(window);
  window->showNotify();
  setFocusItem(window);
  ComponentPool::sharedInstance()->forgetReleased();
}

Component* RootScene::getMainUI() { return m_currPage; }

void RootScene::showBroadCast(std::vector<std::string>& lines) {
  if (lines.empty() || !m_rollMsgBar) return;
  m_rollMsgBar->setTextArray(lines);
}

// Server -----------------------------------------------------------------

void RootScene::notifyRefresh() { sendTTwentyFourRefreshInfoReq(); }

void RootScene::sendTTwentyFourRefreshInfoReq() {
  MsgEncoder e;
  e.encodeTTwentyFourRefreshInfoReq();
  ScreenKit::send<msg::TwentyFourRefresh>(e);
}

bool RootScene::execute(int msgId, void* msg) {
  return KitComponent::execute(msgId, msg) || StudioWindow::execute(msgId, msg);
}

void RootScene::parseTerritoryFriendGarrisonPush(const TerritoryClient::TGarrisonFriendCityPushRsp* push) {
  if (!push || push->iReturn != 0) return;
  DataCenter::sharedDataCenter()->territoryDataSource.updateData(push);
}

void RootScene::parseTCancelGarrisonCityPushRsp(const TerritoryClient::TCancelGarrisonCityPushRsp* push) {
  if (!push || push->iReturn != 0) return;
  DataCenter::sharedDataCenter()->territoryDataSource.updateData(push);
}

void RootScene::parseTTwentyFourRefreshInfo(const GameSvrClientProto::TTwentyFourRefreshInfoRsp* rsp) {
  if (!rsp || rsp->iReturn != 0) return;
  DataCenter* dc = DataCenter::sharedDataCenter();
  MainData& main = dc->mainCityDataSource.getData();
  main.tLoginReward = rsp->stConsLoginRewardInfo.stLoginReward;
  main.tLoginOthersReward = rsp->stConsLoginRewardInfo.stLoginOthersReward;
  dc->mainCityDataSource.notifyObservers(nullptr);
  dc->dailyTaskDataSource.updateGetInfoData(rsp->stDailyQuestInfo);
  dc->territoryDataSource.updateReward(nullptr);
  dc->territoryDataSource.updateTerritoryTwentyFourRefreshInfo(rsp->stCrossDayDynamicInfo);
  main.iNowLeftIngotBuyOtherTimes = rsp->stCrossDayDynamicInfo.iParam1;
  main.iNowIngotOtherAmount = rsp->stCrossDayDynamicInfo.iParam2;
  dc->mainCityDataSource.notifyObservers(nullptr);
  dc->giftBagDataSource.updateTGiftPacksShowMsgRsp(rsp->stGiftPacksInfo);
}

// The download folder's job runs on its own (DownloadFolderJob); these stay
// for the loaders that call a root scene.
void RootScene::asyncLoading(void*) { zelDeleteDirectory(getDownloadFolder().c_str()); }

void RootScene::asyncLoadedNotify(void*) {}

}  // namespace zelframe
