// The local server as a program: the directory, update file and game
// servers on loopback until interrupted (docs/local-server.md names the flags).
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
#include "server/RunOptions.h"
#include "server/RunServices.h"
#include "server/WorldFigures.h"
#include "server/FriendService.h"
#include "server/SafeLoginService.h"
#include "server/QivReportService.h"
#include "server/VnyReportService.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
  std::fputs(zeltest::runUsage(), stderr);
  return 2;
}

// A service of the run on a port of its own: started in order, stopped in
// the reverse order, and named in the lines of the ports it took.
struct PortService {
  const char* what;
  uint16_t wanted;
  std::function<bool()> start;
  std::function<void()> stop;
  std::function<std::string()> ports;
};

// The world's figures, logged each time a request changed them.
void logFigureChanges(zeltest::GameTestServer& server, zeltest::RunServices& services) {
  server.onAnswered([&services, shown = std::string()](const zeltest::GamePacket& request,
                                                       const std::vector<zeltest::GamePacket>&) mutable {
    const std::string figures = zeltest::worldFigures(services);
    if (figures == shown) return;
    shown = figures;
    std::printf("zel_localserver world: after %d %s\n", request.msgId, figures.c_str());
    std::fflush(stdout);
  });
}

// The port lines in a file that appears whole, and only once every port
// listens: a reader waiting for it never sees an earlier run's ports.
bool writePortsFile(const std::string& path, const std::string& ports) {
  const std::string part = path + ".part";
  std::ofstream(part) << ports;
  return std::rename(part.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  zeltest::RunOptions opt;
  // The demo update made at build time, unless told otherwise.
  opt.files = ZEL_UPDATE_DIR;
  opt.game.directory.update.signingKeyFile = std::string(ZEL_UPDATE_DIR) + "/dev-key.pem";
  std::string bad;
  if (!zeltest::parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), opt, &bad)) {
    std::fprintf(stderr, "zel_localserver: %s\n", bad.c_str());
    return usage();
  }
  if (opt.helpAsked) {
    std::fputs(zeltest::runUsage(), stdout);
    return 0;
  }
  zeltest::GameTestServer::Options& o = opt.game;
  zeltest::DirectoryOptions& d = o.directory;
  zeltest::SafeLoginService::Options& safe = opt.safe;
  zeltest::LoginService::Options& login = opt.login;
  const std::string& files = opt.files;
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
  if (!opt.playerFile.empty() && !zeltest::readLoginFile(opt.playerFile, reply)) {
    std::fprintf(stderr, "zel_localserver: %s is no login reply\n", opt.playerFile.c_str());
    return 1;
  }
  login.loginReturn = o.loginReturn;
  zeltest::FileServer fileServer(files, opt.httpPort);
  fileServer.setLog(o.log);
  zeltest::AccountKeys accountKeys;
  // The sessions outlive the process there, so a server started again on
  // the same port still reads the clients logged in before.
  std::string unread;
  if (!opt.sessionsFile.empty() && !accountKeys.keepIn(opt.sessionsFile, &unread))
    std::fprintf(stderr, "zel_localserver: %s; starting without those sessions\n", unread.c_str());
  zeltest::SafeLoginService safeLogin(safe, &accountKeys);
  zeltest::QivReportService qivReports(opt.qivKey, opt.qivPort);
  zeltest::VnyReportService vnyReports(opt.vnyPort);
  vnyReports.setSpeedHost(opt.vnySpeedHost);
  // The game services over the one player (server/RunServiceList.h lists them).
  zeltest::RunServices services(reply, login);
  if (opt.territoryEmpty) services.territory().startEmpty();
  services.shop().setError(opt.shopError);
  services.activities().setPhase(opt.activityPhase);
  zeltest::FriendService friends(services.world(), services.friends(), std::string(), opt.friendsPort);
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
      {"files", opt.httpPort,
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
      {"qiv reports", opt.qivPort, [&] { return qivReports.start(); }, [&] { qivReports.stop(); },
       [&] { return "zel_localserver qiv reports on " + qivReports.url() + "\n"; }},
      {"vny reports", opt.vnyPort, [&] { return vnyReports.start(); }, [&] { vnyReports.stop(); },
       [&] { return "zel_localserver vny reports on " + vnyReports.url() + "\n"; }},
      {"friends", opt.friendsPort, [&] { return friends.start(); }, [&] { friends.stop(); },
       [&] { return "zel_localserver friends on " + friends.url() + "\n"; }},
      {"game", o.port,
       [&] {
         server.reset(new zeltest::GameTestServer(o));
         if (!services.install(*server, opt.fight, &why)) {
           unknownFight = true;
           return false;
         }
         logFigureChanges(*server, services);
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
  if (!opt.portsFile.empty() && !writePortsFile(opt.portsFile, ports)) {
    std::fprintf(stderr, "zel_localserver: cannot write %s\n", opt.portsFile.c_str());
    stopAll();
    return 1;
  }
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  stopAll();
  return 0;
}
