#include "client/Scene/LordScene/LordSceneInfo.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/DataCenter/DataSources.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/LordScene/LordControllerInfo.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const int kInfoStrokeWidth = 2;
const int kInfoLayout = 0, kInfoSprites = 1;
const int kInfoNameColour = 1, kInfoNameStroke = 2, kInfoAttackColour = 3, kInfoAttackStroke = 4,
          kInfoDefenceColour = 5, kInfoDefenceStroke = 6, kInfoTroopsColour = 7, kInfoTroopsStroke = 8;
const int kInfoActiveName = 11, kInfoIdleName = 12, kInfoActiveText = 13, kInfoIdleText = 14;
const int kInfoGainHolderNodes[2] = {45, 55};
const int kInfoMarkerNodes[2] = {9, 19};
const float kInfoGainStep = 0.6f;
const size_t kInfoNumberMax = 15;

LordModel* infoLordModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? mm->getLordModel() : nullptr;
}

CSprite* infoSprite(StudioWindow* w, int id) {
  return dynamic_cast<CSprite*>(w->getBaseInLayout(kInfoSprites, id));
}

void showFrame(CSprite* s, int frame, bool shown) {
  if (!s) return;
  s->setVisible(shown);
  if (shown && frame >= 0 && frame < s->GetActionCount()) s->SetSubIndex(frame);
}

std::string infoNumber(int v) { return screenkit::formatText("%d", {v}, kInfoNumberMax); }

}  // namespace

constexpr int LordSceneInfo::kFateSlots[6];
constexpr int LordSceneInfo::kFateNames[6];
constexpr int LordSceneInfo::kShortTexts[6];
constexpr int LordSceneInfo::kLongTexts[6];

LordSceneInfo::LordSceneInfo(Component* lordScene) : m_lordScene(lordScene) {
  m_kit.loadPackage(kCharacterPackage);
  CProject* p = m_kit.loadPackage(kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  setOpaque(true);  // its background fills the panel
  if (CSprite* wash = infoSprite(this, kWashSprite))
    wash->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&LordSceneInfo::gotoWashing));
  if (CSprite* lock = infoSprite(this, kFateLockSprite))
    lock->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordSceneInfo::onFateLockedCallback));
  if (CSprite* help = infoSprite(this, kHelpSprite))
    if (GuideCenter* guide = GuideCenter::sharedInstance())
      help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
  m_control.reset(new LordControllerInfo(p, lordScene ? lordScene : this));
  m_kit.onRelease([this] { m_control.reset(); });
  initStaticData();
  initDisplay(false);
  m_kit.observe(this, []() -> Observable* { return infoLordModel(); });
}

LordSceneInfo::~LordSceneInfo() {
  if (m_overlay) {
    m_overlay->remvoveAllActions();
    if (overlayParentLive() && m_overlayParent->getComponentIndexOf(m_overlay) >= 0)
      m_overlayParent->remove(m_overlay);
    delete m_overlay;
  }
  if (m_head) {
    remove(m_head);
    delete m_head;
  }
  m_kit.releaseAll();
  removeAll();
}

// The root may go before the panel (the program's end): then the overlay
// has no parent left to leave.
bool LordSceneInfo::overlayParentLive() const {
  return zcComponentIsLive(m_overlayParent, m_overlayParentId);
}

int LordSceneInfo::tableColour(int row) { return fightresult::tableColour(getProject(), kColourTable, row); }

StringItem* LordSceneInfo::valueText(int item, int colourRow, int strokeRow) {
  const orect r = screenkit::layoutRect(this, item);
  const int stroke = tableColour(strokeRow);
  StringItem* s = StringItemUtils::createStringItem(std::string(), r, -1, tableColour(colourRow), stroke,
                                                    Graphics_LEFT, true);
  s->setStrokeEffect(stroke, kInfoStrokeWidth);
  append(s);
  addToRecycleList(s);
  return s;
}

