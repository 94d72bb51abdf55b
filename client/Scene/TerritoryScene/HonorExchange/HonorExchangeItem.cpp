#include "client/Scene/TerritoryScene/HonorExchange/HonorExchangeItem.h"

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/TerritoryScene/HonorExchange/HonorModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {

const char* const kHonourCountGlyphs = "0123456789x";

enum HonourIconPackage { kHonourShopPack, kHonourEquipmentPack, kHonourSkillPack, kHonourCharacterPack };

struct HonourIconTable {
  HonourIconPackage package;
  int table, keyColumn, valueColumn;
};

// Where the picture of each goods kind is named.
bool honourIconTable(int kind, HonourIconTable& out) {
  switch (kind) {
    case kGoodsHero:
    case kGoodsHeroSoul: out = {kHonourCharacterPack, 0, 0, 1}; return true;
    case kGoodsEquipment:
    case kGoodsEquipmentDebris: out = {kHonourEquipmentPack, 0, 1, 0}; return true;
    case kGoodsSkill: out = {kHonourSkillPack, 0, 1, 0}; return true;
    case kGoodsItem: out = {kHonourShopPack, 0, 1, 0}; return true;
    case kGoodsCurrency: out = {kHonourShopPack, 2, 1, 0}; return true;
    default: return false;
  }
}

int honourUserInt(CABase* b, int i, int fallback) {
  return b && b->getUserDefinedIntLength() > i ? b->getUserDefinedInt(i) : fallback;
}

void centreOnElement(Component* c, CABase* e) {
  if (!c || !e) return;
  c->setPosition(e->getX() + (e->getWidth() - c->getWidth()) / 2,
                 e->getY() + (e->getHeight() - c->getHeight()) / 2);
}

}  // namespace

HonorExchangeItem::HonorExchangeItem(StudioWindow* itemTemplate, const TShopPara& goods)
    : m_template(itemTemplate), m_goods(goods) {
  m_shop = m_kit.loadPackage("shop.pakx");
  m_equipment = m_kit.loadPackage("Equipment.pakx");
  m_skill = m_kit.loadPackage("Skill.pakx");
  m_characters = m_kit.loadPackage("Character.pakx");
  init();
}

HonorExchangeItem::~HonorExchangeItem() {
  removeAndDelete(this, m_exchangeButton);
  removeAndDelete(this, m_priceText);
  removeAndDelete(this, m_descriptionText);
  removeAndDelete(this, m_nameText);
  removeAndDelete(this, m_countText);
  removeAndDelete(this, m_iconBorder);
  removeAndDelete(this, m_icon);
  removeAll();
}

CABase* HonorExchangeItem::element(int id) const {
  return m_template ? m_template->getBaseInLayout(0, id) : nullptr;
}

void HonorExchangeItem::own(Component* c) {
  if (c) append(c);
}

void HonorExchangeItem::init() {
  if (m_template) setSize(m_template->getWidth(), m_template->getHeight());
  const GameSvrClientProto::TShopGoodsInfo& info = m_goods.shopItemsInfo;
  setIconById(info.iGoodsType, m_goods.iconID);
  setIconBorder(m_goods.quality);
  setIconCount(m_goods.quality, info.iNum);
  setName(info.sName);
  setDescription(info.sDesc);
  HonorModel* model = HonorModel::sharedModel();
  updateHonorBtn(model && model->isBoughtMallID(info.iMallID));
  setHonorValue(std::to_string(info.iPrice) + screenkit::gbk("荣誉"));
}

void HonorExchangeItem::setIconById(int kind, int iconId) {
  removeAndDelete(this, m_icon);
  HonourIconTable t;
  if (!honourIconTable(kind, t)) return;
  CProject* packages[] = {m_shop, m_equipment, m_skill, m_characters};
  CProject* project = packages[t.package];
  if (!project) return;
  m_icon = AbstractIcon::searchTableByColumn(project, t.table, iconId, t.keyColumn, t.valueColumn);
  if (!m_icon) return;
  if (kind == kGoodsEquipmentDebris) {
    if (CSprite* mark = copyPackageSprite(m_equipment, kDebrisMarkSprite)) {
      mark->setPosition((m_icon->getWidth() - mark->getWidth()) / 2,
                        (m_icon->getHeight() - mark->getHeight()) / 2);
      mark->setFocusable(false);
      m_icon->append(mark);
      m_icon->addToRecycleList(mark);
    }
  }
  m_icon->setFocusable(false);
  m_icon->setShowPriority(0);
  centreOnElement(m_icon, element(kIconElement));
  own(m_icon);
}

void HonorExchangeItem::setIconBorder(int quality) {
  removeAndDelete(this, m_iconBorder);
  CSprite* frames = packageSprite(m_characters, kHeadBorderSprite);
  if (!frames || !(m_iconBorder = copyQualityFrame(frames, quality, false))) return;
  m_iconBorder->setShowPriority(1);
  m_iconBorder->setFocusable(true);
  m_iconBorder->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&HonorExchangeItem::onGoodDetailCallback));
  centreOnElement(m_iconBorder, element(kIconElement));
  own(m_iconBorder);
}

