// The honour exchange, opened from the territory's side panel: the
// player's honour, the goods of the current list priced in honour, when
// the list is refreshed; buys a goods, shows a goods' details, and offers
// an early refresh for gold bars. It asks for a free list on its first
// frame, once the list went stale and after a reconnection.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeController.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeItem.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class HonorModel;
class ImageNumber;
class List;
class StringItem;
class StudioWindow;

class HonorExchangeDialog : public StudioDialog, public ReconnectionListener, public Observer {
 public:
  static constexpr int kScene = 12, kHonourScene = 13, kItemScene = 14;
  static constexpr int kRefreshSprite = 0, kCloseSprite = 1;
  static constexpr int kHonourPlace = 9, kListPlace = 11, kRefreshTimePlace = 12, kHonourNumberPlace = 1;
  static constexpr int kHonourDigits = 155, kHonourPriority = 5;
  static constexpr int kTipsScene = 7, kTipsType = 1, kTipsTable = 0, kTipsRow = 5, kTipsColumn = 1;
  static constexpr int kYesSprite = 0, kBackKey = 4, kDropBelowCentre = 5;

  HonorExchangeDialog();
  ~HonorExchangeDialog() override;

  // At x 0, a little below the middle of the screen.
  void placeOnScreen();
  void initUI();
  void updateHonorList();
  void updateHonorValue();
  void updateRefreshTime();
  void updateHonorListItemForHonorValue(int mallId);
  void honorItemNotify(E_HONOR_ITEM_NOTIFY kind, TShopPara& goods);
  void refreshExchangeList();
  bool checkIgnoteAndCharge(int price);
  bool refreshExchangeItemAction(ZelNode* button, ZelNode* dialog);

  void updateSelf(void* param) override;
  void handle(float dt) override;
  bool keyPressed(int key) override;
  bool itemAction(Component* item, Component* sender) override;
  void replayStart() override {}
  void replaySuccess() override;

  // The line under the list: when the next free list comes (UTF-8).
  static std::string refreshTimeText(int tomorrow, int hour);
  // The tips of too few gold bars (GBK): the common package's row filled
  // with the price, never through printf.
  static std::string chargeTipsText(const std::string& format, int price);
  // The question of a paid refresh (UTF-8).
  static std::string refreshQuestion(int price);

  List* goodsList() const { return m_goodsList; }
  ImageNumber* honourNumber() const { return m_honourNumber; }
  StringItem* refreshTimeLine() const { return m_refreshTimeText; }
  StudioWindow* honourWindow() const { return m_honourWindow; }
  StudioWindow* itemTemplate() const { return m_itemTemplate; }
  HonorExchangeItem* rowOf(int mallId) const;

 private:
  void clearRows();

  ScreenKit m_kit;  // first: it goes last
  HonorExchangeController m_controller;
  HonorModel* m_model = nullptr;
  CProject* m_territoryProject = nullptr;
  CProject* m_commonProject = nullptr;
  StudioWindow* m_itemTemplate = nullptr;
  StudioWindow* m_honourWindow = nullptr;
  List* m_goodsList = nullptr;
  ImageNumber* m_honourNumber = nullptr;
  StringItem* m_refreshTimeText = nullptr;
};

}  // namespace zelframe
