// Web views as headless views, their loading indicator and error toasts, and
// the "ios:" page bridge.
#include "ZEL_Platform/platform/zelWebView.h"

#include "ZEL_Platform/platform/linux/LoadingView.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "base/util/PrivateFile.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "compat/uikit/UIApplication.h"
#include "compat/uikit/UIWebView.h"

namespace {

const char kBridgeScheme[] = "ios:";
const char kShareFile[] = "/share.jpeg";

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool listedOrigin(const std::string& origin) {
  std::string list = zelframe::Settings::get(ZEL_WEBVIEW_BRIDGE_ORIGINS_KEY, "");
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string entry = lower(trim(list.substr(start, comma - start)));
    // "https://host/" names the same origin as "https://host".
    if (entry.size() > 3 && entry.back() == '/' && entry.compare(entry.size() - 3, 3, "://") != 0)
      entry.pop_back();
    if (!entry.empty() && entry == origin) return true;
    start = comma + 1;
  }
  return false;
}

// Writes RGB rows as PNG, made in memory and then written whole, so a
// reader never sees half a picture.
bool writePngAtomically(const std::string& path, int width, int height,
                        const std::vector<unsigned char>& rgb) {
  png_image image;
  std::fill(reinterpret_cast<char*>(&image), reinterpret_cast<char*>(&image) + sizeof image, 0);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
  std::vector<unsigned char> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) return false;
  return zelframe::writePrivateFile(path, bytes.data(), size);
}

class MyWebView : public UIWebView, public UIWebViewDelegate {
 public:
  explicit MyWebView(const CGRect& frame) : UIWebView(frame), loadingView_(LoadingView::create()) {
    setDelegate(this);
  }
  bool isLoadingShown() const { return loadingView_->superview() == this; }

  bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                         UIWebViewNavigationType) override {
    if (url.compare(0, sizeof kBridgeScheme - 1, kBridgeScheme) != 0) return true;
    std::string command = url.substr(url.find(':') + 1);
    std::string origin = zelWebViewOrigin(currentURL());
    // The command is logged without any query or fragment it may carry.
    std::string shown = command.substr(0, command.find_first_of("?#"));
    if (shown.size() > 64) shown.resize(64);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line per entry
    const char* from = origin.empty() ? "(no page)" : origin.c_str();
    if (!originAllowed(origin)) {
      zelframe::log("WebView", "bridge %s%s refused from %s", kBridgeScheme, shown.c_str(), from);
      return false;
    }
    zelframe::log("WebView", "bridge %s%s from %s", kBridgeScheme, shown.c_str(), from);
    int kind;
    if (command == "lumoferrowShare(0)")
      kind = 0;
    else if (command == "lumoferrowShare(1)")
      kind = 1;
    else
      return false;  // not one of ours: refused and ignored
    std::string root = zelGetAppDataRoot();
    zelCreateDirectory(root.c_str());
    snapshotToFile(root + kShareFile);
    zelShare(kind);
    return false;
  }
  // The client opened an address of this origin in the view itself.
  void trustOrigin(const std::string& origin) {
    if (trustOpened_ && !origin.empty()) trusted_.insert(origin);
  }
  void setTrustOpened(bool trust) {
    trustOpened_ = trust;
    if (!trust) trusted_.clear();
  }
  void webViewDidStartLoad(UIWebView*) override { loadingView_->show(this, false); }
  void webViewDidFinishLoad(UIWebView*) override { hideLoading(); }
  void webViewDidFailLoadWithError(UIWebView*, int code) override {
    hideLoading();
    switch (code) {
      case NSURLErrorCancelled: return;
      case NSURLErrorNotConnectedToInternet: zelShowToast("  连接失败，请检查网络! ", 2000); return;
      case NSURLErrorTimedOut: zelShowToast("  网络超时请重试! ", 2000); return;
      default: zelShowToast("  网络错误，请稍后重试! ", 2000); return;
    }
  }

 private:
  void hideLoading() { loadingView_->hide(); }
  bool originAllowed(const std::string& origin) const {
    return !origin.empty() && (trusted_.count(origin) || listedOrigin(origin));
  }

  // Nothing is rendered here, so the picture is the page area in the view's
  // background laid over white, at the size and scale a real one would have.
  void snapshotToFile(const std::string& path) {
    CGSize content = contentSize();
    double side = std::max(bounds().size.width, bounds().size.height);
    double scale = side > 960 ? 960 / side : 1.0;
    int w = std::max(1, static_cast<int>(std::lround(content.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(content.height * scale)));
    const UIColor& bg = backgroundColor();
    unsigned char px[3];
    const double channel[3] = {bg.red, bg.green, bg.blue};
    for (int i = 0; i < 3; ++i)
      px[i] = static_cast<unsigned char>(std::lround(255 * (channel[i] * bg.alpha + (1 - bg.alpha))));
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = px[i % 3];
    if (!writePngAtomically(path, w, h, rgb)) zelframe::log("WebView", "could not write the page snapshot");
  }

  std::shared_ptr<LoadingView> loadingView_;
  std::set<std::string> trusted_;
  bool trustOpened_ = true;
};

