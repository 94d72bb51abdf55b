#include "client/Scene/LordScene/LordSceneSkillUpgrade.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/PromiseLog.h"
#include "client/Scene/Equipment/EquipEvolveScene.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Heros/HeroSelectScene.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/LordScene/LordSceneSkill.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const int kUpgradeSprites = 1;
const int kUpgradeStroke = 2;
const int kUpgradeBarPriority = -2, kUpgradeCushionPriority = 9;
const int kNameColour = 26, kLevelColour = 28, kLevelPreviewColour = 30, kPowerColour = 32,
          kPowerPreviewColour = 34, kExpColour = 36, kOfferColour = 42;
const size_t kUpgradeTextMax = 127;
const float kUpgradeFullNeed = 0.0001f;
const char* const kNoSoulsText = "主公，您还没有可以吞噬的魂魄";

CSprite* upgradeSprite(StudioWindow* w, int id) {
  return dynamic_cast<CSprite*>(w->getBaseInLayout(kUpgradeSprites, id));
}

std::string upgradeRow(CProject* p, int row) {
  std::string format;
  TableDataSearcher::searchValue(p, lordskill::kTextTable, row, 1, DTYPE_STRING, format);
  return format;
}

}  // namespace

constexpr int LordSceneSkillUpgrade::kSlotSprites[];
constexpr int LordSceneSkillUpgrade::kCushionChips[];
constexpr int LordSceneSkillUpgrade::kCushionItems[];
constexpr int LordSceneSkillUpgrade::kSoulItems[];

// The bar's fill for `value` of `need` over `width` pixels.
int lordSkillBarFill(int value, int need, int width) {
  float ratio = 1.0f;
  if (static_cast<float>(need) >= kUpgradeFullNeed) ratio = std::min(1.0f, static_cast<float>(value) / need);
  return static_cast<int>(ratio * static_cast<float>(width));
}

LordSceneSkillUpgrade::LordSceneSkillUpgrade(int key) {
  CProject* p = m_kit.loadPackage(lordskill::kPackage);
  setProject(p);
  if (p) loadMapScene(kScene);
  m_control.reset(new LordControllerSkillUpgrade(this, p));
  m_kit.onRelease([this] { m_control.reset(); });
  if (CSprite* ok = upgradeSprite(this, kConfirmSprite))
    ok->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordSceneSkillUpgrade::confirmItemAction));
  if (CSprite* cancel = upgradeSprite(this, kCancelSprite))
    cancel->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordSceneSkillUpgrade::cancelItemAction));
  if (CSprite* help = upgradeSprite(this, kHelpSprite))
    if (GuideCenter* guide = GuideCenter::sharedInstance())
      help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
  for (int id : kSlotSprites)
    if (CSprite* slot = upgradeSprite(this, id))
      slot->registerItemActionCallback(
          this, static_cast<SEL_ComponentAction>(&LordSceneSkillUpgrade::selectItemAction));
  m_name = valueText(kNameItem, kNameColour, kNameColour + 1);
  m_levelText = valueText(kLevelItem, kLevelColour, kLevelColour + 1);
  m_levelPreview = valueText(kLevelPreviewItem, kLevelPreviewColour, kLevelPreviewColour + 1);
  m_powerText = valueText(kPowerItem, kPowerColour, kPowerColour + 1);
  m_powerPreview = valueText(kPowerPreviewItem, kPowerPreviewColour, kPowerPreviewColour + 1);
  m_expText = valueText(kExpItem, kExpColour, kExpColour + 1);
  m_offerText = valueText(kOfferItem, kOfferColour, kOfferColour + 1);
  initDisplay(key);
}

LordSceneSkillUpgrade::~LordSceneSkillUpgrade() {
  dropSoulIcons();
  for (Progress** b : {&m_currentBar, &m_afterBar}) {
    if (!*b) continue;
    remove(*b);
    delete (*b)->getSprite();
    delete *b;
  }
  if (m_icon) {
    remove(m_icon);
    delete m_icon;
  }
  m_kit.releaseAll();
  removeAll();
}

StringItem* LordSceneSkillUpgrade::valueText(int item, int colourRow, int strokeRow) {
  const orect r = screenkit::layoutRect(this, item);
  const int stroke = fightresult::tableColour(getProject(), lordskill::kColourTable, strokeRow);
  const int colour = fightresult::tableColour(getProject(), lordskill::kColourTable, colourRow);
  StringItem* s =
      StringItemUtils::createStringItem(std::string(), r, -1, colour, stroke, Graphics_LEFT, true);
  s->setStrokeEffect(stroke, kUpgradeStroke);
  append(s);
  addToRecycleList(s);
  return s;
}

