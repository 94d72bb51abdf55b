// The start-up between the first frame and the login: the first-run
// resource copy and the version baseline, at least two seconds of logo,
// the network check, the directory server found by its host name or its
// fallback addresses, the zone list and the resource configuration, and
// the choice between the upgrade prompt, a resource update and the login.
// It has no screen: every prompt and scene change goes to its listener.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "client/Protocol/ReplyRouter.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Logo/upgrade/ResUpgradeHelper.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CHttpUrlTracker;

// Settings of the start-up, with their defaults.
extern const char* const kDirectoryUrlSetting;     // "startup.directory_url"
extern const char* const kDefaultDirectoryUrl;     // "http://dir.varnok.invalid/"
extern const char* const kFallbackServersSetting;  // "startup.fallback_servers", four dotted IPv4
extern const char* const kDefaultFallbackServers;  // documentation addresses: no deployment
extern const char* const kDnsTimeoutSetting;       // "startup.dns_timeout_s", 10
extern const char* const kZoneTimeoutSetting;      // "startup.zone_timeout_s", 10
extern const char* const kCfgTimeoutSetting;       // "startup.cfg_timeout_s", 10
extern const char* const kUpgradeHostsSetting;     // "startup.upgrade_hosts", none by default

const float kLogoMinSeconds = 2.0f;
const float kNetworkPollSeconds = 0.5f;
const float kDefaultStartupTimeoutSeconds = 10.0f;
const int kZoneRetries = 4;
const int kFallbackServerCount = 4;
const int16_t kCfgUpToDate = 201;
const int kResCopyRequest = 1;

// The texts of the start-up (UTF-8 here; shown as GBK).
extern const char* const kNoNetworkText;
extern const char* const kNetworkCutText;
extern const char* const kDnsFailedText;
extern const char* const kConnectServerText;
extern const char* const kZoneListFailedText;
extern const char* const kCfgFileFailedText;
extern const char* const kCfgParseFailedText;
extern const char* const kStorageFailedText;

class LogoController : public ZelNode, public AsyncLoader, public KitListener {
 public:
  // How the controller reports; texts are GBK.
  class ControllerListener {
   public:
    virtual void gotoNextScene() = 0;
    virtual void onDnsTimeout(std::string text) = 0;
    virtual void onZoneTimeout(std::string text) = 0;
    virtual void onCfgFileTimeout(std::string text) = 0;
    virtual void onPackageUpdate(std::string& text) = 0;
    // `cfg` lives only during the call.
    virtual void onResUpdate(ResUpgradeCfg& cfg, int stamp) = 0;

   protected:
    ~ControllerListener() = default;
  };

  LogoController();
  ~LogoController() override;

  void setListener(ControllerListener* listener) { m_listener = listener; }
  ControllerListener* getListener() const { return m_listener; }

  void startResCopy(bool force);
  static bool initResVersion();
  bool writeErrorCallback(ZelNode* sender, ZelNode* dialog);
  void finish();
  void splashCallback(float dt);

  void sendDnsRequest();
  void dnsSendCallback(float dt);
  void dnsParse();
  bool httpUrlTrackCallBack(void* address);
  void dnsTimeoutCallback(float dt);

  void sendZoneRequest();
  void sendZoneRequestLater(float dt);
  void zoneTimeoutCallback(float dt);
  void parseGetZoneInfo(const DirSvrClientProto::TGetZoneListRsp* reply);

  void sendGetCfgFile();
  void cfgFileTimeoutCallback(float dt);
  void parseGetCfgFile(const DirSvrClientProto::TGetCfgFileRsp* reply);

  void onResUpgradeFinised();

  void asyncLoading(void* data) override;
  void asyncLoadedNotify(void* data) override;

  bool isCfgChecked() const { return m_cfgChecked; }
  CHttpUrlTracker* getUrlTracker() const { return m_urlTracker; }

  // The process-wide state of the start-up.
  static bool isRequestComplete();
  static bool isLogoComplete();
  static int reconnectCount();
  static int serverIndex();
  // Back to a fresh process (tests).
  static void resetProcessState();

  // The settings read where they are used.
  static std::vector<uint32_t> fallbackServers();
  static std::string directoryHost();
  // Whether the upgrade link may be opened: https to an allowed host.
  static bool isUpgradeLinkAllowed(const std::string& url);
  // The start-up is over: no timer or late reply reaches the controller.
  void endStartUp();

 private:
  ScreenKit m_kit;  // first: it goes last
  bool m_cfgChecked = false;
  bool m_finished = false;  // the login was started
  CHttpUrlTracker* m_urlTracker = nullptr;
  ControllerListener* m_listener = nullptr;

 private:
};

// The platform's answer to the first-run copy (request 1).
void requestComplete_CallBack(int code, const char* text, int length);
void switchServer();
void showIPInfo(unsigned address, const std::string& prefix);
void sendGetZoneList();

}  // namespace zelframe
