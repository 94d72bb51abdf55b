#include "client/Scene/Skill/SkillSelItem.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillDetailScene.h"
#include "client/Scene/Skill/SkillUpgradeScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const int kSelNoWearer = -1;
const int kSelNoLevel = -1;
const int kRectIds[] = {SkillSelItem::kIconRect,  SkillSelItem::kNameRect,  SkillSelItem::kButtonRect,
                        SkillSelItem::kClassRect, SkillSelItem::kPowerRect, SkillSelItem::kUserRect,
                        SkillSelItem::kHeadRect};

StringItem* rowText(const std::string& text, const orect& r) {
  return screenkit::makeText(text, r, r.geth(), static_cast<int>(DataCenter::g_Default_fontColor));
}

template <typename T>
void drop(Component* parent, T*& child) {
  removeAndDelete(parent, child);
}
}  // namespace

SkillSelItem::SkillSelItem(SKILL_ITEM_TYPE type, Observer*)
    : m_skillHeld(kSkillPackage),
      m_characterHeld(kCharacterPackage),
      m_skill(m_skillHeld.project()),
      m_character(m_characterHeld.project()),
      m_type(type) {
  setProject(m_skill);
  loadMapScene(kRowScene, true);
  initItemRect();
}

SkillSelItem::~SkillSelItem() { removeAll(); }

void SkillSelItem::initItemRect() {
  for (int i = 0; i < kSlotCount; ++i) m_rects[i] = screenkit::layoutRect(this, kRectIds[i]);
}

void SkillSelItem::removeAll() {
  drop(this, m_back);
  drop(this, m_icon);
  drop(this, m_name);
  drop(this, m_class);
  drop(this, m_power);
  drop(this, m_user);
  drop(this, m_upgrade);
  drop(this, m_checkedBox);
  drop(this, m_uncheckedBox);
  drop(this, m_head);
  drop(this, m_headFrame);
}

void SkillSelItem::setSkillItemData(_TSkillPara* record) {
  if (!record) return;
  m_record = record;
  m_shown = *record;
  m_state.iId = record->iId;
  m_state.skillId = record->skillId;
  m_state.skillLevel = record->skillLevel;
  initSkillItemBack();
  initSkillIcon(record->skillIconID, record->quality, record->skillLevel, record->skillName.c_str());
  initSkillName(record->skillName.c_str());
  initSkillJob(record->iClass);
  initSkillAttribute(record->fSword);
  initSkillUser(record->skillUser.c_str());
  if (m_type == SKILL_ITEM_UPGRADE)
    initUpgradeBtn();
  else
    initCheckBoxBtn();
}

void SkillSelItem::initSkillItemBack() {
  drop(this, m_back);
  m_back = equipui::copySprite(m_skill, kBackSprite);
  if (!m_back) return;
  m_back->initBound(0, 0, m_back->getWidth(), m_back->getHeight());
  m_back->setFocusable(false);
  append(m_back);
}

void SkillSelItem::initSkillIcon(int iconId, int quality, int level, const char* name) {
  drop(this, m_icon);
  const orect& r = m_rects[kIconSlot];
  m_icon = new SkillIcon(name, iconId, quality, level, kSelNoLevel);
  m_icon->init(&r);
  m_icon->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_icon->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&SkillSelItem::itemActionForSkillIcon));
  append(m_icon);
}

void SkillSelItem::initSkillName(const char* name) {
  drop(this, m_name);
  m_name = rowText(name ? name : "", m_rects[kNameSlot]);
  append(m_name);
}

CAction* SkillSelItem::searchTableByColumn(CProject* project, int table, int key, int keyColumn,
                                           int valueColumn) {
  return AbstractIcon::searchTableByColumn(project, table, key, keyColumn, valueColumn);
}

void SkillSelItem::initSkillJob(int iClass) {
  drop(this, m_class);
  m_class = searchTableByColumn(m_skill, kClassTable, iClass, kClassKeyColumn, kClassValueColumn);
  if (!m_class) return;
  m_class->setPosition(m_rects[kClassSlot].iax, m_rects[kClassSlot].iay);
  m_class->setFocusable(false);
  append(m_class);
}

void SkillSelItem::initSkillAttribute(int power) {
  drop(this, m_power);
  m_power = rowText(std::to_string(power), m_rects[kPowerSlot]);
  append(m_power);
}

void SkillSelItem::initSkillUser(const char* user) {
  drop(this, m_user);
  drop(this, m_head);
  if (!user || !*user) {
    showHeaderBorder(false);
    return;
  }
  m_user = rowText(user, m_rects[kUserSlot]);
  append(m_user);
  showHeaderBorder(true);
  setHead(m_shown.iSkillHeroID);
}

