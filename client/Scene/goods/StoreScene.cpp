#include "client/Scene/goods/StoreScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Scene/goods/ExchangeScene.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "client/Scene/goods/GiftScenePropsList.h"
#include "client/Scene/goods/GoodsRowParts.h"
#include "client/Scene/goods/Inbox/InboxList.h"
#include "client/Scene/goods/PropsList.h"

namespace zelframe {

constexpr int StoreScene::kTabSprites[4];

namespace {
const int kStorePriority = -1;
const int kTabChosen = 1, kTabOther = 0;
}  // namespace

StoreScene::StoreScene(eStoreTabIndex tab) {
  if (CProject* p = m_kit.loadPackage(goodsrow::kStorePackage)) setProject(p);
  loadMapScene(kStoreScene);
  initDisplay(tab);
  const SEL_ComponentAction callbacks[4] = {
      static_cast<SEL_ComponentAction>(&StoreScene::tabCallbackItem),
      static_cast<SEL_ComponentAction>(&StoreScene::tabCallbackGift),
      static_cast<SEL_ComponentAction>(&StoreScene::tabCallbackExchange),
      static_cast<SEL_ComponentAction>(&StoreScene::tabCallbackHelp)};
  for (int i = 0; i < 4; ++i)
    if (CSprite* s = screenkit::sceneSprite(this, kTabSprites[i]))
      s->registerItemActionCallback(this, callbacks[i]);
  setShowPriority(kStorePriority);
}

StoreScene::~StoreScene() {
  removeAndDelete(this, m_items);
  removeAndDelete(this, m_inbox);
  removeAndDelete(this, m_exchange);
  removeAndDelete(this, m_help);
  removeAll();
}

CSprite* StoreScene::getTabSprite(eStoreTabIndex tab) {
  return tab >= STORE_TAB_ITEMS && tab <= STORE_TAB_HELP ? screenkit::sceneSprite(this, kTabSprites[tab])
                                                         : nullptr;
}

void StoreScene::initDisplay(int tab) {
  showTabByIndex(static_cast<eStoreTabIndex>(tab));
  // A dialog left open on the store goes whenever a tab is opened from
  // outside or the store is shown again: its own and the store's goods
  // dialogs, which open on the system root.
  for (int i = getPopComponentsCount() - 1; i >= 0; --i)
    if (auto* dialog = dynamic_cast<StudioDialog*>(getPopComponent(i))) dialog->dispose();
  Component* root = SystemManager::getRoot();
  for (int i = root ? root->getPopComponentsCount() - 1 : -1; i >= 0; --i) {
    Component* pop = root->getPopComponent(i);
    if (dynamic_cast<GiftScenePropsList*>(pop) || dynamic_cast<GiftSceneResult*>(pop))
      static_cast<StudioDialog*>(pop)->dispose();
  }
}

void StoreScene::showTabByIndex(eStoreTabIndex tab) {
  switch (tab) {
    case STORE_TAB_ITEMS: showItemList(); break;
    case STORE_TAB_GIFTS: showGiftList(); break;
    case STORE_TAB_EXCHANGE: showExchangeScene(); break;
    case STORE_TAB_HELP: showHelp(); break;
    default: break;
  }
}

void StoreScene::showNotify() {
  SceneBase::showNotify();
  initDisplay(m_tab);
  zelReachMilestone("store-shown");
}

void StoreScene::leaveTabs(eStoreTabIndex next) {
  for (Component* panel : {static_cast<Component*>(m_items), static_cast<Component*>(m_inbox),
                           static_cast<Component*>(m_exchange), static_cast<Component*>(m_help)})
    if (panel && getComponentIndexOf(panel) >= 0) remove(panel);
  if (m_exchange && next != STORE_TAB_EXCHANGE) m_exchange->hideNotify();
  for (int i = STORE_TAB_ITEMS; i <= STORE_TAB_HELP; ++i) {
    CSprite* s = getTabSprite(static_cast<eStoreTabIndex>(i));
    if (!s) continue;
    s->SetSubIndex(i == next ? kTabChosen : kTabOther);
    s->setFocusable(i != next);
  }
}

void StoreScene::place(Component* panel) {
  const orect r = screenkit::layoutRect(this, kPanelBase);
  panel->setPosition(r.iax, r.iay);
  panel->setSize(r.getw(), r.geth());
}

void StoreScene::showItemList() {
  leaveTabs(STORE_TAB_ITEMS);
  if (!m_items) {
    m_items = new PropsList();
    place(m_items);
    m_items->initDisplay(true);
  } else {
    m_items->initDisplay(true);
  }
  m_tab = STORE_TAB_ITEMS;
  append(m_items);
}

void StoreScene::showGiftList() {
  leaveTabs(STORE_TAB_GIFTS);
  if (!m_inbox) {
    m_inbox = new InboxList();
    place(m_inbox);
  } else {
    m_inbox->updateTime();
  }
  m_tab = STORE_TAB_GIFTS;
  append(m_inbox);
}

void StoreScene::showExchangeScene() {
  leaveTabs(STORE_TAB_EXCHANGE);
  if (!m_exchange) {
    m_exchange = new ExchangeScene();
    place(m_exchange);
    const orect r = screenkit::layoutRect(this, kPanelBase);
    m_exchange->initWebItem(getX() + r.iax, getY() + r.iay);
  }
  m_tab = STORE_TAB_EXCHANGE;
  append(m_exchange);
  m_exchange->showNotifyInit();
}

void StoreScene::showHelp() {
  leaveTabs(STORE_TAB_HELP);
  if (!m_help) {
    m_help = new SettingScene();
    place(m_help);
  }
  m_tab = STORE_TAB_HELP;
  append(m_help);
}

bool StoreScene::tabCallbackItem(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showItemList();
  return true;
}

bool StoreScene::tabCallbackGift(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showGiftList();
  return true;
}

bool StoreScene::tabCallbackExchange(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showExchangeScene();
  return true;
}

bool StoreScene::tabCallbackHelp(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showHelp();
  return true;
}

}  // namespace zelframe
