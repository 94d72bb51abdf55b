#include "lumo-openapi/OVWebViewKit.h"

#include <algorithm>

#include "compat/foundation/NSBundle.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/net/WebPageLoading.h"
#include "compat/uikit/UIImageView.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

const char* const kWebKitErrorDomain = "WebKitErrorDomain";
const char* const OVWebViewKit::kMoveIntoFrame = "moveIntoFrame";
const char* const OVWebViewKit::kMoveOutOfFrame = "moveOutOfFrame";

fnd::NSError webViewError(int code) {
  return fnd::NSError(code > 0 ? kWebKitErrorDomain : fnd::NSURLErrorDomain, code);
}

namespace {

// A page or window may be dropped from inside one of its own call-backs;
// what it owns goes at the next turn of the main loop.
template <class T>
void releaseLater(T owned) {
  auto held = std::make_shared<T>(std::move(owned));
  fnd::performOnMainThread([held]() mutable { held->reset(); }, false);
}

const int kFlexibleAll = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth |
                         UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin |
                         UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleBottomMargin;

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

CGRect screenBounds() { return fnd::UIScreen::mainScreen()->bounds(); }

}  // namespace

// --- OVWebViewController ---

OVWebViewController::OVWebViewController(const std::string& requestURL,
                                         const std::optional<std::string>& title,
                                         OVWebViewControllerDelegate* delegate)
    : view_(std::make_shared<UIView>(screenBounds())),
      webTitle_(title),
      requestURLStr_(requestURL),
      delegate_(delegate) {}

OVWebViewController::~OVWebViewController() {
  if (!webview_) return;
  webview_->setDelegate(nullptr);
  webview_->stopLoading();
  releaseLater(std::move(webview_));
}

void OVWebViewController::viewDidLoad() {
  webview_ = std::make_shared<UIWebView>(view_->bounds());
  webview_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  webview_->setDelegate(this);
  webview_->setPageLoader(fnd::webPageLoader());
  view_->addSubview(webview_);
  activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
  activityIndicatorView_->setAutoresizingMask(kFlexibleAll);
  activityIndicatorView_->setHidesWhenStopped(true);
  activityIndicatorView_->setCenter(webview_->center());
  view_->addSubview(activityIndicatorView_);
  loadURL();
}

void OVWebViewController::webViewDidStartLoad(UIWebView*) {
  if (activityIndicatorView_) activityIndicatorView_->startAnimating();
}

void OVWebViewController::loadURL() {
  if (webview_) webview_->loadRequest(requestURLStr_, kLoadTimeout);
}

void OVWebViewController::doClose() {
  OVWebViewControllerDelegate* d = delegate_;
  delegate_ = nullptr;  // the close is told once
  if (d) d->webViewControllerDidCloseWithLastError(this, error_);
}

bool OVWebViewController::webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                                            UIWebViewNavigationType type) {
  return delegate_ ? delegate_->webViewControllerShouldStartLoadWithRequest(this, url, type) : true;
}

void OVWebViewController::webViewDidFinishLoad(UIWebView* view) {
  if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
  if (!webTitle_) webTitle_ = view->stringByEvaluatingJavaScriptFromString("document.title");
}

void OVWebViewController::webViewDidFailLoadWithError(UIWebView*, int code) {
  if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
  error_ = webViewError(code);
  if (delegate_) delegate_->webViewControllerDidFailLoadWithError(this, *error_);
}

// --- OVWebNavigationController ---

OVWebNavigationController::OVWebNavigationController(OVWebViewController* root)
    : view_(std::make_shared<UIView>(screenBounds())) {
  CGRect all = view_->bounds();
  bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, 0, all.size.width, UINavigationBar::kHeight));
  bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  if (root) {
    root->view()->setFrame(CGRectMake(0, UINavigationBar::kHeight, all.size.width,
                                      std::max(0.0, all.size.height - UINavigationBar::kHeight)));
    view_->addSubview(root->view());
  }
  view_->addSubview(bar_);
}

