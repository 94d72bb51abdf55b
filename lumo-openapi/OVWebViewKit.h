// The SDK's own web window: a page in a web view (OVWebViewController)
// under a navigation bar (OVWebNavigationController) inside a window that
// slides in over the game's windows while they slide out, and back again
// (OVWebViewKit). Its pages load for real through URL loading; the views
// are headless models. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/NSError.h"
#include "compat/uikit/UIActivityIndicatorView.h"
#include "compat/uikit/UINavigationBar.h"
#include "compat/uikit/UIView.h"
#include "compat/uikit/UIWebView.h"
#include "compat/uikit/UIWindow.h"

namespace lumo {

extern const char* const kWebKitErrorDomain;  // "WebKitErrorDomain"
// A load error of the web view as an error object: the web kit's own codes
// are positive, URL loading's negative.
fnd::NSError webViewError(int code);

class OVWebViewController;

class OVWebViewControllerDelegate {
 public:
  virtual ~OVWebViewControllerDelegate() = default;
  virtual void webViewControllerDidCloseWithLastError(OVWebViewController*,
                                                      const std::optional<fnd::NSError>&) {}
  virtual void webViewControllerDidFailLoadWithError(OVWebViewController*, const fnd::NSError&) {}
  virtual bool webViewControllerShouldStartLoadWithRequest(OVWebViewController*, const std::string& /*url*/,
                                                           UIWebViewNavigationType) {
    return true;
  }
};

class OVWebViewController : public UIWebViewDelegate {
 public:
  static constexpr double kLoadTimeout = 30.0;
  OVWebViewController(const std::string& requestURL, const std::optional<std::string>& title,
                      OVWebViewControllerDelegate* delegate);
  ~OVWebViewController() override;

  // Makes the web view (fetching through URL loading) over the whole view
  // and the busy indicator on its centre, then loadURL.
  void viewDidLoad();
  // The controller's view: the screen's bounds until its container frames it.
  const std::shared_ptr<UIView>& view() const { return view_; }
  void loadURL();
  // Reports the close once, with the last load error.
  void doClose();
  void viewDidDisappear() { doClose(); }

  bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                         UIWebViewNavigationType type) override;
  void webViewDidStartLoad(UIWebView*) override;
  void webViewDidFinishLoad(UIWebView*) override;
  void webViewDidFailLoadWithError(UIWebView*, int code) override;

  UIWebView* webview() const { return webview_.get(); }
  const std::optional<std::string>& webTitle() const { return webTitle_; }
  void setWebTitle(const std::optional<std::string>& t) { webTitle_ = t; }
  const std::string& requestURLStr() const { return requestURLStr_; }
  void setRequestURLStr(const std::string& u) { requestURLStr_ = u; }
  const std::optional<fnd::NSError>& error() const { return error_; }
  void setDelegate(OVWebViewControllerDelegate* d) { delegate_ = d; }
  bool indicatorAnimating() const { return activityIndicatorView_ && activityIndicatorView_->isAnimating(); }
  UIActivityIndicatorView* activityIndicatorView() const { return activityIndicatorView_.get(); }

 private:
  std::shared_ptr<UIView> view_;
  std::shared_ptr<UIWebView> webview_;
  std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
  std::optional<std::string> webTitle_;
  std::string requestURLStr_;
  std::optional<fnd::NSError> error_;
  OVWebViewControllerDelegate* delegate_;
};

// The navigation controller framing the page: the bar on top, the page
// below it. The bar's image is the app's "NavigationBar" of
// "orvexSDKResource" in its Info.plist, else the SDK bundle's own.
class OVWebNavigationController {
 public:
  // Frames the root's view under the bar; the root is not owned.
  explicit OVWebNavigationController(OVWebViewController* root);
  // Puts the bar image on the bar when its file exists.
  void viewDidLoad();
  const std::shared_ptr<UIView>& view() const { return view_; }
  UINavigationBar* navigationBar() const { return bar_.get(); }
  UINavigationItem& navigationItem() { return bar_->topItem(); }
  // Where the bar image is looked for.
  static std::string barImagePath();

