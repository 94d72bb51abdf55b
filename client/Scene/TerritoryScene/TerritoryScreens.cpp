#include "client/Scene/TerritoryScene/TerritoryScreens.h"

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInstant.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/util/zelLog.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Feed/TerritoryFeedScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryFightResultScene.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryMainScene.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeDialog.h"
#include "client/Scene/TerritoryScene/TerritoryFightResult.h"
#include "client/Scene/TerritoryScene/TerritoryScene.h"

namespace zelframe {

namespace {
const char* const kButtonPanelPackage = "Territory.pakx";
const int kCounterLayout = 1, kCounterElement = 0;
const int kShownElement = 7, kHiddenXElement = 8;
}  // namespace

ButtonPanel::ButtonPanel(TerritoryScene* scene) : m_scene(scene) {
  setModuleDialog(false);
  setProject(m_kit.loadPackage(kButtonPanelPackage));
  initUI();
}

ButtonPanel::~ButtonPanel() {
  remvoveAllActions();
  removeAll();
}

void ButtonPanel::initUI() {
  loadMapScene(kScene);
  m_counter = dynamic_cast<CSprite*>(getBaseInLayout(kCounterLayout, kCounterElement));
  if (m_counter) m_counter->setFocusable(false);
  if (m_scene) {
    const orect shown = screenkit::layoutRect(m_scene, kShownElement);
    const orect hidden = screenkit::layoutRect(m_scene, kHiddenXElement);
    m_shownPos = opoint(shown.iax, shown.iay);
    m_hiddenPos = opoint(hidden.iax, shown.iay);
  }
  DataCenter* d = DataCenter::sharedDataCenter();
  updatePayTaxesTimes(d ? d->territoryDataSource.getData().iLeftFreePayTaxesCount : 0);
}

void ButtonPanel::updatePayTaxesTimes(int n) {
  if (!m_counter) return;
  if (n < 1) {
    m_counter->setVisible(false);
  } else if (n < m_counter->GetActionCount()) {
    m_counter->setVisible(true);
    m_counter->SetSubIndex(n);
  }
}

void ButtonPanel::setRevenueCallback(ZelNode* target, SEL_ComponentAction callback) {
  m_revenueTarget = target;
  m_revenue = callback;
}

void ButtonPanel::show(Component* parent) {
  StudioDialog::show(parent);
  setPosition(m_hiddenPos.ix, m_hiddenPos.iy);
  setFocusable(false);
  runAction(ZCSequence::create(ZCEaseIn::create(ZCMoveTo::create(kSlideSeconds, m_shownPos), 3),
                               ZCCallFunc::create(this, callfunc_selector(ButtonPanel::callBackShow)),
                               nullptr));
}

void ButtonPanel::callBackShow() { setFocusable(true); }

void ButtonPanel::dispose() {
  if (m_going) return;
  m_going = true;
  setFocusable(false);
  runAction(ZCSequence::create(ZCEaseIn::create(ZCMoveTo::create(kSlideSeconds, m_hiddenPos), 3),
                               ZCCallFunc::create(this, callfunc_selector(ButtonPanel::callBackHide)),
                               nullptr));
}

void ButtonPanel::callBackHide() {
  setFocusable(true);
  StudioDialog::dispose();
}

bool ButtonPanel::itemAction(Component* item, Component* sender) {
  if (StudioDialog::itemAction(item, sender)) return true;
  auto* object = dynamic_cast<CABase*>(item);
  if (!object) return false;
  switch (object->GetID()) {
    case kFeedItem: showTerritoryFeed(); break;
    case kFoldItem: break;
    case kHonourItem:
      if (m_scene) m_scene->showExchangeScene();
      break;
    case kRevenueItem:
      if (m_revenueTarget && m_revenue) (m_revenueTarget->*m_revenue)(item, sender);
      break;
    default: return false;
  }
  if (m_scene) m_scene->disposeCityInfoPanel();
  dispose();
  return true;
}

void ButtonPanel::showTerritoryFeed() {
  if (TerritoryScene::entries().feed)
    TerritoryScene::entries().feed();
  else
    log("Territory", "the territory feed is not in this build");
}

}  // namespace zelframe

// The territory's screens: its page on the main screen and the result of a
// territory fight.
extern const int client_territory_screens_installed;
const int client_territory_screens_installed = [] {
  using namespace zelframe;
  MainPages::registerPage(ENTRY_TERRITORY, []() -> StudioWindow* { return new TerritoryScene(); });
  TerritoryEntries entries = TerritoryScene::entries();
  entries.attack = [](TerritoryScene* from) {
    auto* screen = new EnemyTerritoryMainScene();
    screen->setRetreatListener(from);
    screen->setBackUI(RootScene::shareRootScene());
    SystemManager::show(screen);
  };
  entries.hasEnoughMilitaryOrder = &EnemyTerritoryMainScene::hasEnoughMilitaryOrder;
  entries.feed = [] {
    SystemManager* root = SystemManager::getSystemInstance();
    if (!root) return;
    auto* feed = new TerritoryFeedScene();
    feed->setPosition((root->getWidth() - feed->getWidth()) / 2, (root->getHeight() - feed->getHeight()) / 2);
    feed->show(root);
  };
  entries.honour = [](TerritoryScene*) {
    SystemManager* root = SystemManager::getSystemInstance();
    if (!root) return;
    auto* exchange = new HonorExchangeDialog();
    exchange->placeOnScreen();
    exchange->show(root);
  };
  TerritoryScene::setEntries(entries);
  FightRegistry::setResultDialog(TERRITORY_FIGHT_TYPE, [](StageModel*) -> StudioDialog* {
    return new TerritoryFightResultScene(new TerritoryFightResultModel());
  });
  FightRegistry::setSequenceSource(TERRITORY_FIGHT_TYPE, []() -> const GameSvrClientProto::TFightSequence* {
    DataCenter* d = DataCenter::sharedDataCenter();
    return d ? &d->territoryDataSource.getData().tLastFightRsp.stFightSequence : nullptr;
  });
  FightRegistry::setResultDialog(ENEMY_TERRITORY_FIGHT_TYPE, [](StageModel*) -> StudioDialog* {
    return new EnemyTerritoryFightResultScene();
  });
  // The enemy fight replays the controller's last reply, stored in the data
  // centre only after its delay.
  FightRegistry::setSequenceSource(
      ENEMY_TERRITORY_FIGHT_TYPE, []() -> const GameSvrClientProto::TFightSequence* {
        if (EnemyTerritoryController* c = EnemyTerritoryController::live())
          return &c->lastFightReply().stFightSequence;
        DataCenter* d = DataCenter::sharedDataCenter();
        return d ? &d->enemyTerritoryDataSource.getData().tLastFightRsp.stFightSequence : nullptr;
      });
  return 1;
}();
