#include "client/Scene/Logo/LogoController.h"
#include "client/Protocol/Messages.h"

#include <arpa/inet.h>

#include <sstream>

#include "ZEL_Framework/framework/http/CHttpUrlTracker.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelResourceCopy.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Logo/upgrade/ResPackageInstaller.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Toast.h"
#include "client/Tickets/TicketsProtocol.h"
#include "client/Utils/GlobalDataUtil.h"
#include "client/Utils/UserDefault.h"

namespace zelframe {

const char* const kDirectoryUrlSetting = "startup.directory_url";
const char* const kDefaultDirectoryUrl = "http://dir.varnok.invalid/";
const char* const kFallbackServersSetting = "startup.fallback_servers";
const char* const kDefaultFallbackServers = "192.0.2.1,192.0.2.2,198.51.100.1,203.0.113.1";
const char* const kDnsTimeoutSetting = "startup.dns_timeout_s";
const char* const kZoneTimeoutSetting = "startup.zone_timeout_s";
const char* const kCfgTimeoutSetting = "startup.cfg_timeout_s";
const char* const kUpgradeHostsSetting = "startup.upgrade_hosts";

const char* const kNoNetworkText = "主公，当前没有网络连接，请检查手机网络设置。";
const char* const kNetworkCutText = "主公，网络好像被敌军切断了！要不再尝试一下？";
const char* const kDnsFailedText = "域名解析失败，连接默认服务器!";
const char* const kConnectServerText = "连接服务器";
const char* const kZoneListFailedText = "获取分区列表失败";
const char* const kCfgFileFailedText = "获取资源配置文件失败";
const char* const kCfgParseFailedText = "资源配置文件解析失败";
const char* const kStorageFailedText = "请检查下SD卡状态是否正常。如果SD卡状态正常，建议重启一下手机。";

namespace {

const char* const kLogoLogTag = "Startup";
const char* const kCopyReply = "Copy";
const float kToastHoldSeconds = 1.0f;
const float kServerToastHoldSeconds = 3.0f;
const int kDirectoryPortMax = 65535;

// A directory server on this machine needs no network beyond the loopback.
bool directoryOnLoopback() {
  const std::string url = Settings::get(kDirectoryUrlSetting, kDefaultDirectoryUrl);
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  if (url.compare(start, 5, "[::1]") == 0) return true;
  const std::string host = url.substr(start, url.find_first_of("/:", start) - start);
  in_addr a{};
  if (host == "localhost") return true;
  return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// Process-wide, as the start-up runs once per process.
bool g_isRequestComplete = false;
bool g_isLogoComplete = false;
LogoController* g_tempInstance = nullptr;
int g_reconnectCount = kZoneRetries;
int g_serverIndex = 0;

float timeoutSetting(const char* key) {
  std::string text = Settings::get(key);
  if (text.empty()) return kDefaultStartupTimeoutSeconds;
  double v = std::atof(text.c_str());
  return v > 0 ? float(v) : kDefaultStartupTimeoutSeconds;
}

uint16_t directoryPort() {
  int port = Settings::getInt(kServerPortSetting, kDefaultServerPort);
  return port > 0 && port <= kDirectoryPortMax ? uint16_t(port) : kDefaultServerPort;
}

std::string dotted(uint32_t a) {
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
         std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF);
}

// The error-info text of a code, or the caller's fallback; GBK.
std::string resultText(int code, const char* fallbackUtf8) {
  GameDBConfigProto::TErrorInfo* row = DBSearcher::sharedInstance()->searchError(code);
  if (row) return row->sErrorDesc;
  return screenkit::gbk(fallbackUtf8);
}

CommunicationMgr* comm() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  return sys ? sys->getCommunicationMgr() : nullptr;
}

std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

LogoController::LogoController() : KitListener(m_kit) {
  TicketsProtocol::getInstance()->getLoginInfo().loadTicketsInfo();
  m_kit.schedule(this, &LogoController::splashCallback, kLogoMinSeconds, 0, 0);
  m_kit.schedule(this, &LogoController::dnsSendCallback, kNetworkPollSeconds);
  if (ResPackageInstaller::interruptedInstall(zelGetFlashResRoot())) {
    // A swap of resources never ended: start again from the shipped ones.
    log(kLogoLogTag, "an update was interrupted: the resources are copied again");
    asynStart(nullptr);
    return;
  }
  log(kLogoLogTag, "logo shown; first-run resource copy asked");
  startResCopy(false);
}

LogoController::~LogoController() {
  if (m_urlTracker) m_urlTracker->setCancelled(true);
  if (g_tempInstance == this) g_tempInstance = nullptr;
}

void LogoController::endStartUp() { m_kit.releaseAll(); }

bool LogoController::isRequestComplete() { return g_isRequestComplete; }
bool LogoController::isLogoComplete() { return g_isLogoComplete; }
int LogoController::reconnectCount() { return g_reconnectCount; }
int LogoController::serverIndex() { return g_serverIndex; }

void LogoController::resetProcessState() {
  g_isRequestComplete = false;
  g_isLogoComplete = false;
  g_tempInstance = nullptr;
  g_reconnectCount = kZoneRetries;
  g_serverIndex = 0;
}

std::vector<uint32_t> LogoController::fallbackServers() {
  std::vector<uint32_t> out;
  std::stringstream list(Settings::get(kFallbackServersSetting, kDefaultFallbackServers));
  std::string item;
  while (std::getline(list, item, ',')) {
    uint32_t a = 0;
    size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
    if (b == std::string::npos) continue;
    item = item.substr(b, e - b + 1);
    if (CNetUtility::parseDottedIPv4(item.c_str(), a)) {
      out.push_back(a);
    } else {
      log(kLogoLogTag, "%s: not a dotted IPv4 address: %s", kFallbackServersSetting, item.c_str());
    }
  }
  // Four entries always: a short list repeats its first (or the default's).
  if (out.empty()) {
    uint32_t a = 0;
    CNetUtility::parseDottedIPv4("192.0.2.1", a);
    out.push_back(a);
  }
  while (out.size() < size_t(kFallbackServerCount)) out.push_back(out[0]);
  out.resize(kFallbackServerCount);
  return out;
}

std::string LogoController::directoryHost() {
  CHttpTransfer probe(Settings::get(kDirectoryUrlSetting, kDefaultDirectoryUrl).c_str());
  return probe.getHost();
}

bool LogoController::isUpgradeLinkAllowed(const std::string& url) {
  const std::string scheme = "https://";
  if (lowerCase(url.substr(0, scheme.size())) != scheme) return false;
  std::string rest = url.substr(scheme.size());
  size_t end = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, end);
  // A user part could make the allowed name a mere label before the real host.
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  std::string host = lowerCase(authority.substr(0, authority.find(':')));
  std::stringstream list(Settings::get(kUpgradeHostsSetting));
  std::string allowed;
  while (std::getline(list, allowed, ',')) {
    size_t b = allowed.find_first_not_of(" \t"), e = allowed.find_last_not_of(" \t");
    if (b == std::string::npos) continue;
    if (lowerCase(allowed.substr(b, e - b + 1)) == host) return true;
  }
  return false;
}

