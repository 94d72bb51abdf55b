#include "client/Scene/PVP/PVPGiftItem.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {
const char* const kCountGlyphs = "0123456789x";
enum { kHero = 0, kSoul = 1, kEquipment = 2, kSkill = 3, kItem = 4, kCurrency = 5 };

struct IconTable {
  int package;  // index into the row's packages
  int table, keyColumn, valueColumn;
};
enum { kShopPack = 0, kEquipmentPack, kSkillPack, kCharacters };

// Where the picture of each goods type is found.
bool iconTable(int type, IconTable& out) {
  switch (type) {
    case kHero:
    case kSoul: out = {kCharacters, 0, 0, 1}; return true;
    case kEquipment: out = {kEquipmentPack, 0, 1, 0}; return true;
    case kSkill: out = {kSkillPack, 0, 1, 0}; return true;
    case kItem: out = {kShopPack, 0, 1, 0}; return true;
    case kCurrency: out = {kShopPack, 2, 1, 0}; return true;
    default: return false;
  }
}
}  // namespace

PVPGiftItem::PVPGiftItem(const PVPGiftPara* record, _GITF_TYPE kind, StudioWindow* dialog)
    : m_hasRecord(record != nullptr), m_kind(kind), m_dialog(dialog) {
  if (record) m_record = *record;
  m_packages[kShopPack] = m_kit.loadPackage("shop.pakx");
  m_packages[kEquipmentPack] = m_kit.loadPackage("Equipment.pakx");
  m_packages[kSkillPack] = m_kit.loadPackage("Skill.pakx");
  m_packages[kCharacters] = m_characters = m_kit.loadPackage(ladderui::kCharacterPackage);
  m_pvp = dialog ? dialog->getProject() : nullptr;
}

PVPGiftItem::~PVPGiftItem() { removeAll(); }

void PVPGiftItem::own(Component* c) {
  if (!c) return;
  append(c);
  addToRecycleList(c);
}

orect PVPGiftItem::relative(CABase* base) const {
  if (!base) return orect();
  // The row's own corner in the dialog: the template row moved into the list.
  const int x = base->getX() - m_row.iax, y = base->getY() - m_row.iay;
  return orect(x, y, x + base->getWidth(), y + base->getHeight());
}

void PVPGiftItem::init(const orect* row, const orect* list) {
  if (row) m_row = *row;
  if (list) m_list = *list;
  if (!m_hasRecord || !m_dialog) return;
  initGiftItemBack();
  auto base = [this](int id) -> CABase* { return m_dialog->getBaseInLayout(0, id); };
  setGiftItemName(base(kNameBase), m_record.sName.c_str());
  setGiftItemDescription(base(kDescriptionBase), base(kDescriptionFontBase), m_record.sDesc.c_str());
  setItemBtn(base(kButtonBase));
  setIconById(m_record.iType, m_record.iconID);
  setIconBorder(m_record.quality);
  setIconCount(m_record.quality, m_record.iNum);
  if (m_kind == GIFT_TYPE_EXCHANGE_GOODS) {
    setCurrencyIcon(base(kCurrencyBase));
    setCurrencyNum(base(kPriceBase), m_record.iPrice);
  }
}

void PVPGiftItem::initGiftItemBack() {
  if (!(m_background = ladderui::copySpriteAction(m_pvp, kBackgroundSprite, 0))) return;
  m_background->setPosition((getWidth() - m_background->getWidth()) / 2,
                            (getHeight() - m_background->getHeight()) / 2);
  m_background->setFocusable(false);
  own(m_background);
}

void PVPGiftItem::setGiftItemName(CABase* base, const char* name) {
  if (!base) return;
  own(m_name = ladderui::lineText(name ? name : "", relative(base), kNameColour));
}

