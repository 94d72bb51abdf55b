#include "client/Scene/GiftBag/GiftBagScene.h"

#include <string>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Protocol/GameEnum.h"
#include "client/Scene/GiftBag/GiftBagController.h"
#include "client/Scene/GiftBag/model/GiftBagModel.h"
#include "client/Scene/Heros/DetailSceneCreator.h"
#include "client/Scene/Icon/IconBuilder.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/ShopGoodsIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kGiftBagDigits = "0123456789";
const int kGiftBagDigitSpacing = -4;

GiftBagModel* giftModel() { return GiftBagModel::sharedModel(); }

void giftBagAdopt(StudioWindow* window, Component* c) {
  if (!c) return;
  window->append(c);
  window->addToRecycleList(c);
}

// A list's pack rows of one model list: the unclaimed packs in key order.
void giftBagPackRows(std::vector<GiftBagListUIData>& rows, const std::vector<GiftBagListRewardData>& packs,
                     int tab) {
  for (const GiftBagListRewardData& p : packs) {
    if (p.iStatus != 0) continue;
    GiftBagListUIData row;
    row.iRowKind = 1;
    row.iTab = tab;
    row.iType = p.iType;
    row.iKey = p.iKey;
    row.iStatus = p.iStatus;
    row.vDetails = p.vDetails;
    row.stRewardBag = p.stRewardBag;
    rows.push_back(row);
  }
}

GiftBagListUIData giftBagHeader(int tab) {
  GiftBagListUIData row;
  row.iRowKind = 0;
  row.iTab = tab;
  return row;
}

}  // namespace

// --- SingleRewardItem -------------------------------------------------------

SingleRewardItem::SingleRewardItem(const TShopParaDetail& detail, const GameSvrClientProto::TRewardBag* bag)
    : m_detail(detail), m_bag(bag) {
  if (CProject* p = m_kit.loadPackage(GiftBagScene::kPackage)) setProject(p);
  loadMapScene(kScene);
  initUI();
}

SingleRewardItem::~SingleRewardItem() { removeAll(); }

void SingleRewardItem::initUI() {
  setIcon();
  CABase* place = getBaseInLayout(0, kNameItem);
  const orect r = screenkit::layoutRect(this, kNameItem);
  StringItem* name = new StringItem(false);
  name->setFontHeight(kNameFont);
  name->setFrontColor(place ? place->getUserDefinedInt(kNameColourUser) : 0);
  name->setClipRectSetting(false);
  name->setMultiLine(false);
  name->setWidth(r.getw());
  name->setAlign(1);
  name->setFocusable(false);
  name->setPosition(r.iax, r.iay);
  name->setString(m_detail.tGoodsBriefInfo.sName.c_str());
  giftBagAdopt(this, name);
  registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&SingleRewardItem::iconCallBack));
}

void SingleRewardItem::setIcon() {
  const int kind = m_detail.tGoodsBriefInfo.iGoodsType;
  if (kind < kGoodsHero || kind > kGoodsCurrency) return;
  m_icon = IconBuilder::createSimpleIcon(this, screenkit::layoutRect(this, kIconItem), m_detail.iconID,
                                         m_detail.quality, simpleIconTypeOfGoods(kind),
                                         m_detail.tGoodsBriefInfo.iCount, -1);
}

bool SingleRewardItem::iconCallBack(ZelNode*, ZelNode*) {
  const int id = m_detail.tGoodsBriefInfo.iGoods;
  switch (m_detail.tGoodsBriefInfo.iGoodsType) {
    case kGoodsHero:
      if (m_bag && GiftBagModel::findByHeroId(m_bag->vecGeneral, id) >= 0)
        DetailSceneCreator::showDetailScene2(id, kGoodsHero);
      break;
    case kGoodsHeroSoul:
      if (m_bag && GiftBagModel::findBySoulId(m_bag->vecSoul, id) >= 0)
        DetailSceneCreator::showDetailScene2(id, kGoodsHeroSoul);
      break;
    case kGoodsEquipment:
    case kGoodsSkill: DetailSceneCreator::showDetailScene2(id, m_detail.tGoodsBriefInfo.iGoodsType); break;
    default: break;
  }
  return true;
}

// --- GiftBagListItem --------------------------------------------------------

GiftBagListItem::GiftBagListItem(const GiftBagListUIData& data) : m_data(data) {
  if (CProject* p = m_kit.loadPackage(GiftBagScene::kPackage)) setProject(p);
  initDisplay();
}

GiftBagListItem::~GiftBagListItem() { removeAll(); }

bool GiftBagListItem::isVipSignItem() const {
  return m_data.iTab == 1 && GiftBagModel::isVipSignMapKey(m_data.iKey);
}

