#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"

#include <cctype>
#include <map>

#include "BVPlatform/BVPlatform/AnaDevicesUtil.h"
#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "BVPlatform/BVPlatform/LumoInterface.h"
#include "BVPlatform/BVPlatform/TAVVIInterface.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "lumo-openapi/QivServices.h"
#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/URL.h"
#include "compat/foundation/net/NSURLConnection.h"

namespace belvo {

namespace {

constexpr double kFeedbackTimeout = 30;
const char* const kLumoMarker = "lumo_m";
const char* const kTavviMarker = "tavvi";

std::unique_ptr<BVInterfaceImpl> g_tavviInterface;
std::unique_ptr<BVInterfaceImpl> g_lumoInterface;
int platformID = 0;

std::map<int, BVInterfaceImpl::Factory>& factories() {
  static std::map<int, BVInterfaceImpl::Factory> f;
  return f;
}

BVInterfaceImpl* adapterOf(int platform) {
  if (platform == ePlatform_Tavvi) return g_tavviInterface.get();
  if (platform == ePlatform_Lumo) return g_lumoInterface.get();
  return nullptr;
}

const char* loginTypeOf(int platform) {
  switch (platform) {
    case ePlatform_None: return "None";
    case ePlatform_Tavvi: return "Tavvi";
    case ePlatform_Lumo: return "Lumo";
    default: return nullptr;
  }
}

// Whether the scheme is one the app declares as its own (Info.plist
// "CFBundleURLTypes" / "CFBundleURLSchemes"); schemes compare without case.
bool isOwnScheme(const std::string& scheme) {
  if (scheme.empty()) return false;
  fnd::Value types = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleURLTypes");
  if (!types.isArray()) return false;
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const fnd::Value& type : types.arr()) {
    fnd::Value schemes = type["CFBundleURLSchemes"];
    if (!schemes.isArray()) continue;
    for (const fnd::Value& s : schemes.arr()) {
      if (s.isString() && lower(s.str()) == lower(scheme)) return true;
    }
  }
  return false;
}

// Whether some query value of the URL is exactly the marker.
bool hasMarker(const fnd::Dictionary& query, const char* marker) {
  for (const auto& e : query) {
    if (e.second.isString() && e.second.str() == marker) return true;
  }
  return false;
}

}  // namespace

// The feedback post's connection events only go to the log.
struct BVInterfaceImpl::Feedback : fnd::NSURLConnectionDelegate {
  void connectionDidReceiveResponse(fnd::NSURLConnection*, const fnd::NSHTTPURLResponse& r) override {
    if (r.statusCode() == 200) {
      zelframe::log("Belvo", "%s(%d): success", "feedBack", __LINE__);
    } else {
      zelframe::log("Belvo", "%s(%d): error %ld", "feedBack", __LINE__, r.statusCode());
    }
  }
  void connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes&) override {
    zelframe::log("Belvo", "%s(%d): didReceiveData", "feedBack", __LINE__);
  }
  void connectionDidFinishLoading(fnd::NSURLConnection*) override {
    zelframe::log("Belvo", "%s(%d): connectionDidFinishLoading", "feedBack", __LINE__);
  }
  void connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError& e) override {
    zelframe::log("Belvo", "%s(%d): Connection failed! Error - %s", "feedBack", __LINE__,
                  e.localizedDescription().c_str());
  }
  std::shared_ptr<fnd::NSURLConnection> connection;
};

BVInterfaceImpl::BVInterfaceImpl() : m_feedback(new Feedback()) {}

BVInterfaceImpl::~BVInterfaceImpl() {
  if (m_feedback->connection) m_feedback->connection->cancel();
}

void BVInterfaceImpl::doAuth(uint32_t) {}
void BVInterfaceImpl::sendAppContentMediaTagName(int, const char*, const char*, const char*, const char*,
                                                 const uint8_t*, int) {}
