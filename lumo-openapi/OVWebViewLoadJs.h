// Leaves the encrypted token of a Lumo-app login in the local storage of
// the social network's static page, under "<open id>_<app id>", through a
// hidden web view. The token goes into the script as a JSON string, and the
// script runs only for a page of that page's own https origin.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compat/uikit/UIWebView.h"

namespace lumo {

class OVWebViewLoadJs : public UIWebViewDelegate {
 public:
  static OVWebViewLoadJs* getInstance();
  static void clear();
  ~OVWebViewLoadJs() override;

  void loadJS(const std::string& appId, const std::string& openId, const std::string& key);
  // The script that stores the token (tests).
  std::string script() const;

  bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url,
                                         UIWebViewNavigationType) override;
  void webViewDidFinishLoad(UIWebView*) override;
  void webViewDidFailLoadWithError(UIWebView*, int) override { dropWebView(); }

  UIWebView* webView() const { return webView_.get(); }
  // Every script run so far, oldest first (tests).
  const std::vector<std::string>& scriptsRun() const { return scriptsRun_; }

 private:
  void dropWebView();
  void run(UIWebView* view, const std::string& url);

  std::string key_, openId_, appId_;
  std::shared_ptr<UIWebView> webView_;
  std::vector<std::string> scriptsRun_;
};

}  // namespace lumo