void LordSceneInfo::initStaticData() {
  m_activeName = tableColour(kInfoActiveName);
  m_idleName = tableColour(kInfoIdleName);
  m_activeText = tableColour(kInfoActiveText);
  m_idleText = tableColour(kInfoIdleText);
  for (int i = 0; i < 6; ++i) {
    m_slots[i] = infoSprite(this, kFateSlots[i]);
    if (m_slots[i]) {
      m_slots[i]->setVisible(false);
      m_slots[i]->setFocusable(false);
    }
  }
  m_name = valueText(kNameItem, kInfoNameColour, kInfoNameStroke);
  m_attack = valueText(kAttackItem, kInfoAttackColour, kInfoAttackStroke);
  m_defence = valueText(kDefenceItem, kInfoDefenceColour, kInfoDefenceStroke);
  m_troops = valueText(kTroopsItem, kInfoTroopsColour, kInfoTroopsStroke);
  // The pill count's digits: a template sprite of the scene, not shown itself.
  auto* digits = dynamic_cast<CSprite*>(getBaseInChipSet(kInfoSprites, kPillDigitsChip));
  if (CSprite* shown = infoSprite(this, kPillDigitsChip)) shown->setVisible(false);
  if (digits) {
    auto* glyphs = new CSprite(getProject());
    glyphs->CopyFrom(digits);
    m_pills = new ImageText("0123456789", glyphs);
    const orect r = screenkit::layoutRect(this, kPillsItem);
    m_pills->setPosition(r.iax, r.iay);
    m_pills->setSize(r.getw(), r.geth());
    m_pills->setAlign(ImageText::ALIGN_RIGHT);
    m_pills->setFocusable(false);
    m_pills->setString("00");
    append(m_pills);
    addToRecycleList(m_pills);
  }
  // The count's caption names the pill as its item row does, wherever else it is named.
  const GameDBConfigProto::TItem* pill = DBSearcher::sharedInstance()->searcheItem(kWashCapsItem);
  if (getBaseInLayout(kInfoLayout, kPillCaptionItem) && pill) {
    const orect r = screenkit::layoutRect(this, kPillCaptionItem);
    const int top = r.iay + (r.geth() - kPillCaptionFont) / 2;
    m_pillCaption = StringItemUtils::createStringItem(
        pill->sName, orect(r.iax, top, r.ibx, top + kPillCaptionFont), kPillCaptionFont,
        tableColour(kInfoNameColour), -1, Graphics_HCENTER, true);
    append(m_pillCaption);
    addToRecycleList(m_pillCaption);
  }
}

void LordSceneInfo::initDisplay(bool animated) {
  LordModel* model = infoLordModel();
  if (!model) return;
  const TLordParam& lord = model->getLordParam();
  setHeaderIcon(lord.iIconID);
  setNickname(lord.sName);
  setLordClass(lord.iProfession);
  setWashCapCount(lord.iWashCapsCount);
  setFate(lord.vecFateInfo, animated);
  if (animated)
    showWashAnimation(lord.iAttackValue - m_shownAttack, lord.iDefenseValue - m_shownDefence,
                      lord.iLeadTroopsValue - m_shownTroops, lord.iCategory, lord.iRank, m_shownCategory,
                      m_shownRank);
  setQualityAndRank(lord.iCategory, lord.iRank);
  m_troops->setString(infoNumber(lord.iLeadTroopsValue).c_str());
  m_attack->setString(infoNumber(lord.iAttackValue).c_str());
  m_defence->setString(infoNumber(lord.iDefenseValue).c_str());
  m_shownTroops = lord.iLeadTroopsValue;
  m_shownAttack = lord.iAttackValue;
  m_shownDefence = lord.iDefenseValue;
}

void LordSceneInfo::updateSelf(void* param) { initDisplay(noticeData<LordWashed>(param) != nullptr); }

void LordSceneInfo::showFatesNow() {
  if (LordModel* model = infoLordModel()) setFate(model->getLordParam().vecFateInfo, false);
}

void LordSceneInfo::setHeaderIcon(int iconId) {
  if (m_head) {
    remove(m_head);
    delete m_head;
    m_head = nullptr;
  }
  CABase* area = getBaseInLayout(kInfoSprites, kHeadArea);
  if (area) area->setVisible(false);
  m_head = AbstractIcon::searchTableByColumn(getProject(), kHeadTable, iconId, 1, 0);
  if (!m_head) return;
  m_head->setFocusable(false);
  if (area) m_head->initBound(area->getX(), area->getY(), area->getWidth(), area->getHeight());
  append(m_head);
}

void LordSceneInfo::setNickname(const std::string& gbkName) { m_name->setString(gbkName.c_str()); }

void LordSceneInfo::setLordClass(int profession) {
  showFrame(infoSprite(this, kClassSprite), profession, true);
}

void LordSceneInfo::setWashCapCount(int count) {
  if (m_pills) m_pills->setString(infoNumber(count).c_str());
}

