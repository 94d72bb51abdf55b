// The local server as a program: the directory, update file and game
// servers on loopback until interrupted (docs/local-server.md names the flags).
#include <getopt.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/FileServer.h"
#include "server/GameTestServer.h"
#include "server/ClientSettingsStore.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"
#include "server/WorldFigures.h"
#include "server/FriendsService.h"
#include "server/SafeLoginService.h"
#include "server/QivReportService.h"
#include "server/VnyReportService.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
  std::fprintf(
      stderr,
      "usage: zel_localserver [--port N] [--http-port N] [--files DIR] [--verbose]\n"
      "         [--zone NAME[:STATE]]... [--login-zone ID]... [--announcement TEXT]\n"
      "         [--zone-result CODE] [--upgrade full|inc] [--upgrade-url URL] [--upgrade-prompt TEXT]\n"
      "         [--config uptodate|empty|ini|bad-ini|corrupt|error:CODE] [--config-stamp N]\n"
      "         [--res-version N] [--key KEY] [--dialog ID] [--login-return CODE] [--fight NAME]\n"
      "         [--shop-error CODE]\n"
      "         [--player FILE] [--sign-key FILE] [--res-update inc|full]\n"
      "         [--res-fault none|bad-crc|bad-hash|bad-sig|unsigned|close|stall]\n"
      "         [--safe-login-port N] [--account OPENID:TOKEN:UIN]... [--safe-login-result CODE]\n"
      "         [--app APPID:KEY]... [--qiv-port N] [--qiv-key KEY] [--vny-port N]\n"
      "         [--vny-speed-host HOST] [--friends-port N]\n"
      "         [--new-account] [--login-silent] [--key-lifetime SECONDS] [--ports-file FILE]\n"
      "         [--territory-empty] [--activity-phase running|before|ended|endless]\n");
  return 2;
}

bool parseConfigMode(const std::string& v, zeltest::DirectoryOptions& d) {
  using C = zeltest::DirectoryOptions::Config;
  if (v == "uptodate") {
    d.config = C::UpToDate;
  } else if (v == "empty") {
    d.config = C::Empty;
  } else if (v == "ini") {
    d.config = C::Ini;
  } else if (v == "bad-ini") {
    d.config = C::BadIni;
  } else if (v == "corrupt") {
    d.config = C::Corrupt;
  } else if (v.rfind("error:", 0) == 0) {
    d.config = C::Error;
    d.configResult = int16_t(std::atoi(v.c_str() + 6));
  } else {
    return false;
  }
  return true;
}

// The long options, each with the letter-free code getopt_long hands back.
enum Flag {
  kPort = 256,
  kHttpPort,
  kFiles,
  kVerbose,
  kZone,
  kLoginZone,
  kAnnouncement,
  kZoneResult,
  kUpgrade,
  kUpgradeUrl,
  kUpgradePrompt,
  kConfig,
  kConfigStamp,
  kResVersion,
  kKey,
  kDialog,
  kLoginReturn,
  kFight,
  kPlayer,
  kSignKey,
  kResUpdate,
  kResFault,
  kSafeLoginPort,
  kAccount,
  kSafeLoginResult,
  kApp,
  kQivPort,
  kQivKey,
  kVnyPort,
  kFriendsPort,
  kVnySpeedHost,
  kNewAccount,
  kLoginSilent,
  kTerritoryEmpty,
  kKeyLifetime,
  kPortsFile,
  kShopError,
  kActivityPhase,
};

