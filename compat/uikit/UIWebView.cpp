#include "compat/uikit/UIWebView.h"

#include <cctype>
#include <mutex>

UIWebView::~UIWebView() {
  if (loading_ && loader_) loader_->stopLoading(this);
}

void UIWebView::loadRequest(const std::string& url, double timeoutInterval) {
  timeout_ = timeoutInterval;
  start(url, UIWebViewNavigationTypeOther, New, -1);
}

void UIWebView::reload() {
  if (index_ >= 0)
    start(history_[index_], UIWebViewNavigationTypeReload, Reload, index_);
  else if (!firstRequest_.empty())  // the first page never arrived: ask again
    start(firstRequest_, UIWebViewNavigationTypeReload, New, -1);
}

void UIWebView::stopLoading() { cancelRunning(); }

void UIWebView::goBack() {
  if (canGoBack()) start(history_[index_ - 1], UIWebViewNavigationTypeBackForward, Jump, index_ - 1);
}

void UIWebView::goForward() {
  if (canGoForward()) start(history_[index_ + 1], UIWebViewNavigationTypeBackForward, Jump, index_ + 1);
}

std::string UIWebView::currentURL() const { return index_ >= 0 ? history_[index_] : std::string(); }

CGSize UIWebView::contentSize() const { return hasContentSize_ ? contentSize_ : frame().size; }

bool UIWebView::navigate(const std::string& url, UIWebViewNavigationType type) {
  return start(url, type, New, -1);
}

bool UIWebView::start(const std::string& url, UIWebViewNavigationType type, Kind kind, int target) {
  if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(this, url, type)) return false;
  cancelRunning();
  if (index_ < 0 && kind == New) firstRequest_ = url;
  pending_.url = url;
  pending_.kind = kind;
  pending_.target = target;
  loading_ = true;
  pendingText_.clear();
  if (delegate_) delegate_->webViewDidStartLoad(this);
  if (loading_ && loader_ && pending_.url == url) loader_->startLoading(this, url, timeout_);
  return true;
}

bool UIWebView::followRedirect(const std::string& url) {
  if (!loading_) return false;
  if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(this, url, UIWebViewNavigationTypeOther)) {
    failLoad(WebKitErrorFrameLoadInterrupted);
    return false;
  }
  if (!loading_) return false;
  pending_.url = url;
  return true;
}

void UIWebView::cancelRunning() {
  if (!loading_) return;
  if (loader_) loader_->stopLoading(this);
  loading_ = false;
  pending_ = Pending();
  if (delegate_) delegate_->webViewDidFailLoadWithError(this, NSURLErrorCancelled);
}

void UIWebView::finishLoad() {
  if (!loading_) return;
  Pending done = pending_;
  loading_ = false;
  pending_ = Pending();
  pageText_ = std::move(pendingText_);
  pendingText_.clear();
  if (done.kind == New) {
    history_.resize(static_cast<size_t>(index_ + 1));  // a new page drops the forward list
    history_.push_back(done.url);
    index_ = static_cast<int>(history_.size()) - 1;
  } else if (done.target >= 0 && done.target < static_cast<int>(history_.size())) {
    index_ = done.target;
  }
  if (delegate_) delegate_->webViewDidFinishLoad(this);
}

void UIWebView::failLoad(int code) {
  if (!loading_) return;
  if (loader_) loader_->stopLoading(this);
  loading_ = false;
  pending_ = Pending();
  if (delegate_) delegate_->webViewDidFailLoadWithError(this, code);
}

namespace {
std::mutex g_scriptLock;

// The text between the first <title> and its end tag, any case of the tag.
std::string titleOfPage(const std::string& page) {
  std::string lower(page);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t open = lower.find("<title");
  if (open == std::string::npos) return std::string();
  size_t start = lower.find('>', open);
  if (start == std::string::npos) return std::string();
  size_t end = lower.find("</title", ++start);
  if (end == std::string::npos) return std::string();
  return page.substr(start, end - start);
}

UIWebView::ScriptHook& scriptHook() {
  static UIWebView::ScriptHook h;
  return h;
}
}  // namespace

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  scripts_.push_back(script);
  ScriptHook h;
  {
    std::lock_guard<std::mutex> g(g_scriptLock);
    h = scriptHook();
  }
  if (h) return h(this, script);
  return script == "document.title" ? titleOfPage(pageText_) : std::string();
}

void UIWebView::setScriptHook(ScriptHook hook) {
  std::lock_guard<std::mutex> g(g_scriptLock);
  scriptHook() = std::move(hook);
}
