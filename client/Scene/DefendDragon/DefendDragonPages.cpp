#include "client/Scene/DefendDragon/DefendDragonPages.h"

#include <algorithm>
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DefendDragon/DragonParts.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/GuideCenter.h"

namespace zelframe {

namespace {

namespace bc = BloodyBattleComm;

const char* const kDragonPagesTag = "DefendDragon";
const char* const kNoLevelRow = "找不到开启的等级条件";
const int kTableTextColumn = 1;
const size_t kToastMax = 127;
const int kRunsOpenTodayA = 2, kRunsOpenTodayB = 3;
const int kGeneralsShown = 3;

DefendDragonModel* dragonModel() { return DefendDragonModel::sharedModel(); }

void bindButton(StudioWindow* page, int id, SEL_ComponentAction action) {
  if (CSprite* b = screenkit::sceneSprite(page, id)) b->registerItemActionCallback(page, action);
}

std::string tableText(CProject* p, int table, int row) {
  std::string text;
  TableDataSearcher::searchValue(p, table, row, kTableTextColumn, DTYPE_STRING, text);
  return text;
}

void showSprite(CSprite* s, bool on, int frame = -1) {
  if (!s) return;
  s->setVisible(on);
  if (frame >= 0 && frame < s->GetActionCount()) s->SetSubIndex(frame);
}

}  // namespace

DragonPage::DragonPage(int scene) {
  CProject* p = m_kit.loadPackage(dragonparts::kPackage);
  setProject(p);
  if (p) loadMapScene(scene);
}

// ---- the start page ----

DefendDragonStartScene::DefendDragonStartScene() : DragonPage(kScene) {
  bindButton(this, kStartButton,
             static_cast<SEL_ComponentAction>(&DefendDragonStartScene::onDefendDragonCallback));
  if (CSprite* help = screenkit::sceneSprite(this, kHelpButton))
    if (GuideCenter* guide = GuideCenter::sharedInstance())
      help->registerItemActionCallback(guide, static_cast<SEL_ComponentAction>(&GuideCenter::onHelpGuide));
}

DefendDragonStartScene::~DefendDragonStartScene() { removeAll(); }

void DefendDragonStartScene::initDisplay() {
  DefendDragonModel* m = dragonModel();
  if (!m) return;
  const bc::TIndexPageInfo& index = m->stIndexPageInfo;
  setLevelMost(index.stBattleReportInfo.iMaxChapter);
  setStarsMost(index.stBattleReportInfo.iTotalStars);
  eShowStartPage kind = START_PAGE_NO_RUNS;
  if (index.iLeftBattleCount >= 1) {
    setChallengeTimesLeft(index.iLeftBattleCount);
    const int date = index.stBattleReportInfo.iBattleReportDate;
    kind = date == kRunsOpenTodayA || date == kRunsOpenTodayB ? START_PAGE_OPEN_TODAY : START_PAGE_OPEN;
  }
  setShowStartPage(kind);
}

void DefendDragonStartScene::setStarsMost(int stars) {
  if (!m_stars)
    m_stars = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_LEFT,
                                     kTotalStarsItem);
  dragonparts::setNumber(m_stars, stars);
}

void DefendDragonStartScene::setLevelMost(int chapter) {
  if (!m_best)
    m_best = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_CENTER,
                                    kBestChapterItem);
  dragonparts::setNumber(m_best, chapter);
}

void DefendDragonStartScene::setChallengeTimesLeft(int runs) {
  if (!m_runs)
    m_runs =
        dragonparts::makeLabel(this, dragonparts::kDigits, kRunGlyphs, ImageText::ALIGN_CENTER, kRunsItem);
  dragonparts::setNumber(m_runs, runs);
}

void DefendDragonStartScene::setShowStartPage(eShowStartPage kind) {
  m_kind = kind;
  const bool open = kind != START_PAGE_NO_RUNS;
  for (int id : {kRunsMarkA, kRunsMarkB, kStartButton}) showSprite(screenkit::sceneSprite(this, id), open);
  CSprite* day = screenkit::sceneSprite(this, kDayMark);
  showSprite(day, true, kind == START_PAGE_OPEN ? 0 : 1);
  if (day) day->setFocusable(false);
  if (m_runs) m_runs->setVisible(open);
  if (m_best) m_best->setVisible(true);
  if (m_stars) m_stars->setVisible(true);
}

