#include "client/Scene/Equipment/EquipDetailScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace equipdetail {
const char* const kDetailPackage = "Equipment.pakx";
constexpr int kEquipColourColumn = 1;
constexpr int kMaxQualityStep = 3;
// Actions of the type sprite: weapon, special, armour.
constexpr int kWeaponTypeAction = 0, kSpecialTypeAction = 1, kArmourTypeAction = 2;

StringItem* equipText(orect const& r, std::string const& text, int colour) {
  auto* s = new StringItem(false);
  s->setFontHeight(r.geth());
  s->setMultiLine(false);
  s->setFrontColor(colour);
  s->setString(text.c_str());
  s->setPosition(r.iax, r.iay);
  return s;
}
}  // namespace equipdetail

using namespace equipdetail;

EquipDetailScene::EquipDetailScene(_TEquipmentPara* record) {
  if (CProject* project = m_kit.loadPackage(kDetailPackage)) setProject(project);
  loadMapScene(kDetailScene);
  if (record) m_record = *record;
  setModuleDialog(false);
  init();
}

EquipDetailScene::~EquipDetailScene() { deleteWidgets(); }

void EquipDetailScene::removeAll() {
  deleteWidgets();
  StudioDialog::removeAll();
}

void EquipDetailScene::deleteWidgets() {
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_quality);
  removeAndDelete(this, m_evolution);
  removeAndDelete(this, m_type);
  removeAndDelete(this, m_attribute);
  removeAndDelete(this, m_value);
  removeAndDelete(this, m_description);
}

bool EquipDetailScene::getRectByResId(orect& rect, int id) {
  CABase* e = heroitem::element(this, 0, id);
  if (!e) return false;
  rect = orect(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight());
  return true;
}

CAction* EquipDetailScene::searchTableByColumn(int table, int key, int keyColumn, int valueColumn) {
  return AbstractIcon::searchTableByColumn(getProject(), table, key, keyColumn, valueColumn);
}

void EquipDetailScene::place(Component* c, int rectId) {
  orect r;
  if (!c || !getRectByResId(r, rectId)) return;
  c->setPosition(r.iax, r.iay);
  append(c);
}

void EquipDetailScene::init() {
  const int rows[3] = {kNameColourRow, kDescriptionColourRow, kValueColourRow};
  for (int i = 0; i < 3; ++i)
    TableDataSearcher::searchValue(getProject(), kColourTable, rows[i], kEquipColourColumn, DTYPE_INT,
                                   m_colours[i]);
  orect r;
  if (getRectByResId(r, kIconRect)) {
    m_icon = new EquipIcon(m_record.equipName.c_str(), m_record.equipIconID, m_record.quality,
                           m_record.equipLevel, m_record.iEvolutionLevel);
    m_icon->init(&r);
    m_icon->setPosition(r.iax, r.iay);
    append(m_icon);
  }
  if (getRectByResId(r, kNameRect)) {
    m_name = equipText(r, m_record.equipName, m_colours[0]);
    append(m_name);
  }
  int step = m_record.quality + (m_record.iEvolutionLevel > 0 ? 1 : 0);
  if (step > kMaxQualityStep) step = kMaxQualityStep;
  m_quality = searchTableByColumn(kQualityTable, step, 2, 0);
  place(m_quality, kQualityRect);
  m_evolution = searchTableByColumn(kEvolutionTable, m_record.iEvolutionLevel, 1, 0);
  place(m_evolution, kEvolutionRect);
  const int typeAction = m_record.equipType == 0   ? kWeaponTypeAction
                         : m_record.equipType == 1 ? kArmourTypeAction
                                                   : kSpecialTypeAction;
  if (CABase* types = heroitem::sprite(this, kTypeSprite))
    m_type = copyAction(types->GetAction(typeAction), getProject());
  place(m_type, kTypeRect);
  // The rows' attribute picture (攻击, 防御, 兵力): the type beside it has its own.
  m_attribute = searchTableByColumn(equipui::kAttributeTable, m_record.equipType, 1, 0);
  place(m_attribute, kAttributePictureRect);
  if (getRectByResId(r, kAttributeValueRect)) {
    const int value = m_record.equipType == 0   ? m_record.equipAttack
                      : m_record.equipType == 1 ? m_record.equipDefense
                                                : m_record.equipHP;
    m_value = equipText(r, std::to_string(value), m_colours[2]);
    append(m_value);
  }
  if (getRectByResId(r, kDescriptionRect)) {
    m_description = new TextItem();
    m_description->initBound(r.iax, r.iay, r.getw(), r.geth());
    m_description->setTxtColor(m_colours[1]);
    m_description->setString(m_record.equipBrief.c_str());
    append(m_description);
  }
  CScene* scene = getScene();
  if (CABase* close = scene ? scene->GetSprite(kCloseSprite) : nullptr)
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&EquipDetailScene::itemActionForBtn));
}

bool EquipDetailScene::itemActionForBtn(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void EquipDetailScene::installFragmentDetail() {
  // The dialog keeps its own copy of the piece.
  EquipDebrisIcon::setDetailHook([](const _TEquipmentPara& equip) {
    _TEquipmentPara piece = equip;
    (new EquipDetailScene(&piece))->showOverRoot();
  });
}

void EquipDetailScene::showOverRoot() {
  Component* root = SystemManager::getSystemInstance();
  if (!root) return;
  setPosition(root->getX() + (root->getWidth() - getWidth()) / 2,
              root->getY() + (root->getHeight() - getHeight()) / 2);
  setCloseOnBackKey(true);
  show(root);
}

}  // namespace zelframe
