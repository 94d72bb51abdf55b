#include "client/Scene/Equipment/EquipItem.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Equipment/EquipUpgradeScene.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {

namespace {
// Colour rows of the row's texts.
const int kItemNameColourRow = 0, kUserColourRow = 1, kValueColourRow = 2;
// Key and value columns of the row's picture tables.
const int kTypeKeyColumn = 1, kItemQualityKeyColumn = 2, kItemRankKeyColumn = 1;
const int kPictureColumn = 0, kItemQualityPictureColumn = 1;
// "Character.pakx": heads by icon id in column 0, the head picture in column 1.
const int kHeadTable = 0, kHeadKeyColumn = 0, kHeadPictureColumn = 1;
const int kItemNoWearer = -1;

int evenUp(int v) { return v % 2 ? v + 1 : v; }
}  // namespace

// ---- EquipItemCommon ----

void EquipItemCommon::getRectByResId(orect& out, int id) { out = screenkit::layoutRect(this, id); }

void EquipItemCommon::showEquipDetail(_TEquipmentPara* para) {
  if (para) EquipDebrisIcon::openDetail(*para);
}

// ---- EquipItem ----

EquipItem::EquipItem(_TEquipmentPara* para, Observer*, EQUIP_ITEM_TYPE type)
    : m_para(para),
      m_type(type),
      m_equipmentHeld(equipui::kEquipmentPackage),
      m_charactersHeld(kCharacterPackage),
      m_equipment(m_equipmentHeld.project()),
      m_characters(m_charactersHeld.project()) {
  setProject(m_equipment);
  loadMapScene(kRowScene, true);
  if (m_para) {
    m_iID = m_para->iID;
    m_equipId = m_para->equipId;
  }
  init();
}

EquipItem::~EquipItem() { removeAll(); }

template <typename T>
void EquipItem::drop(T*& widget) {
  if (!widget) return;
  remove(widget);
  delete widget;
  widget = nullptr;
}

void EquipItem::removeAll() {
  drop(m_back);
  drop(m_icon);
  drop(m_name);
  drop(m_typePic);
  drop(m_attrPic);
  drop(m_attrValue);
  drop(m_user);
  drop(m_head);
  drop(m_headBorder);
  drop(m_qualityFrame);
  drop(m_rankMark);
  drop(m_evolve);
  drop(m_upgrade);
  drop(m_unchecked);
  drop(m_checkedBox);
  drop(m_silver);
  drop(m_priceText);
}

