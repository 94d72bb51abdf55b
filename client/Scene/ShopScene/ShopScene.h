// The shop screen: three tabs over one content area (hiring, goods, VIP
// gifts), the player's ingots and silver, the VIP level with its progress.
// It fetches the goods and hire lists when it opens and after a
// reconnection, and the hire list again at midnight.
#pragma once
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/SceneBase.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/Util/RefreshTimer.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class GoodList;
class HiringScene;
class ImageNumber;
class Progress;
class StringItem;
class VipScene;

class ShopScene : public SceneBase,
                  public Observer,
                  public ReconnectionListener,
                  public RefreshTimerListener,
                  public ShopTabPage {
 public:
  static constexpr int kScene = 0;
  static constexpr int kHireTab = 8, kGoodsTab = 7, kVipTab = 0;

  ShopScene();
  ~ShopScene() override;

  void init();
  void setTab(int tab) override;
  void setEconomy();
  void updateSelf(void* param) override;
  bool itemActionForTab(ZelNode* node, ZelNode*);
  bool itemAction(Component* source, Component* sub) override;
  void handle(float dt) override;
  void notifyRefresh() override;
  void replayStart() override {}
  void replaySuccess() override;
  void showNotify() override;

  _SHOPTABINDEX getTab() const { return m_tab; }
  GoodList* getGoodList() const { return m_goods; }
  VipScene* getVipScene() const { return m_vip; }
  HiringScene* getHiringScene() const { return m_hiring; }
  ShopControler& getControler() { return m_controler; }
  RefreshTimer& getRefreshTimer() { return m_timer; }
  bool isGoodsLoaded() const { return m_goodsLoaded; }
  StringItem* getVipCaption() const { return m_vipCaption; }
  ImageNumber* getIngots() const { return m_ingots; }
  ImageNumber* getSilver() const { return m_silver; }

 private:
  void updateTabState();
  void showGoodList(bool show);
  void showVipScene(bool show);
  void showHiringScene(bool show);
  void initYuanbao(int amount);
  void initYingliang(unsigned amount);
  void initVipProgress();
  void clearVipProgress();
  orect contentArea();

  ScreenKit m_kit;  // first: it goes last
  ShopControler m_controler;
  RefreshTimer m_timer{0};
  _SHOPTABINDEX m_tab = SHOP_TAB_HIRE;
  VipScene* m_vip = nullptr;
  HiringScene* m_hiring = nullptr;
  GoodList* m_goods = nullptr;
  ImageNumber* m_ingots = nullptr;
  ImageNumber* m_silver = nullptr;
  CProject* m_shop = nullptr;
  CProject* m_main = nullptr;
  CProject* m_common = nullptr;
  Progress* m_vipBar = nullptr;
  ImageNumber* m_vipLevel = nullptr;
  StringItem* m_vipCaption = nullptr;
  bool m_refreshPending = true;
  bool m_goodsLoaded = false;
  int m_captionColour = static_cast<int>(0xffffffffu);
  int m_captionStroke = static_cast<int>(0xff000000u);
};

}  // namespace zelframe
