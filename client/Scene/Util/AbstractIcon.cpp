#include "client/Scene/Util/AbstractIcon.h"

#include <algorithm>
#include <cstdio>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/IconPackages.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

const char* const kShopPackage = "shop.pakx";
const char* const kSkillPackage = "Skill.pakx";
const char* const kCharacterPackage = "Character.pakx";
const char* const kIconDigits = "0123456789x";

namespace {
IconPackageSource* g_source = nullptr;

// Highest digit grade; the sprites run downwards from the first one.
constexpr int kTopGrade = 3;
constexpr int kFirstDigitSprite = 23;
// The count text sits this far inside the icon's bottom right corner.
constexpr int kItemCountInsetX = 12, kItemCountInsetY = 12;
constexpr int kCurrencyCountInsetX = 10, kCurrencyCountInsetY = 16;
constexpr size_t kCountBuffer = 64;

// Icon tables: key in column 1, the action object's id in column 0.
constexpr int kKeyColumn = 1, kValueColumn = 0;
constexpr int kItemFrameTable = 5;
constexpr int kSkillImageTable = 0, kSkillBadgeTable = 2, kSkillFrameTable = 3;

CSprite* digitSprite(CProject* characters, int grade) {
  return packageSprite(characters, digitSpriteObject(grade));
}
}  // namespace

void setIconPackageSource(IconPackageSource* source) { g_source = source; }
IconPackageSource* iconPackageSource() { return g_source; }

int digitSpriteObject(int grade) {
  if (grade < 0) return 0;
  if (grade > kTopGrade) grade = kTopGrade;
  return kFirstDigitSprite - grade;
}

int iconQualityStep(int quality, bool raise) {
  const int step = quality + (raise ? 1 : 0);
  return step > kTopGrade ? kTopGrade : step;
}

CAction* copyAction(CABase* source, CProject* project) {
  auto* action = dynamic_cast<CAction*>(source);
  if (!action) return nullptr;
  auto* copy = new CAction(project);
  copy->CopyFrom(action);
  return copy;
}

CAction* copyQualityFrame(CSprite* sprite, int quality, bool raise) {
  return sprite ? copyAction(HeroFactory::makeHeadBorder(sprite, quality, raise), sprite->getProject())
                : nullptr;
}

// ---- AbstractIcon -------------------------------------------------------------

AbstractIcon::AbstractIcon(const char* name, int iconId, int quality, int level, int extra)
    : m_characters(takePackage(kCharacterPackage)),
      m_iconId(iconId),
      m_quality(quality),
      m_level(level),
      m_extra(extra) {
  if (name) m_name = name, m_hasName = true;
}

AbstractIcon::~AbstractIcon() {
  if (m_ownPackage) releasePackage(m_ownPackage);
  if (m_characters) releasePackage(kCharacterPackage);
}

CProject* AbstractIcon::takePackage(const char* name) {
  return g_source ? g_source->takePackage(name) : nullptr;
}

void AbstractIcon::releasePackage(const char* name) {
  if (g_source) g_source->releasePackage(name);
}

CProject* AbstractIcon::ownPackage(const char* name) {
  if (!m_ownPackage) {
    m_project = takePackage(name);
    if (m_project) m_ownPackage = name;
  }
  return m_project;
}

void AbstractIcon::centreIn(Component* element, int width, int height) {
  element->setPosition((width - element->getWidth()) / 2, (height - element->getHeight()) / 2);
}

CAction* AbstractIcon::searchTableByColumn(CProject* project, int table, int key, int keyColumn,
                                           int valueColumn) {
  if (!project) return nullptr;
  CAction* found =
      TableDataSearcher::searchComponent<CAction>(project, table, keyColumn, key, valueColumn, ATYPE_ACTION);
  if (!found) return nullptr;
  return copyAction(found, project);
}

CAction* AbstractIcon::getIconById(int id) {
  if (!m_project) return nullptr;
  return searchTableByColumn(m_project, getTableId(), id, getTableIdCol(), getTableValueCol());
}

void AbstractIcon::initIcon(const char*, int, int id) {
  m_lastId = id;
  m_project = loadProject();
  CAction* content = getIconById(id);
  m_content = content;
  if (!content) return;
  append(content);
  setSize(content->getWidth(), content->getHeight());
  addToRecycleList(content);
}

// ---- ItemIcon and CurrencyIcon --------------------------------------------------

ItemIcon::ItemIcon(const char* name, int iconId, int quality, int level, int extra)
    : AbstractIcon(name, iconId, quality, level, extra) {}

ItemIcon::~ItemIcon() {}

CProject* ItemIcon::loadProject() { return ownPackage(kShopPackage); }

