// The stand-ins' windows drawn by a host that has no native windows: each
// view kind in a plain system look, text through the engine's renderer.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelNativeWindow.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/linux/zelHostDraw.h"
#include "compat/uikit/UIActivityIndicatorView.h"
#include "compat/uikit/UIImage.h"
#include "compat/uikit/UINavigationBar.h"
#include "compat/uikit/UIWebView.h"
#include "compat/uikit/UIWindow.h"

namespace {

using namespace zelhost;

// The system look where no picture is given.
const unsigned kBarColour = 0xFFF7F7F7u;
const unsigned kBarLineColour = 0xFFB2B2B2u;
const unsigned kTitleColour = 0xFF000000u;
const unsigned kButtonColour = 0xFF007AFFu;
const unsigned kPageColour = 0xFFFFFFFFu;
const unsigned kPageTextColour = 0xFF333333u;
const unsigned kSpokeColour = 0xFF8E8E93u;
const double kTitleFontPt = 17, kButtonFontPt = 16, kPageFontPt = 14;
const double kButtonMarginPt = 8, kButtonMinWidthPt = 60;
const double kPageMarginPt = 10;

unsigned fontOf(double pt) { return unsigned(std::max(1L, std::lround(pt * globalScaleFactor / zoomY()))); }

bool contains(const CGRect& r, double x, double y) {
  return x >= r.origin.x && x < r.origin.x + r.size.width && y >= r.origin.y &&
         y < r.origin.y + r.size.height;
}

// A view's frame on the screen as its slide has it now.
CGRect onScreen(const UIView& v, double now) {
  CGRect f = v.presentationFrame(now);
  for (const UIView* p = v.superview(); p; p = p->superview()) {
    const CGRect pf = p->presentationFrame(now);
    f.origin.x += pf.origin.x;
    f.origin.y += pf.origin.y;
  }
  return f;
}

// Text pictures and bar images, kept while a frame still shows them. A
// text's key is its text, size and colour; an image's its object and the
// size it is drawn at (the image is held, so its address is not reused).
using PictureKey = std::tuple<const UIImage*, std::string, unsigned, unsigned>;
struct Picture {
  std::unique_ptr<zelframe::GLTextTexture> texture;
  std::shared_ptr<const UIImage> image;
};
std::map<PictureKey, Picture>& windowPictures() {
  static std::map<PictureKey, Picture> p;
  return p;
}
std::map<PictureKey, Picture>* g_kept = nullptr;

const zelframe::GLTextTexture* textOf(const std::string& utf8, unsigned fontSize, unsigned colour) {
  PictureKey key(nullptr, utf8, fontSize, colour);
  auto it = windowPictures().find(key);
  if (it == windowPictures().end()) {
    Picture p;
    p.texture.reset(new zelframe::GLTextTexture);
    ::drawText(*p.texture, ZAduzev::G_CodeConverter::toGbk(utf8).c_str(), 0, 0, colour | 0xFF000000u,
               fontSize);
    it = windowPictures().emplace(key, std::move(p)).first;
  }
  if (g_kept) (*g_kept)[key];  // marked as shown
  return it->second.texture.get();
}

// The image stretched to w x h logical units; null when it has no pixels.
const zelframe::GLTextTexture* imageOf(const std::shared_ptr<UIImage>& image, int w, int h) {
  if (!image || w <= 0 || h <= 0) return nullptr;
  PictureKey key(image.get(), std::string(), unsigned(w), unsigned(h));
  auto it = windowPictures().find(key);
  if (it == windowPictures().end()) {
    Picture p;
    p.image = image;
    p.texture.reset(new zelframe::GLTextTexture);
    if (std::shared_ptr<UIImage> drawn = image->drawnInCanvas(w, h, CGRectMake(0, 0, w, h)))
      if (const std::vector<uint8_t>* px = drawn->rgba()) uploadPixels(*p.texture, px->data(), w, h, 0, 0);
    it = windowPictures().emplace(key, std::move(p)).first;
  }
  if (g_kept) (*g_kept)[key];
  return it->second.texture.get();
}

int textWidth(const zelframe::GLTextTexture* t) { return t && t->getGLTextureID() ? t->getWidth() : 0; }
int textHeight(const zelframe::GLTextTexture* t) { return t && t->getGLTextureID() ? t->getHeight() : 0; }

// The left bar button's area (points): from the margin, as wide as its
// title with a margin each side, at least the minimum, the bar's height.
CGRect leftButtonFrame(const UINavigationBar& bar, const CGRect& barOnScreen) {
  const std::shared_ptr<UIBarButtonItem>& item = bar.topItem().leftBarButtonItem();
  if (!item) return CGRectMake(0, 0, 0, 0);
  // Measured without the renderer, so that a tap needs no GL: a Latin
  // character is about half the font size wide, others the whole size.
  double textPt = 0;
  for (size_t i = 0; i < item->title().size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(item->title()[i]);
    if ((ch & 0xC0) == 0x80) continue;
    textPt += ch < 0x80 ? kButtonFontPt * 0.55 : kButtonFontPt;
  }
  const double w = std::max(kButtonMinWidthPt, textPt + 2 * kButtonMarginPt);
  return CGRectMake(barOnScreen.origin.x + kButtonMarginPt, barOnScreen.origin.y, w, barOnScreen.size.height);
}

void drawBar(const UINavigationBar& bar, const Logical& r, const CGRect& barOnScreen) {
  // The app's bar image over the bar; without one (or one that does not
  // decode) the system bar.
  const zelframe::GLTextTexture* image =
      imageOf(bar.backgroundImageForBarMetrics(UIBarMetricsDefault), r.w, r.h);
  if (image && image->getGLTextureID()) {
    drawTextAt(image, r.x, r.y);
  } else {
    fillRect(r.x, r.y, r.w, r.h, kBarColour);
    // One pixel high, whatever the zoom.
    const int line = std::max(1, int(std::ceil(1 / zoomY())));
    fillRect(r.x, r.y + r.h - line, r.w, line, kBarLineColour);
  }
  const std::string& title = bar.topItem().title();
  if (!title.empty()) {
    const zelframe::GLTextTexture* t = textOf(title, fontOf(kTitleFontPt), kTitleColour);
    zelBeginTexColor(int(0x00FFFFFFu | (kTitleColour & 0xFF000000u)));
    drawTextAt(t, r.x + (r.w - textWidth(t)) / 2, r.y + (r.h - textHeight(t)) / 2);
    zelEndTexColor();
  }
  if (const std::shared_ptr<UIBarButtonItem>& item = bar.topItem().leftBarButtonItem()) {
    const Logical b = logicalOf(leftButtonFrame(bar, barOnScreen));
    const zelframe::GLTextTexture* t = textOf(item->title(), fontOf(kButtonFontPt), kButtonColour);
    if (item->style() == UIBarButtonItemStyleBordered)
      drawRect(b.x, b.y + b.h / 6, b.w, b.h * 2 / 3, kButtonColour);
    zelBeginTexColor(int(0x00FFFFFFu | (kButtonColour & 0xFF000000u)));
    drawTextAt(t, b.x + (b.w - textWidth(t)) / 2, b.y + (b.h - textHeight(t)) / 2);
    zelEndTexColor();
  }
}

void drawPage(const UIWebView& web, const Logical& r) {
  fillRect(r.x, r.y, r.w, r.h, kPageColour);
  // The page's scripts do not run here: its address stands for it.
  std::string shown = web.currentURL();
  if (shown.empty()) shown = web.loadingURL();
  if (shown.empty()) return;
  const zelframe::GLTextTexture* t = textOf(shown, fontOf(kPageFontPt), kPageTextColour);
  const int margin = int(std::lround(kPageMarginPt * globalScaleFactor / zoomX()));
  zelBeginTexColor(int(0x00FFFFFFu | (kPageTextColour & 0xFF000000u)));
  drawTextAt(t, r.x + margin, r.y + margin);
  zelEndTexColor();
}

void drawIndicator(const UIActivityIndicatorView& busy, const Logical& r, double now) {
  if (!busy.isAnimating()) return;
  const int bright = busy.brightSpokeAt(now);
  const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, outer = std::min(r.w, r.h) / 2.0;
  for (int i = 0; i < UIActivityIndicatorView::kSpokes; ++i) {
    const double a = i * 2 * M_PI / UIActivityIndicatorView::kSpokes;
    const unsigned colour = i == bright ? kSpokeColour : (kSpokeColour & 0x00FFFFFFu) | 0x60000000u;
    drawLine(int(cx + std::sin(a) * outer * 0.45), int(cy - std::cos(a) * outer * 0.45),
             int(cx + std::sin(a) * outer), int(cy - std::cos(a) * outer), colour, 2);
  }
}

void drawTree(const UIView& v, double now) {
  if (!canShow(&v)) return;
  const CGRect f = onScreen(v, now);
  const Logical r = logicalOf(f);
  if (v.backgroundColor().alpha > 0) fillRect(r.x, r.y, r.w, r.h, argbOf(v.backgroundColor()));
  if (auto* bar = dynamic_cast<const UINavigationBar*>(&v)) {
    drawBar(*bar, r, f);
  } else if (auto* web = dynamic_cast<const UIWebView*>(&v)) {
    drawPage(*web, r);
  } else if (auto* busy = dynamic_cast<const UIActivityIndicatorView*>(&v)) {
    drawIndicator(*busy, r, now);
  }
  for (const std::shared_ptr<UIView>& child : v.subviews()) drawTree(*child, now);
}

// The shown windows, the newest first.
std::vector<UIWindow*> shownWindows() {
  std::vector<UIWindow*> out;
  for (UIWindow* w : UIWindow::windows())
    if (canShow(w)) out.push_back(w);
  std::reverse(out.begin(), out.end());
  return out;
}

// The navigation bar of `v`'s tree whose left button lies under the point.
std::shared_ptr<UIBarButtonItem> buttonAt(const UIView& v, double x, double y, double now) {
  if (!canShow(&v) || !v.isUserInteractionEnabled()) return nullptr;
  const auto& children = v.subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (std::shared_ptr<UIBarButtonItem> b = buttonAt(**it, x, y, now)) return b;
  auto* bar = dynamic_cast<const UINavigationBar*>(&v);
  if (!bar || !bar->topItem().leftBarButtonItem()) return nullptr;
  if (!contains(leftButtonFrame(*bar, onScreen(*bar, now)), x, y)) return nullptr;
  return bar->topItem().leftBarButtonItem();
}

}  // namespace