void EquipItem::init() {
  for (int i = 0; i < kRectCount; ++i) getRectByResId(m_rects[i], i);
  m_nameColour = equipui::tableColour(m_equipment, kItemNameColourRow);
  m_userColour = equipui::tableColour(m_equipment, kUserColourRow);
  m_valueColour = equipui::tableColour(m_equipment, kValueColourRow);
  if (!m_para) return;
  const _TEquipmentPara& p = *m_para;

  m_back = equipui::copySprite(m_equipment, kBackSprite);
  m_back->setPosition((getWidth() - m_back->getWidth()) / 2, (getHeight() - m_back->getHeight()) / 2);
  append(m_back);

  m_icon = new EquipIcon(p.equipName.c_str(), p.equipIconID, p.quality, p.equipLevel, p.iEvolutionLevel);
  m_icon->init(&m_rects[kIconRect]);
  m_icon->setPosition(m_rects[kIconRect].iax, m_rects[kIconRect].iay);
  m_icon->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EquipItem::onIconClick));
  append(m_icon);

  const orect& nameRect = m_rects[kNameRect];
  m_name = screenkit::makeText(p.equipName, nameRect, nameRect.geth(), m_nameColour);
  append(m_name);

  m_typePic = AbstractIcon::searchTableByColumn(m_equipment, equipui::kTypeTable, p.equipType, kTypeKeyColumn,
                                                kPictureColumn);
  if (m_typePic) {
    m_typePic->setPosition(m_rects[kTypeRect].iax, m_rects[kTypeRect].iay);
    append(m_typePic);
  }
  updateEquipAttribute(p.equipType);

  if (!p.equipUser.empty()) {
    const orect& userRect = m_rects[kUserRect];
    m_user = screenkit::makeText(p.equipUser, userRect, evenUp(userRect.geth()), m_userColour);
    append(m_user);
    m_headBorder = screenkit::copyFirstAction(m_equipment, kHeadBorderSprite);
    m_head = AbstractIcon::searchTableByColumn(m_characters, kHeadTable, p.ownerHeroIconId, kHeadKeyColumn,
                                               kHeadPictureColumn);
    if (m_headBorder) m_headBorder->setPosition(m_rects[kHeadBorderRect].iax, m_rects[kHeadBorderRect].iay);
    if (m_head && m_headBorder) {
      // An action draws at its picture's size whatever its bounds say: the
      // head is scaled to the border so that it stays off the wearer's name.
      const int w = m_head->getWidth(), h = m_head->getHeight();
      if (w > 0 && h > 0) {
        m_head->setScaleCenter(0, 0);
        m_head->setScaleX((float)m_headBorder->getWidth() / (float)w);
        m_head->setScaleY((float)m_headBorder->getHeight() / (float)h);
      }
      m_head->setPosition(m_headBorder->getX(), m_headBorder->getY());
    }
    if (m_head) append(m_head);
    if (m_headBorder) append(m_headBorder);
  }

  m_qualityFrame = AbstractIcon::searchTableByColumn(m_equipment, equipui::kQualityFrameTable,
                                                     equipui::qualityKey(p.quality, p.iEvolutionLevel),
                                                     kItemQualityKeyColumn, kItemQualityPictureColumn);
  if (m_qualityFrame) {
    m_qualityFrame->setPosition(m_rects[kQualityRect].iax, m_rects[kQualityRect].iay);
    append(m_qualityFrame);
  }
  m_rankMark = AbstractIcon::searchTableByColumn(m_equipment, equipui::kRankMarkTable, p.iEvolutionLevel,
                                                 kItemRankKeyColumn, kPictureColumn);
  if (m_rankMark) {
    m_rankMark->setPosition(m_rects[kRankRect].iax, m_rects[kRankRect].iay);
    m_rankMark->setFocusable(false);
    append(m_rankMark);
  }

  m_evolve = equipui::copySprite(m_equipment, kEvolveSprite);
  m_evolve->setPosition(m_rects[kQualityRect].iax - kEvolveShift, m_rects[kQualityRect].iay);
  m_evolve->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EquipItem::onEvolveClick));
  append(m_evolve);

  switch (m_type) {
    case EQUIP_ITEM_LIST: {
      EquipModel* model = EquipModel::sharedModel();
      m_evolve->setVisible(model && model->checkEquipCanBeEvolved(p.equipId));
      m_upgrade = equipui::copySprite(m_equipment, kUpgradeSprite);
      m_upgrade->setPosition(m_rects[kUpgradeRect].iax, m_rects[kUpgradeRect].iay);
      m_upgrade->registerItemActionCallback(this,
                                            static_cast<SEL_ComponentAction>(&EquipItem::onUpgradeClick));
      append(m_upgrade);
      updateUpgradeBtnState();
      break;
    }
    case EQUIP_ITEM_SELECT:
      m_evolve->setVisible(false);
      addCheckBox();
      break;
    case EQUIP_ITEM_SELL: {
      m_evolve->setVisible(false);
      addCheckBox();
      m_price = static_cast<int>(EquipModel::calculateEquipSellPrice(m_para));
      m_silver = screenkit::copyFirstAction(m_equipment, kSilverSprite);
      if (m_silver) {
        m_silver->setPosition(m_rects[kSilverRect].iax, m_rects[kSilverRect].iay);
        append(m_silver);
      }
      const orect& priceRect = m_rects[kPriceRect];
      m_priceText = screenkit::makeText(std::to_string(m_price), priceRect, priceRect.geth(), m_valueColour);
      append(m_priceText);
      break;
    }
  }
}

