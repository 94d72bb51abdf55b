// Headless web view: requests, a back/forward history, stop and reload, and
// the delegate calls of a real one. Nothing is fetched: a started load stays
// pending until a test hook finishes or fails it, and a page "navigates" by
// a hook as a link or a script would.
#pragma once
#include <functional>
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

class UIWebView : public UIView {
 public:
  using UIView::UIView;
  void setDelegate(UIWebViewDelegate* d) { delegate_ = d; }  // not owned
  UIWebViewDelegate* delegate() const { return delegate_; }

  void loadRequest(const std::string& url);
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

  // Runs a script in the page: the answer of the script hook below ("" when
  // none is set). Every script is recorded, oldest first.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  // Test hook answering the scripts of every web view; empty: none.
  using ScriptHook = std::function<std::string(UIWebView*, const std::string& script)>;
  static void setScriptHook(ScriptHook hook);

  // Test hooks.
  void finishLoad();        // the pending load arrives
  void failLoad(int code);  // the pending load fails with `code`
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
};
