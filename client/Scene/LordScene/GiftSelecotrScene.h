// The jewellery gift selector over the root scene: one row per kind of
// jewel the player holds, its count on its icon, one chosen at a time, a
// piece of it given to the chosen beauty.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/LordScene/LordHaremController.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class ItemIcon;
class StringItem;

class GiftSelectorItem;
typedef void (ZelObject::*SEL_GiftSelected)(Component* row);

class GiftSelectorItem : public StudioWindow {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr const char* kShopPackage = "shop.pakx";
  static constexpr int kScene = 7;
  static constexpr int kIconItem = 0, kNameItem = 1, kMarkItem = 2, kDescItem = 3;
  static constexpr int kMarkSprite = 72, kBoxSprite = 96;

  static GiftSelectorItem* createWithGiftInfo(const GameSvrClientProto::TUserItemInfo& item);
  ~GiftSelectorItem() override;

  void setGiftInfo(const GameSvrClientProto::TUserItemInfo& item);
  void setSelected(bool selected);
  bool isSelected() const { return m_selected; }
  void registeListItemSelector(Component* target, SEL_GiftSelected selector);
  bool onSelectorClick(ZelNode* sender, ZelNode* other);

  int itemId() const { return m_itemId; }
  int count() const { return m_count; }
  StringItem* nameText() const { return m_name; }
  StringItem* descText() const { return m_desc; }
  ItemIcon* icon() const { return m_icon; }
  CSprite* mark() const { return m_mark; }
  CSprite* box() const { return m_box; }

 private:
  GiftSelectorItem();
  StringItem* rowText(int item);

  ScreenKit m_kit;  // first: it goes last
  int m_itemId = 0;
  int m_count = 0;
  bool m_selected = false;
  StringItem* m_name = nullptr;
  StringItem* m_desc = nullptr;
  ItemIcon* m_icon = nullptr;
  orect m_iconRect;
  CSprite* m_mark = nullptr;
  CSprite* m_box = nullptr;
  Component* m_target = nullptr;
  SEL_GiftSelected m_selector = nullptr;
};

class GiftSelecotrScene : public StudioDialog, public Observer, private List::RowSource {
 public:
  static constexpr const char* kPackage = "Lord.pakx";
  static constexpr int kScene = 6;
  static constexpr int kBackSprite = 0, kGiveSprite = 1, kListItem = 9;
  static constexpr int kBackKey = 4;
  static constexpr int kTextTable = 1, kTextColumn = 1, kNothingRow = 18;

  GiftSelecotrScene();
  ~GiftSelecotrScene() override;

  void initUI();
  void initGiftItems();
  // The kinds listed, one row each.
  int getItemSize() const { return static_cast<int>(m_held.size()); }
  void updateSelf(void* param) override;
  bool onBackBtnClick(ZelNode* sender, ZelNode* other);
  bool onGiveBtnClick(ZelNode* sender, ZelNode* other);
  void onGiftItemSeleted(Component* row);
  // One piece of the chosen row's kind; empty with none chosen.
  std::vector<GameSvrClientProto::TUserItemInfo> selectedGifts() const;

  // The rows in view (rows are made for those only), top first; valid
  // until the list scrolls or is rebuilt.
  const std::vector<GiftSelectorItem*>& rows() const;
  List* list() const { return m_list; }
  LordHaremController& controller() { return m_control; }

 private:
  Component* makeRow() override;
  void bindRow(Component* row, int kind) override;

  ScreenKit m_kit;  // first: it goes last
  List* m_list = nullptr;
  // Each kind of jewel held, in the items' order.
  std::vector<GameSvrClientProto::TUserItemInfo> m_held;
  int m_chosen = -1;
  mutable std::vector<GiftSelectorItem*> m_shown;
  LordHaremController m_control;
};

}  // namespace zelframe