// A preview stands right after the figure it previews.
void LordSceneSkillUpgrade::placeAfter(StringItem* preview, StringItem* value, int item) {
  const orect r = screenkit::layoutRect(this, item);
  const char* shown = value->getString();
  const int w =
      shown ? StringItem::getGBKStringWidth(shown, static_cast<unsigned>(std::max(r.geth(), 0))) : 0;
  const orect v = screenkit::layoutRect(this, item == kLevelPreviewItem ? kLevelItem : kPowerItem);
  preview->setPosition(v.iax + w + kUpgradeStroke * 2, v.iay);
}

int LordSceneSkillUpgrade::soulIconsShown() const {
  return static_cast<int>(std::count_if(m_soulIcons.begin(), m_soulIcons.end(),
                                        [](Component* c) { return c && c->isVisible(); }));
}

void LordSceneSkillUpgrade::dropSoulIcons() {
  for (Component* c : m_soulIcons) {
    remove(c);
    delete c;
  }
  m_soulIcons.clear();
}

Progress* LordSceneSkillUpgrade::bar(Progress*& b, int sprite) {
  if (b) return b;
  CSprite* s = copyPackageSprite(getProject(), sprite);
  if (!s) return nullptr;
  b = new Progress(s);
  b->setSidesShowedCompletly(true);
  b->setShowPriority(kUpgradeBarPriority);
  b->setFocusable(false);
  const orect r = screenkit::layoutRect(this, kBarItem);
  b->initBound(r.iax, r.iay, r.getw(), r.geth());
  append(b);
  return b;
}

void LordSceneSkillUpgrade::initDisplay(int key) {
  lordskill::SkillRows rows;
  if (!lordskill::skillRows(key, rows)) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TBossSkillLvl* level =
      db ? db->searcheBossSkill(rows.skillId, rows.level) : nullptr;
  m_key = key;
  m_skillId = rows.skillId;
  m_level = rows.level;
  m_power = rows.power;
  m_need = level ? level->iSoulValue : 0;
  m_progress = 0;
  if (ModelManager* mm = ModelManager::existingInstance())
    if (LordModel* lord = mm->getLordModel())
      m_progress = lord->lordParam().mapCustSkill[key].iCustSkillProgress;
  if (m_icon) {
    remove(m_icon);
    delete m_icon;
  }
  m_icon = lordskill::skillIcon(getProject(), rows.skillId);
  if (m_icon) {
    const orect r = screenkit::layoutRect(this, kIconItem);
    m_icon->setPosition(r.iax, r.iay);
    m_icon->setFocusable(false);
    append(m_icon);
  }
  m_name->setString(rows.name.c_str());
  m_levelText->setString(screenkit::formatText("%d", {m_level}, kUpgradeTextMax).c_str());
  m_powerText->setString(screenkit::formatText("%d", {m_power}, kUpgradeTextMax).c_str());
  setSkillExpProgress(m_progress, m_progress, m_need);
  for (int id : kSlotSprites)
    if (CSprite* slot = upgradeSprite(this, id)) slot->setVisible(true);
  // A cushion is a picture under its slot: the chip and the copies the
  // scene lays out of it take no tap.
  for (int i = 0; i < kSlots; ++i) {
    std::vector<CABase*> cushions = getBaseListInLayout(kUpgradeSprites, kCushionChips[i]);
    cushions.push_back(getBaseInChipSet(kUpgradeSprites, kCushionChips[i]));
    const orect r = screenkit::layoutRect(this, kCushionItems[i]);
    for (CABase* c : cushions) {
      auto* cushion = dynamic_cast<CSprite*>(c);
      if (!cushion) continue;
      cushion->setPosition(r.iax, r.iay);
      cushion->setShowPriority(kUpgradeCushionPriority);
      cushion->setFocusable(false);
    }
  }
  m_offerText->setVisible(false);
  m_levelPreview->setVisible(false);
  m_powerPreview->setVisible(false);
  dropSoulIcons();
  m_chosen.clear();
  m_souls.clear();
  m_offer = 0;
}

void LordSceneSkillUpgrade::setSkillExpProgress(int current, int after, int need) {
  const int width = screenkit::layoutRect(this, kBarItem).getw();
  if (after != current) {
    const bool made = !m_afterBar;
    if (Progress* b = bar(m_afterBar, kAfterBarSprite)) {
      b->setVisible(true);
      b->setProgress(lordSkillBarFill(after, need, width));
    }
    // The current fill stays over the preview's.
    if (made && m_currentBar) {
      remove(m_currentBar);
      append(m_currentBar);
    }
  } else if (m_afterBar) {
    m_afterBar->setVisible(false);
  }
  if (Progress* b = bar(m_currentBar, kCurrentBarSprite))
    b->setProgress(lordSkillBarFill(current, need, width));
  const std::string format = upgradeRow(getProject(), kExpTextRow);
  m_expText->setString(
      screenkit::formatText(format, {std::max(after, current), need}, kUpgradeTextMax).c_str());
}

