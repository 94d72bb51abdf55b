// The page of the player's own territory: asks the server for the state,
// loads behind the waiting animation, then shows the own map with the
// attack, more and help buttons and the troop counter, opens the city
// panels on a click, the side panel, and the win and silver animations.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/TerritoryScene/AbstractTerritoryScene.h"
#include "client/Scene/TerritoryScene/TerritoryListeners.h"
#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

class ACastleScene;
class CABase;
class CSprite;
class ImageText;
class StringItem;
class TerritoryController;
class TerritoryMap;
class TerritoryScene;
struct CityInfo;

// Where the enemy territory, the territory feed and the honour exchange
// come in: filled by their features; unset, the press is logged.
struct TerritoryEntries {
  std::function<void(TerritoryScene*)> attack;
  std::function<void()> feed;
  std::function<void(TerritoryScene*)> honour;
  // Whether the player holds military orders enough for an attack.
  std::function<bool()> hasEnoughMilitaryOrder;
};

class TerritoryScene : public AbstractTerritoryScene,
                       public CityClickListener,
                       public ReconnectionListener,
                       public Observer,
                       public MapEventListener,
                       public RetreatListener,
                       public AsyncLoader {
 public:
  static void setEntries(const TerritoryEntries& entries);
  static const TerritoryEntries& entries();

  TerritoryScene();
  ~TerritoryScene() override;

  void initUI() override;
  void handle(float dt) override;
  void showNotify() override;
  void hideNotify() override;

  void updateSelf(void* param) override;
  void replayStart() override;
  void replaySuccess() override;
  void notifyFightResult(bool won) override;
  void onRetreat() override;
  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;
  void onCityClick(int cityId) override;

  void receiveProgressMsgCallBack();
  void setMapPosition(int x, int y);
  // Builds what the worker may not: the map and the page's sprites.
  void buildOnMainThread();
  void disposeCityInfoPanel();
  void showCastleControlPanel(int cityId);
  void showCastleFightPanel(int cityId);
  void showCurrentClickCityPanel(int cityId);
  bool castleCancelUpgradeCallback(ZelNode* node, ZelNode* sender);
  bool garrisonDelReqCallBack(ZelNode* node, ZelNode* sender);
  static bool isAttackOpen();
  void showExchangeScene();
  void updateFightBtnTroops();
  void showMatchCost();
  StringItem* buttonText(const std::string& gbkText, CABase* style, const orect& r, int font);
  void createFullScreenSilverAnimation(int silver);
  bool callBackAttack(ZelNode* node, ZelNode* sender);
  bool callBackMore(ZelNode* node, ZelNode* sender);
  bool doRevenue(ZelNode* node, ZelNode* sender);
  bool onHelpGuide(ZelNode* node, ZelNode* sender);

  TerritoryMap* map() const { return m_map; }
  ACastleScene* cityPanel() const { return m_cityPanel; }
  CSprite* attackButton() const { return m_attackButton; }
  CABase* helpButton() const { return m_helpButton; }
  StringItem* troopText() const { return m_troopText; }
  // 出征's cost in military orders, on its button.
  StringItem* costText() const { return m_costText; }
  // The collected amount of the silver animation and what holds it.
  ImageText* silverDigits() const { return m_silverDigits; }
  CSprite* silverHolder() const { return m_silverHolder; }
  bool isLoaded() const { return m_loaded; }
  bool winAnimationPending() const { return m_showWinAnimation; }
  int64_t lastTaxQuery() const { return m_lastTaxQuery; }

 private:
  TerritoryController* m_controller = nullptr;
  TerritoryMap* m_map = nullptr;
  ACastleScene* m_cityPanel = nullptr;
  CityInfo* m_currentCity = nullptr;
  int m_clickedCityId = 0;
  int64_t m_lastTaxQuery = 0;
  bool m_refreshPending = false;
  bool m_loaded = false;
  bool m_loading = false;  // the interface is being built
  bool m_showWinAnimation = false;
  CSprite* m_attackButton = nullptr;
  CABase* m_helpButton = nullptr;
  StringItem* m_troopText = nullptr;
  StringItem* m_costText = nullptr;  // the attack button's, in its recycle list
  ImageText* m_silverDigits = nullptr;
  CSprite* m_silverHolder = nullptr;
};

}  // namespace zelframe
