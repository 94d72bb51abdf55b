#include "client/Scene/Skill/SkillUpgradeScene.h"

#include <algorithm>
#include <sstream>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Skill/SkillControler.h"
#include "client/Scene/Skill/SkillSelScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {
const int kNoLevel = -1;
const int kSkillStrokeWidth = 3;
const int kSkillCentred = 1;
const int kSkillColourColumn = 1;
// The "+" sprites, the slot rectangles and the cushion bases, slot 1 first.
const int kSkillPlusSprites[SkillUpgradeScene::kSlots] = {10, 12, 14, 13, 11};
const int kSlotRects[SkillUpgradeScene::kSlots] = {38, 13, 14, 15, 16};
const int kSkillCushionBases[SkillUpgradeScene::kSlots] = {8, 6, 5, 7, 9};
const int kFirstCushionRect = 33;
// The colour rows read: the pairs 0 to 13 and 18, 19.
const int kColourRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19};

SkillFormular* upgradeFormular() {
  FormularHolder* h = FormularHolder::shareInstance();
  return h ? h->getSkillFormular() : nullptr;
}

// Experience needed for the next level; a level that needs none (or the
// top level, -1) gives an empty bar rather than a division by zero.
float barFraction(int have, int needed) {
  if (needed <= 0) return 0.0f;
  return static_cast<float>(have) / static_cast<float>(needed);
}

int skillBarLength(float fraction, int width) {
  const float f = std::max(0.0f, std::min(1.0f, fraction));
  return static_cast<int>(f * static_cast<float>(width));
}
}  // namespace

std::string SkillUpgradeScene::powerString(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

SkillUpgradeScene::SkillUpgradeScene(_TSkillPara* record) : m_controler(new SkillControler()) {
  m_skill = m_kit.loadPackage(kSkillPackage);
  m_actions = m_kit.loadPackage(equipui::kActionsPackage);
  setProject(m_skill);
  loadMapScene(kScene);
  if (record) {
    m_current = *record;
    m_opening = *record;
    m_target = record->iId;
  }
  init();
  for (int id : {kEvolveSprite, kBackSprite})
    if (CSprite* s = screenkit::sceneSprite(this, id))
      s->registerItemActionCallback(this,
                                    static_cast<SEL_ComponentAction>(&SkillUpgradeScene::itemActionForBtn));
  GuideCenter::attachHelpButton(screenkit::sceneSprite(this, kHelpSprite));
  m_kit.observeModel<SkillModel>(this);
  m_kit.listenReconnection(this);
}

SkillUpgradeScene::~SkillUpgradeScene() { removeAll(); }

void SkillUpgradeScene::removeAll() {
  removeAndDelete(this, m_icon);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_level);
  removeAndDelete(this, m_levelGain);
  removeAndDelete(this, m_power);
  removeAndDelete(this, m_powerGain);
  removeAndDelete(this, m_class);
  removeAndDelete(this, m_pickExp);
  removeAndDelete(this, m_exp);
  removeAndDelete(this, m_currentBar1);
  removeAndDelete(this, m_currentBar2);
  removeAndDelete(this, m_previewBar);
  clearSkillSelection();
  // The effect page owns the icons it was handed.
  m_before = m_after = nullptr;
}

bool SkillUpgradeScene::getRectByResId(orect& out, int id) {
  out = screenkit::layoutRect(this, id);
  return getBaseInLayout(0, id) != nullptr;
}

CAction* SkillUpgradeScene::searchTableByColumn(CProject* project, int table, int key, int keyColumn,
                                                int valueColumn) {
  return AbstractIcon::searchTableByColumn(project, table, key, keyColumn, valueColumn);
}

void SkillUpgradeScene::init() {
  initFontColor();
  initSkillIcon(m_current.skillIconID, m_current.quality, m_current.skillName);
  initSkillName(m_current.skillName);
  initSkillLevel(m_current.skillLevel);
  initSkillAttribute(static_cast<float>(m_current.fSword));
  initSkillJob(m_current.iClass);
  initProgressBar();
  initHitIcon();
  initCushion();
}

void SkillUpgradeScene::initFontColor() {
  for (int row : kColourRows) {
    int colour = -1;
    TableDataSearcher::searchValue(m_skill, kColourTable, row, kSkillColourColumn, DTYPE_INT, colour);
    if (row < kColourCount) m_colours[row] = colour;
  }
}

StringItem* SkillUpgradeScene::strokedText(const std::string& gbk, const orect& r, int colourRow) {
  StringItem* s = screenkit::makeText(gbk, r, r.geth(), m_colours[colourRow]);
  s->setStrokeEffect(m_colours[colourRow + 1], kSkillStrokeWidth);
  s->setFocusable(false);
  append(s);
  return s;
}

