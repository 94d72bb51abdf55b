#include "support/belvo/BelvoTestKit.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BelvoDBHelper/DBHelper.h"
#include "compat/foundation/Description.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "base/system/zelFileSystem.h"

namespace belvotest {

namespace {

std::string opt(const std::optional<std::string>& v) { return v ? *v : "none"; }
std::string b(bool v) { return v ? "true" : "false"; }
std::string text(const char* p) { return p ? p : "null"; }

}  // namespace

std::string describe(const fnd::Dictionary& d) { return fnd::descriptionOf(fnd::Value(d)); }

bool RecordingVny::enableAnalytics(const std::optional<std::string>& userId,
                                   const std::optional<std::string>& gateway) {
  calls.push_back("enableAnalytics(" + opt(userId) + "," + opt(gateway) + ")");
  return true;
}
bool RecordingVny::enableCrashReport(bool on) {
  calls.push_back("enableCrashReport(" + b(on) + ")");
  return true;
}
bool RecordingVny::onUserAction(const std::string& name, bool ok, int32_t elapse, int32_t size,
                                const fnd::Dictionary& p) {
  calls.push_back("onUserAction(" + name + "," + b(ok) + "," + std::to_string(elapse) + "," +
                  std::to_string(size) + ")");
  params.push_back(p);
  return true;
}
bool RecordingVny::onDirectUserAction(const std::string& name, bool ok, int32_t elapse, int32_t size,
                                      const fnd::Dictionary& p) {
  calls.push_back("onDirectUserAction(" + name + "," + b(ok) + "," + std::to_string(elapse) + "," +
                  std::to_string(size) + ")");
  params.push_back(p);
  return true;
}
void RecordingVny::onLogin(bool ok, int32_t elapse, int32_t size, const fnd::Dictionary& p) {
  calls.push_back("onLogin(" + b(ok) + "," + std::to_string(elapse) + "," + std::to_string(size) + ")");
  params.push_back(p);
}
void RecordingVny::setUserId(const std::string& id) { calls.push_back("setUserId(" + id + ")"); }
std::string RecordingVny::getSDKVersion() {
  calls.push_back("getSDKVersion()");
  return "2.0.1";
}

void RecordingQiv::setAutoExceptionCaught(bool on) {
  calls.push_back("setAutoExceptionCaught(" + b(on) + ")");
}
void RecordingQiv::setDebugEnable(bool on) { calls.push_back("setDebugEnable(" + b(on) + ")"); }
void RecordingQiv::setChannel(const std::string& channel) { calls.push_back("setChannel(" + channel + ")"); }
void RecordingQiv::setSendPeriodMinutes(unsigned minutes) {
  calls.push_back("setSendPeriodMinutes(" + std::to_string(minutes) + ")");
}
void RecordingQiv::setReportStrategy(int strategy) {
  calls.push_back("setReportStrategy(" + std::to_string(strategy) + ")");
}
void RecordingQiv::setStatEnable(bool on) { calls.push_back("setStatEnable(" + b(on) + ")"); }
void RecordingQiv::trackCustomEvent(const std::string& id, const std::vector<std::string>&) {
  calls.push_back("trackCustomEvent(" + id + ")");
}
void RecordingQiv::startWithAppkey(const std::string& key) {
  calls.push_back("startWithAppkey(" + key + ")");
}
bool RecordingQiv::startWithAppkeyCheckedSdkVersion(const std::string& key, const std::string& version) {
  calls.push_back("startWithAppkeyCheckedSdkVersion(" + key + "," + version + ")");
  return versionAccepted;
}
void RecordingQiv::trackCustomKeyValueEvent(const std::string& id, const fnd::Dictionary& p) {
  calls.push_back("trackCustomKeyValueEvent(" + id + ")");
  props.push_back(p);
}
void RecordingQiv::reportLumo(const std::string& account) { calls.push_back("reportLumo(" + account + ")"); }

void FakeAdapter::doAuth(uint32_t bits) { m_log->push_back(m_name + " doAuth " + std::to_string(bits)); }
void FakeAdapter::sendAppContent(int scene, const char* title, const char* desc, const char* url,
                                 const uint8_t*, int len) {
  m_log->push_back(m_name + " sendAppContent " + std::to_string(scene) + " " + text(title) + " " +
                   text(desc) + " " + text(url) + " " + std::to_string(len));
}
void FakeAdapter::sendAppContentMediaTagName(int scene, const char* title, const char*, const char*,
                                             const char* tag, const uint8_t*, int len) {
  m_log->push_back(m_name + " sendAppContentMediaTagName " + std::to_string(scene) + " " + text(title) + " " +
                   text(tag) + " " + std::to_string(len));
}
void FakeAdapter::sendPhotoContent(int scene, const char* tag, const uint8_t*, int len) {
  m_log->push_back(m_name + " sendPhotoContent " + std::to_string(scene) + " " + text(tag) + " " +
                   std::to_string(len));
}
bool FakeAdapter::doHandleOpenURL(const std::string& url) {
  m_log->push_back(m_name + " doHandleOpenURL " + url);
  return true;
}

void BelvoTest::SetUp() {
  StoreRoots::SetUp();
  zelframe::Settings::set("zel.keychain_file", zeltest::testFile("home/Library/Keychains/keychain.plist"));
  belvo::BVPlatform::resetForTesting();
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::DBHelper::resetForTesting();
  belvo::setVnyReporting(vny);
  lumo::setQivServices(qiv);
  writeInfo();
}

void BelvoTest::TearDown() {
  service.reset();
  peer.reset();
  belvo::BVPlatform::resetForTesting();
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Lumo, nullptr);
  belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Tavvi, nullptr);
  belvo::DBHelper::resetForTesting();
  belvo::setVnyReporting(nullptr);
  lumo::setQivServices(nullptr);
  belvo::setTavviLink(nullptr);
  belvo::setLumoShareApi(nullptr);
  for (const char* k :
       {"zel.keychain_file", "belvo.feedback_url", "belvo.request_timeout_s", "http.ca_file"}) {
    zelframe::Settings::unset(k);
  }
  StoreRoots::TearDown();
}

