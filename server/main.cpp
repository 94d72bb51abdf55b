// The local server as a program: the directory, update file and game
// servers on loopback until interrupted (docs/local-server.md names the flags).
#include <csignal>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/FileServer.h"
#include "server/GameTestServer.h"
#include "server/ClientSettingsStore.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"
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
      "         [--player FILE] [--sign-key FILE] [--res-update inc|full]\n"
      "         [--res-fault none|bad-crc|bad-hash|bad-sig|unsigned|close|stall]\n"
      "         [--safe-login-port N] [--account OPENID:TOKEN:UIN]... [--safe-login-result CODE]\n"
      "         [--app APPID:KEY]... [--qiv-port N] [--qiv-key KEY] [--vny-port N]\n"
      "         [--vny-speed-host HOST]\n"
      "         [--new-account] [--login-silent] [--key-lifetime SECONDS] [--ports-file FILE]\n");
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

}  // namespace

int main(int argc, char** argv) {
  zeltest::GameTestServer::Options o;
  zeltest::DirectoryOptions& d = o.directory;
  o.port = 18800;
  uint16_t httpPort = 0;
  uint16_t qivPort = 0;
  std::string qivKey;
  uint16_t vnyPort = 0;
  std::string vnySpeedHost;
  // The demo update made at build time, unless told otherwise.
  std::string files = ZEL_UPDATE_DIR;
  d.update.signingKeyFile = std::string(ZEL_UPDATE_DIR) + "/dev-key.pem";
  bool zonesGiven = false;
  std::string fight;
  std::string playerFile;
  std::string portsFile;
  zeltest::SafeLoginService::Options safe;
  zeltest::LoginService::Options login;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    std::string v = hasValue ? argv[i + 1] : std::string();
    if (a == "--verbose") {
      o.log = true;
      continue;
    }
    // The login's modes (server/LoginService.h).
    if (a == "--new-account" || a == "--login-silent") {
      (a == "--new-account" ? login.newAccount : login.silent) = true;
      continue;
    }
    if (a == "--key-lifetime" && hasValue) {
      login.keyLifetime = std::atoi(v.c_str());
      ++i;
      continue;
    }
    if (!hasValue) return usage();
    ++i;
    if (a == "--port") {
      o.port = uint16_t(std::atoi(v.c_str()));
    } else if (a == "--http-port") {
      httpPort = uint16_t(std::atoi(v.c_str()));
    } else if (a == "--qiv-port") {
      qivPort = uint16_t(std::atoi(v.c_str()));
    } else if (a == "--qiv-key") {
      qivKey = v;
    } else if (a == "--vny-port") {
      vnyPort = uint16_t(std::atoi(v.c_str()));
    } else if (a == "--vny-speed-host") {
      vnySpeedHost = v;
    } else if (a == "--files") {
      files = v;
    } else if (a == "--key") {
      o.sessionKey = v;
    } else if (a == "--dialog") {
      o.loginDialogId = int16_t(std::atoi(v.c_str()));
    } else if (a == "--fight") {
      fight = v;
    } else if (a == "--login-return") {
      o.loginReturn = std::atoi(v.c_str());
    } else if (a == "--safe-login-port") {
      safe.port = uint16_t(std::atoi(v.c_str()));
    } else if (a == "--safe-login-result") {
      safe.result = std::atoi(v.c_str());
    } else if (a == "--app") {
      size_t colon = v.find(':');
      if (colon == std::string::npos) return usage();
      safe.appKeys[v.substr(0, colon)] = v.substr(colon + 1);
    } else if (a == "--account") {
      size_t c1 = v.find(':'), c2 = v.rfind(':');
      if (c1 == std::string::npos || c2 == c1) return usage();
      safe.accounts.push_back({v.substr(0, c1), v.substr(c1 + 1, c2 - c1 - 1),
                               uint32_t(std::strtoul(v.c_str() + c2 + 1, nullptr, 10))});
    } else if (a == "--zone") {
      if (!zonesGiven) d.zones.clear();
      zonesGiven = true;
      zeltest::ZoneEntry z;
      size_t colon = v.rfind(':');
      z.name = colon == std::string::npos ? v : v.substr(0, colon);
      if (colon != std::string::npos) z.state = int16_t(std::atoi(v.c_str() + colon + 1));
      d.zones.push_back(z);
    } else if (a == "--login-zone") {
      d.loginZones.push_back(int16_t(std::atoi(v.c_str())));
    } else if (a == "--announcement") {
      d.announcement = v;
    } else if (a == "--zone-result") {
      d.zoneResult = int16_t(std::atoi(v.c_str()));
    } else if (a == "--upgrade" && (v == "full" || v == "inc")) {
      d.upgrade = v == "full" ? zeltest::DirectoryOptions::Upgrade::Full
                              : zeltest::DirectoryOptions::Upgrade::Incremental;
    } else if (a == "--upgrade-url") {
      d.upgradeUrl = v;
    } else if (a == "--upgrade-prompt") {
      d.upgradePrompt = v;
    } else if (a == "--config" && parseConfigMode(v, d)) {
    } else if (a == "--config-stamp") {
      d.configStamp = std::atoi(v.c_str());
    } else if (a == "--res-version") {
      d.resMaxVersion = std::atoi(v.c_str());
    } else if (a == "--player") {
      playerFile = v;
    } else if (a == "--ports-file") {
      portsFile = v;
    } else if (a == "--sign-key") {
      d.update.signingKeyFile = v;
    } else if (a == "--res-update" && (v == "inc" || v == "full")) {
      d.update.incremental = v == "inc";
    } else if (a == "--res-fault" && zeltest::parseUpdateFault(v, d.update.fault)) {
    } else {
      return usage();
    }
  }
  // A request no service answers gets a bare default reply: the run's log
  // names each.
  o.logDefaults = true;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  zeltest::FileServer fileServer(files, httpPort);
  fileServer.setLog(o.log);
  if (!fileServer.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(httpPort));
    return 1;
  }
  d.packageBaseUrl = fileServer.url();
  zeltest::applyUpdateFaults(fileServer, d);
  if (!files.empty()) {
    d.fullPackageFile = files + "/full.zip";
    d.incPackageFile = files + "/inc.zip";
  }
  // The development account unless the flags name accounts.
  if (safe.accounts.empty()) safe.accounts.push_back({"DEV-OPENID-1", "DEV-TOKEN-1", 10001});
  safe.log = o.log;
  zeltest::AccountKeys accountKeys;
  zeltest::SafeLoginService safeLogin(safe, &accountKeys);
  if (!safeLogin.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(safe.port));
    return 1;
  }
  zeltest::QivReportService qivReports(qivKey, qivPort);
  if (!qivReports.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(qivPort));
    return 1;
  }
  zeltest::VnyReportService vnyReports(vnyPort);
  vnyReports.setSpeedHost(vnySpeedHost);
  if (!vnyReports.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(vnyPort));
    return 1;
  }
  // The one player of the run (the login reply of --player, else the bare
  // default): the login is made from it, and every request that changes
  // the player changes it there.
  GameSvrClientProto::TUserLoginRsp reply;
  if (!playerFile.empty() && !zeltest::readLoginFile(playerFile, reply)) {
    std::fprintf(stderr, "zel_localserver: %s is no login reply\n", playerFile.c_str());
    return 1;
  }
  login.loginReturn = o.loginReturn;
  zeltest::GameTestServer server(o);
  zeltest::RunServices services(reply, login);
  std::string why;
  if (!services.install(server, fight, &why)) {
    std::fprintf(stderr, "zel_localserver: %s\n", why.c_str());
    return usage();
  }
  // The players' client settings (the tutorial saves them), kept for the run.
  zeltest::ClientSettingsStore settingsStore(server);
  server.setAccountKeys(&accountKeys);
  if (!server.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(o.port));
    return 1;
  }
  const std::string ports =
      "zel_localserver listening on 127.0.0.1:" + std::to_string(server.port()) + "\n" +
      "zel_localserver files on " + fileServer.url() + "\n" + "zel_localserver safe login on " +
      safeLogin.url("") + "\n" + "zel_localserver safe login key pin " +
      zeltest::SafeLoginService::pinOf(zeltest::SafeLoginService::defaultPublicKeyFile()) + "\n" +
      "zel_localserver qiv reports on " + qivReports.url() + "\n" + "zel_localserver vny reports on " +
      vnyReports.url() + "\n";
  std::fputs(ports.c_str(), stdout);
  std::fflush(stdout);
  // The same lines in a file that appears whole, and only once every port
  // listens: a reader waiting for it never sees an earlier run's ports.
  if (!portsFile.empty()) {
    const std::string part = portsFile + ".part";
    std::ofstream(part) << ports;
    if (std::rename(part.c_str(), portsFile.c_str()) != 0) {
      std::fprintf(stderr, "zel_localserver: cannot write %s\n", portsFile.c_str());
      return 1;
    }
  }
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  safeLogin.stop();
  qivReports.stop();
  vnyReports.stop();
  fileServer.stop();
  return 0;
}
