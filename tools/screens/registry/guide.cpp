// The tutorial's screens: a tutorial step with its mask over a screen, the
// pages the demo player meets and the territory tutorial's first over the
// screens they stand on (their holes over the controls their tips name),
// and the last frame of a feature's unlock animation over the main screen.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/TerritoryScene/TerritoryMap.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

// Stands for the screen under the page: a plain field in one colour.
const int kUnderColour = static_cast<int>(0xFF4E7A3Cu);
// Page 0 fades in for 0.3 s.
const int kStepFrames = 15;
// The unlock animation's last key starts after 8 of its 30 frames; the frame
// read back is within it.
const int kUnlockFrames = 20;
const int kShopLockLevel = 3, kShopOpenLevel = 4;

// The screen under the tutorial page, adopted first so that the system
// object runs it as its screen.
struct Field : Component {
  Field() {
    setSize(screens::kScreenW, screens::kScreenH);
    setBackColor(kUnderColour);
  }
  ~Field() override {
    std::vector<Component*> left = getChildren();
    for (Component* c : left) {
      remove(c);
      delete c;
    }
  }
};

Component* makeUnder(screens::Stage& s) {
  Component* under = new Field();
  s.adopt(under);
  return under;
}

void setLordLevel(int level) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iLevel = level;
  dc->mainCityDataSource.notifyObservers(nullptr);
}

// Page `page` of the tutorial over the screen `open` shows from the main
// city, the tutorial's own triggers held back so that only this page shows.
template <class Open>
void showPageOver(screens::Stage& s, int page, Open open) {
  GuideCenter::sharedInstance()->setGuideEnabled(false);
  s.onTeardown([] { GuideCenter::sharedInstance()->setGuideEnabled(true); });
  RootScene* root = screens::showRootScene(s);
  open(root);
  // No server answers what the screen asks for: no busy indicator over it.
  WaitingAnimation::notifyDispose();
  GuideScene* guide = new GuideScene(&s.system(), page);
  s.system().append(guide);
  s.system().setFocusItem(guide);
  guide->showNotify();
}

// The territory tutorial's page over the territory page of a player who
// holds no city yet, its map scrolled where the tutorial scrolls it.
const int kTutorialMapX = 260, kTutorialMapY = 391;
void showTerritoryPage(screens::Stage& s, int page) {
  GuideCenter::sharedInstance()->setGuideEnabled(false);
  s.onTeardown([] { GuideCenter::sharedInstance()->setGuideEnabled(true); });
  auto* territory = new TerritoryScene();
  territory->setSize(screens::kScreenW, screens::kScreenH);
  s.adopt(territory);
  territory->initUI();
  territory->asyncLoadedNotify(nullptr);
  if (TerritoryMap* map = territory->map()) map->setViewWindowPos(kTutorialMapX, kTutorialMapY);
  GuideScene* guide = new GuideScene(&s.system(), page);
  s.system().append(guide);
  s.system().setFocusItem(guide);
  guide->showNotify();
}

const bool registered[] = {
    screens::registerScreen(
        "guide-territory", [](screens::Stage& s) { showTerritoryPage(s, 47); }, kStepFrames),
    // The next capture's page only tells: any border city may be the next.
    screens::registerScreen(
        "guide-territory-next", [](screens::Stage& s) { showTerritoryPage(s, 55); }, kStepFrames),
    screens::registerScreen(
        "guide-lord-page",
        [](screens::Stage& s) { showPageOver(s, 24, [](RootScene* r) { r->gotoSelf(LORD_TAB_INFO); }); },
        kStepFrames),
    screens::registerScreen(
        "guide-lord-positions",
        [](screens::Stage& s) { showPageOver(s, 43, [](RootScene* r) { r->gotoSelf(LORD_TAB_POSITION); }); },
        kStepFrames),
    screens::registerScreen(
        "guide-equipment",
        [](screens::Stage& s) { showPageOver(s, 31, [](RootScene* r) { r->gotoEquip(); }); }, kStepFrames),
    screens::registerScreen(
        "guide-main-forage", [](screens::Stage& s) { showPageOver(s, 28, [](RootScene*) {}); }, kStepFrames),
    // A page that only tells: a tap anywhere goes on, as it says.
    screens::registerScreen(
        "guide-main-end", [](screens::Stage& s) { showPageOver(s, 22, [](RootScene*) {}); }, kStepFrames),
    screens::registerScreen(
        "guide-main-lord", [](screens::Stage& s) { showPageOver(s, 23, [](RootScene*) {}); }, kStepFrames),
    screens::registerScreen(
        "tutorial-step",
        [](screens::Stage& s) {
          makeUnder(s);
          GuideScene* page = new GuideScene(&s.system(), 0);
          s.system().append(page);
          s.system().setFocusItem(page);
          page->showNotify();
        },
        kStepFrames),
    // The shop opening over the root scene it belongs to: the tutorial
    // controller plays it on the root scene, next to the function bar's
    // shop item.
    screens::registerScreen(
        "unlock-animation",
        [](screens::Stage& s) {
          screens::showRootScene(s);
          GuideCenter* guide = GuideCenter::shareInstance();
          ModelManager::sharedInstance();
          setLordLevel(kShopLockLevel);
          guide->updateShopButtonEnabled();
          setLordLevel(kShopOpenLevel);
          guide->updateShopButtonEnabled();
        },
        kUnlockFrames),
};

}  // namespace