// ---- first-run copy and the version baseline

void LogoController::startResCopy(bool force) {
  g_tempInstance = this;
  if (g_isRequestComplete) return;
  char payload[2] = {1, char(force ? 1 : 0)};
  zelGeneralPlatformRequest(kResCopyRequest, payload, 2, &requestComplete_CallBack);
}

void requestComplete_CallBack(int code, const char* text, int length) {
  if (code != kResCopyRequest) return;
  bool copied = text && *text && length > 0 && std::string(text, size_t(length)) == kCopyReply;
  log(kLogoLogTag, "first-run resource copy: %s",
      text ? std::string(text, size_t(length > 0 ? length : 0)).c_str() : "?");
  // The copy has just replaced every earlier update.
  if (copied) ResUpgradeHelper::deleteResVersionFile();
  if (LogoController::initResVersion()) {
    g_isRequestComplete = true;
    if (g_tempInstance) {
      LogoController* c = g_tempInstance;
      g_tempInstance = nullptr;
      c->finish();
    }
    return;
  }
  log(kLogoLogTag, "the resource version record cannot be written");
  DialogUtil::showComfirmDialog(screenkit::gbk(kStorageFailedText).c_str(), g_tempInstance,
                                static_cast<SEL_DialogCallback>(&LogoController::writeErrorCallback));
}

