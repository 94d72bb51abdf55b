// What using an item yielded: up to eight goods slots in one or two centred
// rows, over "CommonScene.pakx" (scene 2 for fewer than five goods, 3 for
// more).
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/goods/GoodsRowParts.h"

namespace zelframe {

class CAction;
class ImageText;
class StringItem;

class GiftSceneResultItem : public StudioWindow {
 public:
  static constexpr int kSlotScene = 4;
  static constexpr int kIconBase = 0, kNameBase = 1, kCountBase = 2;
  static constexpr int kNameColourRow = 8;

  GiftSceneResultItem();
  ~GiftSceneResultItem() override;

  virtual void setIconById(int kind, int iconId);
  virtual void setIconBorder(int quality);
  // No count below the slot's minimum.
  virtual void setIconCount(int quality, int count);
  virtual void setGoodName(const char* name);
  int getMinShowCount() const { return m_minCount; }
  void setMinShowCount(int minimum) { m_minCount = minimum; }

  CAction* getIcon() const { return m_icon; }
  CAction* getBorder() const { return m_border; }
  ImageText* getCount() const { return m_count; }
  StringItem* getName() const { return m_name; }

 private:
  ScreenKit m_kit;  // first: it goes last
  GoodsRowPackages m_packages;
  CAction* m_icon = nullptr;
  CAction* m_border = nullptr;
  ImageText* m_count = nullptr;
  StringItem* m_name = nullptr;
  int m_minCount = 0;
};

class GiftSceneResult : public StudioDialog {
 public:
  static constexpr int kFewScene = 2, kManyScene = 3, kManyFrom = 5;
  static constexpr int kSlotCount = 8, kRowSlots = 4;
  static constexpr int kFirstRowBase = 18, kSecondRowBase = 19;
  static constexpr int kCloseSprites[2] = {1, 0};

  GiftSceneResult(const std::vector<TShopParaDetail>& goods, int minCount);
  ~GiftSceneResult() override;

  // Shown: the plays wait for "gift-result".
  void show(Component* parent) override;
  virtual void initDisplay(const std::vector<TShopParaDetail>& goods, int minCount);
  void setItemData(unsigned index, const TShopParaDetail& record, int minCount);
  void updateItemPosition();
  bool onClosedCallback(ZelNode* sender, ZelNode* sub);

  int getSceneIndex() const { return m_scene; }
  GiftSceneResultItem* getSlot(unsigned i) const { return i < kSlotCount ? m_slots[i] : nullptr; }

 private:
  ScreenKit m_kit;  // first: it goes last
  GiftSceneResultItem* m_slots[kSlotCount] = {};
  int m_scene = kFewScene;
};

}  // namespace zelframe