std::map<std::string, std::shared_ptr<MyWebView>>& webViews() {
  static std::map<std::string, std::shared_ptr<MyWebView>> views;
  return views;
}

MyWebView* find(const std::string& id) {
  auto it = webViews().find(id);
  if (it == webViews().end()) return nullptr;
  return zelFindNativeView(id) == it->second.get() ? it->second.get() : nullptr;
}

void load(MyWebView& view, const std::string& gbkUrl) {
  if (gbkUrl.empty()) return;
  std::string url = zelWebViewNormalizeURL(ZAduzev::G_CodeConverter::toUtf8(gbkUrl));
  view.trustOrigin(zelWebViewOrigin(url));
  view.loadRequest(url);
}

std::vector<ZelToast>& toasts() {
  static std::vector<ZelToast> t;
  return t;
}

}  // namespace

std::string zelWebViewNormalizeURL(const std::string& url) {
  if (url.find("file://") != std::string::npos) return url;
  std::string scheme = UIApplication::schemeOfURL(url);
  if (!scheme.empty() && url.compare(scheme.size(), 3, "://") == 0) return url;
  return "http://" + url;
}

std::string zelWebViewOrigin(const std::string& url) {
  std::string scheme = UIApplication::schemeOfURL(url);
  if (scheme.empty() || url.compare(scheme.size(), 3, "://") != 0) return std::string();
  size_t start = scheme.size() + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);  // never user or password
  return scheme + "://" + lower(authority);
}

std::string webViewCreate(int x, int y, int width, int height, const std::string& url, int colour,
                          int /*flag*/) {
  auto r = [](double v) { return std::trunc(v + 0.5); };
  CGRect frame =
      CGRectMake(std::trunc(std::trunc(getGlobalScreenX() + r(x * getWidthZoom())) / globalScaleFactor),
                 std::trunc(std::trunc(getGlobalScreenY() + r(y * getHeightZoom())) / globalScaleFactor),
                 std::trunc(r(width * getWidthZoom()) / globalScaleFactor),
                 std::trunc(r(height * getHeightZoom()) / globalScaleFactor));
  auto view = std::make_shared<MyWebView>(frame);
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->setOpaque(false);
  uint32_t c = static_cast<uint32_t>(colour);
  UIColor bg;
  bg.alpha = ((c >> 24) & 0xFF) / 255.0;
  bg.red = ((c >> 16) & 0xFF) / 255.0;
  bg.green = ((c >> 8) & 0xFF) / 255.0;
  bg.blue = (c & 0xFF) / 255.0;
  view->setBackgroundColor(bg);
  zelGetGLView()->addSubview(view);
  load(*view, url);
  std::string id = zelRegisterNativeView(view);
  webViews()[id] = view;
  return id;
}

void webViewLoadUrl(const std::string& id, const std::string& url) {
  if (MyWebView* v = find(id)) load(*v, url);
}

void webViewSetTrustOpened(const std::string& id, bool trust) {
  if (MyWebView* v = find(id)) v->setTrustOpened(trust);
}

void webViewRefresh(const std::string& id) {
  if (MyWebView* v = find(id)) v->reload();
}

void webViewStop(const std::string& id) {
  if (MyWebView* v = find(id)) v->stopLoading();
}

void webViewGoBack(const std::string& id) {
  if (MyWebView* v = find(id)) v->goBack();
}

void webViewGoForward(const std::string& id) {
  if (MyWebView* v = find(id)) v->goForward();
}

bool webViewCanGoBack(const std::string& id) {
  MyWebView* v = find(id);
  return v && v->canGoBack();
}

bool webViewCanGoForward(const std::string& id) {
  MyWebView* v = find(id);
  return v && v->canGoForward();
}

void webViewSetVisible(const std::string& id, bool visible) {
  if (MyWebView* v = find(id)) v->setHidden(!visible);
}

void webViewSetCacheEnabled(const std::string& /*id*/, bool /*flag*/) {}

void webViewClose(const std::string& id) {
  auto it = webViews().find(id);
  if (it == webViews().end()) return;
  std::shared_ptr<MyWebView> last = it->second;
  webViews().erase(it);
  if (zelFindNativeView(id) == last.get()) removeView(id);
}

UIWebView* zelFindWebView(const std::string& id) { return find(id); }

bool zelWebViewIsLoadingShown(const std::string& id) {
  MyWebView* v = find(id);
  return v && v->isLoadingShown();
}

void zelShowToast(const std::string& utf8, int durationMs) {
  toasts().push_back({utf8, durationMs});
  zelframe::log("Toast", "%s", utf8.c_str());
}

std::vector<ZelToast> zelToastHistory() { return toasts(); }

void zelClearToastHistory() { toasts().clear(); }
