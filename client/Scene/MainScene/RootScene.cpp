#include "client/Scene/MainScene/RootScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Scene/Util/ScrollText.h"

namespace zelframe {

const char* const Component_Cache[ENTRY_MAX_UI] = {
    "ENTRY_MAINSCENE", "ENTRY_LINEUP", "ENTRY_HERO",   "ENTRY_EQUIP",     "ENTRY_SKILL",
    "ENTRY_SELF",      "ENTRY_BAG",    "ENTRY_SET",    "ENTRY_BATTLE",    "ENTRY_ADVENTURE",
    "ENTRY_ALLIENCE",  "ENTRY_SHOP",   "ENTRY_FRIEND", "ENTRY_TERRITORY", nullptr,
};

const char* const kMainScenePackage = "Mainscene.pakx";
const char* const kStoryPackage = "Story.pakx";

namespace {
RootScene* g_rootScene = nullptr;
bool g_initialized = false;
}  // namespace

bool isShowingGuideOrStory() { return false; }

RootScene::RootScene()
    : m_dailyTaskController(MainPages::makeDailyTask()), m_giftBagController(MainPages::makeGiftBag()) {
  g_rootScene = this;
}

RootScene::~RootScene() {
  g_initialized = false;
  if (g_rootScene == this) g_rootScene = nullptr;
}

RootScene* RootScene::shareRootScene() { return g_rootScene; }

void RootScene::destroy() {
  if (g_rootScene) SystemManager::deleteGC(g_rootScene);
}

bool RootScene::isInitialized() { return g_initialized; }

void RootScene::handle(float dt) { StudioWindow::handle(dt); }
bool RootScene::keyPressed(int key) { return StudioWindow::keyPressed(key); }
void RootScene::showNotify() { StudioWindow::showNotify(); }

bool RootScene::itemAction(Component* source, Component* sub) {
  Component::itemAction(source, sub);
  return true;
}

bool RootScene::execute(int msgId, void* msg) { return StudioWindow::execute(msgId, msg); }
void RootScene::asyncLoading(void*) {}
void RootScene::asyncLoadedNotify(void*) {}
void RootScene::notifyRefresh() {}

bool RootScene::gotoMainScene() { return false; }
bool RootScene::gotoHero() { return false; }
bool RootScene::gotoEquip() { return false; }
bool RootScene::gotoSkill() { return false; }
bool RootScene::gotoSelf(eLordTabIndex) { return false; }
bool RootScene::gotoBag(eStoreTabIndex) { return false; }
bool RootScene::gotoBattle() { return false; }
bool RootScene::gotoAdventure(eAdventureIndex) { return false; }
bool RootScene::gotoAlliance() { return false; }
bool RootScene::gotoShop(_SHOPTABINDEX) { return false; }
bool RootScene::gotoFriend() { return false; }
bool RootScene::gotoTerritory() { return false; }
bool RootScene::gotoLineUp() { return true; }
bool RootScene::gotoPlayInfoDetail() { return true; }
bool RootScene::gotoActivityList() { return true; }
void RootScene::showActivityLogined() {}
bool RootScene::gotoNpcTip(int) { return true; }

void RootScene::replaceMainUI(Component*, PosMainUI, opoint, bool, bool) {}
void RootScene::replaceMainUI(Component* page, PosMainUI pos) {
  replaceMainUI(page, pos, opoint(), false, false);
}
void RootScene::returnMainUI() {}
void RootScene::setMainUI(Component*) {}
Component* RootScene::getMainUI() { return m_currPage; }
void RootScene::sceneLoadedNotify() {}
void RootScene::releaseAlliance(bool) {}
void RootScene::showBroadCast(std::vector<std::string>&) {}
void RootScene::sendTTwentyFourRefreshInfoReq() {}
std::string RootScene::getDownloadFolder() { return std::string(); }

}  // namespace zelframe
