// The Lumo open-API SDK's public face: one session of the app with the
// Lumo open platform. It signs the user in (in the Lumo app when one is
// installed and can take the request, else in the SDK's web window), holds
// the session in memory and reports every result to its session delegate.
// Main thread only.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Date.h"
#include "compat/foundation/Value.h"
#include "lumo-openapi/APIResponse.h"
#include "lumo-openapi/OVLoginViewKit.h"
#include "lumo-openapi/OrvexRequest.h"

class UIAlertView;

namespace fnd {
class NetworkReachability;
class NSTimer;
}  // namespace fnd

namespace lumo {

class OrvexOAuth;

// Permission names.
extern const char* const kOPEN_PERMISSION_ADD_TOPIC;
extern const char* const kOPEN_PERMISSION_ADD_ONE_BLOG;
extern const char* const kOPEN_PERMISSION_ADD_ALBUM;
extern const char* const kOPEN_PERMISSION_UPLOAD_PIC;
extern const char* const kOPEN_PERMISSION_LIST_ALBUM;
extern const char* const kOPEN_PERMISSION_ADD_SHARE;
extern const char* const kOPEN_PERMISSION_CHECK_PAGE_FANS;
extern const char* const kOPEN_PERMISSION_ADD_PIC_T;
extern const char* const kOPEN_PERMISSION_DEL_T;
extern const char* const kOPEN_PERMISSION_GET_REPOST_LIST;
extern const char* const kOPEN_PERMISSION_GET_INFO;
extern const char* const kOPEN_PERMISSION_GET_OTHER_INFO;
extern const char* const kOPEN_PERMISSION_GET_FANSLIST;
extern const char* const kOPEN_PERMISSION_GET_IDOLLIST;
extern const char* const kOPEN_PERMISSION_ADD_IDOL;
extern const char* const kOPEN_PERMISSION_DEL_IDOL;
extern const char* const kOPEN_PERMISSION_GET_INTIMATE_FRIENDS_MBLOG;
extern const char* const kOPEN_PERMISSION_MATCH_NICK_TIPS_MBLOG;
extern const char* const kOPEN_PERMISSION_GET_VIP_INFO;
extern const char* const kOPEN_PERMISSION_GET_VIP_RICH_INFO;
extern const char* const kOPEN_PERMISSION_GET_USER_INFO;
extern const char* const kOPEN_PERMISSION_GET_SIMPLE_USER_INFO;

// Reasons of orvexFailedUpdate.
enum OrvexUpdateFailure {
  kOrvexUpdateFailed = 1,
  kOrvexUpdateCancelled = 2,
  kOrvexUpdateNoNetwork = 3,
};

// The result of one login.
class OrvexLoginDelegate {
 public:
  virtual ~OrvexLoginDelegate() = default;
  virtual void orvexDidLogin() = 0;
  // True when the user cancelled or refused.
  virtual void orvexDidNotLogin(bool cancelled) = 0;
  virtual void orvexDidNotNetWork() = 0;
  // Optional: the permissions to ask for instead (none: keep them).
  virtual std::optional<std::vector<std::string>> getAuthorizedPermissions(
      const std::vector<std::string>& /*permissions*/, const fnd::Dictionary& /*extraParams*/) {
    return std::nullopt;
  }
  // Optional: the usage-report action of an incremental login (only
  // OrvexIncrAuthLogic keeps one).
  virtual void setReportAction(const std::optional<std::string>& /*action*/) {}
};

// Every result of the session; every operation is optional.
class OrvexSessionDelegate : public OrvexLoginDelegate {
 public:
  void orvexDidLogin() override {}
  void orvexDidNotLogin(bool) override {}
  void orvexDidNotNetWork() override {}
  virtual void orvexDidLogout() {}
  // None: not answered (the facade then goes on as if YES).
  virtual std::optional<bool> orvexNeedPerformIncrAuth(OrvexOAuth*,
                                                       const std::vector<std::string>& /*permissions*/) {
    return std::nullopt;
  }
  virtual std::optional<bool> orvexNeedPerformReAuth(OrvexOAuth*) { return std::nullopt; }
  virtual void orvexDidUpdate(OrvexOAuth*) {}
  virtual void orvexFailedUpdate(int /*reason*/) {}
  virtual void getUserInfoResponse(const APIResponse&) {}
  virtual void getListAlbumResponse(const APIResponse&) {}
  virtual void getListPhotoResponse(const APIResponse&) {}
  virtual void checkPageFansResponse(const APIResponse&) {}
  virtual void addShareResponse(const APIResponse&) {}
  virtual void addAlbumResponse(const APIResponse&) {}
  virtual void uploadPicResponse(const APIResponse&) {}
  virtual void addOneBlogResponse(const APIResponse&) {}
  virtual void addTopicResponse(const APIResponse&) {}
  virtual void setUserHeadpicResponse(const APIResponse&) {}
  virtual void getVipInfoResponse(const APIResponse&) {}
  virtual void getVipRichInfoResponse(const APIResponse&) {}
  virtual void matchNickTipsResponse(const APIResponse&) {}
  virtual void getIntimateFriendsResponse(const APIResponse&) {}
  virtual void sendStoryResponse(const APIResponse&) {}
  virtual void orvexOAuthDidSendBodyData(OrvexOAuth*, int /*bytesWritten*/, int /*totalBytesWritten*/,
                                         int /*totalBytesExpectedToWrite*/, const fnd::Value& /*userData*/) {}
};

class OrvexOAuth : public OrvexLoginDelegate, public OVLoginViewDelegate, public IncrAuthAsker {
 public:
  static std::string sdkVersion();
  // The installed Lumo app's level, 0 (none) to 4.
  static int iphoneLumoVersion();
  static int authorizeState();
  // Every URL that opens the app: a Lumo-app reply, a browser reply.
  static bool HandleOpenURL(const std::string& url);