const option kOptions[] = {
    {"port", required_argument, nullptr, kPort},
    {"http-port", required_argument, nullptr, kHttpPort},
    {"files", required_argument, nullptr, kFiles},
    {"verbose", no_argument, nullptr, kVerbose},
    {"zone", required_argument, nullptr, kZone},
    {"login-zone", required_argument, nullptr, kLoginZone},
    {"announcement", required_argument, nullptr, kAnnouncement},
    {"zone-result", required_argument, nullptr, kZoneResult},
    {"upgrade", required_argument, nullptr, kUpgrade},
    {"upgrade-url", required_argument, nullptr, kUpgradeUrl},
    {"upgrade-prompt", required_argument, nullptr, kUpgradePrompt},
    {"config", required_argument, nullptr, kConfig},
    {"config-stamp", required_argument, nullptr, kConfigStamp},
    {"res-version", required_argument, nullptr, kResVersion},
    {"key", required_argument, nullptr, kKey},
    {"dialog", required_argument, nullptr, kDialog},
    {"login-return", required_argument, nullptr, kLoginReturn},
    {"fight", required_argument, nullptr, kFight},
    {"player", required_argument, nullptr, kPlayer},
    {"sign-key", required_argument, nullptr, kSignKey},
    {"res-update", required_argument, nullptr, kResUpdate},
    {"res-fault", required_argument, nullptr, kResFault},
    {"safe-login-port", required_argument, nullptr, kSafeLoginPort},
    {"account", required_argument, nullptr, kAccount},
    {"safe-login-result", required_argument, nullptr, kSafeLoginResult},
    {"app", required_argument, nullptr, kApp},
    {"qiv-port", required_argument, nullptr, kQivPort},
    {"qiv-key", required_argument, nullptr, kQivKey},
    {"vny-port", required_argument, nullptr, kVnyPort},
    {"friends-port", required_argument, nullptr, kFriendsPort},
    {"vny-speed-host", required_argument, nullptr, kVnySpeedHost},
    {"new-account", no_argument, nullptr, kNewAccount},
    {"login-silent", no_argument, nullptr, kLoginSilent},
    {"territory-empty", no_argument, nullptr, kTerritoryEmpty},
    {"key-lifetime", required_argument, nullptr, kKeyLifetime},
    {"ports-file", required_argument, nullptr, kPortsFile},
    {"shop-error", required_argument, nullptr, kShopError},
    {"activity-phase", required_argument, nullptr, kActivityPhase},
    {nullptr, 0, nullptr, 0},
};

// A service of the run on a port of its own: started in order, stopped in
// the reverse order, and named in the lines of the ports it took.
struct PortService {
  const char* what;
  uint16_t wanted;
  std::function<bool()> start;
  std::function<void()> stop;
  std::function<std::string()> ports;
};

}  // namespace

