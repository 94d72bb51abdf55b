#include "lumo-openapi/OVWebViewKit.h"

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/net/WebPageLoading.h"

namespace lumo {

const char* const kWebKitErrorDomain = "WebKitErrorDomain";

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

}  // namespace

// --- OVWebViewController ---

OVWebViewController::OVWebViewController(const std::string& requestURL,
                                         const std::optional<std::string>& title,
                                         OVWebViewControllerDelegate* delegate)
    : webTitle_(title), requestURLStr_(requestURL), delegate_(delegate) {}

OVWebViewController::~OVWebViewController() {
  if (!webview_) return;
  webview_->setDelegate(nullptr);
  webview_->stopLoading();
  releaseLater(std::move(webview_));
}

void OVWebViewController::viewDidLoad() {
  webview_ = std::make_shared<UIWebView>(fnd::UIScreen::mainScreen()->bounds());
  webview_->setDelegate(this);
  webview_->setPageLoader(fnd::webPageLoader());
  loadURL();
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
  indicatorAnimating_ = false;
  if (!webTitle_) webTitle_ = view->stringByEvaluatingJavaScriptFromString("document.title");
}

void OVWebViewController::webViewDidFailLoadWithError(UIWebView*, int code) {
  indicatorAnimating_ = false;
  error_ = webViewError(code);
  if (delegate_) delegate_->webViewControllerDidFailLoadWithError(this, *error_);
}

// --- OVWebViewKit ---

OVWebViewKit::OVWebViewKit(const std::string& url, const std::string& webTitle,
                           OVWebViewKitDelegate* delegate)
    : requestUrl_(url), webTitle_(webTitle), delegate_(delegate) {}

OVWebViewKit::~OVWebViewKit() {
  if (webViewController_) webViewController_->setDelegate(nullptr);
}

bool OVWebViewKit::open() {
  closeWindow();
  CGRect screen = fnd::UIScreen::mainScreen()->bounds();
  CGRect left = screen;
  left.origin.x -= screen.size.width;
  window_ = std::make_shared<UIView>(left);
  UIView::animateWithDuration(kSlideIn, [this, screen] { window_->setFrame(screen); });
  ++slidesIn_;
  // The title the opener gave stays on the navigation item, whatever the
  // page calls itself.
  navigationTitle_ = webTitle_;
  webViewController_.reset(new OVWebViewController(
      requestUrl_, webTitle_.empty() ? std::nullopt : std::optional<std::string>(webTitle_), this));
  webViewController_->viewDidLoad();
  return true;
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
  CGRect out = window_->frame();
  out.origin.x -= out.size.width;
  ++slidesOut_;
  UIView::animateWithDuration(kSlideOut, [this, out] { window_->setFrame(out); });
  // The headless slide ends at once.
  closeWindow();
}

void OVWebViewKit::closeWindow() {
  std::unique_ptr<OVWebViewController> controller = std::move(webViewController_);
  std::shared_ptr<UIView> window = std::move(window_);
  isClosing_ = false;
  if (controller) {
    controller->viewDidDisappear();  // the page tells its close, once
    controller->setDelegate(nullptr);
    releaseLater(std::move(controller));
  }
  if (window) releaseLater(std::move(window));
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