void SkillUpgradeScene::initSkillIcon(int iconId, int quality, const std::string& name) {
  removeAndDelete(this, m_icon);
  orect r;
  getRectByResId(r, kIconRect);
  m_icon = new SkillIcon(name.c_str(), iconId, quality, kNoLevel, kNoLevel);
  m_icon->init(&r);
  m_icon->initBound(r.iax, r.iay, r.getw(), r.geth());
  append(m_icon);
}

void SkillUpgradeScene::initSkillName(const std::string& name) {
  removeAndDelete(this, m_name);
  orect r;
  getRectByResId(r, kNameRect);
  m_name = strokedText(name, r, kNameColour);
}

void SkillUpgradeScene::initSkillLevel(int level) {
  removeAndDelete(this, m_level);
  orect r;
  getRectByResId(r, kLevelRect);
  m_level = strokedText(std::to_string(level), r, kLevelColour);
}

void SkillUpgradeScene::initSkillAttribute(float power) {
  removeAndDelete(this, m_power);
  orect r;
  getRectByResId(r, kPowerRect);
  m_power = strokedText(powerString(power), r, kPowerColour);
}

void SkillUpgradeScene::initSkillJob(int iClass) {
  removeAndDelete(this, m_class);
  m_class = searchTableByColumn(m_skill, kClassTable, iClass, kClassKeyColumn, kClassValueColumn);
  if (!m_class) return;
  orect r;
  getRectByResId(r, kClassRect);
  m_class->initBound(r.iax, r.iay, r.getw(), r.geth());
  m_class->setFocusable(false);
  append(m_class);
}

Progress* SkillUpgradeScene::makeBar(int spriteId, float fraction) {
  orect r;
  getRectByResId(r, kBarRect);
  auto* bar = new Progress(packageSprite(m_skill, spriteId));
  bar->initBound(r.iax, r.iay, r.getw(), r.geth());
  bar->setFocusable(false);
  bar->setProgress(skillBarLength(fraction, r.getw()));
  append(bar);
  return bar;
}

void SkillUpgradeScene::initProgressBar() {
  const GameDBConfigProto::TSkill* row =
      DBSearcher::sharedInstance()->searchSkill(m_current.skillId, m_current.skillLevel);
  if (!row) return;
  const int needed = row->iSkillExp;
  const int have = m_current.iEvolution;
  const float fraction = barFraction(have, needed);
  removeAndDelete(this, m_currentBar1);
  removeAndDelete(this, m_currentBar2);
  m_currentBar1 = makeBar(kCurrentBarSprite, fraction);
  setProgressBarPreview(fraction);
  // Appended after the preview bar: the current progress is drawn over it.
  m_currentBar2 = makeBar(kCurrentBarSprite, fraction);
  setProgressBarText(have, needed == kNoNextLevel ? 0 : needed);
}

void SkillUpgradeScene::setProgressBarText(int points, int needed) {
  removeAndDelete(this, m_exp);
  orect r;
  getRectByResId(r, kExpRect);
  const std::string text =
      screenkit::gbk("技能经验：" + std::to_string(points) + "/" + std::to_string(needed));
  m_exp = strokedText(text, r, kExpColour);
  const int w = StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(std::max(r.geth(), 0)));
  m_exp->setSize(w, r.geth());
  m_exp->setPosition(r.iax + (r.getw() - w) / 2, r.iay);
}

void SkillUpgradeScene::initHitIcon() {
  for (int id : kSkillPlusSprites)
    if (CSprite* s = screenkit::sceneSprite(this, id)) {
      s->setVisible(true);
      s->registerItemActionCallback(
          this, static_cast<SEL_ComponentAction>(&SkillUpgradeScene::itemActionForSkillIcon));
    }
}

void SkillUpgradeScene::initCushion() {
  if (m_cushionsPlaced) return;
  m_cushionsPlaced = true;
  for (int i = 0; i < kSlots; ++i) {
    CABase* cushion = getBaseInChipSet(kCushionChipSet, kSkillCushionBases[i]);
    CABase* place = getBaseInLayout(0, kFirstCushionRect + i);
    if (!cushion || !place) continue;
    cushion->setShowPriority(kCushionPriority);
    cushion->setFocusable(false);
    cushion->setPosition(place->getX(), place->getY());
    append(cushion);
  }
}

