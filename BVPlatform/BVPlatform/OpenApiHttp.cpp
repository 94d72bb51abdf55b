#include "BVPlatform/BVPlatform/OpenApiHttp.h"

#include <mutex>

#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/net/NSURLConnection.h"

namespace belvo {

namespace {

constexpr const char* kOs = "iap";
constexpr const char* kDefaultPlatformId = "desktop_m";
// Tavvi token lifetimes: the access token's "expired" less ten minutes, the
// refresh token 29 days.
constexpr long long kAccessMargin = 600;
constexpr long long kRefreshLifetime = 2505600;

fnd::Dictionary infoDictionary() {
  fnd::Value info = fnd::NSBundle::mainBundle()->infoDictionary();
  return info.isDictionary() ? info.dict() : fnd::Dictionary();
}

fnd::Dictionary parseReply(const std::string& data) {
  fnd::Value v = fnd::NSJSONSerialization::JSONObjectWithString(data);
  return v.isDictionary() ? v.dict() : fnd::Dictionary();
}

std::optional<std::string> replyText(const fnd::Dictionary& reply, const char* key) {
  return kf::stringValueForKey(reply, key, std::nullopt, 2);
}

bool succeeded(const fnd::Dictionary& reply) { return replyText(reply, "msg").value_or("") == "success"; }

const TokenRet* firstToken(const loginRet_& login, std::initializer_list<int> types) {
  for (const TokenRet& t : login.token) {
    for (int type : types) {
      if (t.type == type) return &t;
    }
  }
  return nullptr;
}

const TokenRet* lastToken(const loginRet_& login, int type) {
  const TokenRet* found = nullptr;
  for (const TokenRet& t : login.token) {
    if (t.type == type) found = &t;
  }
  return found;
}

void putText(fnd::Dictionary& d, const char* key, const std::optional<std::string>& value) {
  if (value) d.setObject(fnd::Value(*value), fnd::Value(key));
}

std::once_flag g_clearWarning;

}  // namespace

struct OpenApiHttp::Request : fnd::NSURLConnectionDelegate,
                              std::enable_shared_from_this<OpenApiHttp::Request> {
  int tag = 0;
  std::string url;
  loginRet_ login;  // 6001: the authorised login waiting for its reply
  long status = 0;
  std::string body;
  fnd::NSError error;
  std::shared_ptr<fnd::NSURLConnection> connection;

  void connectionDidReceiveResponse(fnd::NSURLConnection*, const fnd::NSHTTPURLResponse& r) override {
    status = r.statusCode();
    body.clear();
  }
  void connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes& data) override {
    body.append(data.begin(), data.end());
  }
  void connectionDidFinishLoading(fnd::NSURLConnection*) override {
    auto self = shared_from_this();
    OpenApiHttp* client = OpenApiHttp::sharedInstance();
    client->m_pending.erase(self);
    self->connection.reset();
    client->requestFinished(*self);
  }
  void connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError& e) override {
    auto self = shared_from_this();
    error = e;
    OpenApiHttp* client = OpenApiHttp::sharedInstance();
    client->m_pending.erase(self);
    self->connection.reset();
    client->requestFailed(*self);
  }
};

std::optional<std::string> OpenApiCommon::createUrlByAction(const std::string& path, int platform) {
  long long timestamp = nowSeconds();
  auto key = getAppKeyByPlatform(platform);
  auto id = getAppIdByPlatform(platform);
  auto base = getBelvoServerUrlFromInfo();
  if (!key || !id || !base) return std::nullopt;
  std::string t = std::to_string(timestamp);
  std::string sig = md5HexDigest(*key + t);
  return *base + path + "?appid=" + *id + "&version=" + BVPlatform::kSdkVersion + "&timestamp=" + t +
         "&sig=" + sig;
}

std::optional<std::string> OpenApiCommon::getBelvoServerUrlFromInfo() {
  auto base = kf::stringValueForKey(infoDictionary(), "Belvo_URL", std::nullopt, 2);
  if (!base) {
    zelframe::log("Belvo", "没有在info里面配置belvo Server URL，不能访问");
    return std::nullopt;
  }
  if (base->compare(0, 8, "https://") != 0) {
    std::call_once(g_clearWarning, [&] {
      zelframe::log("Belvo", "Belvo_URL %s is not https: the platform's tokens travel in the clear",
                    base->c_str());
    });
  }
  return base;
}

