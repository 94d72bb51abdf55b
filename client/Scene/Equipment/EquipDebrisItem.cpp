#include "client/Scene/Equipment/EquipDebrisItem.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipControler.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const int kFontHeightInt = 0, kColourInt = 1;
const int kDebrisLayoutLayer = 0;

// Font height and colour from the layout item's user-defined ints.
void styleOf(StudioWindow* w, int id, int& fontHeight, int& colour) {
  CABase* b = w->getBaseInLayout(kDebrisLayoutLayer, id);
  fontHeight = b && b->getUserDefinedIntLength() > kFontHeightInt ? b->getUserDefinedInt(kFontHeightInt) : 0;
  colour = b && b->getUserDefinedIntLength() > kColourInt ? b->getUserDefinedInt(kColourInt) : -1;
}
}  // namespace

EquipDebrisItem::EquipDebrisItem()
    : m_equipmentHeld(equipui::kEquipmentPackage),
      m_equipment(m_equipmentHeld.project()),
      m_controler(new EquipControler()) {
  setProject(m_equipment);
  loadMapScene(kScene, true);
}

EquipDebrisItem::~EquipDebrisItem() { removeAllSubComponent(); }

EquipDebrisItem* EquipDebrisItem::create(const GameSvrClientProto::TUserEquipDebris& debris) {
  auto* item = new EquipDebrisItem();
  if (item->initWithDebirs(debris) != 0) {
    delete item;
    return nullptr;
  }
  item->initUI();
  return item;
}

int EquipDebrisItem::initWithDebirs(const GameSvrClientProto::TUserEquipDebris& debris) {
  DBSearcher* tables = DBSearcher::sharedInstance();
  // Rows are borrowed until the next look-up: keep what is read.
  const GameDBConfigProto::TEquipDebris* row = tables->searchEquipDebris(debris.iDebrisID);
  if (!row) return -1;
  m_debrisId = row->iID;
  m_debrisQuality = row->iQuality;
  m_debrisName = row->sName;
  m_composedId = row->iEquipID;
  m_needed = row->iComposeNum;
  const GameDBConfigProto::TEquip* equip = tables->searchEquip(m_composedId);
  if (!equip) return -1;
  m_equipId = equip->iID;
  m_equipName = equip->sName;
  m_equipIcon = equip->iIcon;
  m_equipQuality = equip->iQuality;
  m_equipType = equip->iType;
  m_hasRow = true;
  m_held = debris.iCount;
  return 0;
}

void EquipDebrisItem::removeAllSubComponent() {
  removeAndDelete(this, m_back);
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_type);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_countText);
  removeAndDelete(this, m_compose);
}

void EquipDebrisItem::initUI() {
  removeAllSubComponent();
  for (int i = 0; i < 5; ++i) getRectByResId(m_rects[i], i);
  m_back = EquipDebrisIcon::getCopySprite(kBackSprite, m_equipment);
  m_back->setPosition((getWidth() - m_back->getWidth()) / 2, (getHeight() - m_back->getHeight()) / 2);
  append(m_back);

  const orect& iconRect = m_rects[kIconRect];
  m_icon = new EquipDebrisIcon();
  m_icon->setShowDetail(true);
  m_icon->init(m_debrisId, m_held, iconRect);
  m_icon->initBound(iconRect.iax, iconRect.iay, iconRect.getw(), iconRect.geth());
  append(m_icon);

  if (CSprite* types = packageSprite(m_equipment, kTypeSprite)) {
    m_type = copyAction(types->GetAction(m_equipType), m_equipment);
    if (m_type) {
      m_type->setPosition(m_rects[kTypeRect].iax, m_rects[kTypeRect].iay);
      append(m_type);
    }
  }

  int fontHeight = 0, colour = -1;
  styleOf(this, kNameRect, fontHeight, colour);
  m_name = screenkit::makeText(m_debrisName, m_rects[kNameRect], fontHeight, colour);
  append(m_name);
  styleOf(this, kCountRect, fontHeight, colour);
  m_countText = screenkit::makeText(screenkit::gbk("积累" + std::to_string(m_needed) + "个可合成"),
                                    m_rects[kCountRect], fontHeight, colour);
  append(m_countText);

  if (m_held >= m_needed) {
    m_compose = EquipDebrisIcon::getCopySprite(kComposeSprite, m_equipment);
    m_compose->setPosition(m_rects[kComposeRect].iax, m_rects[kComposeRect].iay);
    m_compose->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&EquipDebrisItem::onComposeBtnClick));
    append(m_compose);
  }
}

bool EquipDebrisItem::onComposeBtnClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_controler->sendEquipDebirsComposeReq(m_debrisId);
  return false;
}

EquipIcon* EquipDebrisItem::makeComposedIcon() const {
  // The picture table is keyed by icon id, as for every other piece.
  auto* icon = new EquipIcon(m_equipName.c_str(), m_equipIcon, m_equipQuality, -1, -1);
  icon->init(&m_rects[kIconRect]);
  return icon;
}

void EquipDebrisItem::showComposeAnimation() {
  RootScene* root = RootScene::shareRootScene();
  if (!root) return;
  const orect& r = m_rects[kIconRect];
  auto* before = new EquipDebrisIcon();
  before->init(m_debrisId, 0, r);
  EquipIcon* after = makeComposedIcon();
  EvolveAnimation* page = EvolveAnimation::create();
  page->setIconAndBackComponent(before, after);
  page->showEvolveAnimation();
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
}

}  // namespace zelframe
