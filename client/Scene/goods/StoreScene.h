// The player's bag, a page of the main screen with four tabs: the items
// list, the gift inbox, the gift-code exchange and the help page. Each tab's
// panel is made on its first visit and kept; only the current one is shown.
#pragma once
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class ExchangeScene;
class InboxList;
class PropsList;
class SettingScene;

class StoreScene : public SceneBase, public TabbedPage {
 public:
  static constexpr int kStoreScene = 0;
  static constexpr int kPanelBase = 0;
  // Tab sprites by tab: items, gifts, exchange, help.
  static constexpr int kTabSprites[4] = {1, 5, 6, 0};

  explicit StoreScene(eStoreTabIndex tab);
  ~StoreScene() override;
  StoreScene(const StoreScene&) = delete;
  StoreScene& operator=(const StoreScene&) = delete;

  void initDisplay(int tab) override;
  void showTabByIndex(eStoreTabIndex tab);
  void showNotify() override;

  void showItemList();
  void showGiftList();
  void showExchangeScene();
  void showHelp();

  bool tabCallbackItem(ZelNode* sender, ZelNode* sub);
  bool tabCallbackGift(ZelNode* sender, ZelNode* sub);
  bool tabCallbackExchange(ZelNode* sender, ZelNode* sub);
  bool tabCallbackHelp(ZelNode* sender, ZelNode* sub);

  eStoreTabIndex getCurrentTab() const { return m_tab; }
  PropsList* getPropsList() const { return m_items; }
  InboxList* getInboxList() const { return m_inbox; }
  ExchangeScene* getExchangeScene() const { return m_exchange; }
  SettingScene* getHelp() const { return m_help; }
  CSprite* getTabSprite(eStoreTabIndex tab);

 private:
  // Takes every panel off the scene and marks the tab's sprite.
  void leaveTabs(eStoreTabIndex next);
  void place(Component* panel);

  ScreenKit m_kit;  // first: it goes last
  eStoreTabIndex m_tab = STORE_TAB_NONE;
  PropsList* m_items = nullptr;
  InboxList* m_inbox = nullptr;
  ExchangeScene* m_exchange = nullptr;
  SettingScene* m_help = nullptr;
};

}  // namespace zelframe
