#include "lumo-openapi/OrvexOAuth.h"

#include <cstdlib>

#include "compat/foundation/Application.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/LumoApi.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OVAppidConvert.h"
#include "lumo-openapi/OVUiKit.h"
#include "lumo-openapi/OVWebViewLoadJs.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

const char* const kOPEN_PERMISSION_ADD_TOPIC = "add_topic";
const char* const kOPEN_PERMISSION_ADD_ONE_BLOG = "add_one_blog";
const char* const kOPEN_PERMISSION_ADD_ALBUM = "add_album";
const char* const kOPEN_PERMISSION_UPLOAD_PIC = "upload_pic";
const char* const kOPEN_PERMISSION_LIST_ALBUM = "list_album";
const char* const kOPEN_PERMISSION_ADD_SHARE = "add_share";
const char* const kOPEN_PERMISSION_CHECK_PAGE_FANS = "check_page_fans";
const char* const kOPEN_PERMISSION_ADD_PIC_T = "add_pic_t";
const char* const kOPEN_PERMISSION_DEL_T = "del_t";
const char* const kOPEN_PERMISSION_GET_REPOST_LIST = "get_repost_list";
const char* const kOPEN_PERMISSION_GET_INFO = "get_info";
const char* const kOPEN_PERMISSION_GET_OTHER_INFO = "get_other_info";
const char* const kOPEN_PERMISSION_GET_FANSLIST = "get_fanslist";
const char* const kOPEN_PERMISSION_GET_IDOLLIST = "get_idollist";
const char* const kOPEN_PERMISSION_ADD_IDOL = "add_idol";
const char* const kOPEN_PERMISSION_DEL_IDOL = "del_idol";
const char* const kOPEN_PERMISSION_GET_INTIMATE_FRIENDS_MBLOG = "get_intimate_friends_mblog";
const char* const kOPEN_PERMISSION_MATCH_NICK_TIPS_MBLOG = "match_nick_tips_mblog";
const char* const kOPEN_PERMISSION_GET_VIP_INFO = "get_vip_info";
const char* const kOPEN_PERMISSION_GET_VIP_RICH_INFO = "get_vip_rich_info";
const char* const kOPEN_PERMISSION_GET_USER_INFO = "get_user_info";
const char* const kOPEN_PERMISSION_GET_SIMPLE_USER_INFO = "get_simple_userinfo";

namespace {

const char* const kLumoLoginAction = "10786";
const char* const kIncrAuthAction = "10788";
const double kNetworkCheckInterval = 1.0;
// The frame of a JSONP answer: "callback( " before the object, " );" after.
const size_t kCallbackHead = 10;
const size_t kCallbackFrame = 13;

std::shared_ptr<OrvexLoginDelegate> taken(std::map<std::string, std::shared_ptr<OrvexLoginDelegate>>& dict,
                                          const std::string& serial) {
  auto at = dict.find(serial);
  if (at == dict.end()) return nullptr;
  std::shared_ptr<OrvexLoginDelegate> d = std::move(at->second);
  dict.erase(at);
  return d;
}

}  // namespace

std::string OrvexOAuth::sdkVersion() { return kSDKInfoSDKVersion; }
int OrvexOAuth::iphoneLumoVersion() { return OpenApi::lumoVersion(); }
int OrvexOAuth::authorizeState() { return OpenApi::orvexAuhorizeState(); }
bool OrvexOAuth::HandleOpenURL(const std::string& url) { return OpenApi::handleOpenURL(url); }

OrvexOAuth::OrvexOAuth(const std::string& appId, OrvexSessionDelegate* delegate)
    : self_(this, [](OrvexLoginDelegate*) {}) {
  if (!OVAppidConvert::InitWithAppId(appId)) return;  // neither form: an empty facade
  empty_ = false;
  appId_ = *OVAppidConvert::GetConnectionAppId();
  setSessionDelegate(delegate);
  redirectURI_ = portalHost();
  userGetUserInfo_ = true;
  OpenApi::registerApp(appId_, delegate, this);
  LumoApi::registerLumoConnectAppId(appId_);
  if (auto messenger = OVAppidConvert::GetMLumoAppId()) LumoApi::registerPluginWithId(*messenger);
  ConfigManager::GetInstance()->setAppid(appId);
  ConfigManager::GetInstance()->requestConfig();
  OVDataReport::qivStart(appId);
  OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
  fnd::NSNotificationCenter::defaultCenter()->addObserver(
      this, fnd::UIApplicationDidBecomeActiveNotification, nullptr,
      [this](const fnd::NSNotification&) { appBecomeActive(); });
}

