#include "client/Scene/goods/GoodsRowParts.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

void GoodsRowPackages::load(ScreenKit& kit) {
  store = kit.loadPackage(goodsrow::kStorePackage);
  shop = kit.loadPackage("shop.pakx");
  equipment = kit.loadPackage("Equipment.pakx");
  skill = kit.loadPackage("Skill.pakx");
  characters = kit.loadPackage("Character.pakx");
}

namespace goodsrow {

const char* const kStorePackage = "Store.pakx";

namespace {

struct GoodsIconTable {
  CProject* package;
  int table, keyColumn, valueColumn;
};

bool goodsIconTable(const GoodsRowPackages& p, int kind, GoodsIconTable& out) {
  switch (kind) {
    case kGoodsHero:
    case kGoodsHeroSoul: out = {p.characters, 0, 0, 1}; return true;
    case kGoodsEquipment:
    case kGoodsEquipmentDebris: out = {p.equipment, 0, 1, 0}; return true;
    case kGoodsSkill: out = {p.skill, 0, 1, 0}; return true;
    case kGoodsItem: out = {p.shop, 0, 1, 0}; return true;
    case kGoodsCurrency: out = {p.shop, 2, 1, 0}; return true;
    default: return false;
  }
}

}  // namespace

CAction* makeIcon(const GoodsRowPackages& p, int kind, int iconId) {
  GoodsIconTable t{};
  if (!goodsIconTable(p, kind, t) || !t.package) return nullptr;
  CAction* icon = AbstractIcon::searchTableByColumn(t.package, t.table, iconId, t.keyColumn, t.valueColumn);
  if (!icon) return nullptr;
  icon->setFocusable(false);
  icon->setShowPriority(0);
  if (kind == kGoodsEquipmentDebris) {
    if (CSprite* mark = copyPackageSprite(p.equipment, kDebrisMarkSprite)) {
      mark->setPosition((icon->getWidth() - mark->getWidth()) / 2,
                        (icon->getHeight() - mark->getHeight()) / 2);
      mark->setFocusable(false);
      icon->append(mark);
      icon->addToRecycleList(mark);
    }
  }
  return icon;
}

CAction* makeBorder(const GoodsRowPackages& p, int quality) {
  if (quality < 0) return nullptr;
  CAction* border = copyQualityFrame(packageSprite(p.characters, kHeadBorderSprite), quality, false);
  if (border) border->setShowPriority(1);
  return border;
}

ImageText* makeCount(const GoodsRowPackages& p, int quality, int count) {
  if (quality < 0) return nullptr;
  CSprite* digits = HeroFactory::makeLeveNumberSprite(p.characters, quality, false);
  if (!digits) return nullptr;
  auto* text = new ImageText(kIconDigits, digits);
  text->setAlign(ImageText::ALIGN_LEFT);
  text->setCharSpace(kCountSpacing);
  text->setShowPriority(2);
  text->setFocusable(false);
  text->setString(("x" + std::to_string(count)).c_str());
  return text;
}

void centreOn(Component* c, const orect& area) {
  if (!c) return;
  c->setPosition(area.iax + (area.getw() - c->getWidth()) / 2, area.iay + (area.geth() - c->getHeight()) / 2);
}

void anchorBottomRight(Component* c, const orect& area) {
  if (!c) return;
  c->setPosition(area.ibx - c->getWidth(), area.iby - c->getHeight());
}

}  // namespace goodsrow

}  // namespace zelframe
