// The game test server as a program: plays the directory and the game
// server on loopback until interrupted.
//
//   zel_gameserver [--port N] [--key KEY] [--dialog ID] [--login-return CODE]
//                  [--zone NAME]... [--verbose]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/gameserver/GameTestServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
  std::fprintf(stderr,
               "usage: zel_gameserver [--port N] [--key KEY] [--dialog ID] [--login-return CODE]\n"
               "                      [--zone NAME]... [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zeltest::GameTestServer::Options o;
  o.port = 18800;
  bool zonesGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue) {
      o.port = uint16_t(std::atoi(argv[++i]));
    } else if (a == "--key" && hasValue) {
      o.sessionKey = argv[++i];
    } else if (a == "--dialog" && hasValue) {
      o.loginDialogId = int16_t(std::atoi(argv[++i]));
    } else if (a == "--login-return" && hasValue) {
      o.loginReturn = std::atoi(argv[++i]);
    } else if (a == "--zone" && hasValue) {
      if (!zonesGiven) o.zoneNames.clear();
      zonesGiven = true;
      o.zoneNames.push_back(argv[++i]);
    } else if (a == "--verbose") {
      o.log = true;
    } else {
      return usage();
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  zeltest::GameTestServer server(o);
  if (!server.start()) {
    std::fprintf(stderr, "zel_gameserver: cannot listen on 127.0.0.1:%u\n", unsigned(o.port));
    return 1;
  }
  std::printf("zel_gameserver listening on 127.0.0.1:%u\n", unsigned(server.port()));
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}
