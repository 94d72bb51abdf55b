#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeDialog.h"

#include <map>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Heros/DetailSceneCreator.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ImageNumber.h"

namespace zelframe {

namespace {

const char* const kHonourPackage = "Territory.pakx";
const char* const kHonourCommonPackage = "CommonScene.pakx";
const size_t kHonourTipsMax = 255;

int honourDialogUserInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

int honourIngots() {
  MainModel* main = MainModel::sharedModel();
  return main ? main->getMainParam()->ingotLeftAmount : 0;
}

}  // namespace

std::string HonorExchangeDialog::refreshTimeText(int tomorrow, int hour) {
  return std::string("下次刷新时间:") + (tomorrow != 0 ? "明天" : "今天") + std::to_string(hour) + "点";
}

std::string HonorExchangeDialog::chargeTipsText(const std::string& format, int price) {
  return screenkit::formatText(format, {price}, kHonourTipsMax);
}

std::string HonorExchangeDialog::refreshQuestion(int price) {
  return "本次刷新需花费" + std::to_string(price) + "金条，继续吗？";
}

HonorExchangeDialog::HonorExchangeDialog() {
  m_model = HonorModel::sharedModel();
  m_kit.listenReconnection(this);
  m_kit.observeModel<HonorModel>(this);
  m_territoryProject = m_kit.loadPackage(kHonourPackage);
  m_commonProject = m_kit.loadPackage(kHonourCommonPackage);
  setProject(m_territoryProject);
  loadMapScene(kScene);
  initUI();
  setModuleDialog(false);
  if (m_model) {
    m_model->setListRequested(true);
    m_model->setFreeRefresh(true);
  }
}

HonorExchangeDialog::~HonorExchangeDialog() {
  clearRows();
  if (m_honourWindow) removeAndDelete(m_honourWindow, m_honourNumber);
  removeAndDelete(this, m_honourWindow);
  removeAndDelete(this, m_refreshTimeText);
  delete m_itemTemplate;
  m_itemTemplate = nullptr;
  removeAll();
}

void HonorExchangeDialog::placeOnScreen() {
  SystemManager* root = SystemManager::getSystemInstance();
  if (root) setPosition(0, (root->getHeight() - getHeight()) / 2 + kDropBelowCentre);
}

void HonorExchangeDialog::initUI() {
  m_itemTemplate = new StudioWindow();
  m_itemTemplate->setProject(m_territoryProject);
  m_itemTemplate->loadMapScene(kItemScene);
  m_itemTemplate->setVisible(false);
  m_honourWindow = new StudioWindow();
  m_honourWindow->setProject(m_territoryProject);
  m_honourWindow->setShowPriority(kHonourPriority);
  m_honourWindow->loadMapScene(kHonourScene);
  m_honourWindow->setFocusable(false);
  const orect place = screenkit::layoutRect(this, kHonourPlace);
  m_honourWindow->setPosition(place.iax + (place.getw() - m_honourWindow->getWidth()) / 2,
                              place.iay + (place.geth() - m_honourWindow->getHeight()) / 2);
  append(m_honourWindow);
}

void HonorExchangeDialog::clearRows() {
  if (!m_goodsList) return;
  std::vector<Component*> rows = m_goodsList->getList();
  m_goodsList->removeAllListItem();
  for (Component* row : rows) delete row;
  removeAndDelete(this, m_goodsList);
}

void HonorExchangeDialog::updateHonorList() {
  clearRows();
  if (!m_model) return;
  std::vector<Component*> rows;
  for (const TShopPara& goods : m_model->goods()) {
    auto* row = new HonorExchangeItem(m_itemTemplate, goods);
    row->setHonorItemNotify(this, static_cast<SEL_HonorItemNotify>(&HonorExchangeDialog::honorItemNotify));
    rows.push_back(row);
  }
  const orect r = screenkit::layoutRect(this, kListPlace);
  m_goodsList = new List();
  m_goodsList->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_goodsList->setScrollBarWidth(0);
  // No bar on this list alone: the shared bar renderer stays as it is.
  m_goodsList->setHideScrollBar(true);
  m_goodsList->setList(0, rows);
  append(m_goodsList);
}

void HonorExchangeDialog::updateHonorValue() {
  if (!m_honourWindow) return;
  removeAndDelete(m_honourWindow, m_honourNumber);
  m_honourNumber = new ImageNumber();
  m_honourNumber->setNumberComp(m_model ? m_model->honour() : 0, m_territoryProject, kHonourDigits, true);
  const orect place = screenkit::layoutRect(m_honourWindow, kHonourNumberPlace);
  m_honourNumber->setPosition(place.iax + (place.getw() - m_honourNumber->getWidth()) / 2,
                              place.iay + (place.geth() - m_honourNumber->getHeight()) / 2);
  m_honourWindow->append(m_honourNumber);
}

void HonorExchangeDialog::updateRefreshTime() {
  removeAndDelete(this, m_refreshTimeText);
  CABase* e = getBaseInLayout(0, kRefreshTimePlace);
  if (!e) return;
  const int font = honourDialogUserInt(e, 0, e->getHeight());
  m_refreshTimeText = new StringItem(false);
  m_refreshTimeText->setFocusable(false);
  m_refreshTimeText->setFrontColor(honourDialogUserInt(e, 1, -1));
  m_refreshTimeText->setFontHeight(font);
  m_refreshTimeText->setMultiLine(false);
  m_refreshTimeText->setString(screenkit::gbk(refreshTimeText(m_model ? m_model->refreshTomorrow() : 0,
                                                              m_model ? m_model->refreshHour() : 0))
                                   .c_str());
  m_refreshTimeText->setAlign(1);
  m_refreshTimeText->setWidth(e->getWidth());
  m_refreshTimeText->setPosition(e->getX(), e->getY() + (e->getHeight() - font) / 2);
  append(m_refreshTimeText);
}

HonorExchangeItem* HonorExchangeDialog::rowOf(int mallId) const {
  if (!m_goodsList) return nullptr;
  for (Component* c : m_goodsList->getList()) {
    auto* row = static_cast<HonorExchangeItem*>(c);
    if (row->goods().shopItemsInfo.iMallID == mallId) return row;
  }
  return nullptr;
}

void HonorExchangeDialog::updateHonorListItemForHonorValue(int mallId) {
  if (!m_goodsList || !m_model) return;
  for (Component* c : m_goodsList->getList()) {
    auto* row = static_cast<HonorExchangeItem*>(c);
    if (row->goods().shopItemsInfo.iMallID == mallId) row->updateHonorBtn(m_model->isBoughtMallID(mallId));
  }
}

void HonorExchangeDialog::honorItemNotify(E_HONOR_ITEM_NOTIFY kind, TShopPara& goods) {
  const GameSvrClientProto::TShopGoodsInfo& info = goods.shopItemsInfo;
  if (kind == E_HONOR_ITEM_DETAIL) {
    DetailSceneCreator::showDetailScene2(info.iGoods, info.iGoodsType);
    return;
  }
  if (kind != E_HONOR_ITEM_EXCHANGE || !m_model) return;
  if (m_model->isBoughtMallID(info.iMallID)) {
    screenkit::toast("该物品已兑换");
  } else if (m_model->honour() < info.iPrice) {
    screenkit::toast("主公，荣誉值不足");
  } else {
    // Its price in honour for its lot, as the row shows them.
    std::map<std::string, long long> moves;
    moves["honour"] -= info.iPrice;
    addGoodsMoves(moves, info.iGoodsType, info.iGoods, info.iNum);
    Promise promise(HonorExchangeController::kBoughtMilestone);
    for (const auto& m : moves) promise.movesBy(m.first, m.second);
    promise.log();
    HonorExchangeController::sendHonorExchange(info.iMallID, info.iNum);
  }
}

void HonorExchangeDialog::refreshExchangeList() {
  const int price = m_model ? m_model->refreshPrice() : 0;
  if (!checkIgnoteAndCharge(price)) return;
  DialogUtil::showYesAndNoDialog(
      screenkit::gbk(refreshQuestion(price)).c_str(), this,
      static_cast<SEL_DialogCallback>(&HonorExchangeDialog::refreshExchangeItemAction), true, false);
}

bool HonorExchangeDialog::checkIgnoteAndCharge(int price) {
  if (honourIngots() >= price) return true;
  std::string format;
  if (m_commonProject)
    TableDataSearcher::searchValue(m_commonProject, kTipsTable, kTipsRow, kTipsColumn, DTYPE_STRING, format);
  DialogUtil::showPayTipsDialog(chargeTipsText(format, price).c_str(), m_commonProject, this, this,
                                kTipsType);
  return false;
}

bool HonorExchangeDialog::refreshExchangeItemAction(ZelNode* button, ZelNode*) {
  auto* sprite = dynamic_cast<CSprite*>(button);
  if (!sprite || sprite->GetID() != kYesSprite || !m_model) return false;
  m_model->setFreeRefresh(false);
  m_model->setListRequested(true);
  return true;
}

void HonorExchangeDialog::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return;
  if (p->id == HonorModel::kNotifyList) {
    updateHonorList();
    updateHonorValue();
    updateRefreshTime();
    zelReachMilestone("honour-list");
  } else if (p->id == HonorModel::kNotifyHonour) {
    screenkit::toast("兑换成功");
    updateHonorValue();
    updateHonorListItemForHonorValue(m_model ? m_model->lastBoughtMallId() : -1);
  }
}

