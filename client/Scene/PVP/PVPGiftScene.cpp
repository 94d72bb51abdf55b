#include "client/Scene/PVP/PVPGiftScene.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
PVPGiftModel* giftModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<PVPGiftModel*>(mm->getPvpGiftModel()) : nullptr;
}
}  // namespace

PVPGiftScene::PVPGiftScene(Component* target, PVPGiftItem::Notify receiveCallback,
                           PVPGiftItem::Notify exchangeCallback)
    : m_target(target), m_receive(std::move(receiveCallback)), m_exchange(std::move(exchangeCallback)) {
  if (CProject* p = m_kit.loadPackage(ladderui::kPvpPackage)) setProject(p);
  loadMapScene(kGiftScene);
  setModuleDialog(false);
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&PVPGiftScene::itemActionForBtn));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&PVPGiftScene::itemActionForBtn), kBackKey);
  init();
}

PVPGiftScene::~PVPGiftScene() {
  removeAndDelete(this, m_prestige);
  clearList();
  removeAll();
}

void PVPGiftScene::init() {
  MainModel* main = MainModel::sharedModel();
  updateHufushu(main ? static_cast<int>(main->getMainParam()->iPrestigeCount) : 0);
  uiListInit();
  updatePVPRewardList();
}

void PVPGiftScene::updateHufushu(int prestige) {
  removeAndDelete(this, m_prestige);
  const orect r = screenkit::layoutRect(this, kPrestigeBase);
  m_prestige = ladderui::lineText(std::to_string(prestige), r, kPrestigeColour);
  append(m_prestige);
}

void PVPGiftScene::uiListInit() {
  if (m_list) return;
  const orect r = screenkit::layoutRect(this, kListBase);
  m_list = new List();
  m_list->initBound(r.iax, r.iay, r.getw(), r.geth());
  append(m_list);
}

void PVPGiftScene::updatePVPRewardList() {
  if (!m_list) return;
  const orect row = screenkit::layoutRect(this, kRowBase);
  const orect list = screenkit::layoutRect(this, kListBase);
  std::vector<Component*> rows;
  auto add = [&](const std::vector<PVPGiftPara>& records, _GITF_TYPE kind,
                 const PVPGiftItem::Notify& notify) {
    int i = 0;
    for (const PVPGiftPara& r : records) {
      auto* item = new PVPGiftItem(&r, kind, this);
      item->setReceiveRewardNotify(notify);
      item->initBound(row.iax - list.iax, row.iay + row.geth() * i - list.iay, row.getw(), row.geth());
      item->init(&row, &list);
      rows.push_back(item);
      ++i;
    }
  };
  if (PVPGiftModel* model = giftModel()) {
    add(model->getPVPGiftParaList(), GIFT_TYPE_EXCHANGE_GOODS, m_exchange);
    add(model->getPVPPeriodRewardParaList(), GIFT_TYPE_PERIOD_REWARD, m_receive);
  }
  m_list->setList(List::IMPLICIT, rows);
}

void PVPGiftScene::removeReceiveReward(int goodsId, int timeStamp) {
  if (!m_list) return;
  for (Component* c : m_list->getList()) {
    auto* item = dynamic_cast<PVPGiftItem*>(c);
    const PVPGiftPara* r = item ? item->getGiftPara() : nullptr;
    if (!r || r->iGoods != goodsId || r->iTimeStamp != timeStamp) continue;
    m_list->removeListItem(item);
    SystemManager::deleteGC(item);
    return;
  }
}

bool PVPGiftScene::itemActionForBtn(ZelNode*, ZelNode*) {
  screenkit::playPress();
  Exit exit = m_exit;
  if (exit) exit();
  dispose();
  return true;
}

void PVPGiftScene::clearList() {
  if (!m_list) return;
  std::vector<Component*> rows = m_list->getList();
  m_list->removeAllListItem();
  for (Component* c : rows) SystemManager::deleteGC(c);
  removeAndDelete(this, m_list);
}

}  // namespace zelframe
