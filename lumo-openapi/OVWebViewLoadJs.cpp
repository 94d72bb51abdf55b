#include "lumo-openapi/OVWebViewLoadJs.h"

#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/URL.h"
#include "compat/foundation/net/WebPageLoading.h"
#include "lumo-openapi/LumoServices.h"

namespace lumo {

namespace {

std::unique_ptr<OVWebViewLoadJs>& shared() {
  static std::unique_ptr<OVWebViewLoadJs> instance;
  return instance;
}

std::string jsonString(const std::string& text) {
  return fnd::NSJSONSerialization::stringWithJSONObject(fnd::Value(text), fnd::NSJSONWritingFragmentsAllowed)
      .value_or("\"\"");
}

// From 5.0 on the script runs before each load, before that once the page is in.
bool scriptBeforeLoad() { return fnd::UIDevice::currentDevice()->systemVersionNumber() >= 5.0f; }

}  // namespace

OVWebViewLoadJs* OVWebViewLoadJs::getInstance() {
  if (!shared()) shared().reset(new OVWebViewLoadJs());
  return shared().get();
}

void OVWebViewLoadJs::clear() {
  if (!shared()) return;
  // It may be inside one of its own web view's call-backs.
  std::shared_ptr<OVWebViewLoadJs> gone(shared().release());
  gone->dropWebView();
  fnd::performOnMainThread([gone] {}, false);
}

OVWebViewLoadJs::~OVWebViewLoadJs() { dropWebView(); }

void OVWebViewLoadJs::dropWebView() {
  if (!webView_) return;
  std::shared_ptr<UIWebView> view = std::move(webView_);
  view->setDelegate(nullptr);
  view->stopLoading();
  fnd::performOnMainThread([view] {}, false);
}

std::string OVWebViewLoadJs::script() const {
  std::string domain = fnd::NSURL::URLWithString(staticPage())
                           ? fnd::NSURL::URLWithString(staticPage())->host()
                           : std::string();
  return "try{if(window.localStorage){document.domain=" + jsonString(domain) + ";localStorage.setItem(" +
         jsonString(openId_ + "_" + appId_) + ",encodeURIComponent(" + jsonString(key_) + "));}}catch(e){}";
}

void OVWebViewLoadJs::loadJS(const std::string& appId, const std::string& openId, const std::string& key) {
  if (appId.empty() || openId.empty() || key.empty()) return;
  key_ = key;
  openId_ = openId;
  appId_ = appId;
  dropWebView();
  webView_ = std::make_shared<UIWebView>(CGRectMake(0, 0, 0, 0));
  webView_->setDelegate(this);
  webView_->setPageLoader(fnd::webPageLoader());
  noteCredentialsTo(staticPage());
  webView_->loadRequest(staticPage());
}

void OVWebViewLoadJs::run(UIWebView* view, const std::string& url) {
  // Only the static page's own origin gets the token, and only over https
  // unless a setting asked for plain http.
  std::string origin = originOf(url);
  if (origin.empty() || origin != originOf(staticPage())) return;
  std::string text = script();
  scriptsRun_.push_back(text);
  view->stringByEvaluatingJavaScriptFromString(text);
}

bool OVWebViewLoadJs::webViewShouldStartLoadWithRequest(UIWebView* view, const std::string& url,
                                                        UIWebViewNavigationType) {
  if (scriptBeforeLoad()) run(view, url);
  return true;
}

void OVWebViewLoadJs::webViewDidFinishLoad(UIWebView* view) {
  if (!scriptBeforeLoad()) run(view, view->currentURL());
  dropWebView();
}

}  // namespace lumo