bool SkillUpgradeScene::itemActionForBtn(ZelNode* sender, ZelNode* other) {
  CSprite* evolve = screenkit::sceneSprite(this, kEvolveSprite);
  CSprite* back = screenkit::sceneSprite(this, kBackSprite);
  const bool isEvolve = evolve && (sender == evolve || other == evolve);
  const bool isBack = back && (sender == back || other == back);
  if (!isEvolve && !isBack) return false;
  screenkit::playPress();
  if (isBack) {
    if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
    return true;
  }
  if (m_pick.vecGID.empty()) {
    screenkit::toast("请选择进化技能!");
    return true;
  }
  if (SkillModel* model = SkillModel::sharedModel()) model->setDstSkillID(m_target);
  std::vector<int> ids = m_pick.vecGID;
  m_controler->sendSkillEvolutionReq(m_target, ids);
  return true;
}

bool SkillUpgradeScene::itemActionForSkillIcon(ZelNode*, ZelNode*) {
  screenkit::playPress();
  showSelectPage();
  return true;
}

const char* const SkillUpgradeScene::kNoMaterial = "没有可用于进化的技能";

void SkillUpgradeScene::showSelectPage() {
  auto* page = new SkillSelScene(m_pick.vecGID, {m_target}, kSlots);
  page->initSelectList();
  // An empty picker would leave the player nothing to tick and no reason.
  if (page->rows().empty()) {
    delete page;
    screenkit::toast(kNoMaterial);
    return;
  }
  page->setOkNotify(this, static_cast<SkillSelScene::OkCallback>(&SkillUpgradeScene::okSelNotify));
  if (RootScene* root = RootScene::shareRootScene())
    root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  else
    delete page;
}

void SkillUpgradeScene::okSelNotify(Component*, void* selection) {
  if (selection) {
    m_pick = *static_cast<const _TSelectSkillInfo*>(selection);
    updateSelectSkill();
    if (!m_pick.vecGID.empty()) {
      updatePreview();
      return;
    }
  }
  clearPreviewData();
}

void SkillUpgradeScene::updateSelectSkill() {
  std::vector<_TSkillPara*> picked;
  if (SkillModel* model = SkillModel::sharedModel())
    for (int id : m_pick.vecGID)
      if (_TSkillPara* p = model->searchSkillParaById(id)) picked.push_back(p);
  for (SkillIcon* icon : m_materials) {
    remove(icon);
    delete icon;
  }
  m_materials.clear();
  for (size_t i = 0; i < picked.size() && i < static_cast<size_t>(kSlots); ++i) {
    const _TSkillPara& p = *picked[i];
    orect r;
    getRectByResId(r, kSlotRects[i]);
    auto* icon = new SkillIcon(p.skillName.c_str(), p.skillIconID, p.quality, p.skillLevel, kNoLevel);
    icon->init(&r);
    icon->initBound(r.iax, r.iay, r.getw(), r.geth());
    icon->setFocusable(false);
    append(icon);
    m_materials.push_back(icon);
  }
}

int SkillUpgradeScene::pickExperience() {
  SkillFormular* f = upgradeFormular();
  return f ? f->calcSelectSkillTotalExp() : 0;
}

void SkillUpgradeScene::updatePreview() {
  if (DBSearcher::sharedInstance()->searchSkillNextLvl(m_current.skillId, m_current.skillLevel) ==
      kNoNextLevel) {
    screenkit::toast("技能已经强化到最高等级！！！");
    return;
  }
  if (SkillModel* model = SkillModel::sharedModel()) model->initPreviewLua(m_target, &m_pick);
  SkillFormular* f = upgradeFormular();
  setSkillLevelPreview((f ? f->getSkillLevelPreview() : m_current.skillLevel) - m_current.skillLevel);
  setSkillAttributePreview(
      static_cast<float>((f ? f->getSkillSwordPreview() : m_current.fSword) - m_current.fSword));
  setProgressBarPreview(getProgressPreviewPercent());
  setSkillSelectTotalExp(pickExperience());
  // What the feed will leave: the previewed level and the experience into it, the pick gone.
  if (!f) return;
  Promise promise("skill-upgraded");
  promise.endsAt(Promise::figureKey("skill", m_target), f->getSkillLevelPreview())
      .endsAt(Promise::figureKey("skillexp", m_target), f->getSkillExpPreview());
  for (int id : m_pick.vecGID) promise.endsAt(Promise::figureKey("skill", id), 0);
  promise.log();
}

namespace {
// The gain written right after its value text.
orect besides(StringItem* value, const std::string& text, int height) {
  const int w = StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(std::max(height, 0)));
  return orect(opoint(value->getX() + w, value->getY()), osize(w, height));
}
}  // namespace

void SkillUpgradeScene::setSkillLevelPreview(int gain) {
  removeAndDelete(this, m_levelGain);
  if (gain <= 0 || !m_level) return;
  const int h = m_level->getHeight();
  m_levelGain = strokedText(" +" + std::to_string(gain),
                            besides(m_level, std::to_string(m_current.skillLevel), h), kLevelGainColour);
}

