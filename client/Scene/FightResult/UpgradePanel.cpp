#include "client/Scene/FightResult/UpgradePanel.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/ImageNumber.h"

namespace zelframe {

constexpr int UpgradePanel::kLevelNodes[2];

namespace {
const char* const kPanelPackage = "FightRes.pakx";
const int kLevelKeyColumn = 0, kDescriptionColumn = 1;
const int kDescriptionAlign = 1;
enum { kAttack = 0, kDefence = 1, kBlood = 2 };

}  // namespace

UpgradePanel::UpgradePanel(FightResultModel* model, _E_Fight_Type type) : m_model(model), m_type(type) {
  setProject(m_kit.loadPackage(kPanelPackage));
  initUI();
  setCloseOnBackKey(false);
}

UpgradePanel::~UpgradePanel() {
  if (m_holder) m_holder->remvoveAllActions();
  // The animation's action goes first: it takes what it placed off the holder.
  m_parts.clear();
  removeAndDelete(this, m_holder);
  for (StringItem*& s : m_now) removeAndDelete(this, s);
  removeAndDelete(this, m_description);
  removeAndDelete(this, m_return);
  setProject(nullptr);
}

void UpgradePanel::initUI() {
  int level = 0;
  int before[3] = {0, 0, 0}, after[3] = {0, 0, 0};
  if (m_model) {
    level = m_model->getLordUpgradeLvl();
    const int* b = m_model->getLordAttributeArr();
    const int* a = m_model->getLordUpgradeAttributeArr();
    for (int i = 0; i < 3; ++i) before[i] = b ? b[i] : 0, after[i] = a ? a[i] : 0;
  }
  loadMapScene(kScene);
  initItemRect();
  initFontColor();
  initBtnState();
  initLordLevel(level);
  initUpgradeDescription(level);
  initLordAttackAttribute(before[kAttack]);
  initLordDeffeceAttribute(before[kDefence]);
  initLordBloodAttribute(before[kBlood]);
  makeHolder();  // the values after stand on it
  initLordAttackAttributePreview(after[kAttack]);
  initLordBloodAttributePreview(after[kBlood]);
  initLordDeffeceAttributePreview(after[kDefence]);
  createUpgradeLvlAnimation();
}

void UpgradePanel::makeHolder() {
  if (m_holder) return;
  m_holder = new Component();
  m_holder->setPosition(kHolderX, kHolderY);
  append(m_holder);
}

void UpgradePanel::initItemRect() {
  for (int id = 0; id <= kReturnItem; ++id) getRectByResId(m_rects[id], id);
}

void UpgradePanel::getRectByResId(orect& rect, int itemId) { rect = fightresult::itemRect(this, 0, itemId); }

void UpgradePanel::initFontColor() {
  m_nowColour = fightresult::tableColour(getProject(), kColourTable, kNowColourRow);
  m_afterColour = fightresult::tableColour(getProject(), kColourTable, kAfterColourRow);
}

void UpgradePanel::initBtnState() {
  if (m_return || !(m_return = copyPackageSprite(getProject(), kReturnSprite))) return;
  m_return->setPosition(m_rects[kReturnItem].iax, m_rects[kReturnItem].iay);
  m_return->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&UpgradePanel::itemActionReturn));
  append(m_return);
}

void UpgradePanel::initLordLevel(int level) {
  if (!m_level) m_level = new ImageNumber();
  m_level->setNumberComp(level, getProject(), kLevelGlyphs, false);
}

void UpgradePanel::initUpgradeDescription(int level) {
  std::string text;
  TableDataSearcher::searchValue(getProject(), kDescriptionTable, kLevelKeyColumn, level, kDescriptionColumn,
                                 DTYPE_STRING, text);
  const orect& r = m_rects[kDescriptionItem];
  const int savedSize = g_Default_fontSize;
  g_Default_fontSize = r.geth();
  m_description = new StringItem(false);
  m_description->setPosition(r.iax, r.iay);
  m_description->setSize(r.getw(), r.geth());
  m_description->setFrontColor(-1);
  m_description->setSupportRichTxt(true);
  m_description->setAlign(kDescriptionAlign);
  m_description->setString(text.c_str(), r.getw(), true);
  g_Default_fontSize = savedSize;
  append(m_description);
}