void BVInterfaceImpl::sendAppContent(int, const char*, const char*, const char*, const uint8_t*, int) {}
void BVInterfaceImpl::sendPhotoContent(int, const char*, const uint8_t*, int) {}
bool BVInterfaceImpl::doHandleOpenURL(const std::string&) { return false; }

void BVInterfaceImpl::createAllInstance() {
  auto& f = factories();
  if (!g_tavviInterface) {
    bool custom = f.count(ePlatform_Tavvi) && f[ePlatform_Tavvi];
    g_tavviInterface = custom ? f[ePlatform_Tavvi]() : std::unique_ptr<BVInterfaceImpl>(new TAVVIInterface());
  }
  if (!g_lumoInterface) {
    bool custom = f.count(ePlatform_Lumo) && f[ePlatform_Lumo];
    g_lumoInterface = custom ? f[ePlatform_Lumo]() : std::unique_ptr<BVInterfaceImpl>(new LumoInterface());
  }
}

BVInterfaceImpl* BVInterfaceImpl::getLoginInstance(int platform) {
  createAllInstance();
  platformID = platform;
  BVCommonMethods::belvoLogWith("g_instanceCreated:, platformID:", std::to_string(platform));
  return adapterOf(platform);
}

BVInterfaceImpl* BVInterfaceImpl::getLoginInstance() {
  createAllInstance();
  loginRet_ record;
  int platform = BVAuthRecord::LoadLoginRecord(record);
  BVCommonMethods::belvoLogWith("g_instanceCreated recordPlatform:", std::to_string(platform));
  if (platform == ePlatform_None && platformID != 0) platform = platformID;
  return adapterOf(platform);
}

void BVInterfaceImpl::setAdapterFactory(int platform, Factory factory) {
  factories()[platform] = std::move(factory);
}

void BVInterfaceImpl::resetForTesting() {
  g_tavviInterface.reset();
  g_lumoInterface.reset();
  platformID = 0;
}

void BVInterfaceImpl::UploadDeviceInfo(const std::string& openId) {
  BVCommonMethods::belvoLogWith("UploadDeviceInfo openid:", openId);
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  if (openId.empty() || openId == defaults->stringForKey(BVPlatform::kCurrentReportOpenId)) return;
  vnyReporting().setUserId(openId);
  defaults->setObject(fnd::Value(openId), BVPlatform::kCurrentReportOpenId);
  defaults->synchronize();
  doUploadDeviceInfo(openId);
}

void BVInterfaceImpl::doUploadDeviceInfo(const std::string& openId) {
  fnd::Dictionary params = AnaDevicesUtil::createAppLaunchEventParam(openId);
  loginRet_ record;
  if (const char* type = loginTypeOf(BVAuthRecord::LoadLoginRecord(record))) {
    params.setObject(fnd::Value(type), fnd::Value("loginType"));
  }
  params.setObject(fnd::Value(BVPlatform::kSdkVersion), fnd::Value("belvoVersion"));
  BVCommonMethods::belvoLogWith(openId, fnd::Value(params));
  vnyReporting().onDirectUserAction("bvLogin", true, 0, 0, params);
  vnyReporting().onLogin(true, 0, 0, params);
  lumo::qivServices()->reportLumo(openId);
  lumo::qivServices()->trackCustomKeyValueEvent("bvLogin", params);
}

std::string BVInterfaceImpl::feedbackBody(int platform, const std::string& gameId, const std::string& openId,
                                          const std::string& text) {
  auto esc = [](const std::string& s) { return fnd::percentEscape(s, fnd::kQueryValueEscapes); };
  return "platID=" + std::to_string(platform) + "&gameID=" + esc(gameId) + "&openID=" + esc(openId) +
         "&question=" + esc(text);
}

