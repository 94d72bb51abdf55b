// Headless web view: requests, a back/forward history, stop and reload, and
// the delegate calls of a real one. Without a page loader nothing is
// fetched: a started load stays pending until a test hook finishes or fails
// it, and a page "navigates" by a hook as a link or a script would. With a
// loader (URL loading lives in a layer above this one) pages are fetched,
// server redirects are put to the delegate as navigations, and the page's
// text is kept; no script of the page runs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/uikit/UIView.h"

enum UIWebViewNavigationType {
  UIWebViewNavigationTypeLinkClicked = 0,
  UIWebViewNavigationTypeFormSubmitted = 1,
  UIWebViewNavigationTypeBackForward = 2,
  UIWebViewNavigationTypeReload = 3,
  UIWebViewNavigationTypeFormResubmitted = 4,
  UIWebViewNavigationTypeOther = 5,
};

// Load error codes as the platform reports them.
enum {
  NSURLErrorCancelled = -999,
  NSURLErrorTimedOut = -1001,
  NSURLErrorCannotFindHost = -1003,
  NSURLErrorNotConnectedToInternet = -1009,
};
// Positive codes are the web kit's own: a navigation the delegate refused
// mid-load (a server redirect) interrupts the frame.
enum { WebKitErrorFrameLoadInterrupted = 102 };

class UIWebView;

class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  // Asked before every navigation; false refuses it (the page stays).
  virtual bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& /*url*/,
                                                 UIWebViewNavigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView*) {}
  virtual void webViewDidFinishLoad(UIWebView*) {}
  virtual void webViewDidFailLoadWithError(UIWebView*, int /*code*/) {}
};

// Fetches the pages of the web views it is given to. It reports back
// through followRedirect, setPageText, finishLoad and failLoad.
class UIWebViewPageLoader {
 public:
  virtual ~UIWebViewPageLoader() = default;
  virtual void startLoading(UIWebView* view, const std::string& url, double timeoutInterval) = 0;
  // Nothing more may reach the view for the load it was loading.
  virtual void stopLoading(UIWebView* view) = 0;
};

class UIWebView : public UIView {
 public:
  static constexpr double kDefaultTimeoutInterval = 60.0;
  using UIView::UIView;
  ~UIWebView() override;
  void setDelegate(UIWebViewDelegate* d) { delegate_ = d; }  // not owned
  UIWebViewDelegate* delegate() const { return delegate_; }
  void setPageLoader(std::shared_ptr<UIWebViewPageLoader> loader) { loader_ = std::move(loader); }

  // The time-out is the silence a page loader tolerates.
  void loadRequest(const std::string& url, double timeoutInterval = kDefaultTimeoutInterval);
  void reload();
  // Cancels a running load (the delegate hears NSURLErrorCancelled).
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ >= 0 && index_ + 1 < static_cast<int>(history_.size()); }
  bool isLoading() const { return loading_; }

  // The page on show ("" before the first load ended) and the one loading.
  std::string currentURL() const;
  const std::string& loadingURL() const { return pending_.url; }
  const std::vector<std::string>& history() const { return history_; }

  // The size the page needs; the frame's size until a test sets one.
  CGSize contentSize() const;
  void setContentSize(const CGSize& s) {
    contentSize_ = s;
    hasContentSize_ = true;
  }

  // Runs a script in the page: the answer of the script hook below; with
  // none set, "document.title" answers the title of the page's text and
  // every other script "". Every script is recorded, oldest first.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  // Test hook answering the scripts of every web view; empty: none.
  using ScriptHook = std::function<std::string(UIWebView*, const std::string& script)>;
  static void setScriptHook(ScriptHook hook);

  // The text of the page on show, as its loader fetched it.
  const std::string& pageText() const { return pageText_; }

  // Test and loader hooks.
  void finishLoad();        // the pending load arrives
  void failLoad(int code);  // the pending load fails with `code`
  // The page loading is sent elsewhere by its server: the delegate is asked
  // as for a navigation. True: the load goes on there. False: the load ends
  // with WebKitErrorFrameLoadInterrupted.
  bool followRedirect(const std::string& url);
  void setPageText(std::string text) { pendingText_ = std::move(text); }
  // The page asks to go to `url`; true when the load started.
  bool navigate(const std::string& url, UIWebViewNavigationType type = UIWebViewNavigationTypeLinkClicked);

 private:
  std::vector<std::string> scripts_;
  enum Kind { New, Reload, Jump };
  struct Pending {
    std::string url;
    Kind kind = New;
    int target = -1;
  };
  bool start(const std::string& url, UIWebViewNavigationType type, Kind kind, int target);
  void cancelRunning();

  UIWebViewDelegate* delegate_ = nullptr;
  std::vector<std::string> history_;
  int index_ = -1;
  bool loading_ = false;
  Pending pending_;
  std::string firstRequest_;  // what to reload while no page has arrived
  CGSize contentSize_;
  bool hasContentSize_ = false;
  std::shared_ptr<UIWebViewPageLoader> loader_;
  double timeout_ = kDefaultTimeoutInterval;
  std::string pageText_, pendingText_;
};