OrvexOAuth::~OrvexOAuth() {
  StopNotifyNetWork();
  if (!empty_) OpenApi::clearParam();
  OVWebViewLoadJs::clear();
  fnd::NSNotificationCenter::defaultCenter()->removeObserver(this);
  if (alert_) alert_->setDelegate(nullptr);
}

void OrvexOAuth::setSessionDelegate(OrvexSessionDelegate* delegate) {
  sessionDelegate_ = delegate;
  if (!empty_) OpenApi::registerApp(appId_, delegate, this);
}

bool OrvexOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari) {
  return authorize(permissions, std::string(), inSafari);
}

bool OrvexOAuth::authorize(const std::vector<std::string>& permissions, const std::string& localAppId, bool) {
  localAppId_ = localAppId;
  permissions_ = permissions;
  userNick_.clear();
  return authorizeWithPermissions(permissions_, fnd::Dictionary(), self_, false);
}

bool OrvexOAuth::authorizeWithPermissions(const std::vector<std::string>& permissions,
                                          const fnd::Dictionary& extraParams,
                                          std::shared_ptr<OrvexLoginDelegate> delegate, bool inSafari) {
  std::vector<std::string> asked = permissions;
  if (delegate)
    if (auto other = delegate->getAuthorizedPermissions(permissions, extraParams)) asked = *other;
  if (OpenApi::authorizeWithPermission(asked, delegate)) {
    OVDataReport::reportData(0, fnd::Value(kLumoLoginAction), appId_);
    OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeWaitingForLumo);
    return true;
  }
  if (delegate) delegate->setReportAction(std::nullopt);  // a web login reports no action
  if (authorizeWithOrvexAppAuthInSafari(inSafari, asked, extraParams, delegate))
    OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeLoginView);
  return true;
}

bool OrvexOAuth::authorizeWithOrvexAppAuthInSafari(bool, const std::vector<std::string>& permissions,
                                                   const fnd::Dictionary& extraParams,
                                                   std::shared_ptr<OrvexLoginDelegate> delegate) {
  if (!StartNotifyNetWork()) {
    if (delegate) delegate->orvexDidNotNetWork();
    return false;
  }
  if (loginViewKit_) {
    loginViewKit_->clearData();
    loginViewKit_->setAuthorData(appId_, redirectURI_, permissions);
  } else {
    loginViewKit_.reset(new OVLoginViewKit(appId_, redirectURI_, permissions, this));
  }
  std::string serial = std::to_string(APIBase::getApiBaseSeq());
  loginViewKit_->setSerial(serial);
  loginViewKit_->setNewloginDelegate(delegate);
  loginViewKit_->setExtraParams(extraParams);
  if (delegate) loginDict_[serial] = delegate;  // before the page can answer
  bool opened = loginViewKit_->openWithExtraParams(extraParams);
  if (!opened) loginDict_.erase(serial);
  return opened;
}

bool OrvexOAuth::incrAuthWithPermissions(const std::vector<std::string>& permissions) {
  if (permissions.empty() || accessToken_.empty()) return false;
  auto logic = std::make_shared<OrvexIncrAuthLogic>(this);
  logic->setReportAction(std::string(kIncrAuthAction));
  return authorizeWithPermissions(
      permissions, fnd::Dictionary{{"isadd", "1"}, {"access_token", accessToken_}}, logic, false);
}

bool OrvexOAuth::reauthorizeWithPermissions(const std::vector<std::string>& permissions) {
  permissions_ = permissions;
  userNick_.clear();
  return authorizeWithPermissions(permissions, fnd::Dictionary(), std::make_shared<OrvexIncrAuthLogic>(this),
                                  false);
}

bool OrvexOAuth::handleOpenURL(const std::string& url) {
  return loginViewKit_ ? loginViewKit_->handleOpenURL(url) : false;
}

void OrvexOAuth::logout(OrvexSessionDelegate* delegate) {
  accessToken_.clear();
  openId_.clear();
  expirationDate_.reset();
  permissions_.clear();
  OpenApi::clearParam();
  if (sessionDelegate_)
    sessionDelegate_->orvexDidLogout();
  else if (delegate)
    delegate->orvexDidLogout();
}