void LordSceneInfo::setQualityAndRank(int category, int rank) {
  showFrame(infoSprite(this, kQualitySprite), category, true);
  showFrame(infoSprite(this, kRankSprite), rank - 1, rank >= 1);
  m_shownCategory = category;
  m_shownRank = rank;
}

int LordSceneInfo::descriptionItem(int slot, size_t bytes) {
  return bytes >= kLongText ? kLongTexts[slot] : kShortTexts[slot];
}

void LordSceneInfo::drawFates(const std::vector<FateInfo>& fates) {
  m_fatesShown = static_cast<int>(fates.size());
  for (int i = 0; i < 6; ++i) {
    const bool shown = i < m_fatesShown;
    if (m_slots[i]) m_slots[i]->setVisible(shown);
    if (!shown) {
      if (m_fateNames[i]) m_fateNames[i]->setVisible(false);
      if (m_fateTexts[i]) m_fateTexts[i]->setVisible(false);
      continue;
    }
    const FateInfo& f = fates[i];
    const int item = descriptionItem(i, f.fateDescription.size());
    if (!m_fateNames[i]) {
      m_fateNames[i] = StringItemUtils::createStringItem(
          std::string(), screenkit::layoutRect(this, kFateNames[i]), -1, m_idleName, -1, Graphics_LEFT, true);
      append(m_fateNames[i]);
      addToRecycleList(m_fateNames[i]);
    }
    const orect textAt = screenkit::layoutRect(this, item);
    if (!m_fateTexts[i]) {
      m_fateTexts[i] =
          StringItemUtils::createStringItem(std::string(), textAt, -1, m_idleText, -1, Graphics_LEFT, false);
      append(m_fateTexts[i]);
      addToRecycleList(m_fateTexts[i]);
    }
    m_fateTexts[i]->setPosition(textAt.iax, textAt.iay);
    m_fateTexts[i]->setSize(textAt.getw(), textAt.geth());
    for (Component* c : {static_cast<Component*>(m_slots[i]), static_cast<Component*>(m_fateNames[i]),
                         static_cast<Component*>(m_fateTexts[i])})
      if (c) c->setAlpha(1.0f);
    m_fateNames[i]->setFrontColor(f.fateFixed ? m_activeName : m_idleName);
    m_fateNames[i]->setString(f.fateName.c_str());
    m_fateNames[i]->setVisible(true);
    m_fateTexts[i]->setFrontColor(f.fateFixed ? m_activeText : m_idleText);
    m_fateTexts[i]->setString(f.fateDescription.c_str(), textAt.getw(), false);
    m_fateTexts[i]->setVisible(true);
    showFrame(m_slots[i], LordFateLockScene::backgroundFrame(f), true);
  }
}

void LordSceneInfo::setFate(const std::vector<FateInfo>& fates, bool animated) {
  if (!animated) {
    drawFates(fates);
    return;
  }
  m_pendingFates = fates;
  float longest = 0.0f;
  for (int i = 0; i < m_fatesShown && i < 6; ++i)
    for (Component* c : {static_cast<Component*>(m_slots[i]), static_cast<Component*>(m_fateNames[i]),
                         static_cast<Component*>(m_fateTexts[i])}) {
      if (!c) continue;
      c->remvoveAllActions();
      ZCFiniteTimeAction* fade = fightresult::combinerAction(getProject(), kFadeCombiner);
      if (!fade) continue;
      longest = std::max(longest, fade->getDuration());
      c->runAction(fade);
    }
  // Afresh: a second schedule would keep the old timer's elapsed time.
  m_kit.unschedule(this, &LordSceneInfo::onFateInfoSetTick);
  m_kit.schedule(this, &LordSceneInfo::onFateInfoSetTick, longest);
}

void LordSceneInfo::onFateInfoSet() {
  drawFates(m_pendingFates);
  for (int i = 0; i < 6; ++i) {
    for (Component* c : {static_cast<Component*>(m_slots[i]), static_cast<Component*>(m_fateNames[i]),
                         static_cast<Component*>(m_fateTexts[i])}) {
      if (!c) continue;
      c->remvoveAllActions();
      if (i >= m_fatesShown) continue;
      if (ZCFiniteTimeAction* in = fightresult::combinerAction(getProject(), 1 + i)) c->runAction(in);
    }
  }
}

void LordSceneInfo::onFateInfoSetTick(float) {
  m_kit.unschedule(this, &LordSceneInfo::onFateInfoSetTick);
  onFateInfoSet();
}

