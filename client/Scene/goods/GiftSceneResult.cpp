#include "client/Scene/goods/GiftSceneResult.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const char* const kResultPackage = "CommonScene.pakx";
const int kResultColourTable = 0;
const int kResultColourColumn = 1;
const int kResultCentred = 1;

}  // namespace

constexpr int GiftSceneResult::kCloseSprites[2];

GiftSceneResultItem::GiftSceneResultItem() {
  m_packages.load(m_kit);
  if (CProject* p = m_kit.loadPackage(kResultPackage)) setProject(p);
  loadMapScene(kSlotScene, true);
  setFocusable(false);
}

GiftSceneResultItem::~GiftSceneResultItem() {
  removeAndDelete(this, m_count);
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_border);
  removeAndDelete(this, m_name);
  removeAll();
}

void GiftSceneResultItem::setIconById(int kind, int iconId) {
  removeAndDelete(this, m_icon);
  if (!(m_icon = goodsrow::makeIcon(m_packages, kind, iconId))) return;
  goodsrow::centreOn(m_icon, screenkit::layoutRect(this, kIconBase));
  append(m_icon);
}

void GiftSceneResultItem::setIconBorder(int quality) {
  removeAndDelete(this, m_border);
  if (!(m_border = goodsrow::makeBorder(m_packages, quality))) return;
  m_border->setFocusable(false);
  goodsrow::centreOn(m_border, screenkit::layoutRect(this, kIconBase));
  append(m_border);
}

void GiftSceneResultItem::setIconCount(int quality, int count) {
  removeAndDelete(this, m_count);
  if (count < m_minCount) return;
  if (!(m_count = goodsrow::makeCount(m_packages, quality, count))) return;
  goodsrow::anchorBottomRight(m_count, screenkit::layoutRect(this, kCountBase));
  append(m_count);
}

void GiftSceneResultItem::setGoodName(const char* name) {
  const orect r = screenkit::layoutRect(this, kNameBase);
  if (!m_name) {
    int colour = 0;
    TableDataSearcher::searchValue(m_packages.store, kResultColourTable, kNameColourRow, kResultColourColumn,
                                   DTYPE_INT, colour);
    m_name = new StringItem(false);
    m_name->initBound(r.iax, r.iay, r.getw(), r.geth());
    m_name->setFontHeight(r.geth());
    m_name->setFrontColor(colour);
    m_name->setAlign(kResultCentred);
    append(m_name);
  }
  m_name->setString(name ? name : "", r.getw(), false);
}

GiftSceneResult::GiftSceneResult(const std::vector<TShopParaDetail>& goods, int minCount) {
  m_scene = goods.size() < static_cast<size_t>(kManyFrom) ? kFewScene : kManyScene;
  if (CProject* p = m_kit.loadPackage(kResultPackage)) setProject(p);
  loadMapScene(m_scene);
  for (int id : kCloseSprites)
    if (CSprite* close = screenkit::sceneSprite(this, id))
      close->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&GiftSceneResult::onClosedCallback));
  setModuleDialog(false);
  initDisplay(goods, minCount);
}

GiftSceneResult::~GiftSceneResult() { removeAll(); }

void GiftSceneResult::show(Component* parent) {
  StudioDialog::show(parent);
  zelReachMilestone("gift-result");
}

void GiftSceneResult::initDisplay(const std::vector<TShopParaDetail>& goods, int minCount) {
  for (size_t i = goods.size(); i < static_cast<size_t>(kSlotCount); ++i)
    if (m_slots[i]) m_slots[i]->setVisible(false);
  for (size_t i = 0; i < goods.size(); ++i) setItemData(static_cast<unsigned>(i), goods[i], minCount);
  updateItemPosition();
}

void GiftSceneResult::setItemData(unsigned index, const TShopParaDetail& record, int minCount) {
  if (index >= static_cast<unsigned>(kSlotCount)) return;
  GiftSceneResultItem*& slot = m_slots[index];
  if (slot) {
    slot->setVisible(true);
  } else {
    slot = new GiftSceneResultItem();
    append(slot);
    addToRecycleList(slot);
  }
  const ShopSvrClientProto::TGoodsBriefInfo& info = record.tGoodsBriefInfo;
  slot->setIconById(info.iGoodsType, record.iconID);
  slot->setIconBorder(record.quality);
  slot->setMinShowCount(minCount);
  slot->setIconCount(record.quality, info.iCount);
  slot->setGoodName(info.sName.c_str());
}

void GiftSceneResult::updateItemPosition() {
  std::vector<GiftSceneResultItem*> shown;
  for (GiftSceneResultItem* s : m_slots)
    if (s && s->isVisible()) shown.push_back(s);
  if (shown.empty()) return;
  const int w = shown.front()->getWidth();
  for (int row = 0; row < 2; ++row) {
    const size_t from = static_cast<size_t>(row * kRowSlots);
    if (from >= shown.size()) break;
    const int count = static_cast<int>(std::min(shown.size() - from, static_cast<size_t>(kRowSlots)));
    const orect line = screenkit::layoutRect(this, row == 0 ? kFirstRowBase : kSecondRowBase);
    const int start = line.iax + (line.getw() - w * count) / 2;
    for (int k = 0; k < count; ++k)
      shown[from + static_cast<size_t>(k)]->setPosition(start + k * w, line.iay);
  }
}

bool GiftSceneResult::onClosedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

}  // namespace zelframe