void HonorExchangeItem::setIconCount(int quality, int count) {
  removeAndDelete(this, m_countText);
  CSprite* glyphs = HeroFactory::makeLeveNumberSprite(m_characters, quality, false);
  if (!glyphs) return;
  m_countText = new ImageText(kHonourCountGlyphs, glyphs);
  m_countText->setAlign(ImageText::ALIGN_LEFT);
  m_countText->setFocusable(false);
  m_countText->setCharSpace(kCountSpacing);
  m_countText->setShowPriority(2);
  m_countText->setString(("x" + std::to_string(count)).c_str());
  if (CABase* e = element(kIconElement))
    m_countText->setPosition(e->getX() + e->getWidth() - m_countText->getWidth() - kCountRight,
                             e->getY() + e->getHeight() - m_countText->getHeight() - kCountBottom);
  own(m_countText);
}

StringItem* HonorExchangeItem::makeStringItem(const std::string& text, CABase* box, int fontHeight,
                                              int colour, bool multiLine) {
  auto* s = new StringItem(false);
  s->setFocusable(false);
  s->setFrontColor(colour);
  s->setFontHeight(fontHeight);
  s->setMultiLine(multiLine);
  if (box) {
    if (multiLine) {
      s->setSize(box->getWidth(), box->getHeight());
      s->setString(text.c_str(), box->getWidth(), false);
    } else {
      s->setString(text.c_str());
    }
    s->setPosition(box->getX(), box->getY());
  } else {
    s->setString(text.c_str());
  }
  return s;
}

void HonorExchangeItem::setName(const std::string& name) {
  removeAndDelete(this, m_nameText);
  CABase* e = element(kNameElement);
  if (!e) return;
  m_nameText = makeStringItem(name, e, honourUserInt(e, 0, e->getHeight()), honourUserInt(e, 1, -1), false);
  own(m_nameText);
}

void HonorExchangeItem::setDescription(const std::string& text) {
  removeAndDelete(this, m_descriptionText);
  CABase* e = element(kDescriptionElement);
  if (!e) return;
  m_descriptionText =
      makeStringItem(text, e, honourUserInt(e, 0, e->getHeight()), honourUserInt(e, 1, -1), true);
  // Four lines or more do not fit the row: the first three stand for it.
  if (m_descriptionText->getLineCount() > kDescriptionLines) {
    std::string head;
    for (int i = 0; i < kDescriptionLines; ++i) head += m_descriptionText->getLine(i);
    m_descriptionText->setString(head.c_str(), e->getWidth(), false);
  }
  own(m_descriptionText);
}

void HonorExchangeItem::setHonorValue(const std::string& text) {
  removeAndDelete(this, m_priceText);
  CABase* e = element(kPriceElement);
  if (!e) return;
  const int font = honourUserInt(e, 0, e->getHeight());
  m_priceText = makeStringItem(text, e, font, honourUserInt(e, 1, -1), false);
  m_priceText->setAlign(1);
  m_priceText->setWidth(e->getWidth());
  m_priceText->setPosition(e->getX(), e->getY() + (e->getHeight() - font) / 2);
  own(m_priceText);
}

void HonorExchangeItem::updateHonorBtn(bool bought) {
  removeAndDelete(this, m_exchangeButton);
  CSprite* model = m_template ? screenkit::sceneSprite(m_template, kButtonSprite) : nullptr;
  if (!model) return;
  m_exchangeButton = new CSprite(model->getProject());
  m_exchangeButton->CopyFrom(model);
  m_exchangeButton->setPosition(model->getX(), model->getY());
  m_exchangeButton->SetSubIndex(bought ? kBoughtFrame : kButtonFrame);
  m_exchangeButton->setClickAni(!bought);
  m_exchangeButton->setFocusable(true);
  m_exchangeButton->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&HonorExchangeItem::honorExchangeItemAction));
  own(m_exchangeButton);
}

void HonorExchangeItem::setHonorItemNotify(Component* target, SEL_HonorItemNotify callback) {
  m_target = target;
  m_notify = callback;
}

void HonorExchangeItem::notify(E_HONOR_ITEM_NOTIFY kind) {
  if (!m_target || !m_notify) return;
  TShopPara copy = m_goods;  // the call may rebuild the rows
  Component* target = m_target;
  SEL_HonorItemNotify call = m_notify;
  (target->*call)(kind, copy);
}

bool HonorExchangeItem::honorExchangeItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  notify(E_HONOR_ITEM_EXCHANGE);
  return true;
}

bool HonorExchangeItem::onGoodDetailCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  notify(E_HONOR_ITEM_DETAIL);
  return true;
}

}  // namespace zelframe
