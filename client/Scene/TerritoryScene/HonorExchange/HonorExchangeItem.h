// One row of the honour exchange: a goods' icon with its quality border
// and count, its name, description and price in honour, and the exchange
// button (greyed once bought). Its taps go to the dialog with the row's
// own copy of the goods.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CAction;
class CProject;
class CSprite;
class ImageText;
class StringItem;
class StudioWindow;

enum E_HONOR_ITEM_NOTIFY { E_HONOR_ITEM_EXCHANGE = 1, E_HONOR_ITEM_DETAIL = 2 };

typedef void (ZelObject::*SEL_HonorItemNotify)(E_HONOR_ITEM_NOTIFY, TShopPara&);

class HonorExchangeItem : public Component {
 public:
  static constexpr int kIconElement = 0, kNameElement = 2, kDescriptionElement = 3, kPriceElement = 4;
  static constexpr int kButtonSprite = 0, kButtonFrame = 0, kBoughtFrame = 2;
  static constexpr int kHeadBorderSprite = 18, kDebrisMarkSprite = 60;
  static constexpr int kCountSpacing = -2, kCountRight = 8, kCountBottom = 12;
  static constexpr int kDescriptionLines = 3;

  // The template (not owned) gives the row's layout; the row keeps a copy
  // of the goods.
  HonorExchangeItem(StudioWindow* itemTemplate, const TShopPara& goods);
  ~HonorExchangeItem() override;
  HonorExchangeItem(const HonorExchangeItem&) = delete;
  HonorExchangeItem& operator=(const HonorExchangeItem&) = delete;

  void init();
  void setIconById(int kind, int iconId);
  void setIconBorder(int quality);
  void setIconCount(int quality, int count);
  void setName(const std::string& name);
  void setDescription(const std::string& text);
  void setHonorValue(const std::string& text);
  void updateHonorBtn(bool bought);
  // A non-focusable text at the box's place, one line or wrapped to the box.
  static StringItem* makeStringItem(const std::string& text, CABase* box, int fontHeight, int colour,
                                    bool multiLine);
  bool honorExchangeItemAction(ZelNode* sender, ZelNode* other);
  bool onGoodDetailCallback(ZelNode* sender, ZelNode* other);
  void setHonorItemNotify(Component* target, SEL_HonorItemNotify callback);

  const TShopPara& goods() const { return m_goods; }
  CAction* icon() const { return m_icon; }
  CAction* iconBorder() const { return m_iconBorder; }
  ImageText* countText() const { return m_countText; }
  StringItem* nameText() const { return m_nameText; }
  StringItem* descriptionText() const { return m_descriptionText; }
  StringItem* priceText() const { return m_priceText; }
  CSprite* exchangeButton() const { return m_exchangeButton; }

 private:
  CABase* element(int id) const;
  void own(Component* c);
  void notify(E_HONOR_ITEM_NOTIFY kind);

  ScreenKit m_kit;  // first: it goes last
  StudioWindow* m_template;
  TShopPara m_goods;
  Component* m_target = nullptr;
  SEL_HonorItemNotify m_notify = nullptr;
  CProject* m_shop = nullptr;
  CProject* m_equipment = nullptr;
  CProject* m_skill = nullptr;
  CProject* m_characters = nullptr;
  CAction* m_iconBorder = nullptr;
  CAction* m_icon = nullptr;
  ImageText* m_countText = nullptr;
  StringItem* m_nameText = nullptr;
  StringItem* m_descriptionText = nullptr;
  StringItem* m_priceText = nullptr;
  CSprite* m_exchangeButton = nullptr;
};

}  // namespace zelframe