void LordSceneSkillUpgrade::setSkillExpOffer(int exp) {
  m_offerText->setVisible(exp != 0);
  if (exp == 0) return;
  const std::string format = upgradeRow(getProject(), kOfferTextRow);
  m_offerText->setString(screenkit::formatText(format, {exp}, kUpgradeTextMax).c_str());
}

void LordSceneSkillUpgrade::setSkillLevelPreview(int d) {
  m_levelPreview->setVisible(d != 0);
  if (d == 0) return;
  m_levelPreview->setString(screenkit::formatText("(+%d)", {d}, kUpgradeTextMax).c_str());
  placeAfter(m_levelPreview, m_levelText, kLevelPreviewItem);
}

void LordSceneSkillUpgrade::setPropertyPreview(int d) {
  m_powerPreview->setVisible(d != 0);
  if (d == 0) return;
  m_powerPreview->setString(screenkit::formatText(d > 0 ? "(+%d)" : "(%d)", {d}, kUpgradeTextMax).c_str());
  placeAfter(m_powerPreview, m_powerText, kPowerPreviewItem);
}

void LordSceneSkillUpgrade::onHeroSelected(std::vector<int>& ids) {
  m_chosen = ids;
  m_souls.clear();
  dropSoulIcons();
  int offer = 0;
  size_t slot = 0;
  for (size_t i = 0; i < ids.size() && i < static_cast<size_t>(kSlots); ++i) {
    TSoulParam* soul = SoulModel::getSoulParam(ids[i]);
    if (!soul) continue;
    const orect r = screenkit::layoutRect(this, kSoulItems[slot++]);
    THeroHeadParam head;
    head.setValue(nullptr, soul);
    auto* icon = new HeroIcon();
    icon->set(nullptr, r, false, &head);
    icon->setFocusable(false);
    append(icon);
    m_soulIcons.push_back(icon);
    gs::TUserHeroSoul send;
    send.iSoulID = ids[i];
    send.iCount = soul->count;
    m_souls.push_back(send);
    offer += soul->tSoul.iSoulValue * soul->count;
  }
  m_offer = offer;
  setSkillExpOffer(offer);
  setSkillExpProgress(m_progress, m_progress + offer, m_need);
  const lordskill::Preview p = lordskill::previewOf(m_skillId, m_level, m_progress, offer, m_power);
  setSkillLevelPreview(p.level - m_level);
  setPropertyPreview(p.power - m_power);
}

void LordSceneSkillUpgrade::skillUpgraded(int key) {
  if (RootScene::isInitialized() && m_icon) {
    // The effect page owns and deletes both of its pictures: two copies.
    EvolveAnimation* page = EvolveAnimation::create();
    page->setIconAndBackComponent(lordskill::skillIcon(getProject(), m_skillId),
                                  lordskill::skillIcon(getProject(), m_skillId));
    page->showEvolveAnimation();
    RootScene::shareRootScene()->replaceMainUI(page, POS_FROM_HEAD, opoint(0, 0), false, false);
  }
  initDisplay(key);
}

bool LordSceneSkillUpgrade::confirmItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!m_souls.empty()) promiseUpgrade().log();
  m_control->requestUpdateSkill(m_key, m_souls);
  return true;
}

// What the offer leaves: the level and experience the preview shows, and
// the souls offered gone (each kind is offered whole).
Promise LordSceneSkillUpgrade::promiseUpgrade() const {
  const lordskill::Preview p = lordskill::previewOf(m_skillId, m_level, m_progress, m_offer, m_power);
  Promise promise(lordskill::kUpgradedMilestone);
  promise.endsAt(Promise::figureKey("lordskill", m_key), p.level)
      .endsAt(Promise::figureKey("lordskillexp", m_key), p.progress);
  for (const GameSvrClientProto::TUserHeroSoul& s : m_souls) {
    const TSoulParam* held = SoulModel::getSoulParam(s.iSoulID);
    promise.endsAt(Promise::figureKey("soul", s.iSoulID), (held ? held->count : s.iCount) - s.iCount);
  }
  return promise;
}

bool LordSceneSkillUpgrade::cancelItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene::isInitialized()) RootScene::shareRootScene()->returnMainUI();
  return true;
}

bool LordSceneSkillUpgrade::selectItemAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  SoulModel* souls = SoulModel::sharedModel();
  if (!souls || souls->getSoulParamList().empty()) {
    // An empty selection would answer the slot with nothing to choose.
    screenkit::toast(kNoSoulsText);
    return true;
  }
  if (!RootScene::isInitialized()) return true;
  auto* select = new SoulSelectScene(-1, m_chosen, std::vector<int>(), kSlots);
  select->setOkNotify(this, static_cast<SelectOkHandler>(&LordSceneSkillUpgrade::onHeroSelected));
  RootScene::shareRootScene()->replaceMainUI(select, POS_FROM_HEAD, opoint(0, 0), false, false);
  return true;
}

}  // namespace zelframe