bool OrvexOAuth::isSessionValid() const {
  if (!uin_.empty() && !skey_.empty()) return true;
  return !accessToken_.empty() && expirationDate_ && expirationDate_->timeIntervalSinceNow() > 0;
}

bool OrvexOAuth::isOpenIdValid() const { return (!uin_.empty() && !skey_.empty()) || !openId_.empty(); }

void OrvexOAuth::setOpenId(const std::string& openId) {
  openId_ = openId;
  if (!openId.empty()) LumoApi::registerLumoConnectOpenId(openId);
}

void OrvexOAuth::setUin(const std::string& uin) {
  uin_ = uin;
  if (!uin.empty()) LumoApi::registerLumoUin(uin);
}

void OrvexOAuth::setEncryToken(const std::string& token) {
  encryToken_ = token;
  if (!token.empty()) OVWebViewLoadJs::getInstance()->loadJS(appId_, openId_, token);
}

std::string OrvexOAuth::getOwnBaseUrl() const { return "orvex" + appId_ + "://" + redirectURI_; }

// --- the login-view kit's reports ---

void OrvexOAuth::loginViewKitDidSucceedLogin(OVLoginViewKit* kit, const std::string& serial) {
  StopNotifyNetWork();
  if (serial.empty() || kit != loginViewKit_.get() || !loginDict_.count(serial)) return;
  accessToken_ = kit->accessToken();
  expirationDate_ = kit->expirationDate();
  payToken_ = kit->payToken();
  if (!kit->openId().empty()) {
    setOpenId(kit->openId());
    if (auto delegate = taken(loginDict_, serial)) delegate->orvexDidLogin();
    return;
  }
  if (!getOpenId(serial)) {
    // The open id cannot be asked for: the login ends here rather than never.
    if (auto delegate = taken(loginDict_, serial)) delegate->orvexDidNotLogin(false);
  }
}

std::string OrvexOAuth::unwrapCallback(const std::string& text) {
  // A JSONP answer: cut its frame only when there is a frame to cut.
  if (text.compare(0, 8, "callback") == 0 && text.size() >= kCallbackFrame)
    return text.substr(kCallbackHead, text.size() - kCallbackFrame);
  return text;
}

bool OrvexOAuth::getOpenId(const std::string& serial) {
  int seq = std::atoi(serial.c_str());
  if (!isSessionValid() || seq == 0) return false;
  OrvexParams params;
  params.set("format", "json");
  params.set("oauth_consumer_key", appId_);
  params.set("access_token", accessToken_);
  if (isOpenIdValid()) params.set("openid", openId_);
  auto call = std::make_unique<APIBase>([this](const APIResponse& r) { getOpenIdResponse(r); }, "GET");
  call->setSeq(seq);
  call->setIncrAuthAsker(this);
  APIBase* started = call.get();
  apiRequests_[serial] = std::move(call);
  started->openUrl(oauthBase() + "m_me", accessToken_, std::string(), appId_, params);
  return true;
}

void OrvexOAuth::getOpenIdResponse(const APIResponse& response) {
  fnd::Value json = response.jsonResponse;
  if (!json.isDictionary() || json.count() == 0) {
    json = fnd::NSJSONSerialization::JSONObjectWithString(unwrapCallback(response.message));
  }
  std::string serial = std::to_string(response.seq);
  std::shared_ptr<OrvexLoginDelegate> delegate = taken(loginDict_, serial);
  // The call may be the one answering: let it go after this turn.
  auto call = apiRequests_.find(serial);
  if (call != apiRequests_.end()) {
    std::shared_ptr<APIBase> done(call->second.release());
    apiRequests_.erase(call);
    fnd::performOnMainThread([done] {}, false);
  }
  if (!delegate) return;
  std::string openId = json.isDictionary() ? json["openid"].stringValue() : std::string();
  if (!openId.empty()) {
    openId_ = openId;
    delegate->orvexDidLogin();
  } else {
    // No keys, no open id, an error or no JSON at all: the login failed.
    delegate->orvexDidNotLogin(false);
  }
}

