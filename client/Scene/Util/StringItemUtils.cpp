#include "client/Scene/Util/StringItemUtils.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/Geometry.h"

namespace zelframe {

namespace {
const int kStrokeWidth = 1;
const int kNoStroke = -1;
const int kRectFontHeight = -1;
}  // namespace

StringItem* StringItemUtils::appendString(Component* parent, std::string text, orect rect, int colour,
                                          int align, bool oneLine) {
  StringItem* s = new StringItem(false);
  s->setFontHeight(rect.geth());
  s->setMultiLine(!oneLine);
  if (oneLine) {
    s->setWidth(rect.getw());
    s->setClipRectSetting(false);
  } else {
    s->setSize(rect.getw(), rect.geth());
  }
  s->setAlign(align);
  s->setPosition(rect.iax, rect.iay);
  s->setFrontColor(colour);
  s->setString(text.c_str());
  if (parent) {
    parent->append(s);
    parent->addToRecycleList(s);
  }
  return s;
}

StringItem* StringItemUtils::createStringItem(std::string text, orect rect, int fontHeight, int colour,
                                              int stroke, int align, bool oneLine) {
  StringItem* s = new StringItem(false);
  s->setFontHeight(fontHeight == kRectFontHeight ? rect.geth() : fontHeight);
  s->setMultiLine(!oneLine);
  s->setSize(rect.getw(), rect.geth());
  s->setAlign(align);
  s->setPosition(rect.iax, rect.iay);
  s->setFrontColor(colour);
  if (stroke != kNoStroke) s->setStrokeEffect(stroke, kStrokeWidth);
  if (oneLine) s->setClipRectSetting(false);
  s->setString(text.c_str());
  return s;
}

StringItem* StringItemUtils::createStringItem(std::string text, orect rect, int colour, int stroke, int align,
                                              bool oneLine) {
  return createStringItem(text, rect, kRectFontHeight, colour, stroke, align, oneLine);
}

StringItem* StringItemUtils::createElementString(std::string text, CABase* element, ElementStyle fallback,
                                                 int align) {
  int font = fallback.font, colour = fallback.colour, stroke = fallback.stroke;
  bool bold = false;
  orect r;
  if (element) {
    const int n = element->getUserDefinedIntLength();
    if (n > 0) font = element->getUserDefinedInt(0);
    if (n > 1) colour = element->getUserDefinedInt(1);
    if (n > 2) stroke = element->getUserDefinedInt(2);
    if (n > 3) bold = element->getUserDefinedInt(3) == 1;
    r = orect(opoint(element->getX(), element->getY()), osize(element->getWidth(), font));
  }
  StringItem* s = createStringItem(std::move(text), r, font, colour, kNoStroke, align, true);
  s->setStrokeEffect(stroke, fallback.strokeWidth);
  s->setFontBold(bold);
  return s;
}

ImageText* StringItemUtils::createImageText(const char* text, orect rect, char* charset, CSprite* glyphs,
                                            ImageText::Align align, int spacing) {
  ImageText* t = new ImageText(charset ? charset : "", glyphs);
  t->setPosition(rect.iax, rect.iay);
  t->setAlign(align);
  t->setFocusable(false);
  t->setCharSpace(spacing);
  t->setString(text ? text : "");
  return t;
}

}  // namespace zelframe
