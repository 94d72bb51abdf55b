#include "client/Scene/Icon/HeroIcon.h"

#include <cstdio>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"

namespace zelframe {

namespace {
constexpr size_t kNumberBuffer = 64;
// Hero tables: the icon id in column 0, the picture in the column after the
// table's own number.
constexpr int kHeroKeyColumn = 0;

// The head layer lives in the owner's recycle list; it frees the picture it
// shows, which the icon replaces on every layout.
class HeadLayer : public Component {
 public:
  ~HeadLayer() override { delete picture; }
  void show(CAction* p) {
    if (picture) {
      remove(picture);
      delete picture;
    }
    picture = p;
    if (!p) return;
    p->setPosition(0, 0);
    append(p);
    setSize(p->getWidth(), p->getHeight());
  }
  CAction* picture = nullptr;
};

// Centres `element` on `base`, or in the icon without one.
void centreOn(Component* element, Component* base, int width, int height) {
  if (base)
    element->setPosition(base->getX() + (base->getWidth() - element->getWidth()) / 2,
                         base->getY() + (base->getHeight() - element->getHeight()) / 2);
  else
    element->setPosition((width - element->getWidth()) / 2, (height - element->getHeight()) / 2);
}
}  // namespace

HeroIcon::HeroIcon() : AbstractIcon(nullptr, 0, 0, -1, -1) {}

HeroIcon::~HeroIcon() {
  delete m_border;
  delete m_mask;
  delete m_levelText;
  delete m_plate;
}

void HeroIcon::set(StudioWindow* owner, orect rect, bool fit, const THeroHeadParam* head) {
  set(owner, rect, packageSprite(m_characters, kBorderSprite), fit, head, kDefaultInset, kDefaultInset);
}

void HeroIcon::set(StudioWindow* owner, StudioWindow* layout, const THeroHeadParam* head) {
  if (!layout) return;
  const int w = layout->getWidth(), h = layout->getHeight();
  CABase* first = layout->getBaseInLayout(0, 0);
  const int inset = first ? (w - first->getWidth()) / 2 : 0;
  set(owner, orect(0, 0, w, h), packageSprite(m_characters, kBorderSprite), false, head, inset, inset);
}

void HeroIcon::set(StudioWindow* owner, orect rect, CSprite* borderSprite, bool fit,
                   const THeroHeadParam* head, int insetX, int insetY) {
  if (!head) return;
  m_iconId = head->iconID;
  m_quality = head->category;
  m_level = head->level;
  const int w = rect.getw(), h = rect.geth();
  initBound(rect.iax, rect.iay, w, h);
  const bool raise = head->evolutionLevel > 0;

  setHead(owner, head);

  const int borderIndex = m_border ? getComponentIndexOf(m_border) : -1;
  removeAndDelete(this, m_border);
  m_border = copyQualityFrame(borderSprite, head->category, raise);
  if (m_border) {
    if (borderIndex >= 0)
      insert(m_border, borderIndex);
    else
      append(m_border);
    centreIn(m_border, w, h);
  }

  const int pictureW = m_head->getWidth(), pictureH = m_head->getHeight();
  if (fit && pictureW > 0 && pictureH > 0) {
    m_head->setScaleCenter(0, 0);
    m_head->setScaleX((float)(w - 2 * insetX) / (float)pictureW);
    m_head->setScaleY((float)(h - 2 * insetY) / (float)pictureH);
    m_head->setPosition(insetX, insetY);
  } else {
    centreOn(m_head, m_border, w, h);
  }

  if (head->mask) {
    if (CSprite* mask = packageSprite(m_characters, kMaskSprite)) {
      removeAndDelete(this, m_mask);
      auto* copy = new CSprite(m_characters);
      copy->CopyFrom(mask);
      m_mask = copy;
      append(m_mask);
      centreOn(m_head, m_border, w, h);
    }
  }

  CSprite* digits = HeroFactory::makeLeveNumberSprite(m_characters, head->category, raise);
  if (head->level >= 0) {
    CAction* plate = copyQualityFrame(packageSprite(m_characters, kPlateSprite), head->category, raise);
    if (digits)
      setLevel(plate, digits, head->level);
    else
      delete plate;
  }
  if (head->soulCount >= 0 && digits) setCount(digits, head->soulCount);
}

void HeroIcon::setHead(StudioWindow* owner, const THeroHeadParam* head) {
  if (!m_head) {
    m_head = new HeadLayer();
    append(m_head);
    if (owner)
      owner->addToRecycleList(m_head);
    else
      addToRecycleList(m_head);
  }
  if (!head) return;
  const int table = head->isNPC ? kNpcTable : kHeroTable;
  CAction* picture = searchTableByColumn(m_characters, table, head->iconID, kHeroKeyColumn, table + 1);
  static_cast<HeadLayer*>(m_head)->show(picture);
  m_head->setVisible(picture != nullptr);
}

void HeroIcon::setLevel(CAction* plate, CSprite* digits, int level) {
  if (plate) {
    removeAndDelete(this, m_plate);
    m_plate = plate;
    m_plate->setPosition(0, 0);
    append(m_plate);
  }
  if (!digits) return;
  removeAndDelete(this, m_levelText);
  m_levelText = new ImageText(kIconDigits, digits);
  m_levelText->setAlign(ImageText::ALIGN_LEFT);
  m_levelText->setFocusable(false);
  char buf[kNumberBuffer];
  snprintf(buf, sizeof buf, "%d", level);
  m_levelText->setString(buf);
  append(m_levelText);
  if (m_plate)
    centreOn(m_levelText, m_plate, 0, 0);
  else if (m_head)
    m_levelText->setPosition(m_head->getX(), m_head->getY());
}

void HeroIcon::setCount(CSprite* digits, int count) {
  if (!digits) return;
  if (!m_countText) {
    m_countText = new ImageText(kIconDigits, digits);
    m_countText->setAlign(ImageText::ALIGN_LEFT);
    m_countText->setFocusable(false);
    append(m_countText);
    addToRecycleList(m_countText);
  }
  char buf[kNumberBuffer];
  snprintf(buf, sizeof buf, "x%d", count);
  m_countText->setString(buf);
  // Right and bottom edges on those of the head picture as it is drawn.
  int right = getWidth(), bottom = getHeight();
  if (m_head) {
    right = m_head->getX() + (int)((float)m_head->getWidth() * m_head->getScaleX());
    bottom = m_head->getY() + (int)((float)m_head->getHeight() * m_head->getScaleY());
  }
  m_countText->setPosition(right - m_countText->getWidth(), bottom - m_countText->getHeight());
}

}  // namespace zelframe
