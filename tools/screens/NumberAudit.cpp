#include "tools/screens/NumberAudit.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ImageNumber.h"
#include "tools/screens/ShownWalk.h"

namespace screens {

namespace {

using zelframe::CABase;
using zelframe::Component;

// A pixel or two is no fault.
const int kSlack = 2;
// Gaps between glyphs may differ by this part of the glyphs' height (and
// at least kSlack) before one reads as a gap in the number.
const int kGapPartOfHeight = 6;

// The glyphs of an image text where it draws them (ImageText::paintForeground):
// from the alignment's start, each its width and the spacing on.
bool readImageText(zelframe::ImageText* t, const ShownPlace& at, ShownNumber& n) {
  if (!t->getString()) return false;
  const std::string text = t->getString();
  std::vector<CABase*> drawn;
  int total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    CABase* f = t->glyphFor(static_cast<signed char>(text[i]));
    if (!dynamic_cast<zelframe::CAction*>(f)) continue;
    drawn.push_back(f);
    total += f->getWidth();
    if (i + 1 != text.size()) total += t->getCharSpace();
  }
  if (drawn.empty()) return false;
  int start = 0;
  if (t->getImageAlign() == zelframe::ImageText::ALIGN_RIGHT)
    start = std::max(0, t->getWidth() - total);
  else if (t->getImageAlign() == zelframe::ImageText::ALIGN_CENTER)
    start = std::max(0, (t->getWidth() - total) / 2);
  n.text = text;
  n.x = at.x + start;
  n.inX = at.inX + start;
  n.w = total;
  int x = 0;
  for (CABase* f : drawn) {
    n.glyphs.push_back(NumberGlyph{f, x});
    x += f->getWidth() + t->getCharSpace();
  }
  return true;
}

// An image number's glyphs are its children, placed side by side.
bool readImageNumber(zelframe::ImageNumber* number, const ShownPlace& at, ShownNumber& n) {
  for (int i = 0; i < number->getComponentsCount(); ++i) {
    auto* g = dynamic_cast<zelframe::CAction*>(number->getComponent(i));
    if (g && g->isVisible()) n.glyphs.push_back(NumberGlyph{g, g->getX()});
  }
  if (n.glyphs.empty()) return false;
  std::sort(n.glyphs.begin(), n.glyphs.end(),
            [](const NumberGlyph& a, const NumberGlyph& b) { return a.x < b.x; });
  n.text = std::to_string(number->getNumber());
  n.x = at.x;
  n.inX = at.inX;
  n.w = number->getWidth();
  return true;
}

bool readNumber(Component* c, const ShownPlace& at, ShownNumber& n) {
  auto* text = dynamic_cast<zelframe::ImageText*>(c);
  auto* number = dynamic_cast<zelframe::ImageNumber*>(c);
  if (!(text ? readImageText(text, at, n) : number && readImageNumber(number, at, n))) return false;
  n.y = at.y;
  n.h = c->getHeight();
  n.inY = at.inY;
  n.scrolls = at.scrolls;
  n.boxW = at.boxW;
  n.boxH = at.boxH;
  // What is drawn under it: an icon's frame, which its content holds, and
  // the pictures before it beside it, in the box it stands in (the parent
  // is that box, or stands in it).
  const int dx = at.parentX - (at.x - at.inX), dy = at.parentY - (at.y - at.inY);
  auto under = [&n, dx, dy](Component* p, int px, int py) {
    auto* picture = dynamic_cast<zelframe::CAction*>(p);
    const int x = px + dx, y = py + dy;
    if (!picture || !picture->isVisible() || x >= n.inX + n.w || n.inX >= x + p->getWidth() ||
        y >= n.inY + n.h || n.inY >= y + p->getHeight())
      return;
    n.under.push_back(NumberGlyph{picture, x});
    n.underY.push_back(y);
  };
  auto* icon = dynamic_cast<zelframe::ItemIcon*>(at.parent);
  if (icon && icon->getCountText() == c && icon->getFrame() && icon->getContent())
    under(icon->getFrame(), icon->getContent()->getX() + icon->getFrame()->getX(),
          icon->getContent()->getY() + icon->getFrame()->getY());
  if (at.parent)
    for (int i = 0; i < at.parent->getComponentsCount() && at.parent->getComponent(i) != c; ++i) {
      Component* p = at.parent->getComponent(i);
      under(p, p->getX(), p->getY());
    }
  return true;
}

std::string quoted(const ShownNumber& n) { return "\"" + n.text + "\""; }

}  // namespace

std::vector<ShownNumber> shownNumbers(Component* root) { return collectShown<ShownNumber>(root, readNumber); }

std::string numberFault(const ShownNumber& n, const InkOf& ink) {
  // Glyphs evenly apart: the blank between one glyph's ink and the next's.
  int widest = -1, narrowest = 1 << 30, height = 0;
  size_t after = 0;
  for (size_t i = 0; i + 1 < n.glyphs.size(); ++i) {
    const Ink a = ink(n.glyphs[i].picture), b = ink(n.glyphs[i + 1].picture);
    if (a.right < a.left || b.right < b.left) continue;
    height = std::max({height, a.height, b.height});
    const int gap = (n.glyphs[i + 1].x + b.left) - (n.glyphs[i].x + a.right + 1);
    if (gap > widest) {
      widest = gap;
      after = i;
    }
    narrowest = std::min(narrowest, gap);
  }
  if (widest >= 0 && widest - narrowest > std::max(kSlack, height / kGapPartOfHeight))
    return "leaves a gap of " + std::to_string(widest) + " pixels after glyph " + std::to_string(after + 1) +
           " where others stand " + std::to_string(narrowest) + " apart: " + quoted(n);
  // A count ("x3") on a frame: inside its opening, clear of its border. (A
  // level stands on its badge over the frame's corner by design.)
  const bool count = !n.text.empty() && n.text[0] == 'x';
  for (size_t i = 0; count && i < n.under.size(); ++i) {
    const Ink f = ink(n.under[i].picture);
    if (f.holeRight < f.holeLeft) continue;  // a picture, no frame
    const int left = n.under[i].x + f.holeLeft, right = n.under[i].x + f.holeRight + 1;
    const int top = n.underY[i] + f.holeTop, bottom = n.underY[i] + f.holeBottom + 1;
    if (n.inX < left - kSlack || n.inX + n.w > right + kSlack || n.inY < top - kSlack ||
        n.inY + n.h > bottom + kSlack)
      return "runs into the frame it stands on (" + std::to_string(n.inX) + ", " + std::to_string(n.inY) +
             " to " + std::to_string(n.inX + n.w) + ", " + std::to_string(n.inY + n.h) +
             " over an opening from " + std::to_string(left) + ", " + std::to_string(top) + " to " +
             std::to_string(right) + ", " + std::to_string(bottom) + "): " + quoted(n);
  }
  if (!n.scrolls && n.boxW > 0 && n.boxH > 0 &&
      (n.inX < -kSlack || n.inY < -kSlack || n.inX + n.w > n.boxW + kSlack || n.inY + n.h > n.boxH + kSlack))
    return "runs out of the box it stands in (" + std::to_string(n.boxW) + " x " + std::to_string(n.boxH) +
           ", from " + std::to_string(n.inX) + ", " + std::to_string(n.inY) + "): " + quoted(n);
  return "";
}

}  // namespace screens