bool DefendDragonStartScene::onDefendDragonCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  DBSearcher* db = DBSearcher::sharedInstance();
  auto* row = db ? db->searchGlobalVariable(kLevelVariable) : nullptr;
  if (!row) {
    screenkit::toast(kNoLevelRow);
    return true;
  }
  const int need = TextUtil::strToInt(row->sParam);
  ModelManager* models = ModelManager::existingInstance();
  LordModel* lord = models ? models->getLordModel() : nullptr;
  if (!lord || lord->getLordParam().iLevel < need) {
    const std::string format = tableText(getProject(), kTextTable, kLevelTextRow);
    if (!format.empty()) screenkit::toastGbk(screenkit::formatText(format, {need}, kToastMax));
    return true;
  }
  m_control.requestBloodyBattleGetYDSpecialRewardReq();
  return true;
}

// ---- the enemy selection ----

constexpr int EnemySelectScene::kPictureItems[3];
constexpr int EnemySelectScene::kGeneralItems[3];

EnemySelectScene::EnemySelectScene() : DragonPage(kScene) {}

EnemySelectScene::~EnemySelectScene() {
  clearNPCArmy();
  removeAll();
}

void EnemySelectScene::initDragonRect() {
  for (int d = 0; d < 3; ++d) {
    m_pictureRects[d] = screenkit::layoutRect(this, kPictureItems[d]);
    for (int g = 0; g < kGeneralsShown; ++g)
      m_generalRects[d][g] = screenkit::layoutRect(this, kGeneralItems[d] + g);
  }
}

void EnemySelectScene::resetChallengeBtnState() {
  CSprite* buttons[] = {screenkit::sceneSprite(this, kHardButton),
                        screenkit::sceneSprite(this, kMiddleButton),
                        screenkit::sceneSprite(this, kEasyButton)};
  if (!buttons[0] || !buttons[1] || !buttons[2]) return;
  for (CSprite* b : buttons) b->SetSubIndex(0);
}

void EnemySelectScene::clearNPCArmy() {
  for (Component* p : m_pictures) {
    remove(p);
    delete p;
  }
  m_pictures.clear();
  for (HeroIcon* i : m_icons) {
    remove(i);
    delete i;
  }
  m_icons.clear();
}

void EnemySelectScene::initDisplay() {
  initDragonRect();
  resetChallengeBtnState();
  DefendDragonModel* m = dragonModel();
  clearNPCArmy();
  // A difficulty this chapter lacks sends nothing, not an earlier chapter's.
  for (bc::TBoodyBattleChildChapterInfo& e : m_enemies) e = bc::TBoodyBattleChildChapterInfo();
  if (!m) return;
  const bc::TBloodyBattleChapterPage& page = m->stChapterPageInfo;
  m_chapter = page.stBloodyBattleChapterInfo.iChapterID;
  for (const bc::TBoodyBattleChildChapterInfo& child : page.stBloodyBattleChapterInfo.vecChildChapterInfo) {
    if (child.iStarMultiple < 1 || child.iStarMultiple > 3) continue;
    m_enemies[child.iStarMultiple - 1] = child;
    setNPCArmyInfo(m_enemies[child.iStarMultiple - 1]);
  }
  if (page.stBloodyBattleChapterInfo.vecChildChapterInfo.size() == 3) {
    updateStageIndex(m_chapter);
    initMeAttributeBuff(page.vecTotalAttrAdd);
    setMeGetAndLeftStars(page.stBattleReportInfo.iTotalStars, page.stBattleReportInfo.iLeftStars);
  }
  bindButton(this, kHardButton, static_cast<SEL_ComponentAction>(&EnemySelectScene::hardChallengeCallBack));
  bindButton(this, kMiddleButton,
             static_cast<SEL_ComponentAction>(&EnemySelectScene::middleChallengeCallBack));
  bindButton(this, kEasyButton, static_cast<SEL_ComponentAction>(&EnemySelectScene::easyChallengeCallBack));
}

