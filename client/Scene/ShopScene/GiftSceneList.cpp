#include "client/Scene/ShopScene/GiftSceneList.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/ShopScene/model/ShopConst.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {

const char* const kGiftShopPackage = "shop.pakx";
const int kGiftFragmentMark = 60;
const float kGiftTick = 0.1f;
// Colour rows of the dialog and its contents.
enum {
  kGiftNameColour = 7,
  kGiftDescriptionColour = 8,
  kGiftPlainColour = 9,
  kGiftStruckColour = 10,
  kGiftDiscountColour = 11,
  kGiftCountdownColour = 12,
};

}  // namespace

// ---- a content row ----------------------------------------------------------

GiftSceneListItem::GiftSceneListItem() {
  m_packages.shop = m_kit.loadPackage(kGiftShopPackage);
  m_packages.equipment = m_kit.loadPackage("Equipment.pakx");
  m_packages.skills = m_kit.loadPackage("Skill.pakx");
  m_packages.characters = m_kit.loadPackage(kCharacterPackage);
  if (m_packages.shop) {
    setProject(m_packages.shop);
    loadMapScene(kScene, true);
  }
  setIconById(kGoodsItem, 60001);
  setIconBorder(0);
  setIconCount(0, 12);
}

GiftSceneListItem::~GiftSceneListItem() {
  removeAndDelete(this, m_count);
  removeAndDelete(this, m_frame);
  removeAndDelete(this, m_icon);
  removeAll();
}

void GiftSceneListItem::setIconById(int goodsType, int iconId) {
  m_fragment = nullptr;
  shopparts::placeIcon(this, m_packages, m_icon, goodsType, iconId, true, screenkit::layoutRect(this, 0));
  if (!m_icon || goodsType != kGoodsEquipmentDebris) return;
  if ((m_fragment = copyPackageSprite(m_packages.equipment, kGiftFragmentMark))) {
    m_fragment->setFocusable(false);
    shopparts::centreIn(m_fragment, orect(0, 0, m_icon->getWidth(), m_icon->getHeight()));
    m_icon->append(m_fragment);
    m_icon->addToRecycleList(m_fragment);
  }
}

void GiftSceneListItem::setIconBorder(int quality) {
  shopparts::placeFrame(this, m_packages.characters, m_frame, quality, screenkit::layoutRect(this, 0));
  if (m_frame) m_frame->setFocusable(false);
}

void GiftSceneListItem::setIconCount(int quality, int count) {
  shopparts::placeCount(this, m_packages.characters, m_count, quality, count, screenkit::layoutRect(this, 2));
}

void GiftSceneListItem::setGoodName(const char* name) {
  if (!m_name) {
    m_name = shopparts::lineText(this, screenkit::layoutRect(this, 3),
                                 shopparts::colour(m_packages.shop, kGiftNameColour));
    addToRecycleList(m_name);
  }
  m_name->setString(name ? name : "");
}

void GiftSceneListItem::setGoodDescription(const char* text) {
  if (!m_description)
    m_description =
        shopparts::blockText(this, screenkit::layoutRect(this, 4), screenkit::layoutRect(this, 5).geth(),
                             shopparts::colour(m_packages.shop, kGiftDescriptionColour), 0);
  m_description->setString(text ? text : "", m_description->getWidth(), false);
}

// ---- the dialog -------------------------------------------------------------

GiftSceneList::GiftSceneList() {
  m_shop = m_kit.loadPackage(kGiftShopPackage);
  if (m_shop) {
    setProject(m_shop);
    loadMapScene(kScene, true);
  }
  const orect area = screenkit::layoutRect(this, 0);
  m_list = new List();
  m_list->setPosition(area.iax, area.iay);
  m_list->setSize(area.getw(), area.geth());
  append(m_list);
  addToRecycleList(m_list);
  if (CSprite* buy = screenkit::sceneSprite(this, kBuySprite))
    buy->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&GiftSceneList::onBuyGoodCallback));
  if (CSprite* close = screenkit::sceneSprite(this, kCloseSprite))
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&GiftSceneList::onClosedCallback));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&GiftSceneList::onClosedCallback), kBackKey);
  setModuleDialog(false);
}

GiftSceneList::~GiftSceneList() {
  clearList();
  removeAndDelete(this, m_currency);
  removeAll();
  if (m_gone) {
    std::function<void()> gone = std::move(m_gone);
    gone();
  }
}

void GiftSceneList::close() {
  if (m_closing) return;
  m_closing = true;
  stopCountdown();
  m_buy = nullptr;
  dispose();
}

