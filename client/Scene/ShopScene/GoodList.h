// The goods tab's list: one row a good of the shop model, in the server's
// order, re-filled on every notice of the model. A row shows its icon with
// frame and count, name, description, owned count, price with discount,
// currency, the sale countdown and a buy button; its frame asks for a
// pack's contents.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/ShopScene/ShopRowParts.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class ImageText;
class ShopControler;
class StringItem;
struct TShopPara;

enum eGoodListItemEvent { GOOD_LIST_ITEM_DETAIL = 0, GOOD_LIST_ITEM_BUY = 1 };

class GoodListItem : public StudioWindow {
 public:
  static constexpr int kScene = 1;
  static constexpr int kBuySprite = 1;
  using EventTarget = std::function<bool(eGoodListItemEvent, int mallId)>;

  explicit GoodListItem(ShopControler* controler);
  ~GoodListItem() override;

  void setMallId(int mallId) { m_mallId = mallId; }
  void setIconById(int goodsType, int iconId);
  void setIconBorder(int quality);
  void setIconCount(int quality, int count);
  void setCurrencyType(int currencyIconId);
  void setCount(int owned);
  void setGoodName(const char* name);
  void setGoodDescription(const char* text);
  void setTimeLeft(int secondsLeft, uint64_t stamp);
  void setPrice(int price);
  void setSpecialPrice(int price, int discount);
  void setEventCallback(EventTarget target) { m_target = std::move(target); }

  bool onBuyGoodCallback(ZelNode*, ZelNode*);
  bool onGoodDetailCallback(ZelNode*, ZelNode*);
  void scheduleTimeCountDown(float dt);
  void updateTimeLeft(int secs);

  int getMallId() const { return m_mallId; }
  CAction* getIcon() const { return m_icon; }
  CAction* getCurrencyMark() const { return m_currency; }
  CAction* getFrame() const { return m_frame; }
  StringItem* getCountdown() const { return m_countdown.text(); }
  StringItem* getName() const { return m_name; }
  StringItem* getOwned() const { return m_owned; }
  int getCountdownWrites() const { return m_countdown.writes(); }
  bool isTicking() const { return m_ticking; }
  const shopparts::PriceTexts& getPriceTexts() const { return m_prices; }

 private:
  void stopCountdown();
  shopparts::PriceTexts::Look priceLook();

  ScreenKit m_kit;  // first: it goes last
  ShopControler* m_controler;
  shopparts::IconPackages m_packages;
  CAction* m_icon = nullptr;
  CAction* m_currency = nullptr;
  CAction* m_frame = nullptr;
  ImageText* m_count = nullptr;
  StringItem* m_owned = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_description = nullptr;
  shopparts::SaleCountdown m_countdown;
  shopparts::PriceTexts m_prices;
  int m_mallId = 0;
  EventTarget m_target;
  int m_secondsLeft = 0;
  uint64_t m_stamp = 0;
  bool m_ticking = false;
};

class GoodList : public List, public Observer {
 public:
  explicit GoodList(ShopControler* controler);
  ~GoodList() override;

  void initDisplay(bool toTop);
  void updateSelf(void* param) override;
  void setListItemData(const std::vector<TShopPara>& goods, uint64_t stamp);
  void setItemData(unsigned index, const TShopPara& good, uint64_t stamp);
  bool goodListItemEventCallback(eGoodListItemEvent event, int mallId);
  void clearList();

  std::vector<GoodListItem*>& getRows() { return m_rows; }

 private:
  ScreenKit m_kit;  // first: it goes last
  ShopControler* m_controler;
  std::vector<GoodListItem*> m_rows;
};

}  // namespace zelframe
