#include "BVPlatform/BVPlatform/LumoInterface.h"

#include <algorithm>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "base/util/zelLog.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/uikit/UIAlertView.h"

namespace belvo {

namespace {

// The Lumo app's reply kind that carries a share result.
constexpr int kSendMessageRespType = 2;

struct PermissionBit {
  uint32_t bit;
  const char* name;
};

const PermissionBit kPermissionBits[] = {
    {0x2, lumo::kOPEN_PERMISSION_GET_USER_INFO},
    {0x4, lumo::kOPEN_PERMISSION_GET_SIMPLE_USER_INFO},
    {0x8, lumo::kOPEN_PERMISSION_ADD_ALBUM},
    {0x10, lumo::kOPEN_PERMISSION_ADD_IDOL},
    {0x20, lumo::kOPEN_PERMISSION_ADD_ONE_BLOG},
    {0x40, lumo::kOPEN_PERMISSION_ADD_PIC_T},
    {0x80, lumo::kOPEN_PERMISSION_ADD_SHARE},
    {0x100, lumo::kOPEN_PERMISSION_ADD_TOPIC},
    {0x200, lumo::kOPEN_PERMISSION_CHECK_PAGE_FANS},
    {0x400, lumo::kOPEN_PERMISSION_DEL_IDOL},
    {0x800, lumo::kOPEN_PERMISSION_DEL_T},
    {0x1000, lumo::kOPEN_PERMISSION_GET_FANSLIST},
    {0x2000, lumo::kOPEN_PERMISSION_GET_IDOLLIST},
    {0x4000, lumo::kOPEN_PERMISSION_GET_INFO},
    {0x8000, lumo::kOPEN_PERMISSION_GET_OTHER_INFO},
    {0x10000, lumo::kOPEN_PERMISSION_GET_REPOST_LIST},
    {0x20000, lumo::kOPEN_PERMISSION_LIST_ALBUM},
    {0x40000, lumo::kOPEN_PERMISSION_UPLOAD_PIC},
    {0x80000, lumo::kOPEN_PERMISSION_GET_VIP_INFO},
    {0x100000, lumo::kOPEN_PERMISSION_GET_VIP_RICH_INFO},
    {0x200000, lumo::kOPEN_PERMISSION_GET_INTIMATE_FRIENDS_MBLOG},
    {0x400000, lumo::kOPEN_PERMISSION_MATCH_NICK_TIPS_MBLOG},
    {0x800000, "get_app_friends"},
};

std::optional<std::string> textOf(const char* p) { return p ? std::optional<std::string>(p) : std::nullopt; }

std::optional<fnd::Bytes> bytesOf(const uint8_t* p, int n) {
  if (!p || n <= 0) return std::nullopt;
  return fnd::Bytes(p, p + n);
}

BVPlatformObserver* observerNow() { return BVPlatform::GetInstance()->GetObserver(); }

}  // namespace

LumoInterface::LumoInterface() {
  appID = infoPlistText("LumoAppID").value_or("");
  doInit();
}

LumoInterface::~LumoInterface() { appID.clear(); }

void LumoInterface::doInit() {
  zelframe::log("Belvo", "%s(%d): LumoappID: %s", "doInit", __LINE__, appID.c_str());
  _orvexOAuth.reset();
  _orvexOAuth.reset(new lumo::OrvexOAuth(appID, this));
}

std::vector<std::string> LumoInterface::permissionNames(uint32_t bits) {
  if (bits == kAllPermissions) return {"all"};
  std::vector<std::string> names;
  for (const PermissionBit& p : kPermissionBits) {
    if (bits & p.bit) names.push_back(p.name);
  }
  return names;
}

void LumoInterface::doAuth(uint32_t permissionBits) {
  zelframe::log("Belvo", "%s(%d): appid: %s, isLumoAppInstalled: %d, isLumoAppSupportApi: %d", "doAuth",
                __LINE__, appID.c_str(), int(lumoShareApi().isLumoInstalled()),
                int(lumoShareApi().isLumoSupportApi()));
  std::vector<std::string> names = permissionNames(permissionBits);
  BVCommonMethods::belvoLogWith("next is orvexOAuth authorize adn orvex.appid =", _orvexOAuth->appId());
  _orvexOAuth->authorize(names, false);
}

void LumoInterface::orvexDidLogin() {
  BVPlatform* platform = BVPlatform::GetInstance();
  platform->currentPlatform = ePlatform_Lumo;
  loginRet_ login;
  login.platform = ePlatform_Lumo;
  if (_orvexOAuth->accessToken().empty()) {
    login.flag = eFlag_Lumo_NoAccessToken;
    login.desc = "Lumo授权失败";
    if (BVPlatformObserver* o = observerNow()) o->OnLoginNotify(login);
    return;
  }
  login.flag = eFlag_Succ;
  login.desc = "Lumo授权成功";
  login.open_id = _orvexOAuth->openId();
  const long long now = nowSeconds();
  TokenRet access;
  access.type = eToken_Lumo_Access;
  access.value = _orvexOAuth->accessToken();
  access.expiration = now + kAccessTokenLifetime;
  // The session's own expiry wins when it comes sooner.
  if (const auto& until = _orvexOAuth->expirationDate()) {
    access.expiration =
        std::min<long long>(access.expiration, static_cast<long long>(until->timeIntervalSince1970()));
  }
  login.token.push_back(access);
  if (!_orvexOAuth->payToken().empty()) {
    BVCommonMethods::belvoLogWith("Lumo payToken", std::string("arrived"));
    TokenRet pay;
    pay.type = eToken_Lumo_Pay;
    pay.value = _orvexOAuth->payToken();
    pay.expiration = now + kPayTokenLifetime;
    login.token.push_back(pay);
  }
  // Stored, reported and told to the observer once the service has
  // answered with the login's pf and pf key.
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo(login);
}

void LumoInterface::reportLoginFailure(int flag) {
  BVPlatform::GetInstance()->currentPlatform = ePlatform_None;
  loginRet_ login;
  login.platform = ePlatform_Lumo;
  login.flag = flag;
  if (BVPlatformObserver* o = observerNow()) o->OnLoginNotify(login);
}

void LumoInterface::orvexDidNotLogin(bool cancelled) {
  reportLoginFailure(cancelled ? eFlag_Lumo_UserCancel : eFlag_Lumo_LoginFail);
}

void LumoInterface::orvexDidNotNetWork() { reportLoginFailure(eFlag_Lumo_NetworkErr); }

bool LumoInterface::doHandleOpenURL(const std::string& url) {
  auto query = BVCommonMethods::getKeyValueDictinonaryFromUrlString(url);
  fnd::Value openId = query ? query->objectForKey(fnd::Value("user_openid")) : fnd::Value();
  if (openId.isString() && !openId.str().empty()) {
    zelframe::log("Belvo", "%s(%d): lumo code: %s", "doHandleOpenURL", __LINE__, openId.str().c_str());
    if (BVPlatformObserver* o = observerNow()) {
      WakeupRet wakeup;
      wakeup.flag = 0;
      wakeup.platform = ePlatform_Lumo;
      wakeup.open_id = openId.str();
      o->OnWakeupNotify(wakeup);
    } else {
      fnd::NSUserDefaults::standardUserDefaults()->setObject(openId, BVPlatform::kShareCode);
      fnd::NSUserDefaults::standardUserDefaults()->synchronize();
    }
  }
  if (lumoShareApi().handleOpenURL(url, this)) return true;
  return lumo::OrvexOAuth::HandleOpenURL(url);
}

void LumoInterface::onReq(int) {}

void LumoInterface::onResp(int type, bool isSendMessageResp, const std::string& result) {
  if (type != kSendMessageRespType || !isSendMessageResp) return;
  reportShare(result == "0" ? eFlag_Succ : result == "-4" ? eFlag_Lumo_UserCancel : eFlag_Lumo_NetworkErr);
}

void LumoInterface::reportShare(int flag) {
  ShareRet share;
  share.flag = flag;
  share.platform = ePlatform_Lumo;
  if (BVPlatformObserver* o = observerNow()) o->OnShareNotify(share);
}

void LumoInterface::sendAppContent(int scene, const char* title, const char* desc, const char* url,
                                   const uint8_t* imgData, int imgDataLen) {
  LumoShareMessage m;
  m.kind = LumoShareMessage::kNews;
  m.cflag = scene;
  m.url = textOf(url);
  m.title = textOf(title);
  m.description = textOf(desc);
  m.previewImageData = bytesOf(imgData, imgDataLen);
  reportSendFailure(lumoShareApi().sendReq(m));
}

void LumoInterface::sendPhotoContent(int scene, const char*, const uint8_t* imgData, int imgDataLen) {
  if (!lumoShareApi().isLumoInstalled()) {
    reportShare(eFlag_Lumo_NotInstall);
    return;
  }
  if (!lumoShareApi().isLumoSupportApi()) {
    reportShare(eFlag_Lumo_NotSupportApi);
    return;
  }
  LumoShareMessage m;
  m.kind = LumoShareMessage::kImage;
  m.cflag = scene;
  m.data = bytesOf(imgData, imgDataLen);
  m.previewImageData = m.data;
  m.title = std::string();
  m.description = std::string();
  reportSendFailure(lumoShareApi().sendReq(m));
}

void LumoInterface::reportSendFailure(int code) {
  // A share handed over (or waiting for its preview) reports when the Lumo
  // app answers; one that never left says so now.
  switch (code) {
    case LumoShareApi::kSent:
    case LumoShareApi::kPending: return;
    case LumoShareApi::kNotInstalled: return reportShare(eFlag_Lumo_NotInstall);
    case LumoShareApi::kNotSupported: return reportShare(eFlag_Lumo_NotSupportApi);
    default: return reportShare(eFlag_Lumo_NetworkErr);
  }
}

void LumoInterface::handleSendResult(int code) {
  const char* message = nullptr;
  switch (code) {
    case 1: message = "未安装Lumo"; break;
    case 2: message = "API接口不支持"; break;
    case 3:
    case 4:
    case 5: message = "发送参数错误"; break;
    case 6: message = "App未注册"; break;
    case -1: message = "发送失败"; break;
    default: return;
  }
  auto alert = std::make_shared<UIAlertView>("Error", message, nullptr, "取消");
  alert->show();
}

}  // namespace belvo