void HonorExchangeDialog::handle(float dt) {
  StudioDialog::handle(dt);
  if (!m_model || !m_model->listRequested()) return;
  m_model->setListRequested(false);
  HonorExchangeController::sendHonorList(m_model->freeRefresh());
}

bool HonorExchangeDialog::keyPressed(int key) {
  if (!StudioDialog::keyPressed(key) && key == kBackKey) dispose();
  return true;
}

bool HonorExchangeDialog::itemAction(Component* item, Component* sender) {
  if (StudioDialog::itemAction(item, sender)) return true;
  auto* sprite = dynamic_cast<CSprite*>(item);
  if (!sprite) return false;
  if (sender == this) {
    if (sprite->GetID() == kRefreshSprite) {
      screenkit::playPress();
      refreshExchangeList();
      return true;
    }
    if (sprite->GetID() == kCloseSprite) {
      screenkit::playPress();
      dispose();
      return true;
    }
    return false;
  }
  auto* tips = dynamic_cast<StudioDialog*>(sender);
  CScene* scene = tips ? tips->getScene() : nullptr;
  if (scene && scene->GetID() == kTipsScene && m_commonProject && tips->getProject() == m_commonProject) {
    // There is no recharge page to go to: every button closes the tips.
    tips->dispose();
    return true;
  }
  return false;
}

void HonorExchangeDialog::replaySuccess() {
  if (!m_model) return;
  m_model->setListRequested(true);
  // A refresh left over from before the break is not paid for again.
  m_model->setFreeRefresh(true);
}

}  // namespace zelframe
