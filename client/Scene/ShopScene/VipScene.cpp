#include "client/Scene/ShopScene/VipScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/ShopRowParts.h"
#include "client/Scene/ShopScene/model/ShopConst.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const char* const kVipShopPackage = "shop.pakx";
const char* const kVipCountGlyphs = "0123456789x";
const char* const kVipLevelGlyphs = "0123456789";
const int kVipLevelDigits = 6;
const int kVipBuySprite = 0;
const int kVipRowExtra = 10;
// The bought gift's mark: a text of the shop's text table, this when empty.
const int kVipBoughtRow = 12;
const char* const kVipBoughtDefault = "已购买";
// Space between the currency mark and the price.
const int kVipMarkGap = 6;
// Colour rows of a VIP row.
enum {
  kVipNameColour = 2,
  kVipTextColour = 3,
  kVipPlainColour = 4,
  kVipStruckColour = 5,
  kVipDiscountColour = 6
};
// Layout elements of the two scenes.
enum {
  kVipPlainPrivileges = 1,
  kVipPlainLevel = 9,
  kVipGiftPrivileges = 11,
  kVipIconPlace = 12,
  kVipNamePlace = 13,
  kVipPricePlace = 15,
  kVipCountPlace = 17,
  kVipDescriptionPlace = 18,
  kVipButtonPlace = 19,
  kVipGiftLevel = 20,
  kVipBoughtPlace = 19,  // in the privileges-only scene
};

orect vipRect(StudioWindow* w, int id) {
  orect r;
  ShopConst::getRectByResId(w, r, id);
  return r;
}

}  // namespace

// ---- a level's row ----------------------------------------------------------

VipItem::VipItem(TShopPara* gift, int vipLevel, bool bought) : m_level(vipLevel) {
  m_shop = m_kit.loadPackage(kVipShopPackage);
  if (m_shop) setProject(m_shop);
  m_nameColour = shopparts::colour(m_shop, kVipNameColour);
  m_textColour = shopparts::colour(m_shop, kVipTextColour);
  m_plainColour = shopparts::colour(m_shop, kVipPlainColour);
  m_struckColour = shopparts::colour(m_shop, kVipStruckColour);
  m_discountColour = shopparts::colour(m_shop, kVipDiscountColour);
  if (gift) {
    const GameSvrClientProto::TShopGoodsInfo& info = gift->shopItemsInfo;
    m_hasGift = true;
    m_mallId = info.iMallID;
    m_quality = gift->quality;
    m_iconId = gift->iconID;
    m_units = info.iNum;
    m_giftPrice = info.iPrice;
    m_disPrice = info.iDisPrice;
    m_currencyIcon = gift->currencyIconID;
    m_name = info.sName;
    m_description = info.sDesc;
  }
  m_characters = m_kit.loadPackage(kCharacterPackage);
  updateVipBuyState(bought);
}

VipItem::~VipItem() {
  removeAndDelete(this, m_levelNumber);
  removeAndDelete(this, m_privileges);
  removeAndDelete(this, m_boughtMark);
  removeAndDelete(this, m_buyComponent);
  removeAll();
}

TShopPara* VipItem::getVipItemData() const {
  ShopModel* model = ShopModel::sharedModel();
  return m_hasGift && model ? model->getVipParaByMallID(m_mallId) : nullptr;
}

const char* VipItem::searchVipPrivilege(int level) {
  const std::string* text = vipLevelText(level);
  return text ? text->c_str() : nullptr;
}

