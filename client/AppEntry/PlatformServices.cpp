#include "client/AppEntry/PlatformServices.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Utils/GameRandom.h"
#include "lumo-openapi/QivServices.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/eventrecord/AnaEventInstall.h"
#include "sources/interface/AnalyticsInterface.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"

namespace zelframe {

namespace {

class QivClientServices : public lumo::QivServices {
 public:
  void setAutoExceptionCaught(bool on) override { qiv::QIVConfig::getInstance()->setAutoExceptionCaught(on); }
  void setDebugEnable(bool on) override { qiv::QIVConfig::getInstance()->setDebugEnable(on); }
  void setChannel(const std::string& channel) override { qiv::QIVConfig::getInstance()->setChannel(channel); }
  void setSendPeriodMinutes(unsigned minutes) override {
    qiv::QIVConfig::getInstance()->setSendPeriodMinutes(minutes);
  }
  void setReportStrategy(int strategy) override {
    qiv::QIVConfig::getInstance()->setReportStrategy(strategy);
  }
  void setStatEnable(bool on) override { qiv::QIVConfig::getInstance()->setStatEnable(on); }
  void startWithAppkey(const std::string& appKey) override { qiv::QIV::startWithAppkey(appKey); }
  bool startWithAppkeyCheckedSdkVersion(const std::string& appKey, const std::string& sdkVersion) override {
    return qiv::QIV::startWithAppkeyCheckedSdkVersion(appKey, sdkVersion);
  }
  void trackCustomEvent(const std::string& eventId, const std::vector<std::string>& args) override {
    fnd::Array list;
    for (const std::string& a : args) list.push_back(fnd::Value(a));
    qiv::QIV::trackCustomEvent(eventId, list);
  }
  void trackCustomKeyValueEvent(const std::string& eventId, const fnd::Dictionary& props) override {
    qiv::QIV::trackCustomKeyValueEvent(eventId, props);
  }
  void reportLumo(const std::string& account) override { qiv::QIV::reportLumo(account); }
};

// The platform SDK's reports to VNY, handed to the reporting client.
class VnyClientReporting : public belvo::VnyReporting {
 public:
  bool enableAnalytics(const std::optional<std::string>& userId,
                       const std::optional<std::string>& gatewayIP) override {
    return vny::AnalyticsInterface::enableAnalytics(userId, gatewayIP);
  }
  bool enableCrashReport(bool on) override { return vny::AnalyticsInterface::enableCrashReport(on); }
  bool onUserAction(const std::string& name, bool isSucceed, int32_t elapse, int32_t size,
                    const fnd::Dictionary& params) override {
    return vny::AnalyticsInterface::onUserAction(name, isSucceed, elapse, size, params);
  }
  bool onDirectUserAction(const std::string& name, bool isSucceed, int32_t elapse, int32_t size,
                          const fnd::Dictionary& params) override {
    return vny::AnalyticsInterface::onDirectUserAction(name, isSucceed, elapse, size, params);
  }
  void onLogin(bool isSucceed, int32_t elapse, int32_t size, const fnd::Dictionary& params) override {
    vny::AnalyticsInterface::onLogin(isSucceed, elapse, size, params);
  }
  void setUserId(const std::string& userId) override { vny::AnalyticsInterface::setUserId(userId); }
  std::string getSDKVersion() override { return vny::AnalyticsInterface::getSDKVersion(); }
};

}  // namespace

std::shared_ptr<belvo::VnyReporting> makeVnyReporting() { return std::make_shared<VnyClientReporting>(); }

std::shared_ptr<lumo::QivServices> makeQivServices() { return std::make_shared<QivClientServices>(); }

void installPlatformServices(LumoGameSystem* game) {
  qiv::QIV::setRandomSource([] { return uint32_t(GameRandom::next()); });
  lumo::setQivServices(makeQivServices());
  belvo::setVnyReporting(makeVnyReporting());
  // The reporting client's crash module, before the platform SDK enables it.
  vny::installVnyCrash();
  vny::installAnaEventModule();
  vny::installSpeedModule();
  // The game's first call of the platform SDK, which starts its reporting.
  if (game) game->setStartAction([] { belvo::BVPlatform::GetInstance(); });
}

}  // namespace zelframe