void EnemySelectScene::setNPCArmyInfo(bc::TBoodyBattleChildChapterInfo& enemy) {
  const int d = enemy.iStarMultiple - 1;
  if (d < 0 || d > 2) return;
  CProject* p = getProject();
  if (CAction* picture = TableDataSearcher::searchAndCopyComponent<CAction>(p, kPictureTable, 1, enemy.iTitle,
                                                                            0, ATYPE_ACTION)) {
    picture->setPosition(m_pictureRects[d].iax, m_pictureRects[d].iay);
    picture->setFocusable(false);
    append(picture);
    m_pictures.push_back(picture);
  }
  for (size_t g = 0; g < enemy.vecGeneralBrief.size(); ++g) {
    if (g >= static_cast<size_t>(kGeneralsShown)) {
      log(kDragonPagesTag, "enemy %d has %d generals; the layout shows %d", enemy.iChildChapterID,
          static_cast<int>(enemy.vecGeneralBrief.size()), kGeneralsShown);
      break;
    }
    const bc::TGeneralBrief& brief = enemy.vecGeneralBrief[g];
    THeroHeadParam head;
    head.iconID = brief.iIcon;
    head.category = brief.iQuality;
    head.evolutionLevel = brief.iRank;
    head.isNPC = true;
    HeroIcon* icon = new HeroIcon();
    const orect& slot = m_generalRects[d][g];
    icon->set(this, slot, false, &head);
    // The quality border is drawn at its own size: the icon shrinks about
    // its middle until the border fits the slot.
    const int border =
        icon->getBorder() ? std::max(icon->getBorder()->getWidth(), icon->getBorder()->getHeight()) : 0;
    const int room = std::min(slot.getw(), slot.geth());
    if (border > room && room > 0) {
      icon->setScaleCenter(slot.getw() / 2, slot.geth() / 2);
      icon->setScale(static_cast<float>(room) / static_cast<float>(border));
    }
    icon->setFocusable(false);
    append(icon);
    m_icons.push_back(icon);
  }
}

void EnemySelectScene::updateStageIndex(int chapter) {
  if (!m_chapterLabel)
    m_chapterLabel = dragonparts::makeLabel(this, dragonparts::kDigits, kChapterGlyphs,
                                            ImageText::ALIGN_CENTER, kChapterItem);
  dragonparts::setNumber(m_chapterLabel, chapter);
}

void EnemySelectScene::initMeAttributeBuff(std::vector<bc::TAttrAdd> list) {
  float hp = 0, attack = 0, defence = 0;
  for (const bc::TAttrAdd& a : list) {
    if (a.iAttrType == 1) attack = a.fAttrValue;
    if (a.iAttrType == 2) defence = a.fAttrValue;
    if (a.iAttrType == 3) hp = a.fAttrValue;
  }
  auto label = [this](ImageText*& l, int item) {
    if (!l)
      l = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kBonusGlyphs, ImageText::ALIGN_CENTER,
                                 item);
    return l;
  };
  dragonparts::setPercent(label(m_hp, kHpItem), hp);
  dragonparts::setPercent(label(m_attack, kAttackItem), attack);
  dragonparts::setPercent(label(m_defence, kDefenceItem), defence);
}

void EnemySelectScene::setMeGetAndLeftStars(int total, int left) {
  if (!m_total)
    m_total = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kStarGlyphs, ImageText::ALIGN_LEFT,
                                     kTotalStarsItem);
  if (!m_left)
    m_left = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kStarGlyphs, ImageText::ALIGN_LEFT,
                                    kLeftStarsItem);
  dragonparts::setNumber(m_total, total);
  dragonparts::setNumber(m_left, left);
}

void EnemySelectScene::challenge(int multiple) {
  screenkit::playPress();
  const int child = m_enemies[multiple - 1].iChildChapterID;
  if (child == 0) return;
  m_control.requestBloodyBattleFightReq(m_chapter, child);
}