std::optional<std::string> OpenApiCommon::getAppKeyByPlatform(int platform) {
  const char* key = platform == ePlatform_Tavvi  ? "TAVVIAppKey"
                    : platform == ePlatform_Lumo ? "LumoAppKey"
                                                 : nullptr;
  if (!key) return std::nullopt;
  auto v = infoPlistText(key);
  if (!v || v->empty()) zelframe::log("Belvo", "你的工程没有配置%s,这可能导致协议通讯失败", key);
  return v;
}

std::optional<std::string> OpenApiCommon::getAppIdByPlatform(int platform) {
  const char* key = platform == ePlatform_Tavvi  ? "TAVVIAppID"
                    : platform == ePlatform_Lumo ? "LumoAppID"
                                                 : nullptr;
  if (!key) return std::nullopt;
  auto v = infoPlistText(key);
  if (!v || v->empty()) zelframe::log("Belvo", "你的工程没有配置%s,这可能导致协议通讯失败", key);
  return v;
}

std::optional<std::string> OpenApiCommon::getInfoValueWithKey(const std::string& key) {
  if (key.empty()) {
    zelframe::log("Belvo", "key == nil , error");
    return std::nullopt;
  }
  auto v = kf::stringValueForKey(infoDictionary(), key, std::nullopt, 2);
  return v ? v : getAppIdByPlatform(ePlatform_Lumo);
}

std::string OpenApiCommon::md5HexDigest(const std::string& text) { return fnd::md5Lower(text); }

OpenApiHttp* OpenApiHttp::sharedInstance() {
  static std::mutex lock;
  static OpenApiHttp* client = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!client) client = new OpenApiHttp();
  return client;
}

void OpenApiHttp::setCommonRequestInfoOnDict(fnd::Dictionary& dict, int platform, int loginPlatform) {
  auto appid = OpenApiCommon::getAppIdByPlatform(platform);
  if (appid) {
    dict.setObject(fnd::Value(*appid), fnd::Value("appid"));
  } else {
    zelframe::log("Belvo", "%s(%d): ~ appid 为空", __func__, __LINE__);
  }
  dict.setObject(fnd::Value(BVPlatform::GetInstance()->BVGetChannelId()), fnd::Value("channel"));
  putText(dict, "offerid", OpenApiCommon::getInfoValueWithKey("Belvo_OfferId"));
  std::string pid = fnd::NSUserDefaults::standardUserDefaults()->stringForKey(BVPlatform::kPlatformId);
  if (pid.empty()) pid = kDefaultPlatformId;
  if (loginPlatform == ePlatform_Lumo) pid += "_lumo";
  if (loginPlatform == ePlatform_Tavvi) pid += "_tavvi";
  dict.setObject(fnd::Value(pid), fnd::Value("platform"));
  dict.setObject(fnd::Value(kOs), fnd::Value("os"));
}

void OpenApiHttp::sendQueryLumoLoginInfo(const loginRet_& authorised) {
  auto url = OpenApiCommon::createUrlByAction(kPathLoginInfo, ePlatform_Lumo);
  if (url) *url += "&encode=1";
  BVCommonMethods::belvoLogWith("~sendQueryChannelAsyn~~url =", url.value_or(""));
  fnd::Dictionary body;
  setCommonRequestInfoOnDict(body, ePlatform_Lumo, authorised.platform);
  body.setObject(fnd::Value(authorised.open_id), fnd::Value("userid"));
  const TokenRet* pay = firstToken(authorised, {eToken_Lumo_Pay});
  if (pay) body.setObject(fnd::Value(pay->value), fnd::Value("accessToken"));
  body.setObject(fnd::Value(2), fnd::Value("flag"));
  if (authorised.open_id.empty()) {
    zelframe::log("Belvo", "r~~~~~et.open_id ==empty");
    faileNotifyWithPlatform(ePlatform_Lumo, eFlag_Lumo_LoginFail);
    return;
  }
  BVCommonMethods::belvoLogWith("!!!!!!!!!!Lumo query dict == ", fnd::Value(body));
  start(kTagLumoLoginInfo, url, body, authorised);
}

void OpenApiHttp::sendQueryTAVVIFirstLoginInfoWithTAVVICode(const std::optional<std::string>& code) {
  loginRet_ stored;
  int storedPlatform = BVPlatform::GetInstance()->BVGetLoginRecord(stored);
  if (!code) {
    zelframe::log("Belvo", "TAVVIcode == nil Tavvi授权失败");
    return;
  }
  auto url = OpenApiCommon::createUrlByAction(kPathTavviFirstLogin, ePlatform_Tavvi);
  if (url) *url += "&encode=1";
  fnd::Dictionary body;
  setCommonRequestInfoOnDict(body, ePlatform_Tavvi, storedPlatform);
  body.setObject(fnd::Value(*code), fnd::Value("code"));
  start(kTagTavviFirstLogin, url, body, loginRet_());
}