  // initWithAppId:andDelegate: (the app id in either form; an id of
  // neither leaves the facade empty).
  OrvexOAuth(const std::string& appId, OrvexSessionDelegate* delegate);
  ~OrvexOAuth() override;
  OrvexOAuth(const OrvexOAuth&) = delete;
  OrvexOAuth& operator=(const OrvexOAuth&) = delete;

  void setSessionDelegate(OrvexSessionDelegate* delegate);  // not owned
  OrvexSessionDelegate* sessionDelegate() const { return sessionDelegate_; }

  // The route does not depend on inSafari. Answers YES.
  bool authorize(const std::vector<std::string>& permissions, bool inSafari);
  bool authorize(const std::vector<std::string>& permissions, const std::string& localAppId, bool inSafari);
  bool authorizeWithPermissions(const std::vector<std::string>& permissions,
                                const fnd::Dictionary& extraParams,
                                std::shared_ptr<OrvexLoginDelegate> delegate, bool inSafari);
  // The web-window route alone.
  bool authorizeWithOrvexAppAuthInSafari(bool inSafari, const std::vector<std::string>& permissions,
                                         const fnd::Dictionary& extraParams,
                                         std::shared_ptr<OrvexLoginDelegate> delegate);
  bool incrAuthWithPermissions(const std::vector<std::string>& permissions);
  bool reauthorizeWithPermissions(const std::vector<std::string>& permissions);
  bool handleOpenURL(const std::string& url);
  // orvexDidLogout to the session delegate, else to `delegate`.
  void logout(OrvexSessionDelegate* delegate);

  bool isSessionValid() const;
  bool isOpenIdValid() const;

  const std::string& accessToken() const { return accessToken_; }
  void setAccessToken(const std::string& t) { accessToken_ = t; }
  const std::optional<fnd::NSDate>& expirationDate() const { return expirationDate_; }
  void setExpirationDate(const std::optional<fnd::NSDate>& d) { expirationDate_ = d; }
  const std::string& openId() const { return openId_; }
  void setOpenId(const std::string& openId);
  const std::string& payToken() const { return payToken_; }
  void setPayToken(const std::string& t) { payToken_ = t; }
  const std::string& encryToken() const { return encryToken_; }
  void setEncryToken(const std::string& token);
  const std::vector<std::string>& permissions() const { return permissions_; }
  void setPermissions(const std::vector<std::string>& p) { permissions_ = p; }
  const std::string& appId() const { return appId_; }
  const std::string& redirectURI() const { return redirectURI_; }
  void setRedirectURI(const std::string& r) { redirectURI_ = r; }
  const std::string& localAppId() const { return localAppId_; }
  void setLocalAppId(const std::string& a) { localAppId_ = a; }
  const std::string& userNick() const { return userNick_; }
  void setUserNick(const std::string& n) { userNick_ = n; }
  const std::string& uin() const { return uin_; }
  // Also registered with the share API when not empty.
  void setUin(const std::string& uin);
  const std::string& skey() const { return skey_; }
  void setSkey(const std::string& skey) { skey_ = skey; }
  std::string getOwnBaseUrl() const;
  OVLoginViewKit* loginViewKit() const { return loginViewKit_.get(); }