bool EnemySelectScene::easyChallengeCallBack(ZelNode*, ZelNode*) {
  challenge(1);
  return true;
}
bool EnemySelectScene::middleChallengeCallBack(ZelNode*, ZelNode*) {
  challenge(2);
  return true;
}
bool EnemySelectScene::hardChallengeCallBack(ZelNode*, ZelNode*) {
  challenge(3);
  return true;
}

// ---- the reward pages ----

int dragonBonusIcon(int attrType) {
  switch (attrType) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 0;
    default: return -1;
  }
}

int dragonItemIcon(int itemId) {
  switch (itemId) {
    case 60212: return 3;
    case 60211: return 4;
    case 60210: return 5;
    default: return itemId;
  }
}

namespace {

// A copy of template sprite `chip` of the page's chip set 1, centred in
// layout item `item`, appended and recycled.
CSprite* slotSprite(StudioWindow* page, int chip, int item, bool centre) {
  CSprite* source = dynamic_cast<CSprite*>(page->getBaseInChipSet(1, chip));
  CSprite* s = dragonparts::copySprite(source, page->getProject());
  if (!s) return nullptr;
  const orect at = screenkit::layoutRect(page, item);
  const int x = centre ? at.iax + (at.getw() - s->getWidth()) / 2 : at.iax;
  s->setPosition(x, at.iay + (at.geth() - s->getHeight()) / 2);
  s->setFocusable(false);
  s->setVisible(true);
  page->append(s);
  page->addToRecycleList(s);
  return s;
}

// The slot of the button among the call's two nodes (the window's sprite
// clicks name the sprite first).
int slotOf(StudioWindow* page, const int (&buttons)[3], ZelNode* source, ZelNode* clicked) {
  for (int i = 0; i < 3; ++i) {
    ZelNode* b = screenkit::sceneSprite(page, buttons[i]);
    if (b && (b == source || b == clicked)) return i;
  }
  return -1;
}

}  // namespace

constexpr int DefendDragonStartRewardScene::kButtons[3];
constexpr int DefendDragonStartRewardScene::kIconItems[3];
constexpr int DefendDragonStartRewardScene::kValueItems[3];

DefendDragonStartRewardScene::DefendDragonStartRewardScene() : DragonPage(kScene) {
  if (CSprite* t = dynamic_cast<CSprite*>(getBaseInChipSet(1, kIconTemplate))) t->setVisible(false);
  for (int id : kButtons)
    bindButton(this, id, static_cast<SEL_ComponentAction>(&DefendDragonStartRewardScene::onChooseCallback));
}

DefendDragonStartRewardScene::~DefendDragonStartRewardScene() { removeAll(); }

void DefendDragonStartRewardScene::initDisplay() {
  DefendDragonModel* m = dragonModel();
  if (!m) return;
  const bc::TYDSpecialRewardPageInfo& yd = m->stYDSpecialRewardPageInfo;
  setLevelMost(yd.stBattleReportInfo.iMaxChapter);
  setStarsMost(yd.stBattleReportInfo.iTotalStars);
  for (const bc::TAttrAdd& a : yd.vecYDAttrAdd) {
    const int icon = dragonBonusIcon(a.iAttrType);
    if (icon >= 0) setItemInfo(static_cast<unsigned>(a.iPos), icon, a.fAttrValue);
  }
}

void DefendDragonStartRewardScene::setLevelMost(int chapter) {
  if (!m_best)
    m_best = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_CENTER,
                                    kBestChapterItem);
  dragonparts::setNumber(m_best, chapter);
}

void DefendDragonStartRewardScene::setStarsMost(int stars) {
  if (!m_stars)
    m_stars = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_CENTER,
                                     kTotalStarsItem);
  dragonparts::setNumber(m_stars, stars);
}

void DefendDragonStartRewardScene::setItemInfo(unsigned slot, int iconIndex, float value) {
  if (slot > 2) return;
  if (!m_icons[slot]) m_icons[slot] = slotSprite(this, kIconTemplate, kIconItems[slot], true);
  if (m_icons[slot] && iconIndex < m_icons[slot]->GetActionCount()) m_icons[slot]->SetSubIndex(iconIndex);
  if (!m_values[slot])
    m_values[slot] = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kValueGlyphs,
                                            ImageText::ALIGN_CENTER, kValueItems[slot]);
  dragonparts::setPercent(m_values[slot], value);
}