void OrvexOAuth::loginViewKitDidFailuredWithError(OVLoginViewKit* kit,
                                                  const std::optional<fnd::NSError>& error,
                                                  const std::string& serial) {
  StopNotifyNetWork();
  std::shared_ptr<OrvexLoginDelegate> delegate = taken(loginDict_, serial);
  if (!delegate || kit != loginViewKit_.get()) return;
  if (error && error->code() == -1009) {
    delegate->orvexDidNotNetWork();
    showNoNetworkAlert();
    return;
  }
  delegate->orvexDidNotLogin(!error.has_value());
}

// --- the facade as its own login delegate ---

void OrvexOAuth::orvexDidLogin() {
  OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
  if (sessionDelegate_) sessionDelegate_->orvexDidLogin();
  if (!openId_.empty()) OVDataReport::qivSetAccount(openId_);
}

void OrvexOAuth::orvexDidNotLogin(bool cancelled) {
  OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
  if (sessionDelegate_) sessionDelegate_->orvexDidNotLogin(cancelled);
}

void OrvexOAuth::orvexDidNotNetWork() {
  OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
  if (sessionDelegate_) sessionDelegate_->orvexDidNotNetWork();
}

void OrvexOAuth::orvexDidUpdate(OrvexOAuth* oauth) {
  OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
  if (sessionDelegate_) sessionDelegate_->orvexDidUpdate(oauth);
}

void OrvexOAuth::orvexFailedUpdate(int reason) {
  if (sessionDelegate_) sessionDelegate_->orvexFailedUpdate(reason);
}

bool OrvexOAuth::orvexNeedPerformIncrAuth(OrvexOAuth* oauth, const std::vector<std::string>& permissions) {
  if (permissions.empty() || !sessionDelegate_) return true;
  return sessionDelegate_->orvexNeedPerformIncrAuth(oauth, permissions).value_or(true);
}

bool OrvexOAuth::orvexNeedPerformReAuth(OrvexOAuth* oauth) {
  if (!sessionDelegate_) return true;
  return sessionDelegate_->orvexNeedPerformReAuth(oauth).value_or(true);
}

// --- the network watch ---

bool OrvexOAuth::hostReachable() const {
  uint32_t flags = 0;
  return reachHost_ && reachHost_->getFlags(flags) && (flags & fnd::kReachabilityReachable);
}

bool OrvexOAuth::StartNotifyNetWork() {
  StopNotifyNetWork();
  reachHost_ = fnd::NetworkReachability::withName(portalHost());
  if (!hostReachable()) return false;
  timer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(kNetworkCheckInterval, true,
                                                        [this](fnd::NSTimer*) { onTimer(); });
  reachHost_->setCallback([this](fnd::NetworkReachability&, uint32_t) { reachabilityChanged(); });
  return reachHost_->scheduleWithRunLoop(fnd::NSRunLoop::mainRunLoop());
}

void OrvexOAuth::StopNotifyNetWork() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (reachHost_) {
    reachHost_->unscheduleFromRunLoop();
    reachHost_->setCallback(nullptr);
  }
}

void OrvexOAuth::reachabilityChanged() {
  if (hostReachable()) return;
  StopNotifyNetWork();
  showNoNetworkAlert();
}

void OrvexOAuth::onTimer() { reachabilityChanged(); }

void OrvexOAuth::showNoNetworkAlert() {
  alert_ = std::make_shared<UIAlertView>("网络错误", "网络连接不可用。", nullptr, "我知道啦");
  alert_->show();
}

void OrvexOAuth::appBecomeActive() {
  if (OpenApi::orvexAuhorizeState() == kOrvexAuthorizeWaitingForLumo)
    OpenApi::setOrvexAuthorizeState(kOrvexAuthorizeNone);
}

// --- incremental authorisation ---

void OrvexIncrAuthLogic::orvexDidLogin() {
  if (!orvexOAuth_) return;
  if (reportAction_) OVDataReport::reportData(0, fnd::Value(*reportAction_), orvexOAuth_->appId());
  orvexOAuth_->orvexDidUpdate(orvexOAuth_);
}

void OrvexIncrAuthLogic::orvexDidNotLogin(bool cancelled) {
  if (orvexOAuth_) orvexOAuth_->orvexFailedUpdate(cancelled ? kOrvexUpdateCancelled : kOrvexUpdateFailed);
}

void OrvexIncrAuthLogic::orvexDidNotNetWork() {
  if (orvexOAuth_) orvexOAuth_->orvexFailedUpdate(kOrvexUpdateNoNetwork);
}

}  // namespace lumo