  // The open id of a web login whose kit had none ("m_me").
  bool getOpenId(const std::string& serial);
  void getOpenIdResponse(const APIResponse& response);

  // The login-view kit's reports.
  void loginViewKitDidSucceedLogin(OVLoginViewKit* kit, const std::string& serial) override;
  void loginViewKitDidFailuredWithError(OVLoginViewKit* kit, const std::optional<fnd::NSError>& error,
                                        const std::string& serial) override;
  // The facade as login delegate of its own logins.
  void orvexDidLogin() override;
  void orvexDidNotLogin(bool cancelled) override;
  void orvexDidNotNetWork() override;
  void orvexDidUpdate(OrvexOAuth* oauth);
  void orvexFailedUpdate(int reason);
  bool orvexNeedPerformIncrAuth(OrvexOAuth* oauth, const std::vector<std::string>& permissions);
  bool orvexNeedPerformReAuth(OrvexOAuth* oauth);
  bool needPerformIncrAuthWithPermissions(const std::vector<std::string>& permissions) override {
    return orvexNeedPerformIncrAuth(this, permissions);
  }

  // The network watch of a web login.
  bool StartNotifyNetWork();
  void StopNotifyNetWork();
  void reachabilityChanged();
  void onTimer();
  // The Lumo app may have answered: called when the app becomes active.
  void appBecomeActive();

  // Delegates of running web logins by serial (tests).
  size_t pendingWebLogins() const { return loginDict_.size(); }

 private:
  void showNoNetworkAlert();
  bool hostReachable() const;

  std::map<std::string, std::unique_ptr<APIBase>> apiRequests_;
  std::string accessToken_;
  std::optional<fnd::NSDate> expirationDate_;
  OrvexSessionDelegate* sessionDelegate_ = nullptr;
  std::string localAppId_, openId_, redirectURI_;
  std::vector<std::string> permissions_;
  std::unique_ptr<OVLoginViewKit> loginViewKit_;
  std::string userNick_;
  bool userGetUserInfo_ = true;
  std::shared_ptr<fnd::NetworkReachability> reachHost_;
  std::shared_ptr<fnd::NSTimer> timer_;
  std::string appId_;
  std::map<std::string, std::shared_ptr<OrvexLoginDelegate>> loginDict_;
  std::string encryToken_, uin_, skey_, payToken_;
  std::shared_ptr<OrvexLoginDelegate> self_;  // the facade as a login delegate, not owned
  size_t activeObserver_ = 0;
  std::shared_ptr<UIAlertView> alert_;
  bool empty_ = true;
};

// The login delegate of an incremental authorisation.
class OrvexIncrAuthLogic : public OrvexLoginDelegate {
 public:
  explicit OrvexIncrAuthLogic(OrvexOAuth* oauth) : orvexOAuth_(oauth) {}
  OrvexOAuth* orvexOAuth() const { return orvexOAuth_; }
  void setOrvexOAuth(OrvexOAuth* o) { orvexOAuth_ = o; }
  const std::optional<std::string>& reportAction() const { return reportAction_; }
  void setReportAction(const std::optional<std::string>& action) override { reportAction_ = action; }

  void orvexDidLogin() override;
  void orvexDidNotLogin(bool cancelled) override;
  void orvexDidNotNetWork() override;

 private:
  OrvexOAuth* orvexOAuth_;
  std::optional<std::string> reportAction_;
};

}  // namespace lumo
