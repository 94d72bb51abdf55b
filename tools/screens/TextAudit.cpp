#include "tools/screens/TextAudit.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "tools/screens/ShownWalk.h"

namespace screens {

namespace {

using zelframe::Component;
using zelframe::StringItem;

// A pixel or two of a glyph's overhang is no fault.
const int kSlack = 2;
// StringItem alignments.
const int kCentred = 1, kRight = 2;

// A conversion as printf reads it, or a doubled percent left unfilled.
const std::regex& formatDirective() {
  static const std::regex re("%(%|[-+ 0#]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l)?[diouxXeEfgGcspn])");
  return re;
}

// A word in the code's own spelling: ASCII, no space, in lower case or with
// the dots, dashes and underscores of names (fire0.0, hero-recruit,
// fashenjineng); figures, signs and words a player reads are not.
bool looksInternal(const std::string& s) {
  if (s.size() < 4) return false;
  bool letter = false, joiner = false, upper = false;
  for (unsigned char c : s) {
    if (c >= 0x80 || std::isspace(c)) return false;
    if (std::isalpha(c)) letter = true;
    if (std::isupper(c)) upper = true;
    if (c == '.' || c == '_' || c == '-') joiner = true;
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  if (!letter) return false;
  if (s.find('_') != std::string::npos) return true;
  // Lower-case words of letters (a pinyin name) or names joined by dots and dashes.
  std::regex joined("[a-z][a-z0-9]*([.-][a-z0-9]+)+");
  std::regex word("[a-z]{5,}");
  return !upper && (std::regex_match(s, joined) || (!joiner && std::regex_match(s, word)));
}

// The text a label shows, with its place, or none (an image text's glyphs
// are no line of the label's: NumberAudit reads those).
bool readText(Component* c, const ShownPlace& at, ShownText& t) {
  auto* s = dynamic_cast<StringItem*>(c);
  if (!s || dynamic_cast<zelframe::ImageText*>(c)) return false;
  std::string gbk;
  int widest = 0;
  for (int i = 0; i < s->getLineCount(); ++i) {
    const std::string line = s->getLine(i);
    gbk += (i ? "\n" : "") + line;
    widest = std::max(widest, StringItem::getGBKStringWidth(line.c_str(), unsigned(s->getFontHeight())));
  }
  if (gbk.empty()) return false;
  t.text = ZAduzev::G_CodeConverter::toUtf8(gbk);
  t.x = at.x;
  t.y = at.y;
  t.w = c->getWidth();
  t.h = c->getHeight();
  t.widest = widest;
  t.height = s->getLineCount() * s->getFontHeight() + (s->getLineCount() - 1) * s->getLineSpace();
  t.scrolls = s->isAutoScroll() || at.scrolls;
  t.align = s->getAlign();
  t.lines = s->getLineCount();
  t.boxW = at.boxW;
  t.boxH = at.boxH;
  t.inX = at.inX;
  t.inY = at.inY;
  t.guideTip = at.inGuide;
  return true;
}

// A guide page's items that are neither holes nor tips, on the screen.
void guideItems(Component* c, const ShownPlace& at, std::vector<ScreenBox>& out) {
  auto* guide = dynamic_cast<zelframe::GuideScene*>(c);
  zelframe::StudioWindow* page = guide ? guide->getPageWindow() : nullptr;
  zelframe::CScene* scene = page ? page->getScene() : nullptr;
  zelframe::CMap* layout = scene ? scene->GetLayoutMap(0) : nullptr;
  if (!layout) return;
  for (zelframe::CABase* item : layout->GetLayout()) {
    if (!item || item->getUserDefinedIntLength() > 0) continue;  // a hole or a tip
    out.push_back(ScreenBox{at.x + page->getX() + item->getX(), at.y + page->getY() + item->getY(),
                            item->getWidth(), item->getHeight()});
  }
}

}  // namespace

namespace {

// Where the lines stand in the text's own box: the widest line by the
// alignment, one line centred on the box's height, more from its top.
ScreenBox linesInBox(const ShownText& t) {
  const int shift = t.align == kCentred ? (t.w - t.widest) / 2 : t.align == kRight ? t.w - t.widest : 0;
  const int top = t.lines == 1 ? (t.h - t.height) / 2 : 0;
  return ScreenBox{shift, top, t.widest, t.height};
}

}  // namespace

ScreenBox drawnBox(const ShownText& t) {
  ScreenBox b = linesInBox(t);
  b.x += t.x;
  b.y += t.y;
  return b;
}

std::string textFault(const ShownText& t) {
  std::smatch m;
  if (std::regex_search(t.text, m, formatDirective())) return "holds the format directive " + m.str(0);
  if (looksInternal(t.text)) return "is an internal name";
  if (t.scrolls) return "";
  // A line a little wider than its own box reads well when it still stands
  // in the box around it (a name centred under its icon): that is checked.
  if (t.h > 0 && t.height > t.h + kSlack) return "is taller than its box";
  if (t.boxW > 0 && t.boxH > 0) {
    const ScreenBox lines = linesInBox(t);
    const int left = t.inX + lines.x, right = left + lines.w;
    const int top = t.inY + lines.y, bottom = top + lines.h;
    if (left < -kSlack || top < -kSlack || right > t.boxW + kSlack || bottom > t.boxH + kSlack)
      return "runs out of the box it stands in";
  }
  return "";
}

std::vector<ShownText> shownTexts(Component* root) { return collectShown<ShownText>(root, readText); }

std::vector<ScreenBox> guidePictures(Component* root) {
  std::vector<ScreenBox> out;
  walkShown(root, [&out](Component* c, const ShownPlace& at) { guideItems(c, at, out); });
  return out;
}

std::string coverFault(const ShownText& t, const std::vector<ScreenBox>& pictures) {
  if (t.guideTip) return "";
  const ScreenBox b = drawnBox(t);
  for (const ScreenBox& p : pictures) {
    // Overlapping by more than a glyph's overhang either way.
    const int w = std::min(b.x + b.w, p.x + p.w) - std::max(b.x, p.x);
    const int h = std::min(b.y + b.h, p.y + p.h) - std::max(b.y, p.y);
    if (w > kSlack && h > kSlack)
      return "is covered by a guide's pointer at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
             "), " + std::to_string(p.w) + " x " + std::to_string(p.h);
  }
  return "";
}

}  // namespace screens
