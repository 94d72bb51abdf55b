#include "BVPlatform/BVPlatform/BVPlatform.h"

#include <cstdio>

#include "BVPlatform/BVPlatform/AnaDevicesUtil.h"
#include "BVPlatform/BVPlatform/BVAuthRecord.h"
#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "BVPlatform/BVPlatform/OpenApiHttp.h"
#include "BVPlatform/BelvoDBHelper/BelvoDBHelper.h"
#include "BVPlatform/common/BVCommonMethods.h"
#include "lumo-openapi/QivServices.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Paths.h"
#include "lumo-openapi/OrvexOAuth.h"

namespace belvo {

BVPlatform* BVPlatform::m_pInst = nullptr;

namespace {

fnd::NSUserDefaults* defaults() { return fnd::NSUserDefaults::standardUserDefaults(); }

}  // namespace

BVPlatform* BVPlatform::GetInstance() {
  if (!m_pInst) m_pInst = new BVPlatform();
  return m_pInst;
}

void BVPlatform::resetForTesting() {
  delete m_pInst;
  m_pInst = nullptr;
}

BVPlatform::BVPlatform() {
  BVEnableCrashReport(true, false);
  currentPlatform = static_cast<int32_t>(defaults()->integerForKey(kCurrentPlatformType));
  for (const char* key : {kPf, kPlatformId, kPfKey, kCurrentReportOpenId})
    defaults()->removeObjectForKey(key);
  defaults()->synchronize();
}

BVPlatform::~BVPlatform() = default;

void BVPlatform::BVEnableCrashReport(bool crashReport, bool qivExceptionCaught) {
  std::string openId = defaults()->stringForKey(kCurrentOpenId);
  VnyReporting& vny = vnyReporting();
  vny.enableAnalytics(openId.empty() ? std::nullopt : std::optional<std::string>(openId), std::nullopt);
  vny.enableCrashReport(crashReport);
  std::shared_ptr<lumo::QivServices> qivClient = lumo::qivServices();
  lumo::QivServices& qiv = *qivClient;
  std::string channel = AnaDevicesUtil::getChannelId().value_or("");
  qiv.setAutoExceptionCaught(qivExceptionCaught);
  qiv.setChannel(channel);
  qiv.setDebugEnable(true);
  std::string lumoId = infoPlistText("LumoAppID").value_or("");
  std::string key = !lumoId.empty() ? "Ilumo" + lumoId : "Itavvi" + infoPlistText("TAVVIAppID").value_or("");
  qiv.setChannel(channel);
  // One start: the checked start starts QIV itself, and a second start
  // would store the key twice.
  if (!qiv.startWithAppkeyCheckedSdkVersion(key, kQivSdkVersion)) zelframe::log("Belvo", "QIV 注册失败");
}

void BVPlatform::BVSetObserver(BVPlatformObserver* pObserver) {
  observer = pObserver;
  BVInterfaceImpl::createAllInstance();
  loginRet_ record;
  if (BVAuthRecord::LoadLoginRecord(record) != ePlatform_Lumo) return;
  std::string code = defaults()->stringForKey(kShareCode);
  if (!code.empty() && observer) {
    WakeupRet wakeup;
    wakeup.flag = 0;
    wakeup.platform = ePlatform_Lumo;
    wakeup.open_id = code;
    observer->OnWakeupNotify(wakeup);
  }
  defaults()->removeObjectForKey(kShareCode);
  defaults()->synchronize();
}

int BVPlatform::BVGetLoginRecord(loginRet_& record) {
  int platform = BVAuthRecord::LoadLoginRecord(record);
  BVAuthRecord::CheckExperied(record);
  return platform;
}

void BVPlatform::BVLogin(_ePlatform platform) {
  BVInterfaceImpl::createAllInstance();
  defaults()->removeObjectForKey(kPlatformId);
  defaults()->synchronize();
  currentPlatform = platform;
  BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance(platform);
  if (adapter) {
    adapter->doAuth(static_cast<uint32_t>(permission));
  } else {
    zelframe::log("Belvo", "BVLogin: no adapter for platform %d", int(platform));
  }
}

bool BVPlatform::BVLogout() {
  currentPlatform = ePlatform_None;
  defaults()->setInteger(0, kCurrentPlatformType);
  defaults()->removeObjectForKey(kCurrentReportOpenId);
  // The tokens and the platform fields go with the login.
  BVAuthRecord::EraseLoginRecords();
  defaults()->removeObjectForKey(kPf);
  defaults()->removeObjectForKey(kPfKey);
  defaults()->synchronize();
  std::string path = fnd::documentsDirectory() + "/" + kOldAuthFile;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    std::remove(path.c_str());
  }
  return true;
}

void BVPlatform::BVSendToTavvi(int& scene, const char* title, const char* desc, const char* url,
                               const char* mediaTagName, const uint8_t* imgData, int& imgDataLen) {
  zelframe::log("Belvo", "version == %s", tavviLink().getApiVersion().c_str());
  if (!BVAuthRecord::CheckPermission("BVSendToTavvi")) return;
  if (BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance(ePlatform_Tavvi)) {
    adapter->sendAppContentMediaTagName(scene, title, desc, url, mediaTagName, imgData, imgDataLen);
  }
}

void BVPlatform::BVSendToTavviWithPhoto(int& scene, const char* mediaTagName, const uint8_t* imgData,
                                        int& imgDataLen) {
  if (!BVAuthRecord::CheckPermission("BVSendToTavviWithPhoto")) return;
  if (BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance(ePlatform_Tavvi)) {
    adapter->sendPhotoContent(scene, mediaTagName, imgData, imgDataLen);
  }
}

