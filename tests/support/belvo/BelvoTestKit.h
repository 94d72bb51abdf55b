// What the platform SDK's tests share: every store root in the test's own
// folder, a fake clock, an Info.plist of a test app, recorders in the
// analytics registration points, an observer that keeps what it hears, and
// fake adapters.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVPlatformDefine.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Value.h"
#include "support/stores/StoreRoots.h"
#include "lumo-openapi/QivServices.h"
#include "support/clock/FakeClock.h"
#include "support/sdkpeer/BelvoService.h"
#include "support/sdkpeer/SdkPeer.h"

namespace belvotest {

constexpr const char* kLumoAppId = "100200300";
constexpr const char* kLumoAppKey = "c1a5e5ecb4b3d7e1";
constexpr const char* kTavviAppId = "tv8a7e61";
constexpr const char* kTavviAppKey = "5b0c0ffee0ddf00d";
constexpr const char* kOfferId = "1450000123";
constexpr const char* kChannel = "10010";
// The fake clock's start, in seconds since 1970.
constexpr long long kStart = 1700000000;

// "name(argument,...)" per call.
class RecordingVny : public belvo::VnyReporting {
 public:
  std::vector<std::string> calls;
  bool enableAnalytics(const std::optional<std::string>& userId,
                       const std::optional<std::string>& gateway) override;
  bool enableCrashReport(bool on) override;
  bool onUserAction(const std::string& name, bool ok, int32_t elapse, int32_t size,
                    const fnd::Dictionary& params) override;
  bool onDirectUserAction(const std::string& name, bool ok, int32_t elapse, int32_t size,
                          const fnd::Dictionary& params) override;
  void onLogin(bool ok, int32_t elapse, int32_t size, const fnd::Dictionary& params) override;
  void setUserId(const std::string& id) override;
  std::string getSDKVersion() override;
  std::vector<fnd::Dictionary> params;  // of each user action and login, in order
};

class RecordingQiv : public lumo::QivServices {
 public:
  std::vector<std::string> calls;
  bool versionAccepted = true;
  void setAutoExceptionCaught(bool on) override;
  void setDebugEnable(bool on) override;
  void setChannel(const std::string& channel) override;
  void setSendPeriodMinutes(unsigned minutes) override;
  void setReportStrategy(int strategy) override;
  void setStatEnable(bool on) override;
  void trackCustomEvent(const std::string& id, const std::vector<std::string>& args) override;
  void startWithAppkey(const std::string& key) override;
  bool startWithAppkeyCheckedSdkVersion(const std::string& key, const std::string& version) override;
  void trackCustomKeyValueEvent(const std::string& id, const fnd::Dictionary& props) override;
  void reportLumo(const std::string& account) override;
  std::vector<fnd::Dictionary> props;
};

class RecordingObserver : public belvo::BVPlatformObserver {
 public:
  std::vector<belvo::loginRet_> logins;
  std::vector<belvo::ShareRet> shares;
  std::vector<belvo::WakeupRet> wakeups;
  void OnLoginNotify(belvo::loginRet_& r) override { logins.push_back(r); }
  void OnShareNotify(belvo::ShareRet& r) override { shares.push_back(r); }
  void OnWakeupNotify(belvo::WakeupRet& r) override { wakeups.push_back(r); }
};

// An adapter that writes down what it is asked.
class FakeAdapter : public belvo::BVInterfaceImpl {
 public:
  explicit FakeAdapter(std::string name, std::vector<std::string>* log)
      : m_name(std::move(name)), m_log(log) {}
  void doAuth(uint32_t bits) override;
  void sendAppContent(int scene, const char* title, const char* desc, const char* url, const uint8_t* img,
                      int len) override;
  void sendAppContentMediaTagName(int scene, const char* title, const char* desc, const char* url,
                                  const char* tag, const uint8_t* img, int len) override;
  void sendPhotoContent(int scene, const char* tag, const uint8_t* img, int len) override;
  bool doHandleOpenURL(const std::string& url) override;

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

class BelvoTest : public zeltest::StoreRoots {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The Info.plist of the test app, with the given changes (a null value
  // removes a key), and the bundle made to read it again.
  void writeInfo(const fnd::Dictionary& changes = fnd::Dictionary());
  // Fake adapters in both slots; their calls go to `adapterCalls`.
  void useFakeAdapters();
  // A Lumo login with an access and a pay token valid from now.
  belvo::loginRet_ lumoLogin(const std::string& openId = "OPENID-LUMO-1") const;
  belvo::loginRet_ tavviLogin(const std::string& openId = "oTv-1") const;
  // A TLS peer under the test CA serving the platform's service for both
  // app ids, written into the Info.plist as "Belvo_URL".
  void startPlatformPeer();
  // Ends the facade and the tables as the end of a run would.
  void restart();
  std::string databasePath() const;

  zeltest::FakeClock clock{static_cast<uint64_t>(kStart) * 1000};
  std::shared_ptr<RecordingVny> vny = std::make_shared<RecordingVny>();
  std::shared_ptr<RecordingQiv> qiv = std::make_shared<RecordingQiv>();
  RecordingObserver observer;
  std::vector<std::string> adapterCalls;
  std::string peerBase;  // the "Belvo_URL" written
  std::unique_ptr<zeltest::SdkPeer> peer;
  std::unique_ptr<zeltest::BelvoService> service;
};

std::string describe(const fnd::Dictionary& d);

// The process's user defaults, where the SDK keeps its records.
inline fnd::NSUserDefaults* defaults() { return fnd::NSUserDefaults::standardUserDefaults(); }

}  // namespace belvotest