void PVPGiftItem::setGiftItemDescription(CABase* base, CABase* fontBase, const char* text) {
  if (!base) return;
  const orect r = relative(base);
  m_description = new StringItem(false);
  m_description->setFontHeightZoom(fontBase ? fontBase->getHeight() : r.geth());
  m_description->setFrontColor(kDescriptionColour);
  m_description->setMultiLine(true);
  m_description->setSize(r.getw(), r.geth());
  m_description->setString(text ? text : "", r.getw(), false);
  m_description->setPosition(r.iax, r.iay);
  m_description->setFocusable(false);
  own(m_description);
}

void PVPGiftItem::setItemBtn(CABase* base) {
  if (!base) return;
  int sprite = -1;
  if (m_kind == GIFT_TYPE_EXCHANGE_GOODS) sprite = kExchangeSprite;
  if (m_kind == GIFT_TYPE_PERIOD_REWARD && m_record.iTimeStamp != 0) sprite = kReceiveSprite;
  if (sprite < 0 || !(m_button = copyPackageSprite(m_pvp, sprite))) return;
  const orect r = relative(base);
  m_button->setPosition(r.iax, r.iay);
  m_button->registerItemActionCallback(
      this, static_cast<SEL_ComponentAction>(&PVPGiftItem::receiveRewardItemAction));
  own(m_button);
}

void PVPGiftItem::setIconById(int type, int iconId) {
  IconTable t;
  CProject* project = nullptr;
  if (iconTable(type, t)) project = m_packages[t.package];
  m_icon = project ? AbstractIcon::searchTableByColumn(project, t.table, iconId, t.keyColumn, t.valueColumn)
                   : nullptr;
  if (!m_icon) return;
  const orect area = relative(m_dialog->getBaseInLayout(0, kIconBase));
  m_icon->setPosition(area.iax + (area.getw() - m_icon->getWidth()) / 2,
                      area.iay + (area.geth() - m_icon->getHeight()) / 2);
  m_icon->setShowPriority(0);
  m_icon->setFocusable(false);
  own(m_icon);
}

void PVPGiftItem::setIconBorder(int quality) {
  CSprite* frames = packageSprite(m_characters, kHeadBorderSprite);
  if (!frames || !(m_border = copyQualityFrame(frames, quality, false))) return;
  const orect area = relative(m_dialog->getBaseInLayout(0, kIconBase));
  m_border->setPosition(area.iax + (area.getw() - m_border->getWidth()) / 2,
                        area.iay + (area.geth() - m_border->getHeight()) / 2);
  m_border->setShowPriority(1);
  m_border->setFocusable(false);
  own(m_border);
}

void PVPGiftItem::setIconCount(int quality, int count) {
  CSprite* glyphs = HeroFactory::makeLeveNumberSprite(m_characters, quality, false);
  if (!glyphs) return;
  m_count = new ImageText(kCountGlyphs, glyphs);
  m_count->setAlign(ImageText::ALIGN_LEFT);
  m_count->setCharSpace(kCountSpacing);
  m_count->setShowPriority(2);
  m_count->setFocusable(false);
  m_count->setString(("x" + std::to_string(count)).c_str());
  const orect r = relative(m_dialog->getBaseInLayout(0, kCountBase));
  m_count->setPosition(r.ibx - m_count->getWidth(), r.iby - m_count->getHeight());
  own(m_count);
}

void PVPGiftItem::setCurrencyIcon(CABase* base) {
  if (!base || !(m_currency = ladderui::copySpriteAction(m_pvp, kCurrencySprite, 0))) return;
  const orect r = relative(base);
  m_currency->setPosition(r.iax, r.iay);
  m_currency->setFocusable(false);
  own(m_currency);
}

void PVPGiftItem::setCurrencyNum(CABase* base, int price) {
  if (!base) return;
  own(m_price = ladderui::lineText(std::to_string(price), relative(base), kNameColour));
}

bool PVPGiftItem::receiveRewardItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_notify && m_hasRecord) {
    const PVPGiftPara copy = m_record;  // the call-back may delete this row
    Notify notify = m_notify;
    notify(this, copy);
  }
  return true;
}

}  // namespace zelframe
