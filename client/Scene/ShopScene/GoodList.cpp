#include "client/Scene/ShopScene/GoodList.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/system/zelTime.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/ShopScene/ShopModel.h"
#include "client/Scene/ShopScene/model/ShopConst.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {

const char* const kGoodsShopPackage = "shop.pakx";
const float kGoodsTick = 0.1f;
const size_t kGoodsTextMax = 127;
// Colour rows of a goods row.
enum {
  kGoodsOwnedColour = 0,
  kGoodsCountdownColour = 1,
  kGoodsNameColour = 2,
  kGoodsDescriptionColour = 3,
  kGoodsPlainColour = 4,
  kGoodsStruckColour = 5,
  kGoodsDiscountColour = 6,
};
// Layout elements of a goods row.
enum {
  kGoodsIconArea = 0,
  kGoodsCountCorner = 1,
  kGoodsOwnedPlace = 2,
  kGoodsNamePlace = 3,
  kGoodsCountdownPlace = 4,
  kGoodsDescriptionPlace = 5,
  kGoodsPricePlace = 6,
  kGoodsDiscountPlace = 7,
  kGoodsDescriptionFont = 8,
  kGoodsCurrencyArea = 9,
};

}  // namespace

// ---- a row -----------------------------------------------------------------

GoodListItem::GoodListItem(ShopControler* controler) : m_controler(controler) {
  m_packages.shop = m_kit.loadPackage(kGoodsShopPackage);
  m_packages.equipment = m_kit.loadPackage("Equipment.pakx");
  m_packages.skills = m_kit.loadPackage("Skill.pakx");
  m_packages.characters = m_kit.loadPackage(kCharacterPackage);
  if (m_packages.shop) {
    setProject(m_packages.shop);
    loadMapScene(kScene, true);
  }
  if (CSprite* buy = screenkit::sceneSprite(this, kBuySprite))
    buy->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&GoodListItem::onBuyGoodCallback));
}

GoodListItem::~GoodListItem() {
  removeAndDelete(this, m_count);
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_frame);
  removeAndDelete(this, m_currency);
  removeAll();
}

void GoodListItem::setIconById(int goodsType, int iconId) {
  shopparts::placeIcon(this, m_packages, m_icon, goodsType, iconId, false,
                       screenkit::layoutRect(this, kGoodsIconArea));
}

void GoodListItem::setIconBorder(int quality) {
  shopparts::placeFrame(this, m_packages.characters, m_frame, quality,
                        screenkit::layoutRect(this, kGoodsIconArea));
  if (m_frame)
    m_frame->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&GoodListItem::onGoodDetailCallback));
}

void GoodListItem::setIconCount(int quality, int count) {
  shopparts::placeCount(this, m_packages.characters, m_count, quality, count,
                        screenkit::layoutRect(this, kGoodsCountCorner));
}

void GoodListItem::setCurrencyType(int currencyIconId) {
  shopparts::setCurrency(this, m_packages.shop, m_currency, currencyIconId,
                         screenkit::layoutRect(this, kGoodsCurrencyArea));
}

void GoodListItem::setCount(int owned) {
  if (!m_owned) {
    m_owned = shopparts::lineText(this, screenkit::layoutRect(this, kGoodsOwnedPlace),
                                  shopparts::colour(m_packages.shop, kGoodsOwnedColour));
    m_owned->setAlign(1);
    addToRecycleList(m_owned);
  }
  m_owned->setString(screenkit::formatText(shopparts::format(m_packages.shop, shopparts::kOwnedFormatRow),
                                           {owned}, kGoodsTextMax)
                         .c_str());
}

void GoodListItem::setGoodName(const char* name) {
  if (!m_name) {
    m_name = shopparts::lineText(this, screenkit::layoutRect(this, kGoodsNamePlace),
                                 shopparts::colour(m_packages.shop, kGoodsNameColour));
    addToRecycleList(m_name);
  }
  shopparts::setLineText(m_name, name ? name : "");
}

void GoodListItem::setGoodDescription(const char* text) {
  if (!m_description)
    m_description = shopparts::blockText(this, screenkit::layoutRect(this, kGoodsDescriptionPlace),
                                         screenkit::layoutRect(this, kGoodsDescriptionFont).geth(),
                                         shopparts::colour(m_packages.shop, kGoodsDescriptionColour), 0);
  m_description->setString(text ? text : "", m_description->getWidth(), false);
}

void GoodListItem::stopCountdown() {
  if (!m_ticking) return;
  m_ticking = false;
  m_kit.unschedule(this, &GoodListItem::scheduleTimeCountDown);
}

void GoodListItem::setTimeLeft(int secondsLeft, uint64_t stamp) {
  m_secondsLeft = secondsLeft;
  m_stamp = stamp;
  stopCountdown();
  if (secondsLeft > 0 && stamp != 0) {
    m_kit.schedule(this, &GoodListItem::scheduleTimeCountDown, kGoodsTick);
    m_ticking = true;
    scheduleTimeCountDown(0.0f);
  } else {
    updateTimeLeft(secondsLeft);
  }
}

void GoodListItem::scheduleTimeCountDown(float) {
  const int left = shopparts::secondsLeftNow(m_secondsLeft, m_stamp);
  updateTimeLeft(left);
  if (left >= 0) return;
  stopCountdown();
  if (m_controler) m_controler->requestShopGoodsInfo();
}

