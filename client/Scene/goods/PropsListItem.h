// One good's row: its icon by goods kind, quality border, count, name and
// description, and its use button; the border asks for the good's detail.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/goods/GoodsRowParts.h"

namespace zelframe {

class CAction;
class ImageText;
class StringItem;

enum ePropsListItemEvent { PROPS_ITEM_SHOW_DETAIL = 0, PROPS_ITEM_USE = 1, PROPS_ITEM_RECEIVE = 2 };

typedef bool (Component::*SEL_PropsListItemEvent)(ePropsListItemEvent, int);

class PropsListItem : public StudioWindow {
 public:
  static constexpr int kRowScene = 1;
  // Layout 0 elements.
  static constexpr int kIconBase = 0, kCountBase = 1, kNameBase = 2, kDescriptionBase = 3,
                       kDescriptionFontBase = 4;
  // Layout 1 (sprites): the use button.
  static constexpr int kUseSprite = 1;
  // Rows of "Store.pakx" table 0 (column 1): the name's and description's colours.
  static constexpr int kNameColourRow = 0, kDescriptionColourRow = 1;

  PropsListItem();
  ~PropsListItem() override;
  PropsListItem(const PropsListItem&) = delete;
  PropsListItem& operator=(const PropsListItem&) = delete;

  virtual void setItemId(int itemId) { m_itemId = itemId; }
  virtual void setIconById(int iconId) { setIconById(4, iconId); }
  virtual void setIconById(int kind, int iconId);
  virtual void setIconBorder(int quality);
  virtual void setIconCount(int quality, int count);
  virtual void setGoodName(const char* name);
  virtual void setGoodDescription(const char* text);
  virtual void setEventCallback(Component* target, SEL_PropsListItemEvent callback);

  bool onItemUsedCallback(ZelNode* sender, ZelNode* sub);
  bool onItemShowDetailCallback(ZelNode* sender, ZelNode* sub);

  int getItemId() const { return m_itemId; }
  CAction* getIcon() const { return m_icon; }
  CAction* getBorder() const { return m_border; }
  ImageText* getCount() const { return m_count; }
  StringItem* getName() const { return m_name; }
  StringItem* getDescription() const { return m_description; }

 protected:
  // A row of another scene of the package, its texts coloured by other
  // rows of table 0 and its description's font from another element.
  PropsListItem(int scene, int nameColourRow, int descriptionColourRow, int descriptionFontBase);
  // Calls the target with the event and id; false without a target.
  bool raise(ePropsListItemEvent event, int id);
  int tableColour(int row) const;

  ScreenKit m_kit;  // first: it goes last
  GoodsRowPackages m_packages;
  int m_itemId = 0;
  CAction* m_icon = nullptr;
  CAction* m_border = nullptr;
  ImageText* m_count = nullptr;
  StringItem* m_name = nullptr;
  StringItem* m_description = nullptr;
  Component* m_target = nullptr;
  SEL_PropsListItemEvent m_callback = nullptr;
  int m_nameColourRow = kNameColourRow;
  int m_descriptionColourRow = kDescriptionColourRow;
  int m_descriptionFontBase = kDescriptionFontBase;
};

}  // namespace zelframe
