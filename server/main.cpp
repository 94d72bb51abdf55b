// The local server as a program: the directory, update file and game
// servers on loopback until interrupted (README.md names the flags).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/FileServer.h"
#include "server/GameTestServer.h"
#include "server/QivReportService.h"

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
      "         [--res-version N] [--key KEY] [--dialog ID] [--login-return CODE]\n"
      "         [--qiv-port N] [--qiv-key KEY]\n");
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
  std::string files;
  bool zonesGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    std::string v = hasValue ? argv[i + 1] : std::string();
    if (a == "--verbose") {
      o.log = true;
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
    } else if (a == "--files") {
      files = v;
    } else if (a == "--key") {
      o.sessionKey = v;
    } else if (a == "--dialog") {
      o.loginDialogId = int16_t(std::atoi(v.c_str()));
    } else if (a == "--login-return") {
      o.loginReturn = std::atoi(v.c_str());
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
    } else {
      return usage();
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  zeltest::FileServer fileServer(files, httpPort);
  fileServer.setLog(o.log);
  if (!fileServer.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(httpPort));
    return 1;
  }
  d.packageBaseUrl = fileServer.url();
  if (!files.empty()) {
    d.fullPackageFile = files + "/full.zip";
    d.incPackageFile = files + "/inc.zip";
  }
  zeltest::QivReportService qivReports(qivKey, qivPort);
  if (!qivReports.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(qivPort));
    return 1;
  }
  zeltest::GameTestServer server(o);
  if (!server.start()) {
    std::fprintf(stderr, "zel_localserver: cannot listen on 127.0.0.1:%u\n", unsigned(o.port));
    return 1;
  }
  std::printf("zel_localserver listening on 127.0.0.1:%u\n", unsigned(server.port()));
  std::printf("zel_localserver files on %s\n", fileServer.url().c_str());
  std::printf("zel_localserver qiv reports on %s\n", qivReports.url().c_str());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  qivReports.stop();
  fileServer.stop();
  return 0;
}