bool DefendDragonStartRewardScene::onChooseCallback(ZelNode* source, ZelNode* clicked) {
  screenkit::playPress();
  const int slot = slotOf(this, kButtons, source, clicked);
  DefendDragonModel* m = dragonModel();
  if (slot < 0 || !m) return true;
  std::vector<bc::TAttrAdd> chosen;
  for (const bc::TAttrAdd& a : m->stYDSpecialRewardPageInfo.vecYDAttrAdd)
    if (a.iPos == slot) chosen.push_back(a);
  m_control.requestBloodyBattleYDRewardReq(chosen);
  return true;
}

constexpr int DefendDragonWinRewardScene::kButtons[3];
constexpr int DefendDragonWinRewardScene::kIconItems[3];
constexpr int DefendDragonWinRewardScene::kValueItems[3];

DefendDragonWinRewardScene::DefendDragonWinRewardScene() : DragonPage(kScene) {
  for (int chip : {kItemTemplate, kIconTemplate})
    if (CSprite* t = dynamic_cast<CSprite*>(getBaseInChipSet(1, chip))) t->setVisible(false);
  for (int id : kButtons)
    bindButton(this, id, static_cast<SEL_ComponentAction>(&DefendDragonWinRewardScene::onChooseCallback));
}

DefendDragonWinRewardScene::~DefendDragonWinRewardScene() { removeAll(); }

void DefendDragonWinRewardScene::initDisplay() {
  DefendDragonModel* m = dragonModel();
  if (!m) return;
  const bc::TTDSpecialRewardPageInfo& td = m->stTDSpecialRewardPageInfo;
  setStarsMost(td.stBattleReportInfo.iTotalStars);
  const int left = td.stBattleReportInfo.iLeftStars;
  setStarsLeft(left);
  float hp = 0, attack = 0, defence = 0;
  for (const bc::TAttrAdd& a : td.vecTotalAttrAdd) {
    if (a.iAttrType == 1) attack = a.fAttrValue;
    if (a.iAttrType == 2) defence = a.fAttrValue;
    if (a.iAttrType == 3) hp = a.fAttrValue;
  }
  setPercentHP(hp);
  setPercentAttack(attack);
  setPercentDefend(defence);
  for (const bc::TAttrAdd& a : td.stReward.vecAttrAdd) {
    const int icon = dragonBonusIcon(a.iAttrType);
    if (icon >= 0)
      setItemInfo(static_cast<unsigned>(a.iPos), static_cast<unsigned>(icon), a.fAttrValue,
                  dragonparts::affordable(a.iPos, left));
  }
  for (const bc::TGoodsInfo& g : td.stReward.vecGoodsInfo)
    if (g.iGoodsType == 4)
      setItemInfo(static_cast<unsigned>(g.iPos), static_cast<unsigned>(dragonItemIcon(g.iGoodsID)),
                  static_cast<float>(g.iCount), dragonparts::affordable(g.iPos, left));
}

void DefendDragonWinRewardScene::setStarsMost(int stars) {
  if (!m_total)
    m_total = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_CENTER,
                                     kTotalStarsItem);
  dragonparts::setNumber(m_total, stars);
}

void DefendDragonWinRewardScene::setStarsLeft(int stars) {
  if (!m_left)
    m_left = dragonparts::makeLabel(this, dragonparts::kDigits, kStarGlyphs, ImageText::ALIGN_CENTER,
                                    kLeftStarsItem);
  dragonparts::setNumber(m_left, stars);
}

void DefendDragonWinRewardScene::setPercentHP(float v) {
  if (!m_hp)
    m_hp = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kTotalGlyphs, ImageText::ALIGN_LEFT,
                                  kHpItem);
  dragonparts::setPercent(m_hp, v);
}

void DefendDragonWinRewardScene::setPercentAttack(float v) {
  if (!m_attack)
    m_attack = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kTotalGlyphs, ImageText::ALIGN_LEFT,
                                      kAttackItem);
  dragonparts::setPercent(m_attack, v);
}