std::string OVWebNavigationController::barImagePath() {
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  const std::string resources = bundle->resourcePath();
  fnd::Value item = OvApiTool::getAppDefinePath().objectForKey("NavigationBar");
  if (item.isString()) {
    const std::string name = item.stringValue();
    if (name.find(".bundle") != std::string::npos) return joinPath(resources, name);
    return bundle->pathForResource(name, std::string());
  }
  return joinPath(resources, "OrvexOpenApi_IOS_Bundle.bundle/orvexSDKNavigationBar.png");
}

void OVWebNavigationController::viewDidLoad() {
  const std::string path = barImagePath();
  std::shared_ptr<UIImage> image = path.empty() ? nullptr : UIImage::imageWithContentsOfFile(path);
  if (!image) return;  // the system bar stays
  const CGRect bar = bar_->frame();
  image = image->stretchableImageWithLeftCapWidth(static_cast<int>(bar.size.width),
                                                  static_cast<int>(bar.size.height));
  if (fnd::UIDevice::currentDevice()->systemVersionNumber() >= 5.0f) {
    bar_->setBackgroundImage(image, UIBarMetricsDefault);
  } else {
    auto back = std::make_shared<UIImageView>(image);
    back->setFrame(bar_->bounds());
    bar_->insertSubview(back, 0);
  }
}

// --- OVWebViewKit ---

OVWebViewKit::OVWebViewKit(const std::string& url, const std::string& webTitle,
                           OVWebViewKitDelegate* delegate)
    : requestUrl_(url), webTitle_(webTitle), delegate_(delegate) {}

OVWebViewKit::~OVWebViewKit() {
  if (webViewController_) webViewController_->setDelegate(nullptr);
}

bool OVWebViewKit::open() {
  // A window still open goes at once; the game's windows it moved come back
  // first, or the new window would take them for windows off the screen and
  // leave them there for good.
  if (window_) MoveOhterWindowIntoFrame(false);
  closeWindow();
  keywindow_ = UIWindow::keyWindow();
  CGRect left = screenBounds();
  left.origin.x -= left.size.width;
  window_ = std::make_shared<UIWindow>(left);
  window_->setWindowLevel(UIWindow::UIWindowLevelNormal);
  window_->makeKeyAndVisible();
  MoveWindowIntoFrame();
  webViewController_.reset(new OVWebViewController(
      requestUrl_, webTitle_.empty() ? std::nullopt : std::optional<std::string>(webTitle_), this));
  navigationController_.reset(new OVWebNavigationController(webViewController_.get()));
  // The title the opener gave stays on the navigation item, whatever the
  // page calls itself.
  navigationTitle_ = webTitle_;
  navigationController_->navigationItem().setTitle(webTitle_);
  navigationController_->navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(
      closeButtonTitle(), UIBarButtonItemStyleBordered, [this] { onClickClose(); }));
  window_->addSubview(navigationController_->view());
  navigationController_->viewDidLoad();
  webViewController_->viewDidLoad();
  if (!hasWindowsArray_) windowsArray_.clear();
  hasWindowsArray_ = true;
  windowsArray_.push_back(window_.get());
  MoveOtherWindowOutOfFrame();
  return true;
}

std::vector<UIWindow*> OVWebViewKit::windowsArray() const {
  std::vector<UIWindow*> list;
  for (UIWindow* w : windowsArray_)
    if (UIWindow::isLiving(w)) list.push_back(w);
  return list;
}

void OVWebViewKit::MoveWindowIntoFrame() {
  if (!window_) return;
  ++slidesIn_;
  OvApiTool::MoveWindowAnimation(window_.get(), 0, screenBounds(), kSlideIn, kMoveIntoFrame, nullptr,
                                 [this](const std::string& id, bool finished, void* context) {
                                   animationFinished(id, finished, context);
                                 });
}

void OVWebViewKit::MoveWindowOutOfFrame(bool animated) {
  if (!window_) return;
  CGRect out = window_->frame();
  out.origin.x -= screenBounds().size.width;
  ++slidesOut_;
  if (!animated) {
    window_->setFrame(out);
    closeWindow();
    return;
  }
  OvApiTool::MoveWindowAnimation(window_.get(), 0, out, kSlideOut, kMoveOutOfFrame, nullptr,
                                 [this](const std::string& id, bool finished, void* context) {
                                   animationFinished(id, finished, context);
                                 });
}

