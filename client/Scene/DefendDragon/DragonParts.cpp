#include "client/Scene/DefendDragon/DragonParts.h"

#include <cmath>
#include <limits>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {
namespace dragonparts {

namespace {
const int kSlotPrice[3] = {30, 15, 3};
const size_t kLabelMax = 15;
}  // namespace

CSprite* copySprite(CSprite* source, CProject* project) {
  if (!source || !project) return nullptr;
  CSprite* s = new CSprite(project);
  s->CopyFrom(source);
  return s;
}

ImageText* makeLabel(StudioWindow* page, const char* charset, int glyphs, ImageText::Align align, int item) {
  CProject* p = page ? page->getProject() : nullptr;
  CSprite* source = p ? dynamic_cast<CSprite*>(p->GetObject(glyphs, ATYPE_SPRITE)) : nullptr;
  if (!source || !page->getBaseInLayout(0, item)) return nullptr;
  const orect at = screenkit::layoutRect(page, item);
  ImageText* t = new ImageText(charset, copySprite(source, p));
  t->setAlign(align);
  t->setFocusable(false);
  t->setPosition(at.iax, at.iay);
  t->setSize(at.getw(), at.geth());
  t->setString("0");
  page->append(t);
  page->addToRecycleList(t);
  return t;
}

void setNumber(ImageText* label, int value) {
  if (label) label->setString(screenkit::formatText("%d", {value}, kLabelMax).c_str());
}

int percentOf(float fraction) {
  const float scaled = fraction * 100.0f;
  // A reply's value outside int (or not a number) must not reach the cast.
  const float kBeyondInt = 2147483648.0f;  // 2^31
  if (std::isnan(scaled)) return 0;
  if (scaled >= kBeyondInt) return std::numeric_limits<int>::max();
  if (scaled <= -kBeyondInt) return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(scaled));
}

void setPercent(ImageText* label, float fraction) {
  if (label) label->setString(screenkit::formatText("+%d%%", {percentOf(fraction)}, kLabelMax).c_str());
}

bool affordable(int slot, int starsLeft) { return slot >= 0 && slot < 3 && starsLeft >= kSlotPrice[slot]; }

}  // namespace dragonparts
}  // namespace zelframe