bool LogoController::initResVersion() {
  ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
  if (info.version <= kResVersionFloor) {
    info.stamp = 0;
    info.version = kResVersionBaseline;
  }
  log(kLogoLogTag, "resource version %d", int(info.version));
  return ResUpgradeHelper::saveResVersionInfo(info);
}

bool LogoController::writeErrorCallback(ZelNode*, ZelNode*) {
  DialogUtil::requestExit();
  return true;
}

void LogoController::finish() {
  if (!m_cfgChecked || !g_isLogoComplete || !g_isRequestComplete || !m_listener) return;
  // Once: after an update the splash's end comes too, and a second login
  // start would stack a second login screen.
  if (m_finished) return;
  m_finished = true;
  log(kLogoLogTag, "start-up complete: to the login");
  m_listener->gotoNextScene();
}

void LogoController::splashCallback(float) {
  g_isLogoComplete = true;
  finish();
}

// ---- network check and host lookup

void LogoController::sendDnsRequest() {
  m_kit.schedule(this, &LogoController::dnsSendCallback, kNetworkPollSeconds);
}

void LogoController::dnsSendCallback(float) {
  if (!IsNetworkAvailable() && !directoryOnLoopback()) {
    m_kit.unschedule(this, &LogoController::dnsSendCallback);
    log(kLogoLogTag, "no network");
    if (m_listener) m_listener->onDnsTimeout(screenkit::gbk(kNoNetworkText));
    return;
  }
  if (!g_isRequestComplete) return;  // the lookup waits for the copy
  dnsParse();
  m_kit.unschedule(this, &LogoController::dnsSendCallback);
  m_kit.schedule(this, &LogoController::dnsTimeoutCallback, timeoutSetting(kDnsTimeoutSetting), 0, 0);
}

void LogoController::dnsParse() {
  if (CommunicationMgr* c = comm()) c->setServerPort(directoryPort());
  if (m_urlTracker) m_urlTracker->setCancelled(true);
  std::string url = Settings::get(kDirectoryUrlSetting, kDefaultDirectoryUrl);
  m_urlTracker = new CHttpUrlTracker(url.c_str());
  if (LumoGameSystem* sys = LumoGameSystem::getSystemInstance()) sys->addToRecycleList(m_urlTracker);
  log(kLogoLogTag, "looking up the directory server %s", m_urlTracker->getHost().c_str());
  m_urlTracker->start(this, static_cast<CHttpUrlTracker::Callback>(&LogoController::httpUrlTrackCallBack));
}

bool LogoController::httpUrlTrackCallBack(void* address) {
  if (!address) return false;
  uint32_t a = *static_cast<unsigned int*>(address);
  if (a == 0) {
    Toast::show(screenkit::gbk(kDnsFailedText), kToastHoldSeconds, 0);
    a = fallbackServers()[0];
    log(kLogoLogTag, "directory lookup failed: the default server %s", dotted(a).c_str());
  }
  if (CommunicationMgr* c = comm()) c->setServerAddress(a);
  m_kit.unschedule(this, &LogoController::dnsTimeoutCallback);
  // Replies are taken from the lookup on, not before (a second lookup holds nothing more).
  m_kit.onReply<msg::ConfigFile>(this, &LogoController::parseGetCfgFile);
  m_kit.onReply<msg::ZoneList>(this, &LogoController::parseGetZoneInfo);
  sendZoneRequest();
  return true;
}