void ItemIcon::init(const orect* rect) {
  CProject* project = loadProject();
  const int w = rect ? rect->getw() : 0, h = rect ? rect->geth() : 0;
  setSize(w, h);
  CAction* image = searchTableByColumn(project, imageTable(), m_iconId, kKeyColumn, kValueColumn);
  CAction* frame = searchTableByColumn(project, kItemFrameTable, m_quality, kKeyColumn, kValueColumn);
  if (!image || !frame) {  // a missing row leaves the icon empty
    delete image;
    delete frame;
    return;
  }
  auto* container = new Component();
  container->initBound(0, 0, w, h);
  centreIn(frame, w, h);
  centreIn(image, w, h);
  container->append(image);
  container->append(frame);  // drawn over the image
  container->addToRecycleList(image);
  container->addToRecycleList(frame);
  append(container);
  addToRecycleList(container);
  m_content = container;
  m_frame = frame;
}

void ItemIcon::setItemCount(const orect* rect, int count) {
  m_count = count;
  if (count < 1) return;
  CSprite* digits = HeroFactory::makeLeveNumberSprite(m_characters, m_quality, false);
  if (!digits) return;
  auto* text = new ImageText(kIconDigits, digits);
  text->setAlign(ImageText::ALIGN_LEFT);
  text->setFocusable(false);
  append(text);
  addToRecycleList(text);
  char buf[kCountBuffer];
  snprintf(buf, sizeof buf, "x%d", count);
  text->setString(buf);
  m_countText = text;
  placeCount(rect, text);
}

void ItemIcon::placeCount(const orect* rect, ImageText* text) {
  if (!rect) return;
  // A count too wide for the inset starts at the icon's edge, never beyond it.
  text->setPosition(std::max(0, rect->getw() - text->getWidth() - kItemCountInsetX),
                    rect->geth() - text->getHeight() - kItemCountInsetY);
}

CurrencyIcon::CurrencyIcon(const char* name, int iconId, int quality, int level, int extra)
    : ItemIcon(name, iconId, quality, level, extra) {}

void CurrencyIcon::placeCount(const orect*, ImageText* text) {
  if (!m_frame) return;
  // Held inside the frame: a long count (x2000) starts at its left edge.
  text->setPosition(std::max(m_frame->getX(),
                             m_frame->getX() + m_frame->getWidth() - text->getWidth() - kCurrencyCountInsetX),
                    m_frame->getY() + m_frame->getHeight() - text->getHeight() - kCurrencyCountInsetY);
}

// ---- SkillIcon --------------------------------------------------------------------

SkillIcon::SkillIcon(const char* name, int iconId, int quality, int level, int extra)
    : AbstractIcon(name, iconId, quality, level, extra) {}

SkillIcon::~SkillIcon() { removeAndDelete(this, m_container); }

CProject* SkillIcon::loadProject() { return ownPackage(kSkillPackage); }

void SkillIcon::init(CProject*, const orect* rect) { init(rect); }

void SkillIcon::init(const orect* rect) {
  const int w = rect ? rect->getw() : 0, h = rect ? rect->geth() : 0;
  setSize(w, h);
  if (m_container) {
    removeAndDelete(this, m_container);
    m_content = nullptr;
    m_badge = nullptr;
  }
  CProject* project = loadProject();
  m_container = new Component();
  CAction* image = searchTableByColumn(project, kSkillImageTable, m_iconId, kKeyColumn, kValueColumn);
  CAction* frame = searchTableByColumn(project, kSkillFrameTable, m_quality, kKeyColumn, kValueColumn);
  CAction* badge = searchTableByColumn(project, kSkillBadgeTable, m_quality, kKeyColumn, kValueColumn);
  if (image && frame && badge) {
    m_container->initBound(0, 0, w, h);
    centreIn(frame, w, h);
    centreIn(image, w, h);
    badge->setPosition(0, 0);
    m_container->append(image);
    m_container->append(frame);
    m_container->append(badge);
    m_container->addToRecycleList(image);
    m_container->addToRecycleList(frame);
    m_container->addToRecycleList(badge);
    append(m_container);
    m_content = m_container;
    m_badge = badge;
  } else {
    delete image;
    delete frame;
    delete badge;
    badge = nullptr;
  }
  if (m_level == -1) {
    if (badge) badge->setVisible(false);
  } else if (badge) {
    setLevel(m_characters, badge, m_level, 0, badge->getWidth());
  }
}

void SkillIcon::setLevel(CProject* characterPack, CAction* badge, int level, int, int width) {
  if (!badge) return;
  if (!m_levelText) {
    const int grade = m_quality + (m_extra > 0 ? 1 : 0);
    CSprite* digits = digitSprite(characterPack, grade);
    if (!digits) return;
    m_levelText = new ImageText(kIconDigits, digits);
    m_levelText->setAlign(ImageText::ALIGN_CENTER);
    m_levelText->setString("00");
    m_levelText->setPosition(0, 0);
    m_levelText->setFocusable(false);
    append(m_levelText);
    addToRecycleList(m_levelText);
  }
  char buf[kCountBuffer];
  snprintf(buf, sizeof buf, "%d", level);
  m_levelText->setString(buf);
  m_levelText->setWidth(width);
  m_levelText->setPosition(badge->getX() + (badge->getWidth() - m_levelText->getWidth()) / 2,
                           badge->getY() + (badge->getHeight() - m_levelText->getHeight()) / 2);
}

}  // namespace zelframe
