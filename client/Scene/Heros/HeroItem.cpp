#include "client/Scene/Heros/HeroItem.h"

#include <set>

#include "base/util/zelLog.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Icon/HeroIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"

namespace zelframe {

namespace heroitem {
const char* const kHerosPackage = "Heros.pakx";
const char* const kHeroLogTag = "Heros";

namespace {
// Once per load of a package, kind and id: the rows of the screens that
// hold the package tell it once, and the package loaded anew (once every
// screen let it go, or after an update) tells it again.
void missing(StudioWindow* window, const char* kind, int layer, int id) {
  static std::set<std::string> logged;
  const CProject* project = window->getProject();
  const std::string path = window->getPath();
  const std::string key = std::to_string(project ? project->getObjectID() : 0) + " " + path + " " + kind +
                          " " + std::to_string(layer) + ":" + std::to_string(id);
  if (!logged.insert(key).second) return;
  log(kHeroLogTag, "%s has no %s %d:%d; that part is left out", path.c_str(), kind, layer, id);
}
}  // namespace

CABase* element(StudioWindow* window, int layer, int id) {
  if (!window) return nullptr;
  CABase* e = window->getBaseInLayout(layer, id);
  if (!e) missing(window, "layout element", layer, id);
  return e;
}

CSprite* sprite(StudioWindow* window, int id) {
  if (!window) return nullptr;
  CSprite* s = packageSprite(window->getProject(), id);
  if (!s) missing(window, "sprite", 0, id);
  return s;
}
}  // namespace heroitem

using namespace heroitem;

namespace heroitemrows {

// The selection rows' count text: table 2 row 0 its format, table 1 row 0
// its colour (column 1 each).
constexpr int kSoulFormatTable = 2, kSoulColourTable = 1, kCellColumn = 1;
const char* const kDeployedText = "[上阵中]";
const char* const kMaxSoulBefore = "积累";
const char* const kMaxSoulAfter = "个可招募";
constexpr size_t kCountTextMax = 63;

CSprite* copySprite(CSprite const* source) {
  if (!source) return nullptr;
  auto* copy = new CSprite(source->getProject());
  copy->CopyFrom(const_cast<CSprite*>(source));
  return copy;
}

CAction* copyFrame(CAction* frame, CSprite const* owner) {
  return frame ? copyAction(frame, owner->getProject()) : nullptr;
}

CProject* windowProject(StudioWindow* window) { return window ? window->getProject() : nullptr; }

CSprite* windowSprite(StudioWindow* window, int id) { return heroitem::sprite(window, id); }

CABase* layoutElement(StudioWindow* window, int id) { return heroitem::element(window, 0, id); }

const THeroParam* heroPart(const TSoulParam* soul) { return soul; }

void removeMarks(Component* row, SelectMarks& marks) {
  if (marks.check) row->remove(marks.check);
  if (marks.empty) row->remove(marks.empty);
}

}  // namespace heroitemrows

using namespace heroitemrows;

std::string soulCountText(std::string const& format, int count) {
  return screenkit::formatText(format, {count}, kCountTextMax);
}

// ---- HeroItem

HeroItem::HeroItem() = default;

HeroItem::~HeroItem() {
  removeAndDelete(this, m_head);
  removeAndDelete(this, m_name);
  removeAndDelete(this, m_quality);
  removeAndDelete(this, m_rank);
  removeAndDelete(this, m_evolve);
  removeAndDelete(this, m_level);
  removeAndDelete(this, m_job);
  removeAndDelete(this, m_soulCount);
  for (CSprite*& icon : m_icons) removeAndDelete(this, icon);
  for (StringItem*& value : m_values) removeAndDelete(this, value);
  removeAndDelete(this, m_deploy);
}

int HeroItem::getRelativeX(CABase const* element) {
  CABase* e = const_cast<CABase*>(element);
  if (!e) return 0;
  return e->getX() - (m_itemArea ? m_itemArea->getX() : 0);
}

int HeroItem::getRelativeY(CABase const* element) {
  CABase* e = const_cast<CABase*>(element);
  if (!e) return 0;
  return e->getY() - (m_itemArea ? m_itemArea->getY() : 0);
}

void HeroItem::placeAt(Component* c, CABase const* element) {
  if (c) c->setPosition(getRelativeX(element), getRelativeY(element));
}

void HeroItem::replaceText(StringItem*& text, CABase const* element, std::string const& value, int colour) {
  removeAndDelete(this, text);
  text = HeroFactory::makeSingleText(element, value.c_str(), colour);
  placeAt(text, element);
  append(text);
}

void HeroItem::setBg(CSprite* sprite) {
  if (sprite) append(sprite);
}

void HeroItem::setHead(StudioWindow* window, CABase const* element, THeroHeadParam const* param) {
  if (!m_head) {
    m_head = new HeroIcon();
    append(m_head);
  }
  CABase* e = const_cast<CABase*>(element);
  const int x = getRelativeX(element), y = getRelativeY(element);
  const orect rect = e ? orect(x, y, x + e->getWidth(), y + e->getHeight()) : orect(x, y, x, y);
  m_head->set(window, rect, false, param);
}

orect HeroItem::getIconRect() {
  if (!m_head) return orect(0, 0, 0, 0);
  return orect(m_head->getX(), m_head->getY(), m_head->getX() + m_head->getWidth(),
               m_head->getY() + m_head->getHeight());
}

void HeroItem::setName(CABase const* element, std::string const& name) {
  replaceText(m_name, element, name, (int)kNameColour);
}

void HeroItem::setLevel(CABase const* element, std::string const& level) {
  replaceText(m_level, element, level, (int)DataCenter::g_List_Attibute_Name_fontColor);
}

void HeroItem::setJob(CABase const* element, CSprite* sprite, int profession) {
  // A copy of the row's own: one package frame appended to many rows would
  // stand in the last row only.
  removeAndDelete(this, m_job);
  if (sprite) m_job = copyFrame(HeroFactory::makeJobIcon(sprite, profession), sprite);
  if (!m_job) return;
  placeAt(m_job, element);
  m_job->setFocusable(false);
  append(m_job);
}

void HeroItem::setSoulCountRecruit(CABase const* element, std::string const& text, int colour) {
  replaceText(m_soulCount, element, text, colour);
}

void HeroItem::setQuality(CABase const* element, CSprite const* qualitySprite, CSprite const* rankSprite,
                          CSprite* evolveSprite, bool showEvolve, int category, int rank, bool showRank) {
  CABase* e = const_cast<CABase*>(element);
  removeAndDelete(this, m_quality);
  if (qualitySprite)
    m_quality =
        copyFrame(HeroFactory::makeQualityIconSmall(qualitySprite, category, showRank), qualitySprite);
  if (m_quality) {
    const int ex = e ? e->getX() : 0, ey = e ? e->getY() : 0, ew = e ? e->getWidth() : 0,
              eh = e ? e->getHeight() : 0;
    const int ax = m_itemArea ? m_itemArea->getX() : 0, ay = m_itemArea ? m_itemArea->getY() : 0;
    m_quality->setPosition(ex + (ew - m_quality->getWidth()) / 2 - ax,
                           ey + (eh - m_quality->getHeight()) / 2 - ay);
    append(m_quality);
  }
  removeAndDelete(this, m_rank);
  if (rankSprite && showRank && m_quality)
    m_rank = copyFrame(HeroFactory::makeRankIcon(rankSprite, rank), rankSprite);
  if (m_rank) {
    m_rank->setPosition(m_quality->getX() + m_quality->getWidth() - m_rank->getWidth(),
                        m_quality->getY() + m_quality->getHeight() - m_rank->getHeight());
    append(m_rank);
  }
  if (m_evolve) remove(m_evolve);
  if (evolveSprite && showEvolve && m_quality) {
    if (!m_evolve) m_evolve = copySprite(evolveSprite);
    append(m_evolve);
    m_evolve->setPosition(m_quality->getX(),
                          m_quality->getY() + m_quality->getHeight() - m_evolve->getHeight());
  }
}

void HeroItem::setBloodAttackDefence(StudioWindow* window, CABase const* hpElement,
                                     CABase const* attackElement, CABase const* defenceElement,
                                     THeroParam const* hero) {
  if (!hero) return;
  struct Row {
    int value, sprite;
    unsigned colour;
    CABase const* element;
  };
  const Row rows[3] = {{hero->getHP(), kHpIconSprite, 0xFF5D3700, hpElement},
                       {hero->getAttack(), kAttackIconSprite, 0xFF4E4900, attackElement},
                       {hero->getDefence(), kDefenceIconSprite, 0xFF4E4900, defenceElement}};
  for (int i = 0; i < 3; ++i) {
    CABase* e = const_cast<CABase*>(rows[i].element);
    if (!m_icons[i]) {
      m_icons[i] = copySprite(windowSprite(window, rows[i].sprite));
      if (m_icons[i]) append(m_icons[i]);
    }
    if (m_icons[i] && e)
      m_icons[i]->setPosition(getRelativeX(e) - m_icons[i]->getWidth(),
                              getRelativeY(e) + (e->getHeight() - m_icons[i]->getHeight()) / 2);
    if (!m_values[i]) {
      m_values[i] = HeroFactory::makeSingleText(e, "", (int)rows[i].colour);
      append(m_values[i]);
    }
    m_values[i]->setSize(0, 0);
    placeAt(m_values[i], e);
    m_values[i]->setString(std::to_string(rows[i].value).c_str());
  }
}

void HeroItem::setDeploy(CABase const* element, bool deployed) {
  if (!deployed) {
    removeAndDelete(this, m_deploy);
    return;
  }
  if (!m_name) return;
  if (!m_deploy) {
    m_deploy = HeroFactory::makeSingleText(element, ZAduzev::G_CodeConverter::toGbk(kDeployedText).c_str(),
                                           (int)kDeployColour);
    append(m_deploy);
  }
  m_deploy->setPosition(m_name->getX() + m_name->getWidth() + kDeployGap, getRelativeY(element));
}

// ---- HeroListItem

HeroListItem::HeroListItem(THeroParam* hero)
    : m_hero(hero),
      m_gHeroID(hero ? hero->gHeroID : 0),
      m_charactersHeld(kCharacterPackage),
      m_characters(m_charactersHeld.project()) {}

HeroListItem::~HeroListItem() { removeAndDelete(this, m_train); }

void HeroListItem::init(StudioWindow* window, CProject*, CABase* itemArea) {
  setItemArea(itemArea);
  if (!window || !m_hero) return;
  setBg(copySprite(windowSprite(window, kBackgroundSprite)));
  THeroHeadParam head;
  head.setValue(m_hero, nullptr);
  setHead(window, layoutElement(window, 12), &head);
  setJob(layoutElement(window, 13), windowSprite(window, kJobSprite), m_hero->profession);
  setName(layoutElement(window, 14), m_hero->heroName);
  setDeploy(layoutElement(window, 15), m_hero->hasBattlePos());
  setQuality(layoutElement(window, 20), packageSprite(m_characters, kQualitySprite),
             packageSprite(m_characters, kRankSprite), windowSprite(window, kEvolveSprite),
             m_hero->canEvolution(), m_hero->category, m_hero->rank, m_hero->rank > 0);
  setRaiseButton(layoutElement(window, 21), windowSprite(window, kTrainSprite));
  setBloodAttackDefence(window, layoutElement(window, 17), layoutElement(window, 18),
                        layoutElement(window, 19), m_hero);
}

void HeroListItem::setRaiseButton(CABase const* element, CSprite* sprite) {
  removeAndDelete(this, m_train);
  m_train = copySprite(sprite);
  if (!m_train) return;
  placeAt(m_train, element);
  append(m_train);
}

// ---- SoulListItem

SoulListItem::SoulListItem(TSoulParam* soul)
    : m_soul(soul),
      m_soulID(soul ? soul->soulID : 0),
      m_charactersHeld(kCharacterPackage),
      m_characters(m_charactersHeld.project()) {}

SoulListItem::~SoulListItem() { removeAndDelete(this, m_recruit); }

void SoulListItem::init(StudioWindow* window, CProject*, CABase* itemArea) {
  setItemArea(itemArea);
  if (!window || !m_soul) return;
  setBg(copySprite(windowSprite(window, kBackgroundSprite)));
  THeroHeadParam head;
  head.setValue(nullptr, m_soul);
  setHead(window, layoutElement(window, 12), &head);
  setJob(layoutElement(window, 13), windowSprite(window, kJobSprite), heroPart(m_soul)->profession);
  setName(layoutElement(window, 14), m_soul->tSoul.sName);
  setMaxSoul(layoutElement(window, 16), m_soul->tSoul.iSoulNum);
  setEnlist(layoutElement(window, 21), windowSprite(window, kRecruitSprite));
}

void SoulListItem::setMaxSoul(CABase const* element, int max) {
  setSoulCountRecruit(element,
                      ZAduzev::G_CodeConverter::toGbk(kMaxSoulBefore) + std::to_string(max) +
                          ZAduzev::G_CodeConverter::toGbk(kMaxSoulAfter),
                      (int)kSoulCountColour);
}

void SoulListItem::setEnlist(CABase const* element, CSprite* sprite) {
  removeAndDelete(this, m_recruit);
  if (!m_soul || m_soul->count < m_soul->tSoul.iSoulNum) return;
  m_recruit = copySprite(sprite);
  if (!m_recruit) return;
  placeAt(m_recruit, element);
  append(m_recruit);
}

// ---- the marks of the selection rows

SelectMarks::~SelectMarks() {
  delete check;
  delete empty;
}

void SelectMarks::make(Component* row, CProject* project) {
  check = copySprite(packageSprite(project, kCheckSprite));
  empty = copySprite(packageSprite(project, kEmptySprite));
  (void)row;
}

void SelectMarks::place(Component* row, int x, int y, bool checked) {
  for (CSprite* mark : {check, empty}) {
    if (!mark) continue;
    mark->setPosition(x, y);
    mark->setPadding(kMarkTouchWiden, kMarkTouchWiden);
    if (row->getComponentIndexOf(mark) < 0) row->append(mark);
  }
  show(checked);
}

void SelectMarks::show(bool checked) {
  if (check) check->setVisible(checked);
  if (empty) empty->setVisible(!checked);
}

// ---- the selection rows

SelectItemBase::~SelectItemBase() { removeMarks(this, m_marks); }

void SelectItemBase::makeMarks(StudioWindow* window, SEL_ComponentAction callback) {
  m_marks.make(this, windowProject(window));
  for (CSprite* mark : {m_marks.check, m_marks.empty})
    if (mark) mark->registerItemActionCallback(this, callback);
}

void SelectItemBase::appendMarks() {
  for (CSprite* mark : {m_marks.check, m_marks.empty})
    if (mark && getComponentIndexOf(mark) < 0) append(mark);
}

void SelectItemBase::setChecked(CABase* element, CSprite*, CSprite*, bool checked) {
  m_checked = checked;
  m_markElement = element;
  m_marks.place(this, getRelativeX(element), getRelativeY(element), checked);
}

void SelectItemBase::setChecked(bool checked) {
  setChecked(m_markElement, m_marks.check, m_marks.empty, checked);
}

bool SelectItemBase::isEmptyMark(ZelNode* clicked) const {
  return clicked && clicked == static_cast<ZelNode*>(m_marks.empty);
}

void SelectItemBase::showChecked(bool checked) {
  m_checked = checked;
  m_marks.show(checked);
}

HeroSelectItem::HeroSelectItem(THeroParam* hero)
    : m_hero(hero), m_charactersHeld(kCharacterPackage), m_characters(m_charactersHeld.project()) {}

HeroSelectItem::~HeroSelectItem() {}

void HeroSelectItem::init(StudioWindow* window, CProject*, CABase* itemArea) {
  setItemArea(itemArea);
  makeMarks(window, static_cast<SEL_ComponentAction>(&HeroSelectItem::selectCallback));
  if (window && m_hero) {
    setBg(copySprite(windowSprite(window, kBackgroundSprite)));
    THeroHeadParam head;
    head.setValue(m_hero, nullptr);
    setHead(window, layoutElement(window, 10), &head);
    setJob(layoutElement(window, 11), windowSprite(window, kJobSprite), m_hero->profession);
    setName(layoutElement(window, 12), m_hero->heroName);
    setDeploy(layoutElement(window, 13), m_hero->hasBattlePos());
    setBloodAttackDefence(window, layoutElement(window, 14), layoutElement(window, 15),
                          layoutElement(window, 16), m_hero);
    setQuality(layoutElement(window, 17), packageSprite(m_characters, kQualitySprite),
               packageSprite(m_characters, kRankSprite), nullptr, false, m_hero->category, m_hero->rank,
               m_hero->rank > 0);
    setChecked(layoutElement(window, 18), m_marks.check, m_marks.empty, false);
  }
  appendMarks();
}

void HeroSelectItem::setNotify(Component* target, Notify handler) {
  m_target = target;
  m_notify = handler;
}

bool HeroSelectItem::selectCallback(ZelNode* clicked, ZelNode*) {
  const bool checked = isEmptyMark(clicked);
  // Through locals: GCC 12's type check of a member call made through a
  // member pointer read a register it never set when the object was a
  // member of this (ASan saw a wild stack read).
  Component* target = m_target;
  const Notify notify = m_notify;
  if (target && notify && (target->*notify)(this, m_hero, checked)) {
    m_checked = false;
    return true;
  }
  showChecked(checked);
  return true;
}

SoulSelectItem::SoulSelectItem(TSoulParam* soul) : m_soul(soul) {}

void SoulSelectItem::init(StudioWindow* window, CProject*, CABase* itemArea) {
  setItemArea(itemArea);
  makeMarks(window, static_cast<SEL_ComponentAction>(&SoulSelectItem::selectCallback));
  if (!window || !m_soul) return;
  setBg(copySprite(windowSprite(window, kBackgroundSprite)));
  THeroHeadParam head;
  head.setValue(nullptr, m_soul);
  setHead(window, layoutElement(window, 10), &head);
  setJob(layoutElement(window, 11), windowSprite(window, kJobSprite), heroPart(m_soul)->profession);
  setName(layoutElement(window, 12), m_soul->tSoul.sName);
  setChecked(layoutElement(window, 14), m_marks.check, m_marks.empty, false);
  std::string format;
  int colour = (int)kSoulCountColour;
  CProject* project = windowProject(window);
  TableDataSearcher::searchValue(project, kSoulFormatTable, 0, kCellColumn, DTYPE_STRING, format);
  TableDataSearcher::searchValue(project, kSoulColourTable, 0, kCellColumn, DTYPE_INT, colour);
  setSoulCountRecruit(layoutElement(window, 13), soulCountText(format, m_soul->tSoul.iSoulNum), colour);
}

void SoulSelectItem::setNotify(Component* target, Notify handler) {
  m_target = target;
  m_notify = handler;
}

bool SoulSelectItem::selectCallback(ZelNode* clicked, ZelNode*) {
  const bool checked = isEmptyMark(clicked);
  Component* target = m_target;  // through locals, as above
  const Notify notify = m_notify;
  if (target && notify && (target->*notify)(m_soul ? m_soul->soulID : 0, checked)) {
    showChecked(checked);
    return true;
  }
  m_checked = false;
  return true;
}

}  // namespace zelframe