void GoodListItem::updateTimeLeft(int secs) {
  m_countdown.show(this, m_packages.shop, screenkit::layoutRect(this, kGoodsCountdownPlace),
                   shopparts::colour(m_packages.shop, kGoodsCountdownColour), secs);
}

shopparts::PriceTexts::Look GoodListItem::priceLook() {
  CProject* p = m_packages.shop;
  return {screenkit::layoutRect(this, kGoodsPricePlace), screenkit::layoutRect(this, kGoodsDiscountPlace),
          shopparts::colour(p, kGoodsPlainColour), shopparts::colour(p, kGoodsStruckColour),
          shopparts::colour(p, kGoodsDiscountColour)};
}

void GoodListItem::setPrice(int price) { m_prices.show(this, priceLook(), price, -1); }

void GoodListItem::setSpecialPrice(int price, int discount) {
  m_prices.show(this, priceLook(), price, discount);
}

bool GoodListItem::onBuyGoodCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_target) {
    EventTarget target = m_target;  // the call may rebuild the list
    target(GOOD_LIST_ITEM_BUY, m_mallId);
  }
  return true;
}

bool GoodListItem::onGoodDetailCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_target) {
    EventTarget target = m_target;
    target(GOOD_LIST_ITEM_DETAIL, m_mallId);
  }
  return true;
}

// ---- the list ---------------------------------------------------------------

GoodList::GoodList(ShopControler* controler) : m_controler(controler) { m_kit.observeModel<ShopModel>(this); }

GoodList::~GoodList() {
  m_kit.releaseAll();
  clearList();
}

void GoodList::initDisplay(bool toTop) {
  ShopModel* model = ShopModel::sharedModel();
  if (!model) return;
  setListItemData(model->getShopGoodsData(), model->getTimeStamp());
  if (toTop) setViewPortY(0);
}

void GoodList::updateSelf(void*) { initDisplay(false); }

void GoodList::setListItemData(const std::vector<TShopPara>& goods, uint64_t stamp) {
  const double elapsed = static_cast<double>(zelGetCurTime()) / 1000.0 - static_cast<double>(stamp);
  auto live = [elapsed](const TShopPara& g) {
    const int left = g.shopItemsInfo.iLeftCanBuySecs;
    return left == -1 || elapsed < static_cast<double>(left);
  };
  // A good whose sale ended since the list came asks for a new list; one
  // that came with no time left is not on sale and asks nothing (the next
  // list would bring it again).
  bool expired = false;
  auto endedSinceArrival = [](const TShopPara& g) { return g.shopItemsInfo.iLeftCanBuySecs > 0; };
  // Every fill shows the live goods in order from the first row, so a good
  // that is off sale never leaves a row showing what another row shows.
  std::vector<const TShopPara*> shown;
  for (const TShopPara& g : goods) {
    if (live(g))
      shown.push_back(&g);
    else
      expired = expired || endedSinceArrival(g);
  }
  if (m_rows.empty()) {
    std::vector<Component*> rows;
    for (const TShopPara* g : shown) {
      m_rows.push_back(new GoodListItem(m_controler));
      setItemData(static_cast<unsigned>(m_rows.size() - 1), *g, stamp);
      rows.push_back(m_rows.back());
    }
    setList(NONE, rows);
  } else {
    for (size_t i = shown.size(); i < m_rows.size(); ++i) m_rows[i]->setVisible(false);
    for (size_t j = 0; j < shown.size(); ++j) setItemData(static_cast<unsigned>(j), *shown[j], stamp);
    updateView();
  }
  // The controller keeps this to one request until its reply.
  if (expired && m_controler) m_controler->requestShopGoodsInfo();
}

void GoodList::setItemData(unsigned index, const TShopPara& good, uint64_t stamp) {
  GoodListItem* row = nullptr;
  if (index < m_rows.size()) {
    row = m_rows[index];
    row->setVisible(true);
  } else {
    row = new GoodListItem(m_controler);
    m_rows.push_back(row);
    insertListItem(row, static_cast<int>(getList().size()));
  }
  const GameSvrClientProto::TShopGoodsInfo& info = good.shopItemsInfo;
  row->setMallId(info.iMallID);
  row->setIconById(info.iGoodsType, good.iconID);
  row->setCurrencyType(good.currencyIconID);
  row->setIconBorder(good.quality);
  row->setIconCount(good.quality, info.iNum);
  row->setCount(good.iNumOwn);
  row->setGoodName(info.sName.c_str());
  row->setGoodDescription(info.sDesc.c_str());
  row->setTimeLeft(info.iLeftCanBuySecs, stamp);
  row->setSpecialPrice(info.iPrice, info.iDisPrice);
  row->setEventCallback(
      [this](eGoodListItemEvent event, int mallId) { return goodListItemEventCallback(event, mallId); });
}

bool GoodList::goodListItemEventCallback(eGoodListItemEvent event, int mallId) {
  if (!m_controler) return true;
  if (event == GOOD_LIST_ITEM_DETAIL)
    m_controler->requestGoodsDetailInfo(mallId);
  else
    m_controler->requestBuyShopGoods(mallId, 1);
  return true;
}

void GoodList::clearList() {
  clear();
  for (GoodListItem* row : m_rows) delete row;
  m_rows.clear();
}

}  // namespace zelframe