void GiftBagListItem::initDisplay() {
  if (m_data.iRowKind == 0) {
    loadMapScene(m_data.iTab == 0 ? kLoginHeaderScene : kSignHeaderScene);
    return;
  }
  loadMapScene(kPackScene);
  initTitle();
  const orect at = screenkit::layoutRect(this, kButtonItem);
  if ((m_button = copyPackageSprite(getProject(), kButtonSprite))) {
    m_button->setPosition(at.iax, at.iay);
    m_button->registerItemActionCallback(this,
                                         static_cast<SEL_ComponentAction>(&GiftBagListItem::fetchCallBack));
    giftBagAdopt(this, m_button);
  }
  GiftBagModel* model = giftModel();
  bool inactive = m_data.iStatus == 1;
  if (!inactive && model) {
    if (m_data.iTab == 0)
      inactive = model->getLoginCount() < m_data.iKey;
    else if (isVipSignItem())
      inactive = !GiftBagModel::isVipUser();
    else if (m_data.iTab == 1)
      inactive = model->getSignCount() < m_data.iKey;
    else
      inactive = GiftBagModel::getUserLevel() < m_data.iKey;
  }
  m_inactive = inactive;
  if (m_button) {
    m_button->SetSubIndex(inactive ? kClaimedLook : kActiveLook);
    // Grey but tappable: the tap says why nothing is claimed.
    m_button->setFocusable(true);
  }
  for (size_t i = 0; i < m_data.vDetails.size() && i < GiftBagModel::kMaxDetails; ++i) {
    auto* cell = new SingleRewardItem(m_data.vDetails[i], &m_data.stRewardBag);
    const orect r = screenkit::layoutRect(this, kFirstRewardItem + static_cast<int>(i));
    cell->setPosition(r.iax, r.iay);
    giftBagAdopt(this, cell);
    m_rewards.push_back(cell);
  }
}

void GiftBagListItem::initTitle() {
  CProject* p = getProject();
  const bool vip = isVipSignItem();
  const int title = m_data.iTab == 2   ? kLevelTitle
                    : m_data.iTab == 0 ? kLoginTitle
                    : vip              ? kVipSignTitle
                                       : kSignTitle;
  const orect at = screenkit::layoutRect(this, kTitleItem);
  if ((m_title = copyPackageSprite(p, title))) {
    m_title->setPosition(at.iax, at.iay);
    m_title->setFocusable(false);
    giftBagAdopt(this, m_title);
  }
  if (vip) return;
  CSprite* digits = copyPackageSprite(p, kDigitSprite);
  if (!digits) return;
  const orect r = screenkit::layoutRect(this, m_data.iTab == 2 ? kLevelKeyItem : kKeyItem);
  m_key = StringItemUtils::createImageText(std::to_string(m_data.iKey).c_str(), r,
                                           const_cast<char*>(kGiftBagDigits), digits, ImageText::ALIGN_CENTER,
                                           kGiftBagDigitSpacing);
  m_key->setPosition(r.iax + (r.getw() - m_key->getWidth()) / 2, r.iay);
  giftBagAdopt(this, m_key);
}

void GiftBagListItem::showClaimed() {
  if (!m_button) return;
  m_button->SetSubIndex(kClaimedLook);
  m_button->setFocusable(false);
}

bool GiftBagListItem::fetchCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_inactive) {
    screenkit::toast(m_data.iStatus == 1 ? kClaimedText : kNotYetText);
    return true;
  }
  GiftBagController::sendGiftBagGetReq(static_cast<GameEnum::E_GIFT_PACKS_TYPE>(m_data.iType), m_data.iKey);
  return true;
}

// --- GiftBagScene -----------------------------------------------------------

GiftBagScene::GiftBagScene() {
  if (CProject* p = m_kit.loadPackage(kPackage)) setProject(p);
  loadMapScene(kScene);
  m_kit.observeModel<GiftBagModel>(this);
  setModuleDialog(false);
  initDisplay();
  GiftBagController* controller = GiftBagController::shared();
  if (controller && !controller->hadReceivedGiftBagInfo()) {
    GiftBagController::sendGiftBagInfoReq();
    controller->setShowErrorInfo(true);
  }
}

GiftBagScene::~GiftBagScene() {
  clearDisplay();
  removeAll();
}

bool GiftBagScene::checkGiftBagSceneIsExist() {
  RootScene* root = RootScene::shareRootScene();
  if (!root) return false;
  const std::vector<Component*>& pops = root->getPopComponents();
  for (auto it = pops.rbegin(); it != pops.rend(); ++it)
    if (dynamic_cast<GiftBagScene*>(*it)) return true;
  return false;
}

void GiftBagScene::initDisplay() {
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GiftBagScene::callBackClose));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&GiftBagScene::callBackClose), kBackKey);
  updateDisplay();
}

void GiftBagScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return;
  if (p->id == GiftBagModel::kNotifyRebuild) {
    updateDisplay();
  } else if (const auto* rsp = noticeData<GiftPackClaimed>(p)) {
    updateDisplay(rsp->iGiftPacksType, rsp->iGiftPacksValue);
  }
}