void DefendDragonWinRewardScene::setPercentDefend(float v) {
  if (!m_defence)
    m_defence = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kTotalGlyphs, ImageText::ALIGN_LEFT,
                                       kDefenceItem);
  dragonparts::setPercent(m_defence, v);
}

void DefendDragonWinRewardScene::setItemInfo(unsigned slot, unsigned iconIndex, float value,
                                             bool affordable) {
  if (slot > 2) return;
  if (CSprite* b = screenkit::sceneSprite(this, kButtons[slot])) {
    const int frame = affordable ? 0 : 2;
    if (frame < b->GetActionCount()) b->SetSubIndex(frame);
  }
  m_enabled[slot] = affordable;
  if (!m_icons[slot]) m_icons[slot] = slotSprite(this, kIconTemplate, kIconItems[slot], true);
  if (CSprite* icon = m_icons[slot]) {
    const bool shown = static_cast<int>(iconIndex) < icon->GetActionCount();
    icon->setVisible(shown);
    if (shown) icon->SetSubIndex(static_cast<int>(iconIndex));
  }
  const orect base = screenkit::layoutRect(this, kValueItems[slot]);
  if (iconIndex > 2) {
    if (m_values[slot]) m_values[slot]->setVisible(false);
    if (!m_items[slot]) m_items[slot] = slotSprite(this, kItemTemplate, kValueItems[slot], false);
    int itemWidth = 0;
    if (CSprite* item = m_items[slot]) {
      const int frame = static_cast<int>(iconIndex) - 3;
      const bool shown = frame < item->GetActionCount();
      item->setVisible(shown);
      if (shown) {
        item->SetSubIndex(frame);
        itemWidth = item->getWidth();
      }
    }
    if (!m_counts[slot])
      m_counts[slot] = dragonparts::makeLabel(this, dragonparts::kCountDigits, kValueGlyphs,
                                              ImageText::ALIGN_LEFT, kValueItems[slot]);
    if (ImageText* count = m_counts[slot]) {
      count->setVisible(true);
      count->setString(screenkit::formatText("x%d", {static_cast<int>(value)}, 15).c_str());
      const int offset = (base.getw() - itemWidth - count->getWidth()) / 2;
      if (m_items[slot]) m_items[slot]->setPosition(base.iax + offset, m_items[slot]->getY());
      count->setPosition(base.iax + itemWidth + offset, count->getY());
    }
    return;
  }
  if (m_items[slot]) m_items[slot]->setVisible(false);
  if (m_counts[slot]) m_counts[slot]->setVisible(false);
  if (!m_values[slot])
    m_values[slot] = dragonparts::makeLabel(this, dragonparts::kPercentDigits, kValueGlyphs,
                                            ImageText::ALIGN_CENTER, kValueItems[slot]);
  if (m_values[slot]) {
    m_values[slot]->setVisible(true);
    dragonparts::setPercent(m_values[slot], value);
  }
}

bool DefendDragonWinRewardScene::onChooseCallback(ZelNode* source, ZelNode* clicked) {
  screenkit::playPress();
  const int slot = slotOf(this, kButtons, source, clicked);
  if (slot < 0) return true;
  if (!m_enabled[slot]) {
    const std::string text = tableText(getProject(), kTextTable, kTooFewStarsRow);
    if (!text.empty()) screenkit::toastGbk(text);
    return true;
  }
  DefendDragonModel* m = dragonModel();
  if (!m) return true;
  bc::TBloodyBattleSpecialReward chosen;
  for (const bc::TAttrAdd& a : m->stTDSpecialRewardPageInfo.stReward.vecAttrAdd)
    if (a.iPos == slot) chosen.vecAttrAdd.push_back(a);
  for (const bc::TGoodsInfo& g : m->stTDSpecialRewardPageInfo.stReward.vecGoodsInfo)
    if (g.iPos == slot) chosen.vecGoodsInfo.push_back(g);
  m_control.requestBloodyBattleTodaySpecialRewardSelectedReq(chosen);
  return true;
}

}  // namespace zelframe
