#include "client/Scene/ShopScene/ShopRowParts.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelTime.h"
#include "client/Scene/ShopScene/model/ShopConst.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace shopparts {

namespace {
const size_t kShopTextMax = 127;
const int kStrikeStyle = 2;
const int kSecondsPerDay = 86400;
const int kHeadFramesSprite = 18;
}  // namespace

CAction* copyGoodsIcon(const IconPackages& packages, int goodsKind, int iconId, bool fragments) {
  switch (goodsKind) {
    case kGoodsHero:
    case kGoodsHeroSoul: return ShopConst::searchTableByColumn(packages.characters, 0, iconId, 0, 1);
    case kGoodsEquipment: return ShopConst::searchTableByColumn(packages.equipment, 0, iconId, 1, 0);
    case kGoodsSkill: return ShopConst::searchTableByColumn(packages.skills, 0, iconId, 1, 0);
    case kGoodsItem: return ShopConst::searchTableByColumn(packages.shop, 0, iconId, 1, 0);
    case kGoodsCurrency: return ShopConst::searchTableByColumn(packages.shop, 2, iconId, 1, 0);
    case kGoodsEquipmentDebris:
      return fragments ? ShopConst::searchTableByColumn(packages.equipment, 0, iconId, 1, 0) : nullptr;
    default: return nullptr;
  }
}

ImageText* countLabel(CProject* characters, int quality, int count, const orect& corner) {
  CSprite* glyphs = HeroFactory::makeLeveNumberSprite(characters, quality, false);
  if (!glyphs) return nullptr;
  auto* label = new ImageText("0123456789x", glyphs);
  label->setCharSpace(-2);
  label->setShowPriority(2);
  label->setFocusable(false);
  label->setString(("x" + std::to_string(count)).c_str());
  label->setPosition(corner.ibx - label->getWidth(), corner.iby - label->getHeight());
  return label;
}

void placeIcon(Component* parent, const IconPackages& packages, CAction*& icon, int goodsKind, int iconId,
               bool fragments, const orect& area) {
  removeAndDelete(parent, icon);
  if (!(icon = copyGoodsIcon(packages, goodsKind, iconId, fragments))) return;
  icon->setFocusable(false);
  icon->setShowPriority(0);
  centreIn(icon, area);
  parent->append(icon);
}

void placeFrame(Component* parent, CProject* characters, CAction*& frame, int quality, const orect& area) {
  removeAndDelete(parent, frame);
  CSprite* frames = packageSprite(characters, kHeadFramesSprite);
  CAction* border = frames ? HeroFactory::makeHeadBorder(frames, quality, false) : nullptr;
  if (!border || !(frame = copyAction(border, characters))) return;
  frame->setShowPriority(1);
  centreIn(frame, area);
  parent->append(frame);
}

void placeCount(Component* parent, CProject* characters, ImageText*& count, int quality, int n,
                const orect& corner) {
  removeAndDelete(parent, count);
  if ((count = countLabel(characters, quality, n, corner))) parent->append(count);
}

int colour(CProject* shop, int row) {
  int c = static_cast<int>(0xff000000u);
  if (shop) TableDataSearcher::searchValue(shop, kColourTable, row, kTableColumn, DTYPE_INT, c);
  return c;
}

std::string format(CProject* shop, int row) {
  std::string text;
  if (shop) TableDataSearcher::searchValue(shop, kTextTable, row, kTableColumn, DTYPE_STRING, text);
  return text;
}

int secondsLeftNow(int secondsLeft, uint64_t stamp) {
  const double now = static_cast<double>(zelGetCurTime()) / 1000.0;
  return secondsLeft - static_cast<int>(now - static_cast<double>(stamp));
}

bool countdownText(CProject* shop, int secs, CountdownUnits& shown, std::string& text) {
  if (secs < 0) return false;
  const int days = secs / kSecondsPerDay;
  const int hours = secs / 3600 - days * 24;
  const int minutes = secs / 60 - (secs / 3600) * 60;
  const int seconds = secs % 60;
  if (secs < kSecondsPerDay) {
    if (seconds == shown.seconds && minutes == shown.minutes && hours == shown.hours) return false;
    shown.seconds = seconds, shown.minutes = minutes, shown.hours = hours;
    text = screenkit::formatText(format(shop, kHoursFormatRow), {hours, minutes, seconds}, kShopTextMax);
    return true;
  }
  if (minutes == shown.minutes && hours == shown.hours && days == shown.days) return false;
  shown.minutes = minutes, shown.hours = hours, shown.days = days;
  text = screenkit::formatText(format(shop, kDaysFormatRow), {days, hours}, kShopTextMax);
  return true;
}