int BVInterfaceImpl::feedBack(const char* gameId, const char* text) {
  loginRet_ record;
  int platform = BVAuthRecord::LoadLoginRecord(record);
  if (platform == ePlatform_None) return kFeedbackNoLogin;
  std::string url = zelframe::Settings::get("belvo.feedback_url");
  if (url.empty()) {
    zelframe::log("Belvo", "feedback not sent: no belvo.feedback_url is set");
    return kFeedbackNoService;
  }
  fnd::NSURLRequest request(url, fnd::NSURLRequestUseProtocolCachePolicy, kFeedbackTimeout);
  request.setHTTPMethod("POST");
  request.setHTTPBody(feedbackBody(platform, gameId ? gameId : "", record.open_id, text ? text : ""));
  if (m_feedback->connection) m_feedback->connection->cancel();
  m_feedback->connection = fnd::NSURLConnection::connectionWithRequest(request, m_feedback.get());
  return kFeedbackSent;
}

void BVInterfaceImpl::setToken(const char*, int tokenType, const char* tokenValue, int32_t tokenTimestamp) {
  if (tokenType == eToken_Tavvi_Access || tokenType == eToken_Tavvi_Code) return;
  loginRet_ record;
  int platform = BVAuthRecord::LoadLoginRecord(record);
  if (platform == ePlatform_None) return;
  if (platform == ePlatform_Lumo && tokenType != eToken_Lumo_Access && tokenType != eToken_Lumo_Pay) return;
  if (platform == ePlatform_Tavvi && tokenType != eToken_Tavvi_Refresh) return;
  std::string value = tokenValue ? tokenValue : "";
  bool found = false;
  for (TokenRet& t : record.token) {
    if (t.type != tokenType) continue;
    t.value = value;
    t.expiration = tokenTimestamp;
    found = true;
    break;
  }
  if (!found) {
    TokenRet t;
    t.type = tokenType;
    t.value = value;
    t.expiration = tokenTimestamp;
    record.token.push_back(t);
  }
  BVAuthRecord::SaveLoginRecord(record);
}

void BVInterfaceImpl::setOpenID(const char* openId) {
  if (!openId || !*openId) return;
  loginRet_ record;
  if (BVAuthRecord::LoadLoginRecord(record) == ePlatform_None) return;
  record.open_id = openId;
  BVAuthRecord::SaveLoginRecord(record);
}

bool BVInterface::HandleOpenURL(const std::string& url) {
  BVInterfaceImpl::createAllInstance();
  std::string lumoAppId = infoPlistText("LumoAppID").value_or("");
  std::string tavviAppId = infoPlistText("TAVVIAppID").value_or("");
  zelframe::log("Belvo", "%s(%d): urlPath: %s", "HandleOpenURL", 27, url.c_str());
  auto parsed = fnd::NSURL::URLWithString(url);
  if (!parsed || !isOwnScheme(parsed->scheme())) {
    zelframe::log("Belvo", "a URL of a scheme not the app's own is left alone");
    return false;
  }
  const std::string& scheme = parsed->scheme();
  bool lumoFound = !lumoAppId.empty() && scheme.find(lumoAppId) != std::string::npos;
  bool tavviFound = !tavviAppId.empty() && scheme.find(tavviAppId) != std::string::npos;
  fnd::Dictionary query =
      BVCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(fnd::Dictionary());
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  std::string stored = defaults->stringForKey(BVPlatform::kPlatformId);
  auto answer = [&url](int platform) {
    BVInterfaceImpl* adapter = adapterOf(platform);
    return adapter ? adapter->doHandleOpenURL(url) : false;
  };
  for (auto marker :
       {std::make_pair(kLumoMarker, ePlatform_Lumo), std::make_pair(kTavviMarker, ePlatform_Tavvi)}) {
    if (hasMarker(query, marker.first) && stored != marker.first) {
      defaults->setObject(fnd::Value(marker.first), BVPlatform::kPlatformId);
      defaults->synchronize();
      OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
      return answer(marker.second);
    }
  }
  if (lumoFound) return answer(ePlatform_Lumo);
  if (tavviFound) return answer(ePlatform_Tavvi);
  return answer(ePlatform_Lumo);
}

}  // namespace belvo