 private:
  std::shared_ptr<UIView> view_;
  std::shared_ptr<UINavigationBar> bar_;
};

class OVWebViewKit;

class OVWebViewKitDelegate {
 public:
  virtual ~OVWebViewKitDelegate() = default;
  virtual void webViewKitDidFinishedWithError(OVWebViewKit*, const std::optional<fnd::NSError>&) {}
  virtual void webViewKitDidLoadWithContentError(OVWebViewKit*, const fnd::NSError&) {}
  virtual void webViewKitDidLoadWithNetworkError(OVWebViewKit*, const fnd::NSError&) {}
  virtual bool webViewKitShouldStartLoadWithRequest(OVWebViewKit*, const std::string& /*url*/,
                                                    UIWebViewNavigationType) {
    return true;
  }
};

class OVWebViewKit : public OVWebViewControllerDelegate {
 public:
  static constexpr double kSlideIn = 0.2;
  static constexpr double kSlideOut = 0.3;
  static const char* const kMoveIntoFrame;   // "moveIntoFrame"
  static const char* const kMoveOutOfFrame;  // "moveOutOfFrame"
  OVWebViewKit() = default;
  OVWebViewKit(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  ~OVWebViewKit() override;

  virtual bool open();
  bool openWithUrl(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  virtual void loadURL(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  // The close button ("关闭").
  void onClickClose();
  void doClose();
  void closeWindow();
  // The slides: the game's windows out and back, the kit's own in and out.
  void MoveOtherWindowOutOfFrame();
  void MoveOhterWindowIntoFrame(bool animated);
  void MoveWindowOutOfFrame(bool animated);
  void MoveWindowIntoFrame();
  void animationFinished(const std::string& animationId, bool finished, void* context);

  void webViewControllerDidCloseWithLastError(OVWebViewController*,
                                              const std::optional<fnd::NSError>&) override;
  void webViewControllerDidFailLoadWithError(OVWebViewController*, const fnd::NSError&) override;
  bool webViewControllerShouldStartLoadWithRequest(OVWebViewController*, const std::string& url,
                                                   UIWebViewNavigationType type) override;

  OVWebViewController* webViewController() const { return webViewController_.get(); }
  UIWindow* window() const { return window_.get(); }
  OVWebNavigationController* navigationController() const { return navigationController_.get(); }
  // The windows the slides leave alone while open (the kit's own among them).
  std::vector<UIWindow*> windowsArray() const;
  bool isOpen() const { return window_ != nullptr; }
  bool isClosing() const { return isClosing_; }
  const std::string& requestUrl() const { return requestUrl_; }
  // The navigation item's title and its left button.
  const std::string& navigationTitle() const { return navigationTitle_; }
  static const char* closeButtonTitle() { return "关闭"; }
  OVWebViewKitDelegate* delegate() const { return delegate_; }
  void setDelegate(OVWebViewKitDelegate* d) { delegate_ = d; }
  // How many times a window slid in (tests).
  int slidesIn() const { return slidesIn_; }
  int slidesOut() const { return slidesOut_; }

 protected:
  std::string requestUrl_, webTitle_;
  OVWebViewKitDelegate* delegate_ = nullptr;

 private:
  std::unique_ptr<OVWebViewController> webViewController_;
  std::unique_ptr<OVWebNavigationController> navigationController_;
  std::shared_ptr<UIWindow> window_;
  // Not owned; only used while still among the application's windows.
  UIWindow* keywindow_ = nullptr;
  std::vector<UIWindow*> windowsArray_;
  bool hasWindowsArray_ = false;
  std::string navigationTitle_;
  bool isClosing_ = false;
  int slidesIn_ = 0, slidesOut_ = 0;
};

}  // namespace lumo