void LogoController::dnsTimeoutCallback(float) {
  log(kLogoLogTag, "directory lookup timed out");
  if (m_listener) m_listener->onDnsTimeout(screenkit::gbk(kNetworkCutText));
}

// ---- zone list

void LogoController::sendZoneRequest() {
  LumoGameSystem* sys = LumoGameSystem::getSystemInstance();
  if (sys) {
    sys->closeSocketCommunicatorCenter(false);
    sys->startSocketCommunicatorCenter();
  }
  CommunicationMgr* c = comm();
  if (c)
    log(kLogoLogTag, "zone list asked of %s:%u", dotted(c->getServerAddress()).c_str(),
        unsigned(c->getServerPort()));
  sendGetZoneList();
  m_kit.schedule(this, &LogoController::zoneTimeoutCallback, timeoutSetting(kZoneTimeoutSetting), 0, 0);
}

void sendGetZoneList() {
  MsgEncoder e;
  e.encodeZoneListMsg(std::string());
  ScreenKit::send<msg::ZoneList>(e);
}

void LogoController::sendZoneRequestLater(float) { sendZoneRequest(); }

void LogoController::zoneTimeoutCallback(float) {
  if (g_reconnectCount >= 1) {
    --g_reconnectCount;
    log(kLogoLogTag, "zone list timed out: switching server, %d switches left", g_reconnectCount);
    switchServer();
    m_kit.schedule(this, &LogoController::sendZoneRequestLater, 0, 0, 0);
    return;
  }
  log(kLogoLogTag, "zone list timed out");
  if (m_listener) m_listener->onZoneTimeout(screenkit::gbk(kNetworkCutText));
}

void switchServer() {
  int index = g_serverIndex % kFallbackServerCount;
  if (index < 0) index = 0;
  uint32_t a = LogoController::fallbackServers()[size_t(index)];
  if (CommunicationMgr* c = comm()) c->setServerAddress(a);
  ++g_serverIndex;
  showIPInfo(a, screenkit::gbk(kConnectServerText));
}

void showIPInfo(unsigned address, const std::string& prefix) {
  Toast::show(prefix + dotted(address), kServerToastHoldSeconds, 0);
}

void LogoController::parseGetZoneInfo(const DirSvrClientProto::TGetZoneListRsp* reply) {
  m_kit.unschedule(this, &LogoController::zoneTimeoutCallback);
  if (!reply) return;
  if (reply->nReturn != 0) {
    // Offered again instead of leaving the player on the logo.
    log(kLogoLogTag, "zone list refused: result %d", int(reply->nReturn));
    if (m_listener) m_listener->onZoneTimeout(resultText(reply->nReturn, kZoneListFailedText));
    return;
  }
  log(kLogoLogTag, "zone list: %zu zones, %zu login zones", reply->vecGameZoneInfo.size(),
      reply->vecLoginZoneInfo.size());
  GlobalDataUtil::putZoneListData(reply);
  UserDefault::sharedInstance()->setStringForKey(kAnnouncementKey, reply->sAnnouncement);
  if (m_listener && reply->iNeedUpgrade == 1) {
    bool incremental = PackageUpgradeHelper::checkIncUpgrade(reply) == 1;
    log(kLogoLogTag, "the application must be upgraded (%s package)", incremental ? "incremental" : "full");
    std::string text = incremental ? reply->stIncPkgInfo.sUpgradeTip : reply->sUpgradeTip;
    m_listener->onPackageUpdate(text);
    return;
  }
  sendGetCfgFile();
  m_kit.schedule(this, &LogoController::cfgFileTimeoutCallback, timeoutSetting(kCfgTimeoutSetting), 0, 0);
}

// ---- resource configuration