void EquipItem::addCheckBox() {
  m_unchecked = equipui::copySprite(m_equipment, kUncheckedSprite);
  m_checkedBox = equipui::copySprite(m_equipment, kCheckedSprite);
  for (CSprite* box : {m_unchecked, m_checkedBox}) {
    box->setPosition(m_rects[kCheckRect].iax, m_rects[kCheckRect].iay);
    box->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&EquipItem::onCheckClick));
    append(box);
  }
  setChecked(false);
}

void EquipItem::setNotify(Component* target, SelectCallback callback) {
  m_notifyTarget = target;
  m_notify = callback;
}

void EquipItem::setChecked(bool checked) {
  m_checked = checked;
  if (m_checkedBox) m_checkedBox->setVisible(checked);
  if (m_unchecked) m_unchecked->setVisible(!checked);
}

bool EquipItem::onCheckClick(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  setChecked(sender != m_checkedBox);
  if (m_para && m_para->ownerHeroIconId != kItemNoWearer) {
    screenkit::toast("主公请注意，这件装备已佩戴上阵！");
    setChecked(false);
    return true;
  }
  EquipSelectRecord record;
  record.iID = m_iID;
  record.checked = m_checked;
  record.price = m_type == EQUIP_ITEM_SELL ? m_price : 0;
  bool kept = m_notifyTarget && m_notify && (m_notifyTarget->*m_notify)(&record);
  if (!kept) setChecked(false);
  return true;
}

bool EquipItem::onIconClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showEquipDetail(m_para);
  return true;
}

bool EquipItem::onUpgradeClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  RootScene* root = RootScene::shareRootScene();
  if (root && m_para)
    root->replaceMainUI(new EquipUpgradeScene(m_para), POS_FROM_HEAD, opoint(0, 0), false, false);
  return true;
}

bool EquipItem::onEvolveClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  RootScene* root = RootScene::shareRootScene();
  if (root && m_para)
    root->replaceMainUI(new EquipEvolveScene(m_para), POS_FROM_HEAD, opoint(0, 0), false, false);
  return true;
}

bool EquipItem::isUpgradable() const { return m_para && EquipModel::getLordLevl() >= m_para->equipLevel; }

int EquipItem::getEquipQuality() const { return m_para ? m_para->quality : 0; }
int EquipItem::getEquipLevel() const { return m_para ? m_para->equipLevel : 0; }
int EquipItem::getRank() const { return m_para ? m_para->iEvolutionLevel : 0; }

void EquipItem::updateUpgradeBtnState() {
  if (!m_upgrade) return;
  const bool on = isUpgradable();
  m_upgrade->SetSubIndex(on ? 0 : kGreyedFrame);
  m_upgrade->setFocusable(on);
}

void EquipItem::updateEquipLevel(int level) {
  if (m_icon) m_icon->setLevel(level);
}

void EquipItem::updateEquipAttribute(int type) {
  drop(m_attrPic);
  drop(m_attrValue);
  if (!m_para) return;
  m_attrPic = AbstractIcon::searchTableByColumn(m_equipment, equipui::kAttributeTable, type, kTypeKeyColumn,
                                                kPictureColumn);
  if (m_attrPic) {
    m_attrPic->setPosition(m_rects[kAttrPicRect].iax, m_rects[kAttrPicRect].iay);
    append(m_attrPic);
  }
  _TEquipmentPara shown = *m_para;
  shown.equipType = type;
  const orect& r = m_rects[kAttrValueRect];
  m_attrValue =
      screenkit::makeText(std::to_string(equipui::mainAttribute(shown)), r, r.geth(), m_valueColour);
  append(m_attrValue);
}

}  // namespace zelframe