int main(int argc, char** argv) {
  zeltest::GameTestServer::Options o;
  zeltest::DirectoryOptions& d = o.directory;
  o.port = 18800;
  uint16_t httpPort = 0;
  uint16_t qivPort = 0;
  std::string qivKey;
  uint16_t vnyPort = 0;
  uint16_t friendsPort = 0;
  std::string vnySpeedHost;
  // The demo update made at build time, unless told otherwise.
  std::string files = ZEL_UPDATE_DIR;
  d.update.signingKeyFile = std::string(ZEL_UPDATE_DIR) + "/dev-key.pem";
  bool zonesGiven = false;
  std::string fight;
  bool territoryEmpty = false;
  int shopError = 0;
  zeltest::ActivityService::Phase activityPhase = zeltest::ActivityService::kRunning;
  std::string playerFile;
  std::string portsFile;
  zeltest::SafeLoginService::Options safe;
  zeltest::LoginService::Options login;
  opterr = 0;  // the usage says it
  for (int flag; (flag = getopt_long(argc, argv, "", kOptions, nullptr)) != -1;) {
    const std::string v = optarg ? optarg : "";
    switch (flag) {
      case kVerbose: o.log = true; break;
      // The login's modes (server/LoginService.h).
      case kNewAccount: login.newAccount = true; break;
      case kLoginSilent: login.silent = true; break;
      case kTerritoryEmpty: territoryEmpty = true; break;
      case kKeyLifetime: login.keyLifetime = std::atoi(v.c_str()); break;
      case kPort: o.port = uint16_t(std::atoi(v.c_str())); break;
      case kHttpPort: httpPort = uint16_t(std::atoi(v.c_str())); break;
      case kQivPort: qivPort = uint16_t(std::atoi(v.c_str())); break;
      case kQivKey: qivKey = v; break;
      case kVnyPort: vnyPort = uint16_t(std::atoi(v.c_str())); break;
      case kFriendsPort: friendsPort = uint16_t(std::atoi(v.c_str())); break;
      case kVnySpeedHost: vnySpeedHost = v; break;
      case kFiles: files = v; break;
      case kKey: o.sessionKey = v; break;
      case kDialog: o.loginDialogId = int16_t(std::atoi(v.c_str())); break;
      case kFight: fight = v; break;
      case kShopError: shopError = std::atoi(v.c_str()); break;
      case kActivityPhase:
        if (!zeltest::ActivityService::phaseNamed(v, &activityPhase)) return usage();
        break;
      case kLoginReturn: o.loginReturn = std::atoi(v.c_str()); break;
      case kSafeLoginPort: safe.port = uint16_t(std::atoi(v.c_str())); break;
      case kSafeLoginResult: safe.result = std::atoi(v.c_str()); break;
      case kApp: {
        size_t colon = v.find(':');
        if (colon == std::string::npos) return usage();
        safe.appKeys[v.substr(0, colon)] = v.substr(colon + 1);
        break;
      }
      case kAccount: {
        size_t c1 = v.find(':'), c2 = v.rfind(':');
        if (c1 == std::string::npos || c2 == c1) return usage();
        safe.accounts.push_back({v.substr(0, c1), v.substr(c1 + 1, c2 - c1 - 1),
                                 uint32_t(std::strtoul(v.c_str() + c2 + 1, nullptr, 10))});
        break;
      }
      case kZone: {
        if (!zonesGiven) d.zones.clear();
        zonesGiven = true;
        zeltest::ZoneEntry z;
        size_t colon = v.rfind(':');
        z.name = colon == std::string::npos ? v : v.substr(0, colon);
        if (colon != std::string::npos) z.state = int16_t(std::atoi(v.c_str() + colon + 1));
        d.zones.push_back(z);
        break;
      }
      case kLoginZone: d.loginZones.push_back(int16_t(std::atoi(v.c_str()))); break;
      case kAnnouncement: d.announcement = v; break;
      case kZoneResult: d.zoneResult = int16_t(std::atoi(v.c_str())); break;
      case kUpgrade:
        if (v != "full" && v != "inc") return usage();
        d.upgrade = v == "full" ? zeltest::DirectoryOptions::Upgrade::Full
                                : zeltest::DirectoryOptions::Upgrade::Incremental;
        break;
      case kUpgradeUrl: d.upgradeUrl = v; break;
      case kUpgradePrompt: d.upgradePrompt = v; break;
      case kConfig:
        if (!parseConfigMode(v, d)) return usage();
        break;
      case kConfigStamp: d.configStamp = std::atoi(v.c_str()); break;
      case kResVersion: d.resMaxVersion = std::atoi(v.c_str()); break;
      case kPlayer: playerFile = v; break;
      case kPortsFile: portsFile = v; break;
      case kSignKey: d.update.signingKeyFile = v; break;
      case kResUpdate:
        if (v != "inc" && v != "full") return usage();
        d.update.incremental = v == "inc";
        break;
      case kResFault:
        if (!zeltest::parseUpdateFault(v, d.update.fault)) return usage();
        break;
      default: return usage();  // unknown, or a value missing
    }
  }
  if (optind < argc) return usage();
  // A request no service answers gets a bare default reply: the run's log
  // names each.
  o.logDefaults = true;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // The development account unless the flags name accounts.
  if (safe.accounts.empty()) safe.accounts.push_back({"DEV-OPENID-1", "DEV-TOKEN-1", 10001});
  safe.log = o.log;
  // The one player of the run (the login reply of --player, else the bare
  // default): the login is made from it, and every request that changes
  // the player changes it there.
  GameSvrClientProto::TUserLoginRsp reply;
  if (!playerFile.empty() && !zeltest::readLoginFile(playerFile, reply)) {
    std::fprintf(stderr, "zel_localserver: %s is no login reply\n", playerFile.c_str());
    return 1;
  }
  login.loginReturn = o.loginReturn;
  zeltest::FileServer fileServer(files, httpPort);
  fileServer.setLog(o.log);
  zeltest::AccountKeys accountKeys;
  zeltest::SafeLoginService safeLogin(safe, &accountKeys);
  zeltest::QivReportService qivReports(qivKey, qivPort);
  zeltest::VnyReportService vnyReports(vnyPort);
  vnyReports.setSpeedHost(vnySpeedHost);
  // The game services over the one player (server/RunServices.cpp lists them).
  zeltest::RunServices services(reply, login);
  if (territoryEmpty) services.territory().startEmpty();
  services.shop().setError(shopError);
  services.activities().setPhase(activityPhase);
  zeltest::FriendsService friends(services.world(), services.friends(), std::string(), friendsPort);
  // The gift codes are exchanged at the friends service.
  friends.setCommand(msg::GiftByCdKey::kId, [&services](const std::vector<char>& body, int* command,
                                                        std::vector<unsigned char>* answer) {
    return services.store().giftCode(body, services.world().player(), command, answer);
  });
  // Made once the file server names the packages' base.
  std::unique_ptr<zeltest::GameTestServer> server;
  std::unique_ptr<zeltest::ClientSettingsStore> settingsStore;
  std::string why;
  bool unknownFight = false;
  // The services on ports of their own, in the order they start: a new
  // one is a file and a line here.
  const PortService run[] = {
      {"files", httpPort,
       [&] {
         if (!fileServer.start()) return false;
         d.packageBaseUrl = fileServer.url();
         services.login().setActivityPageBase(fileServer.url());
         zeltest::applyUpdateFaults(fileServer, d);
         if (!files.empty()) {
           d.fullPackageFile = files + "/full.zip";
           d.incPackageFile = files + "/inc.zip";
         }
         return true;
       },
       [&] { fileServer.stop(); }, [&] { return "zel_localserver files on " + fileServer.url() + "\n"; }},
      {"safe login", safe.port, [&] { return safeLogin.start(); }, [&] { safeLogin.stop(); },
       [&] {
         return "zel_localserver safe login on " + safeLogin.url("") + "\n" +
                "zel_localserver safe login key pin " +
                zeltest::SafeLoginService::pinOf(zeltest::SafeLoginService::defaultPublicKeyFile()) + "\n";
       }},
      {"qiv reports", qivPort, [&] { return qivReports.start(); }, [&] { qivReports.stop(); },
       [&] { return "zel_localserver qiv reports on " + qivReports.url() + "\n"; }},
      {"vny reports", vnyPort, [&] { return vnyReports.start(); }, [&] { vnyReports.stop(); },
       [&] { return "zel_localserver vny reports on " + vnyReports.url() + "\n"; }},
      {"friends", friendsPort, [&] { return friends.start(); }, [&] { friends.stop(); },
       [&] { return "zel_localserver friends on " + friends.url() + "\n"; }},
      {"game", o.port,
       [&] {
         server.reset(new zeltest::GameTestServer(o));
         if (!services.install(*server, fight, &why)) {
           unknownFight = true;
           return false;
         }
         // The world's figures, logged each time a request changed them.
         server->onAnswered(
             [&services, shown = std::string()](const zeltest::GamePacket& request,
                                                const std::vector<zeltest::GamePacket>&) mutable {
               const std::string figures = zeltest::worldFigures(services);
               if (figures == shown) return;
               shown = figures;
               std::printf("zel_localserver world: after %d %s\n", request.msgId, figures.c_str());
               std::fflush(stdout);
             });
         // The players' client settings (the tutorial saves them), kept for the run.
         settingsStore.reset(new zeltest::ClientSettingsStore(*server));
         server->setAccountKeys(&accountKeys);
         if (server->start()) return true;
         for (const std::string& e : server->registrationErrors()) why += (why.empty() ? "" : "; ") + e;
         return false;
       },
       [&] {
         if (server) server->stop();
       },
       [&] { return "zel_localserver listening on 127.0.0.1:" + std::to_string(server->port()) + "\n"; }},
  };
  size_t started = 0;
  auto stopAll = [&] {
    while (started > 0) run[--started].stop();
  };
  std::string ports;
  for (const PortService& service : run) {
    if (!service.start()) {
      stopAll();
      if (!why.empty()) {
        std::fprintf(stderr, "zel_localserver: %s\n", why.c_str());
        return unknownFight ? usage() : 1;
      }
      std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u (%s)\n", unsigned(service.wanted),
                   service.what);
      return 1;
    }
    ++started;
  }
  for (const PortService& service : run) ports += service.ports();
  std::fputs(ports.c_str(), stdout);
  std::fflush(stdout);
  // The same lines in a file that appears whole, and only once every port
  // listens: a reader waiting for it never sees an earlier run's ports.
  if (!portsFile.empty()) {
    const std::string part = portsFile + ".part";
    std::ofstream(part) << ports;
    if (std::rename(part.c_str(), portsFile.c_str()) != 0) {
      std::fprintf(stderr, "zel_localserver: cannot write %s\n", portsFile.c_str());
      stopAll();
      return 1;
    }
  }
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  stopAll();
  return 0;
}