void OVWebViewKit::animationFinished(const std::string& animationId, bool finished, void*) {
  if (finished && animationId == kMoveOutOfFrame) closeWindow();
}

void OVWebViewKit::MoveOtherWindowOutOfFrame() {
  for (UIWindow* w : OvApiTool::windowsOffScreen()) {
    std::vector<UIWindow*> alone = windowsArray();
    if (std::find(alone.begin(), alone.end(), w) == alone.end()) windowsArray_.push_back(w);
  }
  OvApiTool::MoveAllWindowOutOfScreen(windowsArray(), true);
}

void OVWebViewKit::MoveOhterWindowIntoFrame(bool animated) {
  OvApiTool::MoveAllWindowIntoScreen(windowsArray(), animated);
  windowsArray_.clear();
  hasWindowsArray_ = false;
}

bool OVWebViewKit::openWithUrl(const std::string& url, const std::string& webTitle,
                               OVWebViewKitDelegate* delegate) {
  requestUrl_ = url;
  webTitle_ = webTitle;
  delegate_ = delegate;
  return OVWebViewKit::open();
}

void OVWebViewKit::loadURL(const std::string& url, const std::string& webTitle,
                           OVWebViewKitDelegate* delegate) {
  requestUrl_ = url;
  webTitle_ = webTitle;
  delegate_ = delegate;
  if (webViewController_ && window_) {
    webViewController_->setWebTitle(webTitle);
    webViewController_->setDelegate(this);
    webViewController_->setRequestURLStr(url);
    webViewController_->loadURL();
  } else {
    OVWebViewKit::open();
  }
}

void OVWebViewKit::onClickClose() {
  if (webViewController_) webViewController_->doClose();
  doClose();
}

void OVWebViewKit::doClose() {
  if (!window_ || isClosing_) return;
  isClosing_ = true;
  MoveOhterWindowIntoFrame(true);
  // Headless, the slide has ended when this returns: the window is closed.
  MoveWindowOutOfFrame(true);
}

void OVWebViewKit::closeWindow() {
  std::unique_ptr<OVWebViewController> controller = std::move(webViewController_);
  std::unique_ptr<OVWebNavigationController> navigation = std::move(navigationController_);
  std::shared_ptr<UIWindow> window = std::move(window_);
  isClosing_ = false;
  if (UIWindow::isLiving(keywindow_)) keywindow_->makeKeyWindow();
  keywindow_ = nullptr;
  windowsArray_.clear();
  hasWindowsArray_ = false;
  if (controller) {
    controller->viewDidDisappear();  // the page tells its close, once
    controller->setDelegate(nullptr);
    releaseLater(std::move(controller));
  }
  if (navigation) {
    navigation->view()->removeFromSuperview();
    releaseLater(std::move(navigation));
  }
  // The window ends here (unless a caller still holds it), leaving the
  // application's windows, so the next slide does not move it.
  if (window) window->setHidden(true);
}

void OVWebViewKit::webViewControllerDidCloseWithLastError(OVWebViewController*,
                                                          const std::optional<fnd::NSError>& error) {
  if (delegate_) delegate_->webViewKitDidFinishedWithError(this, error);
  doClose();
}

void OVWebViewKit::webViewControllerDidFailLoadWithError(OVWebViewController*, const fnd::NSError& error) {
  if (!delegate_) return;
  if (error.domain() == fnd::NSURLErrorDomain && error.code() == fnd::NSURLErrorCancelled)
    delegate_->webViewKitDidLoadWithContentError(this, error);
  else if (error.domain() == kWebKitErrorDomain && error.code() == WebKitErrorFrameLoadInterrupted)
    return;
  else
    delegate_->webViewKitDidLoadWithNetworkError(this, error);
}

bool OVWebViewKit::webViewControllerShouldStartLoadWithRequest(OVWebViewController*, const std::string& url,
                                                               UIWebViewNavigationType type) {
  return delegate_ ? delegate_->webViewKitShouldStartLoadWithRequest(this, url, type) : true;
}

}  // namespace lumo
