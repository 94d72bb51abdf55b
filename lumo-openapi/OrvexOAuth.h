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
#include "lumo-openapi/OVWebViewKit.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/SetHeadImageViewController.h"

class UIAlertView;

namespace fnd {
class NetworkReachability;
class NSTimer;
}  // namespace fnd

namespace lumo {

class OrvexOAuth;
class OVUiKit;

// Parameter names of the open-API calls and the story.
extern const char* const PARAM_USER_DATA;  // "userData": what cancel() matches
extern const char* const PARAM_SETUSERHEAD_PIC;
extern const char* const PARAM_SETUSERHEAD_FILENAME;
extern const char* const PARAM_SENDSTORY_TITLE;
extern const char* const PARAM_SENDSTORY_SUMMARY;
extern const char* const PARAM_SENDSTORY_COMMENT;
extern const char* const PARAM_SENDSTORY_RECIVER;
extern const char* const PARAM_SENDSTORY_PLATFORM;
extern const char* const PARAM_SENDSTORY_PLATFORM_VALUE;
extern const char* const PARAM_SENDSTORY_KEY_TYPE;
extern const char* const PARAM_SENDSTORY_SHARE_TYPE_VALUE;
extern const char* const PARAM_SENDSTORY_OAUTH_CONSUMER_KEY;
extern const char* const PARAM_SENDSTORY_WEB_TITLE;
extern const char* const PARAM_SENDSTORY_RECEIVER;
extern const char* const PARAM_SENDSTORY_IMAGE;
extern const char* const PARAM_SENDSTORY_URL;
extern const char* const PARAM_SENDSTORY_REDIRECT_URL;
extern const char* const PARAM_SENDSTORY_ACT;
extern const char* const PARAM_SENDSTORY_KEY_STR;
extern const char* const PARAM_SENDSTORY_KEY_TYPE_VALUE;
extern const char* const PARAM_SENDSTORY_H_OPENID;
extern const char* const PARAM_SENDSTORY_SHARE_TYPE;
extern const char* const PARAM_APP_ICON;
extern const char* const PARAM_APP_DESC;
extern const char* const PARAM_APP_INVITED_OPENIDS;
extern const char* const PARAM_RETCODE;
extern const char* const PARAM_MESSAGE;
// The story page under the static-page host.
std::string storyPageURL();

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
  // The head-image screen is done: the facade closes it right after.
  virtual void orvexOAuthDoCloseViewController(OrvexOAuth*, SetHeadImageViewController* /*embedded*/) {}
  virtual void orvexOAuthDidSendBodyData(OrvexOAuth*, int /*bytesWritten*/, int /*totalBytesWritten*/,
                                         int /*totalBytesExpectedToWrite*/, const fnd::Value& /*userData*/) {}
};

