// The edit boxes as a host without native controls shows them: drawn over
// the frame with the engine's text renderer, tapped to take the keyboard.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/linux/zelHostDraw.h"
#include "ZEL_Platform/platform/zelTextRender.h"
#include "compat/uikit/UITextInput.h"

namespace {

using namespace zelhost;

const double kCaretWidthPt = 2.0;
const char kBulletUtf8[] = "\xE2\x97\x8F";  // U+25CF, in GBK as well

// What a box shows, kept while its text, font and colour stay the same.
struct BoxPicture {
  std::string shown;  // GBK, one entry per line
  unsigned fontSize = 0;
  unsigned colour = 0;
  std::vector<std::unique_ptr<zelframe::GLTextTexture>> lines;
};

std::map<std::string, BoxPicture>& boxPictures() {
  static std::map<std::string, BoxPicture> p;
  return p;
}

UITextControl* asBox(UIView* v) { return dynamic_cast<UITextControl*>(v); }

size_t characterCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// The text as the box shows it: bullets in place of a password's characters.
std::string shownUtf8(const UITextControl& box) {
  if (!box.isSecureTextEntry()) return box.text();
  std::string out;
  for (size_t i = characterCount(box.text()); i > 0; --i) out += kBulletUtf8;
  return out;
}

std::vector<std::string> splitLines(const std::string& gbk, bool multiLine) {
  std::vector<std::string> out;
  if (!multiLine) {
    out.push_back(gbk);
    return out;
  }
  size_t start = 0;
  for (;;) {
    size_t end = gbk.find('\n', start);
    out.push_back(gbk.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Height of one line of the system font of `size` logical units.
int lineHeight(unsigned size) {
  _zelRect r = {0, 0, 0, 0};
  const _zelColor white = {1, 1, 1, 1};
  zelRenderText("\xE5\x9B\xBD", &r, nullptr, float(size), 0, white, ZEL_TEXT_MEASURE, nullptr);  // U+56FD
  return int(r.bottom - r.top);
}

BoxPicture& pictureOf(const std::string& id, const std::string& gbk, unsigned fontSize, unsigned colour,
                      bool multiLine) {
  BoxPicture& p = boxPictures()[id];
  if (p.shown == gbk && p.fontSize == fontSize && p.colour == colour && !p.lines.empty()) return p;
  p.shown = gbk;
  p.fontSize = fontSize;
  p.colour = colour;
  p.lines.clear();
  for (const std::string& line : splitLines(gbk, multiLine)) {
    p.lines.emplace_back(new zelframe::GLTextTexture);
    // Opaque glyphs; the colour's alpha is applied when drawn.
    ::drawText(*p.lines.back(), line.c_str(), 0, 0, colour | 0xFF000000u, fontSize);
  }
  return p;
}

// The picture does not slide for the keyboard here (no on-screen keyboard
// covers it), so the view's own displacement is left out.
void drawBox(const std::string& id, UITextControl& box, bool holdsKeyboard) {
  const Logical r = logicalOf(box.frame());
  if (r.w <= 0 || r.h <= 0) return;
  const unsigned fontSize = unsigned(std::max(1L, std::lround(box.fontSize() * globalScaleFactor / zoomY())));
  const unsigned colour = argbOf(box.textColor());
  const bool multiLine = dynamic_cast<UITextView*>(&box) != nullptr;
  const std::string gbk = ZAduzev::G_CodeConverter::toGbk(shownUtf8(box));
  BoxPicture& p = pictureOf(id, gbk, fontSize, colour, multiLine);
  const int lineH = lineHeight(fontSize);
  const int caretW = std::max(1, int(std::lround(kCaretWidthPt * globalScaleFactor / zoomX())));
  const NSTextAlignment align = box.hasTextAlignment() ? box.textAlignment() : NSTextAlignmentLeft;

  int saved[4];
  zelBeginScissor(r.x, r.y, r.w, r.h, saved);
  zelBeginTexColor(int(0x00FFFFFFu | (colour & 0xFF000000u)));
  int caretX = r.x, caretY = r.y;
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const zelframe::GLTextTexture& t = *p.lines[i];
    const int tw = t.getGLTextureID() ? t.getWidth() : 0;
    // A single line is centred vertically; a text view fills from the top.
    const int y = multiLine ? r.y + int(i) * lineH : r.y + (r.h - lineH) / 2;
    int x = align == NSTextAlignmentCenter  ? r.x + (r.w - tw) / 2
            : align == NSTextAlignmentRight ? r.x + r.w - tw - caretW
                                            : r.x;
    // While typing, a line wider than the box shows its end, as a field scrolls.
    if (holdsKeyboard && tw + caretW > r.w) x = r.x + r.w - caretW - tw;
    drawTextAt(&t, x, y);
    caretX = x + tw;
    caretY = y;
  }
  zelEndTexColor();
  if (holdsKeyboard) fillRect(caretX, caretY, caretW, lineH, colour);
  zelEndScissor(saved);
}

}  // namespace

std::string zelEditBoxAt(double xPt, double yPt) {
  const auto& views = zelGetGLView()->subviews();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    UIView* v = it->get();
    // Other native views are not drawn here, so touches pass them by.
    if (!asBox(v) || !canShow(v) || !v->isUserInteractionEnabled()) continue;
    const CGRect& f = v->frame();
    if (xPt >= f.origin.x && xPt < f.origin.x + f.size.width && yPt >= f.origin.y &&
        yPt < f.origin.y + f.size.height)
      return zelNativeViewId(v);
  }
  return std::string();
}

bool zelTapEditBox(const std::string& id) {
  UITextControl* box = asBox(zelFindNativeView(id));
  return box && box->becomeFirstResponder();
}

bool zelKeyboardHolder(CGRect* framePt) {
  UITextControl* box = asBox(UIView::currentFirstResponder());
  if (!box) return false;
  if (framePt) *framePt = box->frame();
  return true;
}

void zelDrawEditBoxes() {
  UIView* holder = UIView::currentFirstResponder();
  std::map<std::string, BoxPicture> kept;
  zelGlLoadIdentity();
  for (const std::shared_ptr<UIView>& v : zelGetGLView()->subviews()) {
    UITextControl* box = asBox(v.get());
    if (!box || !canShow(box)) continue;
    const std::string id = zelNativeViewId(box);
    drawBox(id, *box, holder == box);
    auto it = boxPictures().find(id);
    if (it != boxPictures().end()) kept[id] = std::move(it->second);
  }
  // Pictures of boxes gone or hidden are let go.
  boxPictures().swap(kept);
}

void zelReleaseEditBoxPictures() { boxPictures().clear(); }