void GiftSceneList::initDisplay(const TShopPara* record, uint64_t stamp) {
  if (!record) return;
  setListItemData(record->shopItemsDetailInfo);
  m_mallId = record->shopItemsInfo.iMallID;
  setCurrencyType(record->currencyIconID);
  setTimeLeft(record->shopItemsInfo.iLeftCanBuySecs, stamp);
  setSpecialPrice(record->shopItemsInfo.iPrice, record->shopItemsInfo.iDisPrice);
}

void GiftSceneList::setListItemData(const std::vector<TShopParaDetail>& entries) {
  for (size_t i = entries.size(); i < m_rows.size(); ++i) m_rows[i]->setVisible(false);
  for (size_t i = 0; i < entries.size(); ++i) setItemData(static_cast<unsigned>(i), entries[i]);
  m_list->updateView();
}

void GiftSceneList::setItemData(unsigned index, const TShopParaDetail& entry) {
  GiftSceneListItem* row = nullptr;
  if (index < m_rows.size()) {
    row = m_rows[index];
    row->setVisible(true);
  } else {
    row = new GiftSceneListItem();
    m_rows.push_back(row);
    m_list->insertListItem(row, static_cast<int>(m_rows.size()) - 1);
  }
  const ShopSvrClientProto::TGoodsBriefInfo& b = entry.tGoodsBriefInfo;
  row->setIconById(b.iGoodsType, entry.iconID);
  row->setIconBorder(entry.quality);
  row->setIconCount(entry.quality, b.iCount);
  row->setGoodName(b.sName.c_str());
  row->setGoodDescription(b.sDesc.c_str());
}

void GiftSceneList::setCurrencyType(int currencyIconId) {
  shopparts::setCurrency(this, m_shop, m_currency, currencyIconId, screenkit::layoutRect(this, 5));
}

void GiftSceneList::stopCountdown() {
  if (!m_ticking) return;
  m_ticking = false;
  m_kit.unschedule(this, &GiftSceneList::scheduleTimeCountDown);
}

void GiftSceneList::setTimeLeft(int secondsLeft, uint64_t stamp) {
  m_secondsLeft = secondsLeft;
  m_stamp = stamp;
  stopCountdown();
  if (secondsLeft > 0 && stamp != 0) {
    scheduleTimeCountDown(0.0f);
    if (m_closing) return;
    m_kit.schedule(this, &GiftSceneList::scheduleTimeCountDown, kGiftTick);
    m_ticking = true;
  } else {
    updateTimeLeft(secondsLeft);
  }
}

void GiftSceneList::scheduleTimeCountDown(float) {
  const int left = shopparts::secondsLeftNow(m_secondsLeft, m_stamp);
  updateTimeLeft(left);
  if (left < 0) close();
}

void GiftSceneList::updateTimeLeft(int secs) {
  m_countdown.show(this, m_shop, screenkit::layoutRect(this, 3),
                   shopparts::colour(m_shop, kGiftCountdownColour), secs);
}

shopparts::PriceTexts::Look GiftSceneList::priceLook() const {
  auto* self = const_cast<GiftSceneList*>(this);
  return {screenkit::layoutRect(self, 1), screenkit::layoutRect(self, 2),
          shopparts::colour(m_shop, kGiftPlainColour), shopparts::colour(m_shop, kGiftStruckColour),
          shopparts::colour(m_shop, kGiftDiscountColour)};
}

void GiftSceneList::setPrice(int price) { m_prices.show(this, priceLook(), price, -1); }

void GiftSceneList::setSpecialPrice(int price, int discount) {
  m_prices.show(this, priceLook(), price, discount);
}

bool GiftSceneList::onBuyGoodCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_closing) return true;
  if (m_buy) {
    BuyTarget buy = m_buy;  // the call may close this dialog
    buy(m_mallId);
  }
  close();
  return true;
}

bool GiftSceneList::onClosedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  close();
  return true;
}

void GiftSceneList::clearList() {
  if (m_list) m_list->clear();
  for (GiftSceneListItem* row : m_rows) delete row;
  m_rows.clear();
}

// ---- the opener's dialogs ---------------------------------------------------

void GiftDialogs::add(GiftSceneList* dialog) {
  if (!dialog) return;
  m_open.push_back(dialog);
  dialog->setGoneNotify(
      [this, dialog] { m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end()); });
}

void GiftDialogs::closeAll() {
  std::vector<GiftSceneList*> open;
  open.swap(m_open);
  for (GiftSceneList* d : open) {
    d->setGoneNotify(nullptr);
    d->setBuyGoodCallback(nullptr);
    d->close();
  }
}

}  // namespace zelframe