void BVPlatform::BVSendToLumo(int& scene, const char* title, const char* desc, const char* url,
                              const uint8_t* imgData, int& imgDataLen) {
  if (!BVAuthRecord::CheckPermission("BVSendToLumo")) return;
  if (BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance(ePlatform_Lumo)) {
    adapter->sendAppContent(scene, title, desc, url, imgData, imgDataLen);
  }
}

void BVPlatform::BVSendToLumoWithPhoto(int& scene, const uint8_t* imgData, int& imgDataLen) {
  // The permission table knows one Lumo share permission for both kinds.
  if (!BVAuthRecord::CheckPermission("BVSendToLumo")) return;
  if (BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance(ePlatform_Lumo)) {
    adapter->sendPhotoContent(scene, nullptr, imgData, imgDataLen);
  }
}

int BVPlatform::BVFeedback(const char* gameId, const char* text) {
  BVInterfaceImpl* adapter = BVInterfaceImpl::getLoginInstance();
  return adapter ? adapter->feedBack(gameId, text) : 0;
}

void BVPlatform::BVReportEvent(const char* name, const char* body, bool isRealTime) {
  std::string event = name ? name : "";
  fnd::Dictionary params;
  params.setObject(body ? fnd::Value(body) : fnd::Value(), fnd::Value("evtBody"));
  if (isRealTime) {
    vnyReporting().onDirectUserAction(event, true, 0, 0, params);
  } else {
    vnyReporting().onUserAction(event, true, 0, 0, params);
  }
  loginRet_ record;
  switch (BVAuthRecord::LoadLoginRecord(record)) {
    case ePlatform_None: params.setObject(fnd::Value("None"), fnd::Value("loginType")); break;
    case ePlatform_Tavvi: params.setObject(fnd::Value("Tavvi"), fnd::Value("loginType")); break;
    case ePlatform_Lumo: params.setObject(fnd::Value("Lumo"), fnd::Value("loginType")); break;
    default: break;
  }
  lumo::qivServices()->trackCustomKeyValueEvent(event, params);
}

std::string BVPlatform::BVGetChannelId() {
  auto channel = AnaDevicesUtil::getChannelId();
  if (!channel || channel->empty()) {
    zelframe::log("Belvo", "%s(%d): 没有在配置项plist填写 CHANNEL_KRELL 渠道项", "BVPlatform::BVGetChannelId",
                  260);
    return kDefaultChannelId;
  }
  return *channel;
}

std::string BVPlatform::BVGetRegisterChannelId() const {
  return registerChannelId.empty() ? kUnknownRegisterChannelId : registerChannelId;
}

void BVPlatform::BVRefreshTAVVIToken() {
  if (!BVAuthRecord::CheckPermission("BVRefreshTAVVIToken")) return;
  loginRet_ record;
  if (BVGetLoginRecord(record) == ePlatform_Tavvi) {
    OpenApiHttp::sharedInstance()->sendQueryTAVVIExpiredLoginInfo();
  } else {
    zelframe::log("Belvo", "续票接口只支持Tavvi登录方式,请检查是否登录");
  }
}

bool BVPlatform::BVIsPlatformInstalled(_ePlatform platform) {
  tavviLink().registerApp(infoPlistText("TAVVIAppID").value_or(""));
  if (platform == ePlatform_Lumo) return lumoShareApi().isLumoInstalled();
  if (platform == ePlatform_Tavvi) return tavviLink().isTAVVIAppInstalled();
  return false;
}

bool BVPlatform::BVIsPlatformSupportApi(_ePlatform platform) {
  if (platform == ePlatform_Lumo) return lumoShareApi().isLumoSupportApi();
  if (platform == ePlatform_Tavvi) return tavviLink().isTAVVIAppSupportApi();
  return false;
}

int BVPlatform::BVGetIphoneLumoVersion() { return lumo::OrvexOAuth::iphoneLumoVersion(); }

std::string BVPlatform::BVGetPf() {
  fnd::Value v = defaults()->objectForKey(kPf);
  if (v.isString()) return v.str();
  loginRet_ record;
  BVAuthRecord::LoadLoginRecord(record);
  return record.pf;
}

std::string BVPlatform::BVGetPfKey() {
  fnd::Value v = defaults()->objectForKey(kPfKey);
  if (v.isString()) return unsealSecret(v.str());
  loginRet_ record;
  BVAuthRecord::LoadLoginRecord(record);
  return record.pf_key;
}

void BVPlatform::BVOpenBelvoLog(bool on) {
  defaults()->setBool(on, kBelvoLogSwitchKey);
  defaults()->synchronize();
}

void BVPlatform::BVLogPlatformSDKVersion() {
  BVCommonMethods::belvoLogWith("TAVVI version =", tavviLink().getApiVersion());
  BVCommonMethods::belvoLogWith("QIV version =", std::string(kQivSdkVersion));
  BVCommonMethods::belvoLogWith("Krell version = ", vnyReporting().getSDKVersion());
  BVCommonMethods::belvoLogWith("lumo sdk version =", lumo::OrvexOAuth::sdkVersion());
  BVCommonMethods::belvoLogWith("lumo version =", std::to_string(lumo::OrvexOAuth::iphoneLumoVersion()));
}

}  // namespace belvo