void VipItem::updateVipBuyState(bool bought) {
  if (bought || !m_hasGift) {
    removeAndDelete(this, m_buyComponent);
    m_buyButton = nullptr;
    m_icon = m_frame = m_currency = nullptr;
    m_count = nullptr;
    m_nameText = m_descriptionText = m_price = m_discount = nullptr;
    if (m_shop) loadMapScene(kPlainScene, true);
    m_levelRect = vipRect(this, kVipPlainLevel);
    setVipPrivilege(kVipPlainPrivileges, m_level, searchVipPrivilege(m_level));
    // A bought gift still says so: the row is not a level the shop offers nothing for.
    removeAndDelete(this, m_boughtMark);
    if (bought && m_hasGift) {
      std::string text = shopparts::format(m_shop, kVipBoughtRow);
      if (text.empty()) text = screenkit::gbk(kVipBoughtDefault);
      m_boughtMark = shopparts::lineText(this, vipRect(this, kVipBoughtPlace), m_nameColour);
      shopparts::setLineText(m_boughtMark, text);
    }
    return;
  }
  if (m_shop) loadMapScene(kGiftScene, true);
  m_levelRect = vipRect(this, kVipGiftLevel);
  init();
}

void VipItem::init() {
  initBuyComponent();
  initBuyBtn();
  initItemIcon(m_quality, m_iconId);
  initItemIconNum(m_quality, m_units);
  initItemName(m_name.c_str());
  initItemDescription(m_description.c_str());
  setVipPrivilege(kVipGiftPrivileges, m_level, searchVipPrivilege(m_level));
  setBuyMoney(m_giftPrice, m_disPrice < 0 ? 0 : m_disPrice);
}

void VipItem::initBuyComponent() {
  if (m_buyComponent) return;
  m_buyComponent = new Component();
  m_buyComponent->setPosition(0, 0);
  m_buyComponent->setSize(getWidth(), getHeight());
  m_buyComponent->setFocusable(true);
  append(m_buyComponent);
}

void VipItem::initBuyBtn() {
  if (m_buyButton || !m_buyComponent) return;
  if (!(m_buyButton = copyPackageSprite(m_shop, kVipBuySprite))) return;
  const orect r = vipRect(this, kVipButtonPlace);
  m_buyButton->setPosition(r.iax, r.iay);
  m_buyButton->registerItemActionCallback(this,
                                          static_cast<SEL_ComponentAction>(&VipItem::itemActionForBuyEvent));
  m_buyComponent->append(m_buyButton);
  m_buyComponent->addToRecycleList(m_buyButton);
}

void VipItem::initItemIcon(int quality, int iconId) {
  if (!m_buyComponent || m_frame) return;
  CAction* icon = ShopConst::searchTableByColumn(m_shop, 0, iconId, 1, 0);
  CAction* frame = ShopConst::searchTableByColumn(m_shop, 5, quality, 1, 0);
  if (!icon || !frame) {
    delete icon;
    delete frame;
    return;
  }
  m_frame = frame;
  m_icon = icon;
  const orect r = vipRect(this, kVipIconPlace);
  m_frame->setPosition(r.iax, r.iay);
  m_frame->setShowPriority(1);
  m_frame->setFocusable(true);
  m_frame->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&VipItem::itemActionForIcon));
  shopparts::centreIn(m_icon, orect(r.iax, r.iay, r.iax + m_frame->getWidth(), r.iay + m_frame->getHeight()));
  m_icon->setShowPriority(0);
  m_icon->setFocusable(false);
  for (Component* c : {static_cast<Component*>(m_icon), static_cast<Component*>(m_frame)}) {
    m_buyComponent->append(c);
    m_buyComponent->addToRecycleList(c);
  }
}

void VipItem::initItemIconNum(int quality, int count) {
  if (!m_buyComponent || m_count) return;
  CSprite* glyphs = ShopConst::fetchDigitByCategory(m_characters, quality);
  if (!glyphs) return;
  m_count = new ImageText(kVipCountGlyphs, glyphs);
  m_count->setString(("x" + std::to_string(count)).c_str());
  m_count->setFocusable(false);
  m_count->setShowPriority(2);
  const orect r = vipRect(this, kVipCountPlace);
  m_count->setPosition(r.iax, r.iay);
  m_buyComponent->append(m_count);
  m_buyComponent->addToRecycleList(m_count);
}