void GiftBagScene::updateDisplay() {
  m_tab = TAB_NONE;
  removeAndDelete(this, m_loginTab);
  removeAndDelete(this, m_signTab);
  removeAndDelete(this, m_levelTab);
  GiftBagModel* model = giftModel();
  if (!model) return;
  const bool loginTab =
      !model->getLoginList().empty() && !GiftBagModel::checkVecGiftBagAllReceived(model->getLoginList());
  CProject* p = getProject();
  int slot = kFirstTabItem;
  auto makeTab = [&](CSprite*& tab, int sprite, SEL_ComponentAction callback) {
    const orect at = screenkit::layoutRect(this, slot++);
    if (!(tab = copyPackageSprite(p, sprite))) return;
    tab->setPosition(at.iax, at.iay);
    tab->setClickAni(false);
    tab->registerItemActionCallback(this, callback);
    append(tab);
  };
  if (loginTab)
    makeTab(m_loginTab, kLoginTabSprite, static_cast<SEL_ComponentAction>(&GiftBagScene::loginTabCallback));
  makeTab(m_signTab, kSignTabSprite, static_cast<SEL_ComponentAction>(&GiftBagScene::signTabCallback));
  makeTab(m_levelTab, kLevelTabSprite, static_cast<SEL_ComponentAction>(&GiftBagScene::levelTabCallback));

  std::vector<GiftBagListUIData> rows;
  if (loginTab) {
    rows.push_back(giftBagHeader(0));
    giftBagPackRows(rows, model->getLoginList(), 0);
    setRows(m_loginList, rows);
  } else if (m_loginList) {
    deleteRows(m_loginList);
  }
  rows.assign(1, giftBagHeader(1));
  giftBagPackRows(rows, model->getSignList(), 1);
  setRows(m_signList, rows);
  rows.clear();
  giftBagPackRows(rows, model->getLevelList(), 2);
  setRows(m_levelList, rows);
  changeTab(loginTab ? TAB_LOGIN : TAB_SIGN);
}

void GiftBagScene::deleteRows(List* list) {
  if (!list) return;
  std::vector<Component*> rows = list->getList();
  list->removeAllListItem();
  for (Component* c : rows) delete c;
}

void GiftBagScene::setRows(List*& list, const std::vector<GiftBagListUIData>& rows) {
  deleteRows(list);
  if (!list) {
    list = new List();
    append(list);
    addToRecycleList(list);
  }
  std::vector<Component*> items;
  for (const GiftBagListUIData& r : rows) items.push_back(new GiftBagListItem(r));
  const orect area = screenkit::layoutRect(this, kListItem);
  list->initBound(area.iax, area.iay, area.getw(), area.geth());
  list->setList(List::IMPLICIT, items);
}

void GiftBagScene::updateDisplay(int series, int key) {
  switch (series) {
    case GameEnum::E_GIFT_PACKS_LEVEL: deleteGiftBagListItem(m_levelList, key); break;
    case GameEnum::E_GIFT_PACKS_SIGN_IN: deleteGiftBagListItem(m_signList, key); break;
    case GameEnum::E_GIFT_PACKS_LOGIN: deleteGiftBagListItem(m_loginList, key); break;
    default: break;
  }
}

void GiftBagScene::deleteGiftBagListItem(List* list, int key) {
  if (!list) return;
  for (Component* c : list->getList()) {
    auto* row = dynamic_cast<GiftBagListItem*>(c);
    if (!row || row->getData().iRowKind != 1 || row->getData().iKey != key) continue;
    row->showClaimed();
    list->removeListItem(row);
    delete row;
    return;
  }
}

CSprite* GiftBagScene::getTab(int tab) const {
  return tab == TAB_LOGIN   ? m_loginTab
         : tab == TAB_SIGN  ? m_signTab
         : tab == TAB_LEVEL ? m_levelTab
                            : nullptr;
}

List* GiftBagScene::getList(int tab) const {
  return tab == TAB_LOGIN   ? m_loginList
         : tab == TAB_SIGN  ? m_signList
         : tab == TAB_LEVEL ? m_levelList
                            : nullptr;
}

void GiftBagScene::changeTab(int tab) {
  if (tab == m_tab || tab < TAB_LOGIN || tab > TAB_LEVEL) return;
  for (int t = TAB_LOGIN; t <= TAB_LEVEL; ++t) {
    if (List* list = getList(t)) {
      list->setVisible(t == tab);
      if (t == tab) list->resetList();
    }
    if (CSprite* s = getTab(t)) {
      s->SetSubIndex(t == tab ? kSelectedLook : kIdleLook);
      s->setFocusable(t != tab);
    }
  }
  m_tab = tab;
}

void GiftBagScene::clearDisplay() {
  removeAndDelete(this, m_loginTab);
  removeAndDelete(this, m_signTab);
  removeAndDelete(this, m_levelTab);
  deleteRows(m_loginList);
  deleteRows(m_signList);
  deleteRows(m_levelList);
}

bool GiftBagScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

bool GiftBagScene::loginTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(TAB_LOGIN);
  return true;
}

bool GiftBagScene::signTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(TAB_SIGN);
  return true;
}

bool GiftBagScene::levelTabCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  changeTab(TAB_LEVEL);
  return true;
}

}  // namespace zelframe