StringItem* UpgradePanel::valueText(orect rect, int colour, int value) {
  StringItem* s = createStringItem(rect, colour);
  s->setString(std::to_string(value).c_str());
  return s;
}

StringItem* UpgradePanel::createStringItem(orect rect, int colour) {
  return fightresult::textItem(rect, colour, rect.geth(), "");
}

void UpgradePanel::initLordAttackAttribute(int v) {
  append(m_now[kAttack] = valueText(m_rects[kAttackNow], m_nowColour, v));
}
void UpgradePanel::initLordDeffeceAttribute(int v) {
  append(m_now[kDefence] = valueText(m_rects[kDefenceNow], m_nowColour, v));
}
void UpgradePanel::initLordBloodAttribute(int v) {
  append(m_now[kBlood] = valueText(m_rects[kBloodNow], m_nowColour, v));
}
void UpgradePanel::initLordAttackAttributePreview(int v) {
  m_after[kAttack] = valueText(m_rects[kAttackAfter], m_afterColour, v);
  m_parts.own(m_after[kAttack], m_holder);
}
void UpgradePanel::initLordBloodAttributePreview(int v) {
  m_after[kBlood] = valueText(m_rects[kBloodAfter], m_afterColour, v);
  m_parts.own(m_after[kBlood], m_holder);
}
void UpgradePanel::initLordDeffeceAttributePreview(int v) {
  m_after[kDefence] = valueText(m_rects[kDefenceAfter], m_afterColour, v);
  m_parts.own(m_after[kDefence], m_holder);
}

void UpgradePanel::createUpgradeLvlAnimation() {
  makeHolder();
  if (!m_levelGroup) {
    // Owned children first: they leave the group before it goes.
    m_levelGroup = new Component();
    m_levelGroup->setPosition(m_level->getX(), m_level->getY());
    m_level->setPosition(0, 0);
    m_levelGroup->append(m_parts.own(m_level, m_levelGroup));
    if ((m_levelSprite = m_parts.own(copyPackageSprite(getProject(), kLevelSprite), m_levelGroup))) {
      m_levelSprite->setPosition(m_level->getWidth(), kLevelSpriteDrop);
      m_levelGroup->append(m_levelSprite);
    }
    m_levelGroup->setSize(m_level->getWidth() + (m_levelSprite ? m_levelSprite->getWidth() : 0),
                          m_level->getHeight());
    m_parts.own(m_levelGroup, m_holder);
  }
  ZCFiniteTimeAction* action =
      fightresult::combinerAction(getProject(), kAnimationCombiner, [this](ZCAction* tree) {
        for (int node : kLevelNodes) fightresult::bindNode(tree, node, m_levelGroup, false);
        fightresult::bindNode(tree, kBloodNode, m_after[kBlood], false);
        fightresult::bindNode(tree, kAttackNode, m_after[kAttack], false);
        fightresult::bindNode(tree, kDefenceNode, m_after[kDefence], false);
      });
  if (action) m_holder->runAction(m_parts.keep(action));
}

bool UpgradePanel::itemActionReturn(ZelNode*, ZelNode*) {
  const int questId = m_model ? m_model->questId : -1;
  const int level = m_model ? m_model->getLordUpgradeLvl() : 0;
  const bool won = m_model && m_model->isWin;
  const _E_Fight_Type type = m_type;
  dispose();
  if (GuideCenter* g = GuideCenter::existingInstance()) g->onFightResultShowed(type, questId, level, won);
  return true;
}

}  // namespace zelframe
