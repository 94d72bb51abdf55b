#include "client/Scene/goods/PropsListItem.h"

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/ShopScene/ShopRowParts.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const int kRowColourTable = 0;
const int kRowColourColumn = 1;
}  // namespace

PropsListItem::PropsListItem()
    : PropsListItem(kRowScene, kNameColourRow, kDescriptionColourRow, kDescriptionFontBase) {}

PropsListItem::PropsListItem(int scene, int nameColourRow, int descriptionColourRow, int descriptionFontBase)
    : m_nameColourRow(nameColourRow),
      m_descriptionColourRow(descriptionColourRow),
      m_descriptionFontBase(descriptionFontBase) {
  m_packages.load(m_kit);
  setProject(m_packages.store);
  loadMapScene(scene, true);
  if (CSprite* use = screenkit::sceneSprite(this, kUseSprite))
    use->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&PropsListItem::onItemUsedCallback));
}

PropsListItem::~PropsListItem() {
  removeAndDelete(this, m_count);
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_border);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_description);
  removeAll();
}

int PropsListItem::tableColour(int row) const {
  int colour = 0;
  TableDataSearcher::searchValue(m_packages.store, kRowColourTable, row, kRowColourColumn, DTYPE_INT, colour);
  return colour;
}

void PropsListItem::setIconById(int kind, int iconId) {
  removeAndDelete(this, m_icon);
  if (!(m_icon = goodsrow::makeIcon(m_packages, kind, iconId))) return;
  goodsrow::centreOn(m_icon, screenkit::layoutRect(this, kIconBase));
  append(m_icon);
}

void PropsListItem::setIconBorder(int quality) {
  removeAndDelete(this, m_border);
  if (!(m_border = goodsrow::makeBorder(m_packages, quality))) return;
  goodsrow::centreOn(m_border, screenkit::layoutRect(this, kIconBase));
  m_border->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&PropsListItem::onItemShowDetailCallback));
  append(m_border);
}

void PropsListItem::setIconCount(int quality, int count) {
  removeAndDelete(this, m_count);
  if (!(m_count = goodsrow::makeCount(m_packages, quality, count))) return;
  goodsrow::anchorBottomRight(m_count, screenkit::layoutRect(this, kCountBase));
  append(m_count);
}

void PropsListItem::setGoodName(const char* name) {
  if (!m_name) {
    const orect r = screenkit::layoutRect(this, kNameBase);
    m_name = new StringItem(false);
    m_name->initBound(r.iax, r.iay, 0, 0);
    m_name->setFontHeight(r.geth());
    m_name->setMultiLine(false);
    m_name->setFrontColor(tableColour(m_nameColourRow));
    append(m_name);
  }
  // One line as wide as the text: a refilled row must not wrap a longer
  // name at the width of the one it showed before.
  shopparts::setLineText(m_name, name ? name : "");
}

void PropsListItem::setGoodDescription(const char* text) {
  const orect r = screenkit::layoutRect(this, kDescriptionBase);
  if (!m_description) {
    m_description = new StringItem(false);
    m_description->initBound(r.iax, r.iay, r.getw(), r.geth());
    m_description->setFontHeight(screenkit::layoutRect(this, m_descriptionFontBase).geth());
    m_description->setFrontColor(tableColour(m_descriptionColourRow));
    m_description->setMultiLine(true);
    append(m_description);
  }
  m_description->setString(text ? text : "", r.getw(), false);
}

void PropsListItem::setEventCallback(Component* target, SEL_PropsListItemEvent callback) {
  m_target = target;
  m_callback = callback;
}

bool PropsListItem::raise(ePropsListItemEvent event, int id) {
  if (!m_target || !m_callback) return false;
  return (m_target->*m_callback)(event, id);
}

bool PropsListItem::onItemUsedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  raise(PROPS_ITEM_USE, m_itemId);
  return true;
}

bool PropsListItem::onItemShowDetailCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  raise(PROPS_ITEM_SHOW_DETAIL, m_itemId);
  return true;
}

}  // namespace zelframe