class OrvexOAuth : public OrvexLoginDelegate,
                   public OVLoginViewDelegate,
                   public IncrAuthAsker,
                   public APIBaseDelegate,
                   public OrvexRequestDelegate,
                   public OVWebViewKitDelegate,
                   public SetHeadImageDelegate {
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

  // --- calls for the signed-in user: each answers YES when its request went
  // out and hands the reply to the session delegate's operation of its name.
  // With uin and skey both set they go to the account API, else with the
  // token to the open API. The caller's parameters are left unchanged.
  bool getUserInfo();
  bool getListAlbum();
  bool getListPhotoWithParams(const fnd::Dictionary& params);
  bool addShareWithParams(const fnd::Dictionary& params);
  bool uploadPicWithParams(const fnd::Dictionary& params);
  bool addAlbumWithParams(const fnd::Dictionary& params);
  bool addOneBlogWithParams(const fnd::Dictionary& params);
  bool checkPageFansWithParams(const fnd::Dictionary& params);
  bool addTopicWithParams(const fnd::Dictionary& params);
  bool getVipInfo();
  bool getVipRichInfo();
  bool matchNickTips(const fnd::Dictionary& params);
  bool getIntimateFriends(const fnd::Dictionary& params);
  // The head image: the crop screen opens for `pic` (at most 3264 x 2448
  // points; a larger or missing one is answered with 65536 at once).
  bool setUserHeadpic(const std::shared_ptr<UIImage>& pic, const std::string& fileName);
  // The same, but the crop screen is handed out in `viewController` to embed.
  bool setUserHeadpic(const std::shared_ptr<UIImage>& pic, const std::string& fileName,
                      SetHeadImageViewController** viewController);
  // The crop screen's choice: the upload's seq, -1 when there is no picture.
  std::optional<int> didFinishedSetUserLocalPic(SetHeadImageViewController* controller,
                                                const std::shared_ptr<UIImage>& image,
                                                const std::string& fileName) override;
  bool didCancelled(int seq) override;
  void onTimerCloseOvWindow();
  // The story page to the friends (open ids); NO for an empty title (alerted).
  bool sendStory(const fnd::Dictionary& params, const fnd::Array& friendList);
  bool checkSendStoryParam(const fnd::Dictionary& params);
  // Cancels the pending call whose userData equals `userData`.
  bool cancel(const fnd::Value& userData);
  void deleteAPIRequestBySeq(const std::string& key);
  size_t pendingApiRequests() const { return apiRequests_.size(); }

  // Plain requests: the common items are added to `params`.
  std::shared_ptr<OrvexRequest> openUrl(const std::string& url, OrvexParams& params,
                                        const std::string& httpMethod, OrvexRequestDelegate* delegate);
  std::shared_ptr<OrvexRequest> requestWithMethodName(const std::string& methodName, OrvexParams& params,
                                                      const std::string& httpMethod,
                                                      OrvexRequestDelegate* delegate);
  // Null without a "method" item, which is taken out of `params`.
  std::shared_ptr<OrvexRequest> requestWithParams(OrvexParams& params, OrvexRequestDelegate* delegate);
  std::shared_ptr<OrvexRequest> requestWithGraphPath(const std::string& path, OrvexRequestDelegate* delegate);
  std::shared_ptr<OrvexRequest> requestWithGraphPath(const std::string& path, OrvexParams& params,
                                                     OrvexRequestDelegate* delegate);
  std::shared_ptr<OrvexRequest> requestWithGraphPath(const std::string& path, OrvexParams& params,
                                                     const std::string& httpMethod,
                                                     OrvexRequestDelegate* delegate);
  const std::shared_ptr<OrvexRequest>& lastRequest() const { return request_; }
  // A token from a dialog: "m_me" then asks for the open id.
  void orvexDialogLogin(const std::string& token, const std::optional<fnd::NSDate>& expirationDate);

  static fnd::Dictionary parseURLParams(const std::string& query);
  static fnd::Value JSONValue(const std::optional<std::string>& text);
  static std::optional<std::string> stringByOVOSDKReplacingHtmlEscapes(
      const std::optional<std::string>& text);

  OVUiKit* ovUiKit() const { return ovUiKit_.get(); }

  // Upload progress of the calls that send pictures.
  void apiBaseDidSendBodyData(APIBase* base, int bytesWritten, int totalBytesWritten,
                              int totalBytesExpectedToWrite) override;
  // The "m_me" answer of a dialog login.
  void requestDidLoad(OrvexRequest* request, const fnd::Value& result, const fnd::Bytes& data) override;
  // The story window's navigations.
  bool webViewKitShouldStartLoadWithRequest(OVWebViewKit* kit, const std::string& url,
                                            UIWebViewNavigationType type) override;

  // Delegates of running web logins by serial (tests).
  size_t pendingWebLogins() const { return loginDict_.size(); }

 private:
  void showNoNetworkAlert();
  bool hostReachable() const;
  // The object of a JSONP "m_me" answer ("callback( ... );").
  static std::string unwrapCallback(const std::string& text);
  // One open-API call; `respond` takes its reply.
  struct ApiCall;
  bool sendApi(const ApiCall& call, const fnd::Dictionary* params);
  int sendApiNow(const ApiCall& call, OrvexParams params);  // the seq
  void apiResponded(const ApiCall& call, const APIResponse& response);
  void ensureUiKit();
  bool headPicRefused(const std::shared_ptr<UIImage>& pic);

  std::unique_ptr<OVUiKit> ovUiKit_;
  std::shared_ptr<OrvexRequest> request_;
  std::shared_ptr<UIAlertView> storyAlert_;
  std::shared_ptr<fnd::NSTimer> closeTimer_;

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