void VipItem::initItemName(const char* name) {
  if (!m_buyComponent || m_nameText) return;
  m_nameText = shopparts::lineText(m_buyComponent, vipRect(this, kVipNamePlace), m_nameColour);
  m_buyComponent->addToRecycleList(m_nameText);
  shopparts::setLineText(m_nameText, name ? name : "");
}

void VipItem::initItemDescription(const char* text) {
  if (!m_buyComponent || m_descriptionText) return;
  const orect r = vipRect(this, kVipDescriptionPlace);
  m_descriptionText = new StringItem(false);
  m_descriptionText->setFrontColor(m_textColour);
  m_descriptionText->setMultiLine(true);
  m_descriptionText->setFocusable(false);
  m_descriptionText->setPosition(r.iax, r.iay);
  m_descriptionText->setSize(r.getw(), r.geth());
  m_descriptionText->setString(text ? text : "", r.getw(), false);
  m_buyComponent->append(m_descriptionText);
  m_buyComponent->addToRecycleList(m_descriptionText);
}

void VipItem::setVipPrivilege(int element, int level, const char* text) {
  removeAndDelete(this, m_privileges);
  removeAndDelete(this, m_levelNumber);
  if (CSprite* digits = packageSprite(m_shop, kVipLevelDigits)) {
    m_levelNumber = new ImageText(kVipLevelGlyphs, digits);
    m_levelNumber->setString(std::to_string(level).c_str());
    m_levelNumber->setFocusable(false);
    m_levelNumber->setPosition(m_levelRect.iax, m_levelRect.iay);
    append(m_levelNumber);
  }
  const orect r = vipRect(this, element);
  m_privileges = new StringItem(false);
  m_privileges->setFrontColor(m_textColour);
  m_privileges->setMultiLine(true);
  m_privileges->setSupportRichTxt(true);
  m_privileges->setFocusable(false);
  m_privileges->setPosition(r.iax, r.iay);
  m_privileges->setSize(r.getw(), r.geth());
  m_privileges->setString(text ? text : "", r.getw(), true);
  append(m_privileges);
}

void VipItem::setBuyMoney(int price, int discount) {
  if (!m_buyComponent || m_price) return;
  const orect r = vipRect(this, kVipPricePlace);
  m_price = shopparts::lineText(m_buyComponent, r, discount < 1 ? m_plainColour : m_struckColour);
  m_buyComponent->addToRecycleList(m_price);
  shopparts::setLineText(m_price, std::to_string(price));
  // The currency's mark before the price, as every price of the shop names
  // what it costs.
  const int mark = r.geth() + kVipMarkGap;
  shopparts::setCurrency(
      m_buyComponent, m_shop, m_currency, m_currencyIcon,
      orect(r.iax - mark, r.iay - mark / 2 + r.geth() / 2, r.iax, r.iay + mark / 2 + r.geth() / 2));
  if (m_currency) m_buyComponent->addToRecycleList(m_currency);
  if (discount < 1) return;
  shopparts::strike(m_price, m_struckColour, true);
  const int x = m_price->getX() + m_price->getWidth();
  m_discount = shopparts::lineText(m_buyComponent, orect(x, r.iay, x + r.getw(), r.iby), m_discountColour);
  m_buyComponent->addToRecycleList(m_discount);
  shopparts::setLineText(m_discount, std::to_string(discount));
}

bool VipItem::itemActionForBuyEvent(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!m_buyNotify || !m_hasGift) return false;
  BuyNotify notify = m_buyNotify;  // the call may rebuild the pane
  notify(m_mallId);
  return true;
}

bool VipItem::itemActionForIcon(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_iconNotify && m_hasGift) {
    IconNotify notify = m_iconNotify;
    notify(m_mallId);
  }
  return true;
}

// ---- the pane ---------------------------------------------------------------

VipScene::VipScene(const orect& area) {
  if (CProject* p = m_kit.loadPackage(kVipShopPackage)) setProject(p);
  setPosition(area.iax, area.iay);
  setSize(area.getw(), area.geth());
  initVipList();
  m_kit.observeModel<ShopModel>(this);
}