void OpenApiHttp::sendQueryTAVVIExpiredLoginInfo() {
  loginRet_ stored;
  int storedPlatform = BVPlatform::GetInstance()->BVGetLoginRecord(stored);
  auto url = OpenApiCommon::createUrlByAction(kPathTavviExpiredLogin, ePlatform_Tavvi);
  if (url) *url += "&encode=1";
  fnd::Dictionary body;
  setCommonRequestInfoOnDict(body, ePlatform_Tavvi, storedPlatform);
  if (const TokenRet* t = lastToken(stored, eToken_Tavvi_Access)) {
    body.setObject(fnd::Value(t->value), fnd::Value("accessToken"));
  }
  if (const TokenRet* t = lastToken(stored, eToken_Tavvi_Refresh)) {
    body.setObject(fnd::Value(t->value), fnd::Value("refreshToken"));
  }
  start(kTagTavviExpiredLogin, url, body, loginRet_());
}

void OpenApiHttp::sendUpdatePfAndPfKeyQuery() {
  loginRet_ stored;
  int storedPlatform = BVPlatform::GetInstance()->BVGetLoginRecord(stored);
  if (storedPlatform == ePlatform_None) {
    zelframe::log("Belvo", "没有登录");
    return;
  }
  auto url = OpenApiCommon::createUrlByAction(kPathLoginInfo, storedPlatform);
  if (url) *url += "&encode=1";
  BVCommonMethods::belvoLogWith("~sendQueryChannelAsyn~~url =", url.value_or(""));
  fnd::Dictionary body;
  setCommonRequestInfoOnDict(body, storedPlatform, storedPlatform);
  body.setObject(fnd::Value(stored.open_id), fnd::Value("userid"));
  if (const TokenRet* t = firstToken(stored, {eToken_Lumo_Pay, eToken_Tavvi_Access})) {
    body.setObject(fnd::Value(t->value), fnd::Value("accessToken"));
  }
  body.setObject(fnd::Value(storedPlatform), fnd::Value("flag"));
  if (stored.open_id.empty()) {
    zelframe::log("Belvo", "r~~~~~et.open_id ==empty");
    return;
  }
  start(kTagUpdatePfAndPfKey, url, body, stored);
}

void OpenApiHttp::start(int tag, const std::optional<std::string>& url, const fnd::Dictionary& body,
                        const loginRet_& login) {
  auto json = fnd::NSJSONSerialization::dataWithJSONObject(fnd::Value(body));
  if (!url || !json) {
    zelframe::log("Belvo", "request %d not sent: %s", tag, url ? "its body did not serialise" : "no URL");
    failEarly(tag);
    return;
  }
  auto request = std::make_shared<Request>();
  request->tag = tag;
  request->url = *url;
  request->login = login;
  fnd::NSURLRequest http(*url, fnd::NSURLRequestUseProtocolCachePolicy,
                         zelframe::Settings::getInt("belvo.request_timeout_s", int(kTimeoutSeconds)));
  http.setHTTPMethod("POST");
  // The client would label the body a form otherwise.
  http.setValueForHTTPHeaderField("application/json", "Content-Type");
  http.setHTTPBody(*json);
  m_pending.insert(request);
  requestStarted(*request);
  request->connection = fnd::NSURLConnection::create(http, request.get(), false);
  request->connection->start();
}

void OpenApiHttp::failEarly(int tag) {
  Request failed;
  failed.tag = tag;
  failed.error = fnd::NSError("BelvoErrorDomain", -1);
  requestFailed(failed);
}

void OpenApiHttp::requestStarted(const Request& request) {
  BVCommonMethods::belvoLogWith("~~~~requestStarted request.url =", request.url);
}

