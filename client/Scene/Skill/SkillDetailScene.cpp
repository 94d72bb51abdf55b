#include "client/Scene/Skill/SkillDetailScene.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace skilldetail {
constexpr int kColourColumn = 1;
// Sub-images of the class badge for classes 0 to 3.
constexpr int kClassFrames[4] = {1, 2, 3, 0};

int colourRow(CProject* project, int row) {
  int colour = -1;
  TableDataSearcher::searchValue(project, SkillDetailScene::kColourTable, row, kColourColumn, DTYPE_INT,
                                 colour);
  return colour;
}
}  // namespace skilldetail

using namespace skilldetail;

SkillDetailScene::SkillDetailScene(_TSkillPara* record) {
  if (CProject* project = m_kit.loadPackage(kSkillPackage)) setProject(project);
  loadMapScene(kDetailScene);
  if (record) m_record = *record;
  setModuleDialog(false);
  init();
  CScene* scene = getScene();
  if (CABase* close = scene ? scene->GetSprite(kCloseSprite) : nullptr)
    close->registerItemActionCallback(this,
                                      static_cast<SEL_ComponentAction>(&SkillDetailScene::itemActionForBtn));
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&SkillDetailScene::itemActionForBtn),
                          kBackKey);
}

SkillDetailScene::~SkillDetailScene() = default;

bool SkillDetailScene::getRectByResId(orect& rect, int id) {
  CABase* e = heroitem::element(this, 0, id);
  if (!e) return false;
  rect = orect(e->getX(), e->getY(), e->getX() + e->getWidth(), e->getY() + e->getHeight());
  return true;
}

void SkillDetailScene::init() {
  initFontColor();
  initSkillIcon(m_record.skillIconID, m_record.quality, m_record.skillLevel, m_record.skillName);
  initSkillName(m_record.skillName);
  initSkillAttribute(m_record.fSword);
  initSkillJob(m_record.iClass);
  initSkillDescription(m_record.sDesc);
}

void SkillDetailScene::initFontColor() {
  m_nameColour = colourRow(getProject(), kNameColourRow);
  m_unusedColour = colourRow(getProject(), kUnusedColourRow);
  m_descriptionColour = colourRow(getProject(), kDescriptionColourRow);
}

void SkillDetailScene::initSkillIcon(int iconId, int quality, int level, std::string const& name) {
  orect r;
  if (!getRectByResId(r, kIconElement)) return;
  m_icon = new SkillIcon(name.c_str(), iconId, quality, level, -1);
  m_icon->init(&r);
  m_icon->initBound(r.iax, r.iay, r.getw(), r.geth());
  append(m_icon);
  addToRecycleList(m_icon);
}

namespace skilldetail {
StringItem* lineText(orect const& r, std::string const& text, int colour, bool bounded) {
  auto* s = new StringItem(false);
  s->setFontHeight(r.geth());
  s->setMultiLine(false);
  s->setFrontColor(colour);
  if (bounded) s->setSize(r.getw(), r.geth());
  s->setString(text.c_str());
  s->setPosition(r.iax, r.iay);
  return s;
}
}  // namespace skilldetail

void SkillDetailScene::initSkillName(std::string const& name) {
  orect r;
  if (!getRectByResId(r, kNameElement)) return;
  m_name = lineText(r, name, m_nameColour, false);
  append(m_name);
  addToRecycleList(m_name);
}

void SkillDetailScene::initSkillAttribute(int sword) {
  orect r;
  if (!getRectByResId(r, kPowerElement)) return;
  m_power = lineText(r, std::to_string(sword), m_nameColour, true);
  append(m_power);
  addToRecycleList(m_power);
}

void SkillDetailScene::initSkillJob(int skillClass) {
  CScene* scene = getScene();
  CABase* badge = scene ? scene->GetSprite(kClassSprite) : nullptr;
  if (!badge) return;
  if (skillClass < 0 || skillClass > 3) {
    badge->setVisible(false);
    return;
  }
  badge->SetSubIndex(kClassFrames[skillClass]);
  badge->setVisible(true);
}

void SkillDetailScene::initSkillDescription(std::string const& description) {
  orect r;
  if (!getRectByResId(r, kDescriptionElement)) return;
  m_description = new TextItem();
  m_description->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_description->setTxtColor(m_descriptionColour);
  m_description->setString(description.c_str(), true);
  append(m_description);
  addToRecycleList(m_description);
}

// Item actions pass the tapped sprite first, key handlers the dialog.
bool SkillDetailScene::itemActionForBtn(ZelNode* sender, ZelNode*) {
  screenkit::playPress();
  CABase* sprite = dynamic_cast<CABase*>(sender);
  if (sender == static_cast<ZelNode*>(this) || (sprite && sprite->GetID() == kCloseSprite)) {
    dispose();
    return true;
  }
  return false;
}

}  // namespace zelframe