void zelDrawNativeWindows() {
  std::map<PictureKey, Picture> shown;
  g_kept = &shown;
  const double now = UIView::animationClockNow();
  zelGlLoadIdentity();
  std::vector<UIWindow*> windows = shownWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) drawTree(**it, now);
  g_kept = nullptr;
  // Pictures no window showed this frame are let go.
  for (auto& entry : shown) {
    auto it = windowPictures().find(entry.first);
    if (it != windowPictures().end()) entry.second = std::move(it->second);
  }
  windowPictures().swap(shown);
}

bool zelNativeWindowAt(double xPt, double yPt) {
  const double now = UIView::animationClockNow();
  for (UIWindow* w : shownWindows())
    if (contains(onScreen(*w, now), xPt, yPt)) return true;
  return false;
}

bool zelTapNativeWindow(double xPt, double yPt) {
  const double now = UIView::animationClockNow();
  for (UIWindow* w : shownWindows()) {
    if (!contains(onScreen(*w, now), xPt, yPt)) continue;
    // Kept past the tap: the button's action may end its window.
    std::shared_ptr<UIBarButtonItem> button = buttonAt(*w, xPt, yPt, now);
    if (!button) return false;
    button->tap();
    return true;
  }
  return false;
}

void zelReleaseNativeWindowPictures() { windowPictures().clear(); }
