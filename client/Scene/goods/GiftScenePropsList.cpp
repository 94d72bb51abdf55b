#include "client/Scene/goods/GiftScenePropsList.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

GiftScenePropsListItem::GiftScenePropsListItem()
    : PropsListItem(kContentsRowScene, kContentsNameColourRow, kContentsDescriptionColourRow,
                    kContentsDescriptionFontBase) {}

GiftScenePropsList::GiftScenePropsList() {
  if (CProject* p = m_kit.loadPackage(goodsrow::kStorePackage)) setProject(p);
  setModuleDialog(false);
}

GiftScenePropsList::~GiftScenePropsList() {
  if (m_list) clearList();
  removeAll();
}

void GiftScenePropsList::initDisplay(const std::vector<TShopParaDetail>& goods, int itemId) {
  initDisplayOn(kContentsScene, goods, itemId);
}

void GiftScenePropsList::initDisplayOn(int scene, const std::vector<TShopParaDetail>& goods, int itemId) {
  if (!m_list) {
    loadMapScene(scene, true);
    const orect r = screenkit::layoutRect(this, kListBase);
    m_list = new List();
    m_list->initBound(r.iax, r.iay, r.getw(), r.geth());
    append(m_list);
    addToRecycleList(m_list);
    if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
      close->registerItemActionCallback(
          this, static_cast<SEL_ComponentAction>(&GiftScenePropsList::onClosedCallback));
  }
  setListItemData(goods);
  m_itemId = itemId;
}

void GiftScenePropsList::setListItemData(const std::vector<TShopParaDetail>& goods) {
  if (!m_list) return;
  std::vector<Component*>& rows = m_list->getList();
  for (size_t j = goods.size(); j < rows.size(); ++j) rows[j]->setVisible(false);
  for (size_t j = 0; j < goods.size(); ++j) setItemData(static_cast<unsigned>(j), goods[j]);
}

void GiftScenePropsList::setItemData(unsigned index, const TShopParaDetail& record) {
  if (!m_list) return;
  std::vector<Component*>& rows = m_list->getList();
  GiftScenePropsListItem* row = nullptr;
  if (index < rows.size()) {
    row = static_cast<GiftScenePropsListItem*>(rows[index]);
    row->setVisible(true);
  } else {
    row = new GiftScenePropsListItem();
    m_list->insertListItem(row, static_cast<int>(rows.size()));
  }
  const ShopSvrClientProto::TGoodsBriefInfo& info = record.tGoodsBriefInfo;
  row->setIconById(info.iGoodsType, record.iconID);
  row->setIconBorder(record.quality);
  row->setIconCount(record.quality, info.iCount);
  row->setGoodName(info.sName.c_str());
  row->setGoodDescription(info.sDesc.c_str());
}

void GiftScenePropsList::clearList() {
  if (!m_list) return;
  std::vector<Component*> rows = m_list->getList();
  m_list->removeAllListItem();
  for (Component* r : rows) delete r;
}

bool GiftScenePropsList::onClosedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

GiftScenePropsList* GiftScenePropsList::open(const std::vector<TShopParaDetail>& goods, int itemId) {
  Component* root = SystemManager::getRoot();
  if (!root) return nullptr;  // nothing to show it on
  auto* dialog = new GiftScenePropsList();
  dialog->initDisplay(goods, itemId);
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setCloseOnBackKey(true);
  dialog->setModuleDialog(false);
  dialog->show(root);
  return dialog;
}

}  // namespace zelframe
