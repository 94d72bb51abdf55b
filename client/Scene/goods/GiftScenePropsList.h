// What a container item or an inbox gift holds: a list of goods rows in a
// dialog over "Store.pakx" scene 2. Rows are kept and reused when the
// dialog is filled again.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/goods/PropsListItem.h"

namespace zelframe {

class List;

class GiftScenePropsListItem : public PropsListItem {
 public:
  static constexpr int kContentsRowScene = 3;
  static constexpr int kContentsNameColourRow = 2, kContentsDescriptionColourRow = 3;
  static constexpr int kContentsDescriptionFontBase = 5;

  GiftScenePropsListItem();
};

class GiftScenePropsList : public StudioDialog {
 public:
  static constexpr int kContentsScene = 2;
  static constexpr int kListBase = 0;
  static constexpr int kCloseSprite = 0;

  GiftScenePropsList();
  ~GiftScenePropsList() override;
  GiftScenePropsList(const GiftScenePropsList&) = delete;
  GiftScenePropsList& operator=(const GiftScenePropsList&) = delete;

  virtual void initDisplay(const std::vector<TShopParaDetail>& goods, int itemId);
  void setListItemData(const std::vector<TShopParaDetail>& goods);
  void setItemData(unsigned index, const TShopParaDetail& record);
  void setItemId(int itemId) { m_itemId = itemId; }
  void clearList();
  bool onClosedCallback(ZelNode* sender, ZelNode* sub);

  // Centred on the system root, closing on the back key, not modal; null
  // without a root.
  static GiftScenePropsList* open(const std::vector<TShopParaDetail>& goods, int itemId);

  int getItemId() const { return m_itemId; }
  List* getList() const { return m_list; }

 protected:
  // initDisplay on another scene of the package laid out alike (its list
  // at layout item 0, its close button sprite 0).
  void initDisplayOn(int scene, const std::vector<TShopParaDetail>& goods, int itemId);

 private:
  ScreenKit m_kit;  // first: it goes last
  List* m_list = nullptr;
  int m_itemId = 0;
};

}  // namespace zelframe