void SkillUpgradeScene::setSkillAttributePreview(float gain) {
  removeAndDelete(this, m_powerGain);
  if (gain <= 0 || !m_power) return;
  const int h = m_power->getHeight();
  m_powerGain =
      strokedText(" +" + powerString(gain),
                  besides(m_power, powerString(static_cast<float>(m_current.fSword)), h), kPowerGainColour);
}

int SkillUpgradeScene::getLevelExp() {
  const GameDBConfigProto::TSkill* row =
      DBSearcher::sharedInstance()->searchSkill(m_current.skillId, m_current.skillLevel);
  return row ? row->iSkillExp : 0;
}

float SkillUpgradeScene::getProgressPreviewPercent() {
  const int needed = getLevelExp();
  // No row (0), a row that needs nothing or the top level (-1): no bar.
  if (needed <= 0) return 0.0f;
  return std::min(1.0f, barFraction(m_current.iEvolution + pickExperience(), needed));
}

void SkillUpgradeScene::setProgressBarPreview(float fraction) {
  orect r;
  getRectByResId(r, kBarRect);
  if (!m_previewBar) m_previewBar = makeBar(kPreviewBarSprite, fraction);
  m_previewBar->setProgress(skillBarLength(fraction, r.getw()));
  const int needed = getLevelExp();
  const int points = m_current.iEvolution + (m_pick.vecGID.empty() ? 0 : pickExperience());
  setProgressBarText(points, needed == kNoNextLevel ? 0 : needed);
}

void SkillUpgradeScene::setSkillSelectTotalExp(int points) {
  removeAndDelete(this, m_pickExp);
  orect r;
  getRectByResId(r, kPickExpRect);
  const std::string text = screenkit::gbk("共提供" + std::to_string(points) + "点经验");
  m_pickExp = screenkit::makeText(text, r, r.geth(), m_colours[kPickExpColour]);
  m_pickExp->setSize(r.getw(), r.geth());
  m_pickExp->setAlign(kSkillCentred);
  m_pickExp->setFocusable(false);
  append(m_pickExp);
}

void SkillUpgradeScene::clearSkillSelection() {
  for (SkillIcon* icon : m_materials) {
    remove(icon);
    delete icon;
  }
  m_materials.clear();
  m_pick.vecGID.clear();
  m_pick.vecBaseInfo.clear();
}

void SkillUpgradeScene::clearPreviewData() {
  setProgressBarPreview(0.0f);
  removeAndDelete(this, m_levelGain);
  removeAndDelete(this, m_powerGain);
  removeAndDelete(this, m_pickExp);
}

void SkillUpgradeScene::updateSelf(void* param) {
  const auto* p = static_cast<ObserverParam*>(param);
  if (!p || p->id != SkillModel::kNotifyEvolved) return;
  _TSkillPara* now = SkillControler::getSkillData(m_target);
  if (!now) {
    screenkit::toast("进化失败!");
    return;
  }
  m_current = *now;
  showEvolveAnimation();
  clearSkillSelection();
  clearPreviewData();
  init();
}

void SkillUpgradeScene::showEvolveAnimation(int, int) {
  // The effect page of the previous evolution owned (and freed) its icons.
  m_before = m_after = nullptr;
  orect r;
  getRectByResId(r, kIconRect);
  m_before = new SkillIcon(m_opening.skillName.c_str(), m_opening.skillIconID, m_opening.quality, kNoLevel,
                           kNoLevel);
  m_before->init(&r);
  m_after = new SkillIcon(m_current.skillName.c_str(), m_current.skillIconID, m_current.quality, kNoLevel,
                          kNoLevel);
  m_after->init(&r);
  RootScene* root = RootScene::shareRootScene();
  if (!root) {
    delete m_before;
    delete m_after;
    m_before = m_after = nullptr;
    return;
  }
  EvolveAnimation* page = EvolveAnimation::create();
  page->setIconAndBackComponent(m_before, m_after);
  page->showEvolveAnimation();
  root->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
}

void SkillUpgradeScene::replaySuccess() {
  if (m_pick.vecGID.empty()) return;
  SkillModel* model = SkillModel::sharedModel();
  bool allThere = true;
  for (int id : m_pick.vecGID) allThere = allThere && model && model->searchSkillParaById(id);
  if (allThere) return;
  _TSkillPara* now = SkillControler::getSkillData(m_target);
  if (!now) return;
  m_current = *now;
  clearSkillSelection();
  clearPreviewData();
  init();
}

}  // namespace zelframe
