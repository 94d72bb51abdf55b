// The login in the SDK's web window and in the browser: the authorise page
// of the open platform, the redirect that carries the token, the browser's
// reply handed back through the app's URL scheme, and the token key that
// hides the browser's token. Every login carries a fresh random state that
// its reply must echo. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Date.h"
#include "compat/foundation/Value.h"
#include "lumo-openapi/OVWebViewKit.h"

namespace lumo {

class OVLoginViewKit;
class OrvexLoginDelegate;

class OVLoginViewDelegate {
 public:
  virtual ~OVLoginViewDelegate() = default;
  virtual void loginViewKitDidSucceedLogin(OVLoginViewKit*, const std::string& /*serial*/) {}
  // No error: the user cancelled or refused.
  virtual void loginViewKitDidFailuredWithError(OVLoginViewKit*, const std::optional<fnd::NSError>&,
                                                const std::string& /*serial*/) {}
};

// NSString(URLExtend)
namespace URLExtend {
std::string trim(const std::string& text);
std::string stringByEncodeUrl(const std::string& text);
fnd::Dictionary dictionaryByParseUrlFromSeparator(const std::string& text, const std::string& separator);
}  // namespace URLExtend

class OVLoginViewKit : public OVWebViewKit, public OVWebViewKitDelegate {
 public:
  OVLoginViewKit();
  OVLoginViewKit(const std::string& appId, const std::string& redirectURI,
                 const std::vector<std::string>& permissions, OVLoginViewDelegate* loginDelegate);

  void setAuthorData(const std::string& appId, const std::string& redirectURI,
                     const std::vector<std::string>& permissions);
  void clearData();
  void cleanUp();
  bool open() override { return openWithExtraParams(fnd::Dictionary()); }
  bool openWithExtraParams(const fnd::Dictionary& extra);
  bool openWithSafari() { return openWithSafariAndExtraParams(fnd::Dictionary()); }
  bool openWithSafariAndExtraParams(const fnd::Dictionary& extra);
  std::string getOwnBaseUrl() const;
  static std::string generateUrlString(const std::string& base, const fnd::Dictionary* params);
  void loadURL(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate) override;
  bool openWithUrl(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate* delegate);
  bool handleOpenURL(const std::string& url);
  static fnd::Dictionary parseURLParams(const std::string& query);
  void doJsFun(const std::string& script);

  void webViewKitDidFinishedWithError(OVWebViewKit*, const std::optional<fnd::NSError>&) override;
  void webViewKitDidLoadWithContentError(OVWebViewKit*, const fnd::NSError&) override {}
  void webViewKitDidLoadWithNetworkError(OVWebViewKit*, const fnd::NSError&) override;
  bool webViewKitShouldStartLoadWithRequest(OVWebViewKit*, const std::string& url,
                                            UIWebViewNavigationType type) override;

  const std::string& accessToken() const { return accessToken_; }
  const std::string& openId() const { return openId_; }
  const std::string& payToken() const { return payToken_; }
  const std::optional<fnd::NSDate>& expirationDate() const { return expirationDate_; }
  const std::string& appId() const { return appId_; }
  const std::string& redirectURI() const { return redirectURI_; }
  const std::vector<std::string>& permissions() const { return permissions_; }
  const std::string& serial() const { return serial_; }
  void setSerial(const std::string& s) { serial_ = s; }
  void setLoginDelegate(OVLoginViewDelegate* d) { loginDelegate_ = d; }
  const std::shared_ptr<OrvexLoginDelegate>& newloginDelegate() const { return newloginDelegate_; }
  void setNewloginDelegate(std::shared_ptr<OrvexLoginDelegate> d) { newloginDelegate_ = std::move(d); }
  const fnd::Dictionary& extraParams() const { return extraParams_; }
  void setExtraParams(const fnd::Dictionary& e) { extraParams_ = e; }
  bool isUseSafari() const { return isUseSafari_; }
  bool isBrowserError() const { return isBrowserError_; }
  const std::string& errorUrl() const { return errorUrl_; }
  // The state the running web login's reply must carry.
  const std::string& state() const { return state_; }
  size_t pendingBrowserLogins() const { return loginDict_.size(); }

 private:
  struct BrowserLogin {
    std::string tokenKey;
    std::string state;
    std::shared_ptr<OrvexLoginDelegate> newLoginDel;
  };
  void reduceRedirectURI();
  fnd::Dictionary fixedQuery(const std::string& state) const;
  void fail(const std::optional<fnd::NSError>& error, const std::string& serial);

  bool isUseSafari_ = false, isBrowserError_ = false, isUserCancel_ = false;
  std::string accessToken_, openId_, payToken_;
  std::optional<fnd::NSDate> expirationDate_;
  std::string appId_, redirectURI_;
  std::vector<std::string> permissions_;
  OVLoginViewDelegate* loginDelegate_ = nullptr;
  std::shared_ptr<OrvexLoginDelegate> newloginDelegate_;
  fnd::Dictionary extraParams_;
  std::string serial_, errorUrl_, state_;
  std::map<std::string, BrowserLogin> loginDict_;
  // The web redirect answered with an error, or with a state not ours.
  std::optional<fnd::NSError> replyError_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // for work queued on the main loop
};

}  // namespace lumo
