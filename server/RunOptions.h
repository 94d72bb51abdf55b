// The local server program's flags (docs/local-server.md names them), read
// into one struct: a value follows its flag or is joined to it with `=`;
// a port is 0 (a free one) to 65535; a number must be one whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/ActivityConsumeService.h"
#include "server/GameTestServer.h"
#include "server/LoginService.h"
#include "server/SafeLoginService.h"

namespace zeltest {

struct RunOptions {
  RunOptions();

  // The game and directory server (its port 18800 unless told).
  GameTestServer::Options game;
  uint16_t httpPort = 0;
  uint16_t qivPort = 0;
  std::string qivKey;
  uint16_t vnyPort = 0;
  uint16_t friendsPort = 0;
  std::string vnySpeedHost;
  // The update packages the file server serves ("" none).
  std::string files;
  std::string fight;
  bool territoryEmpty = false;
  int shopError = 0;
  ActivityConsumeService::Phase activityPhase = ActivityConsumeService::kRunning;
  std::string playerFile;
  std::string portsFile;
  // Where the sessions the safe login gave out are kept ("" only in memory).
  std::string sessionsFile;
  SafeLoginService::Options safe;
  LoginService::Options login;
  // Whether a --zone has replaced the default zones yet.
  bool zonesGiven = false;
  // --help or -h: the usage on standard output, and nothing started.
  bool helpAsked = false;
};

// Reads the flags (argv without the program's name) over `out`'s defaults.
// False, with a reason that names the flag, for an unknown flag, a missing
// or bad value, or a word that is no flag.
bool parseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string* error);

// The usage text.
const char* runUsage();

}  // namespace zeltest