void SkillSelItem::showHeaderBorder(bool on) {
  drop(this, m_headFrame);
  if (!on) return;
  CABase* frame = m_skill ? m_skill->GetObject(kHeadFrameAction, ATYPE_ACTION) : nullptr;
  m_headFrame = copyAction(frame, m_skill);
  if (!m_headFrame) return;
  m_headFrame->setPosition(m_rects[kHeadSlot].iax, m_rects[kHeadSlot].iay);
  m_headFrame->setFocusable(false);
  append(m_headFrame);
}

void SkillSelItem::setHead(int headId) {
  drop(this, m_head);
  m_head = searchTableByColumn(m_character, kHeadTable, headId, kHeadKeyColumn, kHeadValueColumn);
  if (!m_head) return;
  const orect& r = m_rects[kHeadSlot];
  const int fw = m_headFrame ? m_headFrame->getWidth() : r.getw();
  const int fh = m_headFrame ? m_headFrame->getHeight() : r.geth();
  // A head without a size keeps its own scale.
  if (m_head->getWidth() > 0 && m_head->getHeight() > 0) {
    m_head->setScaleCenter(0, 0);
    m_head->setScaleX(static_cast<float>(fw) / static_cast<float>(m_head->getWidth()));
    m_head->setScaleY(static_cast<float>(fh) / static_cast<float>(m_head->getHeight()));
  }
  m_head->setPosition(r.iax, r.iay);
  m_head->setFocusable(false);
  append(m_head);
  // The frame lies over the head.
  if (m_headFrame) {
    remove(m_headFrame);
    append(m_headFrame);
  }
}

void SkillSelItem::initUpgradeBtn() {
  drop(this, m_upgrade);
  m_upgrade = equipui::copySprite(m_skill, kUpgradeSprite);
  if (!m_upgrade) return;
  const orect& r = m_rects[kButtonSlot];
  m_upgrade->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_upgrade->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&SkillSelItem::itemActionForBtn));
  append(m_upgrade);
}

void SkillSelItem::initCheckBoxBtn() {
  drop(this, m_checkedBox);
  drop(this, m_uncheckedBox);
  m_checkedBox = equipui::copySprite(m_skill, kCheckedSprite);
  m_uncheckedBox = equipui::copySprite(m_skill, kUncheckedSprite);
  const orect& r = m_rects[kButtonSlot];
  for (CSprite* box : {m_checkedBox, m_uncheckedBox}) {
    if (!box) continue;
    box->initBound(r.iax, r.iay, r.getw(), r.geth());
    box->setPadding(kBoxTouchWiden, kBoxTouchWiden);
    box->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&SkillSelItem::itemActionForCheckBox));
    append(box);
  }
  setChecked(m_state.checked);
}

void SkillSelItem::setChecked(bool checked) {
  m_state.checked = checked;
  if (m_checkedBox && m_uncheckedBox) {
    m_checkedBox->setVisible(checked);
    m_uncheckedBox->setVisible(!checked);
  }
}

void SkillSelItem::setNotify(Component* target, SelectCallback callback) {
  m_notifyTarget = target;
  m_notify = callback;
}

bool SkillSelItem::itemActionForBtn(ZelNode* sender, ZelNode* other) {
  const bool hit = m_upgrade && (sender == m_upgrade || other == m_upgrade);
  if (!hit) return false;
  screenkit::playPress();
  RootScene* root = RootScene::shareRootScene();
  if (root && m_record)
    root->replaceMainUI(new SkillUpgradeScene(&m_shown), POS_FROM_HEAD, opoint(0, 0), false, false);
  return true;
}

bool SkillSelItem::itemActionForCheckBox(ZelNode* sender, ZelNode* other) {
  const bool onUnchecked = m_uncheckedBox && (sender == m_uncheckedBox || other == m_uncheckedBox);
  const bool onChecked = m_checkedBox && (sender == m_checkedBox || other == m_checkedBox);
  if (onUnchecked || onChecked) {
    screenkit::playPress();
    setChecked(onUnchecked);
  }
  if (m_record && m_shown.iSkillHeroID != kSelNoWearer) {
    screenkit::toast("主公请注意，这件技能已佩戴上阵！");
    setChecked(false);
    return true;
  }
  const bool kept = m_notifyTarget && m_notify && (m_notifyTarget->*m_notify)(&m_state);
  if (!kept) setChecked(false);
  return true;
}

bool SkillSelItem::itemActionForSkillIcon(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!m_record) return true;
  auto* dialog = new SkillDetailScene(&m_shown);
  Component* main = SystemManager::getSystemInstance();
  if (RootScene* root = RootScene::shareRootScene()) main = root;
  if (main) {
    dialog->setPosition(main->getX() + (main->getWidth() - dialog->getWidth()) / 2,
                        main->getY() + (main->getHeight() - dialog->getHeight()) / 2);
    dialog->show(main);
  } else {
    delete dialog;
  }
  return true;
}

}  // namespace zelframe
