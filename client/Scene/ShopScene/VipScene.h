// The VIP tab: one row a VIP level from 1 to the highest, with the level's
// privileges and, while the server offers it, the level's gift to buy.
// Rows keep the gift's mall id and look the gift up in the shop model when
// it is bought or opened: the model's records are rebuilt on every notice.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/ShopScene/GiftSceneList.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CAction;
class CSprite;
class ImageText;
class List;
class ShopControler;
class StringItem;
struct TShopPara;

class VipItem : public StudioWindow {
 public:
  static constexpr int kGiftScene = 2, kPlainScene = 3;
  using BuyNotify = std::function<bool(int mallId)>;
  using IconNotify = std::function<void(int mallId)>;

  // A null gift: the level's privileges only.
  VipItem(TShopPara* gift, int vipLevel, bool bought);
  ~VipItem() override;

  void updateVipBuyState(bool bought);
  void init();
  void initBuyComponent();
  void initBuyBtn();
  void initItemIcon(int quality, int iconId);
  void initItemIconNum(int quality, int count);
  void initItemName(const char* name);
  void initItemDescription(const char* text);
  void setVipPrivilege(int element, int level, const char* text);
  void setBuyMoney(int price, int discount);
  // The level's privileges text (GBK), or null.
  static const char* searchVipPrivilege(int level);

  void setBuyNotify(BuyNotify notify) { m_buyNotify = std::move(notify); }
  void setClickIconNotify(IconNotify notify) { m_iconNotify = std::move(notify); }
  // The gift as the shop model holds it now, or null.
  TShopPara* getVipItemData() const;
  int getMallId() const { return m_mallId; }
  bool hasGift() const { return m_hasGift; }
  int getVipLevel() const { return m_level; }
  Component* getBuyComponent() const { return m_buyComponent; }
  CSprite* getBuyButton() const { return m_buyButton; }
  StringItem* getPrivileges() const { return m_privileges; }
  // The mark of a bought gift, or null.
  StringItem* getBoughtMark() const { return m_boughtMark; }
  StringItem* getPrice() const { return m_price; }
  StringItem* getDiscount() const { return m_discount; }
  CAction* getCurrencyMark() const { return m_currency; }

  bool itemActionForBuyEvent(ZelNode*, ZelNode*);
  bool itemActionForIcon(ZelNode*, ZelNode*);

 private:
  ScreenKit m_kit;  // first: it goes last
  CProject* m_shop = nullptr;
  CProject* m_characters = nullptr;
  int m_mallId = 0;
  bool m_hasGift = false;
  int m_level;
  // What the row shows of its gift, taken when it was made.
  int m_quality = 0, m_iconId = 0, m_units = 0, m_giftPrice = 0, m_disPrice = -1, m_currencyIcon = 0;
  std::string m_name, m_description;
  int m_nameColour, m_textColour, m_plainColour, m_struckColour, m_discountColour;
  orect m_levelRect;
  StringItem* m_nameText = nullptr;
  StringItem* m_descriptionText = nullptr;
  StringItem* m_privileges = nullptr;
  StringItem* m_boughtMark = nullptr;
  StringItem* m_price = nullptr;
  StringItem* m_discount = nullptr;
  Component* m_buyComponent = nullptr;
  CSprite* m_buyButton = nullptr;
  CAction* m_icon = nullptr;
  CAction* m_frame = nullptr;
  CAction* m_currency = nullptr;
  ImageText* m_count = nullptr;
  ImageText* m_levelNumber = nullptr;
  BuyNotify m_buyNotify;
  IconNotify m_iconNotify;
};

class VipScene : public StudioWindow, public Observer {
 public:
  explicit VipScene(const orect& area);
  ~VipScene() override;

  void setControler(ShopControler* controler) { m_controler = controler; }
  void initVipList();
  void generateVipList();
  void scrollToCurrentVipItem();
  // The gift pack's contents over the root screen; nothing for null.
  void showVipItemDetail(const TShopPara* gift);
  void updateVipItem(const TShopPara* gift);
  void updateSelf(void* param) override;
  bool onBuyEventExcute(int mallId);
  void onClickIconEvent(int mallId);
  void clearVipList();

  List* getList() const { return m_list; }
  std::vector<VipItem*>& getRows() { return m_rows; }
  GiftDialogs& getDialogs() { return m_dialogs; }

 private:
  ScreenKit m_kit;        // first: it goes last
  GiftDialogs m_dialogs;  // closed before the rows and the list go
  List* m_list = nullptr;
  std::vector<VipItem*> m_rows;
  ShopControler* m_controler = nullptr;
};

}  // namespace zelframe
