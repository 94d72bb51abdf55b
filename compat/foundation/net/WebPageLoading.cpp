#include "compat/foundation/net/WebPageLoading.h"

#include <map>
#include <string>

#include "compat/foundation/net/NSURLConnection.h"
#include "compat/uikit/UIWebView.h"

namespace fnd {
namespace {

class PageFetch : public NSURLConnectionDelegate, public std::enable_shared_from_this<PageFetch> {
 public:
  using Done = std::function<void(PageFetch*)>;
  PageFetch(UIWebView* view, Done done) : view_(view), done_(std::move(done)) {}

  void start(const std::string& url, double timeout) {
    NSURLRequest request(url, NSURLRequestUseProtocolCachePolicy, timeout);
    connection_ = NSURLConnection::create(request, this, false);
    connection_->start();
  }
  void stop() {
    view_ = nullptr;
    if (connection_) connection_->cancel();
    connection_.reset();
  }

  bool connectionWillSendRequestRedirectResponse(NSURLConnection*, NSURLRequest& request,
                                                 const NSHTTPURLResponse* redirect) override {
    if (!redirect || !view_) return true;
    auto keep = shared_from_this();
    if (view_->followRedirect(request.URL())) return true;
    stop();  // the view has ended the load already
    return false;
  }
  void connectionDidReceiveResponse(NSURLConnection*, const NSHTTPURLResponse&) override { text_.clear(); }
  void connectionDidReceiveData(NSURLConnection*, const Bytes& data) override {
    text_.append(data.begin(), data.end());
  }
  void connectionDidFinishLoading(NSURLConnection*) override {
    auto keep = shared_from_this();
    UIWebView* view = end();
    if (!view) return;
    view->setPageText(std::move(text_));
    view->finishLoad();
  }
  void connectionDidFailWithError(NSURLConnection*, const NSError& error) override {
    auto keep = shared_from_this();
    UIWebView* view = end();
    if (view) view->failLoad(static_cast<int>(error.code()));
  }

 private:
  // Forgets the view before telling it, so that what it does then (a new
  // load, its own end) no longer meets this fetch.
  UIWebView* end() {
    UIWebView* view = view_;
    view_ = nullptr;
    connection_.reset();
    if (done_) done_(this);
    return view;
  }

  UIWebView* view_;
  Done done_;
  std::shared_ptr<NSURLConnection> connection_;
  std::string text_;
};

class UrlPageLoader : public UIWebViewPageLoader {
 public:
  void startLoading(UIWebView* view, const std::string& url, double timeoutInterval) override {
    stopLoading(view);
    auto fetch = std::make_shared<PageFetch>(view, [this, view](PageFetch* f) {
      auto at = fetches_.find(view);
      if (at != fetches_.end() && at->second.get() == f) fetches_.erase(at);
    });
    fetches_[view] = fetch;
    fetch->start(url, timeoutInterval);
  }
  void stopLoading(UIWebView* view) override {
    auto at = fetches_.find(view);
    if (at == fetches_.end()) return;
    std::shared_ptr<PageFetch> fetch = at->second;
    fetches_.erase(at);
    fetch->stop();
  }

 private:
  std::map<UIWebView*, std::shared_ptr<PageFetch>> fetches_;
};

}  // namespace

std::shared_ptr<UIWebViewPageLoader> webPageLoader() {
  static std::shared_ptr<UIWebViewPageLoader> loader = std::make_shared<UrlPageLoader>();
  return loader;
}

}  // namespace fnd