StringItem* lineText(Component* parent, const orect& r, int colour) {
  auto* s = new StringItem(false);
  s->setFontHeightZoom(std::max(r.geth(), 1));
  s->setMultiLine(false);
  s->setFrontColor(colour);
  s->setFocusable(false);
  s->setPosition(r.iax, r.iay);
  s->setSize(r.getw(), r.geth());
  if (parent) parent->append(s);
  return s;
}

StringItem* blockText(Component* parent, const orect& r, int fontHeight, int colour, int align) {
  auto* s = new StringItem(false);
  s->setFontHeightZoom(std::max(fontHeight, 1));
  s->setFrontColor(colour);
  s->setMultiLine(true);
  if (align) s->setAlign(align);
  s->setFocusable(false);
  s->setPosition(r.iax, r.iay);
  s->setSize(r.getw(), r.geth());
  if (parent) {
    parent->append(s);
    parent->addToRecycleList(s);
  }
  return s;
}

void SaleCountdown::show(Component* parent, CProject* shop, const orect& r, int colour, int secs) {
  if (secs < 0) {
    if (m_text) m_text->setVisible(false);
    return;
  }
  if (!m_text) m_text = blockText(parent, r, r.geth(), colour, 2);
  m_text->setVisible(true);
  std::string text;
  if (!countdownText(shop, secs, m_shown, text)) return;
  ++m_writes;
  m_text->setString(text.c_str(), m_text->getWidth(), false);
}

void setLineText(StringItem* item, const std::string& gbk) {
  if (!item) return;
  item->setString(gbk.c_str());
  const int h = item->getFontHeight();
  item->setSize(StringItem::getGBKStringWidth(gbk.c_str(), static_cast<unsigned>(std::max(h, 0))), h);
}

void strike(StringItem* item, int colour, bool on) {
  if (!item) return;
  if (on)
    item->setUnderLine(colour, kStrikeStyle, -(item->getFontHeight() * 2 / 3));
  else
    item->setUnderLine(0, 0);
}

void centreIn(Component* c, const orect& r) {
  if (!c) return;
  c->setPosition(r.iax + (r.getw() - c->getWidth()) / 2, r.iay + (r.geth() - c->getHeight()) / 2);
}

void setCurrency(Component* parent, CProject* shop, CAction*& currency, int currencyIconId, const orect& r) {
  removeAndDelete(parent, currency);
  if (!(currency = ShopConst::searchTableByColumn(shop, 1, currencyIconId, 1, 0))) return;
  currency->setFocusable(false);
  centreIn(currency, r);
  parent->append(currency);
}

void PriceTexts::plain(Component* parent, const Look& look, int price) {
  if (!m_price) m_price = lineText(parent, look.price, look.plainColour);
  m_price->setFrontColor(look.plainColour);
  strike(m_price, look.plainColour, false);
  setLineText(m_price, std::to_string(price));
  if (m_discount) m_discount->setVisible(false);
}

void PriceTexts::show(Component* parent, const Look& look, int price, int discount) {
  if (discount < 0) return plain(parent, look, price);
  if (!m_price) m_price = lineText(parent, look.price, look.struckColour);
  m_price->setFrontColor(look.struckColour);
  setLineText(m_price, std::to_string(price));
  strike(m_price, look.struckColour, true);
  if (!m_discount) {
    orect r(m_price->getX() + m_price->getWidth() + 5, look.discount.iay, 0, 0);
    r.ibx = r.iax + look.discount.getw();
    r.iby = r.iay + look.discount.geth();
    m_discount = lineText(parent, r, look.discountColour);
  } else {
    m_discount->setVisible(true);
  }
  setLineText(m_discount, std::to_string(discount));
}

}  // namespace shopparts

}  // namespace zelframe