void LordSceneInfo::showWashAnimation(int dAttack, int dDefence, int dTroops, int newCategory, int newRank,
                                      int oldCategory, int oldRank) {
  m_gains.clear();
  CProject* p = getProject();
  Component* root = SystemManager::getRoot();
  if (!p || !root) return;
  std::vector<ZCFiniteTimeAction*> actions;
  const struct { int gain, marker; } order[] = {{dTroops, 0}, {dAttack, 1}, {dDefence, 2}};
  for (const auto& o : order) {
    if (o.gain <= 0) continue;
    const float delay = kInfoGainStep * static_cast<float>(m_gains.size());
    ZCFiniteTimeAction* gain = fightresult::combinerAction(p, kGainCombiner, [&](ZCAction* tree) {
      CSprite* holder = copyPackageSprite(p, kGainDigits);
      if (holder) {
        auto* figure = new ImageText("0123456789", holder);
        figure->setString(infoNumber(o.gain).c_str());
        figure->setFocusable(false);
        m_animation.own(figure);
        for (int node : kInfoGainHolderNodes) fightresult::bindNode(tree, node, figure, false);
      }
      if (o.marker > 0)
        if (CSprite* marker = copyPackageSprite(p, kGainMarker)) {
          if (o.marker < marker->GetActionCount()) marker->SetSubIndex(o.marker);
          m_animation.own(marker);
          for (int node : kInfoMarkerNodes) fightresult::bindNode(tree, node, marker, false);
        }
    });
    if (!gain) return;  // no gains tree: nothing is animated
    m_gains.push_back({o.gain, delay});
    actions.push_back(delay > 0.0f ? static_cast<ZCFiniteTimeAction*>(
                                         ZCSequence::create(ZCDelayTime::create(delay), gain, nullptr))
                                   : gain);
  }
  if (newCategory != oldCategory || newRank != oldRank) {
    ZCFiniteTimeAction* change = fightresult::combinerAction(p, kRankCombiner, [&](ZCAction* tree) {
      const struct {
        int node, sprite, frame;
      } binds[] = {{7, kQualityFrames, oldCategory},
                   {12, kRankBadges, oldRank},
                   {24, kQualityFrames, newCategory},
                   {30, kRankBadges, newRank}};
      for (const auto& b : binds)
        if (CSprite* s = copyPackageSprite(p, b.sprite)) {
          if (b.frame >= 0 && b.frame < s->GetActionCount()) s->SetSubIndex(b.frame);
          m_animation.own(s);
          fightresult::bindNode(tree, b.node, s, false);
        }
    });
    if (change) actions.push_back(change);
  }
  if (actions.empty()) return;
  if (!m_overlay) {
    m_overlay = new Component();
    m_overlay->setFocusable(false);
    m_overlay->setShowPriority(kOverlayPriority);
  }
  m_overlay->remvoveAllActions();
  m_overlay->initBound(0, 0, root->getWidth(), root->getHeight());
  m_overlay->setBackColor(kOverlayColour);
  m_overlay->setFrontColor(kOverlayColour);
  if (overlayParentLive() && m_overlayParent->getComponentIndexOf(m_overlay) >= 0)
    m_overlayParent->remove(m_overlay);
  root->append(m_overlay);
  m_overlayParent = root;
  m_overlayParentId = root->getObjectID();
  ZCArray* all = ZCArray::create();
  for (ZCFiniteTimeAction* a : actions) all->addObject(a);
  ZCSpawn* together = ZCSpawn::create(all);
  delete all;  // the spawn holds the actions now
  m_overlay->runAction(ZCSequence::create(
      together, ZCCallFunc::create(this, callfunc_selector(LordSceneInfo::onWashAnimationEnd)), nullptr));
}

void LordSceneInfo::onWashAnimationEnd() {
  if (m_overlay && overlayParentLive() && m_overlayParent->getComponentIndexOf(m_overlay) >= 0)
    m_overlayParent->remove(m_overlay);
}

bool LordSceneInfo::gotoWashing(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_control->requestWashing();
  return true;
}

bool LordSceneInfo::onFateLockedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  Component* root = SystemManager::getRoot();
  if (!root) return true;
  auto* dialog = new LordFateLockScene(this);
  dialog->setPosition((root->getWidth() - dialog->getWidth()) / 2,
                      (root->getHeight() - dialog->getHeight()) / 2);
  if (auto* window = dynamic_cast<StudioWindow*>(root)) window->setNeedShadow(true);
  dialog->setCloseOnBackKey(true);
  dialog->show(root);
  return true;
}

}  // namespace zelframe
