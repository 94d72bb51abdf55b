// The gift-pack dialog: a pack's contents as a scrolling list, its price
// with the discount, its currency, the sale countdown, a buy and a close
// button. Buying calls the opener back with the pack's mall id and closes.
// Openers keep their dialogs in a `GiftDialogs`, which closes what is
// still open when the opener goes, so no dialog calls a gone opener.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/ShopScene/ShopRowParts.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class ImageText;
class List;
class StringItem;
struct TShopPara;
struct TShopParaDetail;

class GiftSceneListItem : public StudioWindow {
 public:
  static constexpr int kScene = 5;
  GiftSceneListItem();
  ~GiftSceneListItem() override;

  void setIconById(int goodsType, int iconId);
  void setIconBorder(int quality);
  void setIconCount(int quality, int count);
  void setGoodName(const char* name);
  void setGoodDescription(const char* text);

  CAction* getIcon() const { return m_icon; }
  CSprite* getFragmentMark() const { return m_fragment; }
  StringItem* getName() const { return m_name; }

 private:
  ScreenKit m_kit;  // first: it goes last
  shopparts::IconPackages m_packages;
  CAction* m_icon = nullptr;
  CSprite* m_fragment = nullptr;
  CAction* m_frame = nullptr;
  ImageText* m_count = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_description = nullptr;
};

class GiftSceneList : public StudioDialog {
 public:
  static constexpr int kScene = 4;
  static constexpr int kBuySprite = 1, kCloseSprite = 0, kBackKey = 4;
  using BuyTarget = std::function<bool(int mallId)>;

  GiftSceneList();
  ~GiftSceneList() override;

  // A stamp of 0: the time left stands still.
  void initDisplay(const TShopPara* record, uint64_t stamp);
  void setListItemData(const std::vector<TShopParaDetail>& entries);
  void setItemData(unsigned index, const TShopParaDetail& entry);
  void setCurrencyType(int currencyIconId);
  void setTimeLeft(int secondsLeft, uint64_t stamp);
  void scheduleTimeCountDown(float dt);
  void updateTimeLeft(int secs);
  void setPrice(int price);
  void setSpecialPrice(int price, int discount);
  void setBuyGoodCallback(BuyTarget target) { m_buy = std::move(target); }
  bool onBuyGoodCallback(ZelNode*, ZelNode*);
  bool onClosedCallback(ZelNode*, ZelNode*);
  void clearList();
  // Disposes once; later calls do nothing.
  void close();
  bool isClosing() const { return m_closing; }
  // Told once, from the destructor.
  void setGoneNotify(std::function<void()> notify) { m_gone = std::move(notify); }

  int getMallId() const { return m_mallId; }
  List* getList() const { return m_list; }
  std::vector<GiftSceneListItem*>& getRows() { return m_rows; }
  StringItem* getCountdown() const { return m_countdown.text(); }
  int getCountdownWrites() const { return m_countdown.writes(); }
  const shopparts::PriceTexts& getPriceTexts() const { return m_prices; }

 private:
  void stopCountdown();
  shopparts::PriceTexts::Look priceLook() const;

  ScreenKit m_kit;  // first: it goes last
  CProject* m_shop = nullptr;
  List* m_list = nullptr;
  std::vector<GiftSceneListItem*> m_rows;
  int m_mallId = 0;
  CAction* m_currency = nullptr;
  shopparts::PriceTexts m_prices;
  shopparts::SaleCountdown m_countdown;
  int m_secondsLeft = 0;
  uint64_t m_stamp = 0;
  bool m_ticking = false;
  bool m_closing = false;
  BuyTarget m_buy;
  std::function<void()> m_gone;
};

// The gift-pack dialogs one opener has open.
class GiftDialogs {
 public:
  GiftDialogs() = default;
  ~GiftDialogs() { closeAll(); }
  GiftDialogs(const GiftDialogs&) = delete;
  GiftDialogs& operator=(const GiftDialogs&) = delete;

  void add(GiftSceneList* dialog);
  // Closes every open dialog; none calls its opener after this.
  void closeAll();
  size_t openCount() const { return m_open.size(); }

 private:
  std::vector<GiftSceneList*> m_open;
};

}  // namespace zelframe