VipScene::~VipScene() {
  m_dialogs.closeAll();
  m_kit.releaseAll();
  clearVipList();
  removeAll();
}

void VipScene::initVipList() {
  if (!m_list) {
    m_list = new List();
    m_list->setPosition(0, 0);
    m_list->setSize(getWidth(), getHeight());
    append(m_list);
  }
  generateVipList();
}

void VipScene::generateVipList() {
  ShopModel* model = ShopModel::sharedModel();
  const int highest = DBSearcher::sharedInstance()->searchMaxVip();
  std::vector<Component*> rows;
  for (int level = 1; level <= highest; ++level) {
    TShopPara* gift = model ? model->getVipGiftByLevel(level) : nullptr;
    auto* row = new VipItem(gift, level, false);
    row->setSize(row->getWidth(), row->getHeight() + kVipRowExtra);
    row->setBuyNotify([this](int mallId) { return onBuyEventExcute(mallId); });
    row->setClickIconNotify([this](int mallId) { onClickIconEvent(mallId); });
    m_rows.push_back(row);
    rows.push_back(row);
  }
  m_list->setList(List::IMPLICIT, rows);
}

void VipScene::scrollToCurrentVipItem() {
  if (m_rows.empty() || !m_list) return;
  ShopModel* model = ShopModel::sharedModel();
  const int level = model ? model->getVipLevel() : 0;
  const int highest = static_cast<int>(m_rows.size());
  size_t index = 0;
  if (level > highest)
    index = m_rows.size() - 1;
  else if (level > 0)
    index = static_cast<size_t>(level - 1);
  m_list->setViewPortY(0);
  m_list->updateView();
  // The row leads the view where the list reaches that far, so that no row
  // stands cut under the tabs; nearer the end the list's end shows.
  Component* row = m_rows[index];
  const int top = row->getY() - m_list->getScrollFieldY();
  const int end = std::max(0, m_list->getScrollBarTotalHeight() - m_list->getScrollFieldHeight());
  m_list->setViewPortY(std::min(top, end));
  m_list->updateView();
  m_list->bringItemToView(row);
  m_list->updateView();
}

void VipScene::showVipItemDetail(const TShopPara* gift) {
  if (!gift) return;
  auto* dialog = new GiftSceneList();
  dialog->initDisplay(gift, 0);
  Component* root = SystemManager::getRoot();
  if (root)
    dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                        (root->getHeight() - dialog->getHeight()) / 2);
  dialog->setBuyGoodCallback([this](int mallId) { return onBuyEventExcute(mallId); });
  m_dialogs.add(dialog);
  if (root) {
    dialog->show(root);
  } else {
    dialog->close();
  }
}

void VipScene::updateVipItem(const TShopPara* gift) {
  if (!gift) return;
  for (VipItem* row : m_rows) {
    if (!row->hasGift() || row->getMallId() != gift->shopItemsInfo.iMallID) continue;
    row->updateVipBuyState(true);
    // The privileges-only layout is shorter: the row keeps its gap below.
    row->setSize(row->getWidth(), row->getHeight() + kVipRowExtra);
    m_list->updateView();
    return;
  }
}

void VipScene::updateSelf(void* param) {
  if (const TShopPara* gift = noticeData<ShopControler::VipBought>(param)) updateVipItem(gift);
}

bool VipScene::onBuyEventExcute(int mallId) {
  if (m_controler) m_controler->requestBuyShopGoods(mallId, 1);
  return true;
}

void VipScene::onClickIconEvent(int mallId) {
  if (m_controler) m_controler->requestGoodsDetailInfo(mallId);
}

void VipScene::clearVipList() {
  if (m_list) m_list->clear();
  for (VipItem* row : m_rows) delete row;
  m_rows.clear();
  removeAndDelete(this, m_list);
}

}  // namespace zelframe