void OpenApiHttp::requestFinished(const Request& request) {
  BVCommonMethods::belvoLogWith("requestFinished ~~~~~responseString = ",
                                fnd::NSJSONSerialization::JSONObjectWithString(request.body));
  bool ok = request.status == 200;
  switch (request.tag) {
    case kTagLumoLoginInfo:
      if (ok) {
        setLumoInfoWith(request.body, request.login);
      } else {
        zelframe::log("Belvo", "lumologin success but requestcode not 200");
        faileNotifyWithPlatform(ePlatform_Lumo, eFlag_Lumo_LoginFail);
      }
      break;
    case kTagTavviFirstLogin:
      if (ok) {
        setTavviInfoWith(request.body, eFlag_Succ);
      } else {
        zelframe::log("Belvo", "tavvi login failed");
        faileNotifyWithPlatform(ePlatform_Tavvi, eFlag_Tavvi_LoginFail);
      }
      break;
    case kTagTavviExpiredLogin:
      if (ok) {
        setTavviInfoWith(request.body, eFlag_Tavvi_RefreshSucc);
      } else {
        zelframe::log("Belvo", "tavvi refresh failed");
        faileNotifyWithPlatform(ePlatform_Tavvi, eFlag_Tavvi_RefreshFail);
      }
      break;
    case kTagUpdatePfAndPfKey:
      if (ok) {
        updatePfPfkeyAndRegisiterChannel(request.body);
      } else {
        zelframe::log("Belvo", "update PfPfkey failed");
      }
      break;
    default:
      zelframe::log("Belvo", "requestFinished ~~~~~responseString error = %s",
                    request.error.description().c_str());
      break;
  }
}

void OpenApiHttp::requestFailed(const Request& request) {
  zelframe::log("Belvo", "requestFailed ~~~~~responseString = %s", request.error.description().c_str());
  switch (request.tag) {
    case kTagLumoLoginInfo: faileNotifyWithPlatform(ePlatform_Lumo, eFlag_Lumo_LoginFail); break;
    case kTagTavviFirstLogin: faileNotifyWithPlatform(ePlatform_Tavvi, eFlag_Tavvi_LoginFail); break;
    case kTagTavviExpiredLogin: faileNotifyWithPlatform(ePlatform_Tavvi, eFlag_Tavvi_RefreshFail); break;
    default: break;
  }
}

void OpenApiHttp::setLumoInfoWith(const std::string& data, const loginRet_& authorised) {
  fnd::Dictionary reply = parseReply(data);
  if (!succeeded(reply)) {
    zelframe::log("Belvo", "lumologin success but msg not success");
    faileNotifyWithPlatform(ePlatform_Lumo, eFlag_Lumo_LoginFail);
    return;
  }
  BVPlatform* platform = BVPlatform::GetInstance();
  auto pf = replyText(reply, "pf");
  auto pfKey = replyText(reply, "pfKey");
  loginRet_ login = authorised;
  login.flag = eFlag_Succ;
  login.pf = pf.value_or("");
  login.pf_key = pfKey.value_or("");
  platform->currentPlatform = ePlatform_Lumo;
  if (!BVAuthRecord::SaveLoginRecord(login)) {
    zelframe::log("Belvo", "the Lumo login could not be stored");
    faileNotifyWithPlatform(ePlatform_Lumo, eFlag_Lumo_LoginFail);
    return;
  }
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  defaults->setInteger(ePlatform_Lumo, BVPlatform::kCurrentPlatformType);
  defaults->setObject(fnd::Value(login.open_id), BVPlatform::kCurrentOpenId);
  defaults->synchronize();
  setPermissionWithDict(kf::dictionaryValueForKey(reply, "funcs", fnd::Value()));
  setRegisterChannelIdWithString(replyText(reply, "regChannel"));
  setPlatform(ePlatform_Lumo, pf, pfKey);
  BVInterfaceImpl::UploadDeviceInfo(login.open_id);
  if (BVPlatformObserver* observer = platform->GetObserver()) {
    loginRet_ stored;
    BVAuthRecord::LoadLoginRecord(stored);
    stored.desc = "Lumo授权成功";
    observer->OnLoginNotify(stored);
  }
}