void BelvoTest::writeInfo(const fnd::Dictionary& changes) {
  fnd::Dictionary info;
  auto put = [&info](const char* k, const fnd::Value& v) { info.setObject(v, fnd::Value(k)); };
  put("CFBundleIdentifier", fnd::Value("com.example.varnok"));
  put("CFBundleVersion", fnd::Value("917"));
  put("LumoAppID", fnd::Value(kLumoAppId));
  put("LumoAppKey", fnd::Value(kLumoAppKey));
  put("TAVVIAppID", fnd::Value(kTavviAppId));
  put("TAVVIAppKey", fnd::Value(kTavviAppKey));
  put("Belvo_OfferId", fnd::Value(kOfferId));
  put("CHANNEL_KRELL", fnd::Value(kChannel));
  put("Belvo_URL", fnd::Value(peerBase.empty() ? std::string("https://127.0.0.1:9") : peerBase));
  fnd::Dictionary lumoType, tavviType;
  lumoType.setObject(fnd::Value(fnd::Array{fnd::Value(std::string("orvex") + kLumoAppId)}),
                     fnd::Value("CFBundleURLSchemes"));
  tavviType.setObject(fnd::Value(fnd::Array{fnd::Value(kTavviAppId)}), fnd::Value("CFBundleURLSchemes"));
  put("CFBundleURLTypes", fnd::Value(fnd::Array{fnd::Value(lumoType), fnd::Value(tavviType)}));
  for (const auto& e : changes) {
    if (e.second.isNull()) {
      info.removeObjectForKey(e.first);
    } else {
      info.setObject(e.second, e.first);
    }
  }
  ASSERT_TRUE(
      fnd::writePropertyListFile(res + "/Info.plist", fnd::Value(info), fnd::PropertyListFormat::Xml));
  fnd::NSBundle::mainBundle()->reload();
}

void BelvoTest::startPlatformPeer() {
  std::string error;
  peer = zeltest::startTrustedTlsPeer(zeltest::testFile("pki"), error);
  ASSERT_TRUE(peer) << error;
  zeltest::BelvoService::Options so;
  so.appKeys = {{kLumoAppId, kLumoAppKey}, {kTavviAppId, kTavviAppKey}};
  so.now = [this] { return static_cast<long long>(clock.now() / 1000); };
  service.reset(new zeltest::BelvoService(*peer, so));
  peerBase = peer->url("");
  writeInfo();
}

void BelvoTest::useFakeAdapters() {
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Lumo, [this] {
    return std::unique_ptr<belvo::BVInterfaceImpl>(new FakeAdapter("lumo", &adapterCalls));
  });
  belvo::BVInterfaceImpl::setAdapterFactory(belvo::ePlatform_Tavvi, [this] {
    return std::unique_ptr<belvo::BVInterfaceImpl>(new FakeAdapter("tavvi", &adapterCalls));
  });
}

belvo::loginRet_ BelvoTest::lumoLogin(const std::string& openId) const {
  belvo::loginRet_ r;
  r.flag = 0;
  r.platform = belvo::ePlatform_Lumo;
  r.open_id = openId;
  r.desc = "Lumo授权成功";
  r.token.push_back({belvo::eToken_Lumo_Access, "AT-" + openId, kStart + 7689600});
  r.token.push_back({belvo::eToken_Lumo_Pay, "PT-" + openId, kStart + 172800});
  return r;
}

belvo::loginRet_ BelvoTest::tavviLogin(const std::string& openId) const {
  belvo::loginRet_ r;
  r.flag = 0;
  r.platform = belvo::ePlatform_Tavvi;
  r.open_id = openId;
  r.user_id = "kept-nowhere";
  r.token.push_back({belvo::eToken_Tavvi_Access, "TAT-" + openId, kStart + 6600});
  r.token.push_back({belvo::eToken_Tavvi_Refresh, "TRT-" + openId, kStart + 2505600});
  return r;
}

void BelvoTest::restart() {
  belvo::BVPlatform::resetForTesting();
  belvo::BVInterfaceImpl::resetForTesting();
  belvo::DBHelper::resetForTesting();
  fnd::NSUserDefaults::standardUserDefaults()->reload();
}

std::string BelvoTest::databasePath() const { return fnd::documentsDirectory() + "/BelvoINFO.sqlite"; }

}  // namespace belvotest
