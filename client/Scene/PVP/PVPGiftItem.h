// One row of the ladder's rewards dialog: an exchange goods with its price
// and exchange button, or a period reward with its receive button. The row
// keeps its own copy of the record; its button hands the copy on.
#pragma once
#include <functional>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class CAction;
class CSprite;
class ImageText;
class StringItem;
class StudioWindow;

enum _GITF_TYPE { GIFT_TYPE_PERIOD_REWARD = 0, GIFT_TYPE_EXCHANGE_GOODS = 1 };

class PVPGiftItem : public Component {
 public:
  static constexpr int kIconBase = 1, kNameBase = 2, kDescriptionBase = 3, kButtonBase = 4, kPriceBase = 5,
                       kCurrencyBase = 7, kCountBase = 17, kDescriptionFontBase = 18;
  static constexpr int kBackgroundSprite = 32, kExchangeSprite = 11, kReceiveSprite = 12,
                       kCurrencySprite = 33;
  static constexpr int kHeadBorderSprite = 18, kCountSpacing = -2;
  static constexpr int kNameColour = static_cast<int>(0xff4e4900u);
  static constexpr int kDescriptionColour = static_cast<int>(0xff68623cu);

  // Called with the row and its copy of the record.
  using Notify = std::function<void(PVPGiftItem*, const PVPGiftPara&)>;

  // A null record makes an empty row.
  PVPGiftItem(const PVPGiftPara* record, _GITF_TYPE kind, StudioWindow* dialog);
  ~PVPGiftItem() override;

  void init(const orect* row, const orect* list);
  void initGiftItemBack();
  void setGiftItemName(CABase* base, const char* name);
  void setGiftItemDescription(CABase* base, CABase* fontBase, const char* text);
  void setItemBtn(CABase* base);
  void setIconById(int type, int iconId);
  void setIconBorder(int quality);
  void setIconCount(int quality, int count);
  void setCurrencyIcon(CABase* base);
  void setCurrencyNum(CABase* base, int price);
  bool receiveRewardItemAction(ZelNode* sender, ZelNode* other);
  const PVPGiftPara* getGiftPara() const { return m_hasRecord ? &m_record : nullptr; }
  _GITF_TYPE getKind() const { return m_kind; }
  void setReceiveRewardNotify(Notify notify) { m_notify = std::move(notify); }

  CSprite* getButton() const { return m_button; }
  CAction* getIcon() const { return m_icon; }
  ImageText* getCount() const { return m_count; }
  StringItem* getName() const { return m_name; }
  StringItem* getPrice() const { return m_price; }

 private:
  orect relative(CABase* base) const;
  void own(Component* c);

  ScreenKit m_kit;  // first: it goes last
  PVPGiftPara m_record;
  bool m_hasRecord;
  _GITF_TYPE m_kind;
  StudioWindow* m_dialog;
  orect m_row, m_list;
  Notify m_notify;
  CProject* m_pvp = nullptr;
  CProject* m_characters = nullptr;
  CProject* m_packages[4] = {};
  CAction* m_background = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_description = nullptr;
  CAction* m_icon = nullptr;
  CAction* m_border = nullptr;
  ImageText* m_count = nullptr;
  CSprite* m_button = nullptr;
  CAction* m_currency = nullptr;
  StringItem* m_price = nullptr;
};

}  // namespace zelframe