void OpenApiHttp::setTavviInfoWith(const std::string& data, int flag) {
  BVPlatform* platform = BVPlatform::GetInstance();
  platform->currentPlatform = ePlatform_Tavvi;
  fnd::Dictionary reply = parseReply(data);
  if (!succeeded(reply)) {
    zelframe::log("Belvo", "tavvi login msg not success");
    faileNotifyWithPlatform(ePlatform_Tavvi, eFlag_Tavvi_LoginFail);
    return;
  }
  setPermissionWithDict(kf::dictionaryValueForKey(reply, "funcs", fnd::Value()));
  setRegisterChannelIdWithString(replyText(reply, "regChannel"));
  long long now = nowSeconds();
  loginRet_ login;
  login.flag = flag;
  login.platform = ePlatform_Tavvi;
  login.open_id = replyText(reply, "openid").value_or("");
  login.desc = flag == eFlag_Tavvi_RefreshSucc ? "TAVVI刷新成功" : "TAVVI授权成功";
  TokenRet access;
  access.type = eToken_Tavvi_Access;
  access.value = replyText(reply, "accessToken").value_or("");
  access.expiration = now + kf::longLongValueForKey(reply, "expired", 0) - kAccessMargin;
  TokenRet refresh;
  refresh.type = eToken_Tavvi_Refresh;
  refresh.value = replyText(reply, "refreshToken").value_or("");
  refresh.expiration = now + kRefreshLifetime;
  login.token = {access, refresh};
  login.pf = replyText(reply, "pf").value_or("");
  login.pf_key = replyText(reply, "pfKey").value_or("");
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  defaults->setInteger(ePlatform_Tavvi, BVPlatform::kCurrentPlatformType);
  defaults->setObject(fnd::Value(login.open_id), BVPlatform::kCurrentOpenId);
  defaults->setObject(fnd::Value(login.pf), BVPlatform::kPf);
  auto sealedKey = sealSecret(login.pf_key);
  defaults->setObject(sealedKey ? fnd::Value(*sealedKey) : fnd::Value(), BVPlatform::kPfKey);
  defaults->synchronize();
  BVInterfaceImpl::UploadDeviceInfo(login.open_id);
  BVAuthRecord::SaveLoginRecord(login);
  if (BVPlatformObserver* observer = platform->GetObserver()) observer->OnLoginNotify(login);
}

void OpenApiHttp::updatePfPfkeyAndRegisiterChannel(const std::string& data) {
  fnd::Dictionary reply = parseReply(data);
  BVCommonMethods::belvoLogWith("pfpfkey request finished dict =", fnd::Value(reply));
  if (!succeeded(reply)) return;
  setRegisterChannelIdWithString(replyText(reply, "regChannel"));
  loginRet_ stored;
  int storedPlatform = BVAuthRecord::LoadLoginRecord(stored);
  setPlatform(storedPlatform, replyText(reply, "pf"), replyText(reply, "pfKey"));
}

void OpenApiHttp::setPermissionWithDict(const fnd::Value& funcs) {
  if (!funcs.isDictionary()) {
    zelframe::log("Belvo", "permisssion json error");
    return;
  }
  PermissionDBHeper* table = PermissionDBHeper::shareInstance();
  fnd::Dictionary none;
  for (const char* c : {"BVLoginLumo", "BVLoginTAVVI", "BVSendToLumo", "BVSendToTavvi",
                        "BVSendToTavviWithPhoto", "BVRefreshTAVVIToken"}) {
    none.setObject(fnd::Value(0), fnd::Value(c));
  }
  if (!table->updateWith(none)) zelframe::log("Belvo", "permission before insert failed");
  if (!table->updateWith(funcs.dict())) zelframe::log("Belvo", "permission insert failed!!!");
}

void OpenApiHttp::setRegisterChannelIdWithString(const std::optional<std::string>& channel) {
  if (!channel) {
    zelframe::log("Belvo", "register channelId == nil");
    return;
  }
  BVPlatform::GetInstance()->registerChannelId = *channel;
}

bool OpenApiHttp::setPlatform(int platform, const std::optional<std::string>& pf,
                              const std::optional<std::string>& pfKey) {
  if (!pf || !pfKey) {
    zelframe::log("Belvo", "set pf and pfkey dict == nil");
    return false;
  }
  fnd::Dictionary row{{fnd::Value("pf"), fnd::Value(*pf)}, {fnd::Value("pfKey"), fnd::Value(*pfKey)}};
  if (platform == ePlatform_Lumo) {
    LumoDBHelper::shareInstance()->updateWith(row);
  } else {
    TAVVIDBHelper::shareInstance()->updateWith(row);
  }
  auto sealedKey = sealSecret(*pfKey);
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  defaults->setObject(fnd::Value(*pf), BVPlatform::kPf);
  defaults->setObject(sealedKey ? fnd::Value(*sealedKey) : fnd::Value(), BVPlatform::kPfKey);
  defaults->synchronize();
  return true;
}

void OpenApiHttp::faileNotifyWithPlatform(int platform, int flag) {
  BVPlatform* facade = BVPlatform::GetInstance();
  facade->currentPlatform = ePlatform_None;
  if (BVPlatformObserver* observer = facade->GetObserver()) {
    loginRet_ failed;
    failed.flag = flag;
    failed.platform = platform;
    failed.desc = "Belvo数据失败";
    observer->OnLoginNotify(failed);
  }
}

}  // namespace belvo