void LogoController::sendGetCfgFile() {
  ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
  log(kLogoLogTag, "resource configuration asked for version %d", int(info.version));
  MsgEncoder e;
  e.encodeGetCfgFileReq(info.version);
  ScreenKit::send<msg::ConfigFile>(e);
}

void LogoController::cfgFileTimeoutCallback(float) {
  log(kLogoLogTag, "resource configuration timed out");
  if (m_listener) m_listener->onCfgFileTimeout(screenkit::gbk(kNetworkCutText));
}

void LogoController::parseGetCfgFile(const DirSvrClientProto::TGetCfgFileRsp* reply) {
  m_kit.unschedule(this, &LogoController::cfgFileTimeoutCallback);
  if (!reply) return;
  if (reply->nReturn == kCfgUpToDate) {
    log(kLogoLogTag, "resource configuration: resources up to date");
    m_cfgChecked = true;
    finish();
    return;
  }
  if (reply->nReturn != 0) {
    log(kLogoLogTag, "resource configuration refused: result %d", int(reply->nReturn));
    if (m_listener) m_listener->onCfgFileTimeout(resultText(reply->nReturn, kCfgFileFailedText));
    return;
  }
  if (reply->sCfgFile.empty()) {
    log(kLogoLogTag, "resource configuration: empty, nothing to update");
    m_cfgChecked = true;
    finish();
    return;
  }
  std::vector<char> text;
  ResUpgradeCfg cfg;
  // Partial text of a broken stream could parse into a wrong decision.
  int inflated = FileUtil::unCompress(reply->sCfgFile.data(), int(reply->sCfgFile.size()), text);
  // Only a text signed by a trusted key decides anything.
  int parsed = inflated == 1 ? ResUpgradeHelper::parseSignedCfgIni(text, &cfg) : -1;
  if (parsed != 0) {
    log(kLogoLogTag, "resource configuration does not %s (%d)", inflated == 1 ? "verify or parse" : "inflate",
        parsed);
    if (m_listener) m_listener->onCfgFileTimeout(screenkit::gbk(kCfgParseFailedText));
    return;
  }
  ResVersionInfo info = ResUpgradeHelper::readResVersionInfo();
  if (cfg.resPkgMaxVer > info.version && m_listener) {
    // The record takes the signed stamp; an old signed text comes back only
    // with a stamp not above the stored one.
    if (!cfg.hasStamp || cfg.stamp <= info.stamp) {
      log(kLogoLogTag, "resource configuration refused: stamp %s is not above the stored %u",
          cfg.hasStamp ? std::to_string(cfg.stamp).c_str() : "(none)", unsigned(info.stamp));
      if (m_listener) m_listener->onCfgFileTimeout(screenkit::gbk(kCfgParseFailedText));
      return;
    }
    if (uint32_t(reply->iParam1) != cfg.stamp)
      log(kLogoLogTag, "the reply's stamp %d differs from the signed %u: the signed one counts",
          int(reply->iParam1), unsigned(cfg.stamp));
    log(kLogoLogTag, "resource configuration: update from %d to %d", int(info.version),
        int(cfg.resPkgMaxVer));
    m_listener->onResUpdate(cfg, int(cfg.stamp));
    return;
  }
  log(kLogoLogTag, "resource configuration: version %d is current", int(info.version));
  m_cfgChecked = true;
  finish();
}

void LogoController::onResUpgradeFinised() {
  g_isLogoComplete = true;
  m_cfgChecked = true;
  finish();
}

void LogoController::asyncLoading(void*) {
  zelDeleteDirectory((zelGetFlashResRoot() + "/res").c_str());
  ResUpgradeHelper::deleteResVersionFile();
  // With it goes the mark of the interrupted swap.
  zelDeleteDirectory(ResPackageInstaller::downloadFolder(zelGetFlashResRoot()).c_str());
}

void LogoController::asyncLoadedNotify(void*) { startResCopy(true); }

}  // namespace zelframe
