// The directory server's part of the local server: the zone list (ZoneList)
// and the resource configuration (ConfigFile), each in one of the modes a run
// or a test asks for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/UpdateService.h"

namespace zeltest {

class GameTestServer;

struct ZoneEntry {
  std::string name;
  int16_t state = 0;
};

// Texts here are UTF-8; the replies carry them as wire text (WireText.h).
struct DirectoryOptions {
  // The zone list: the game zones with their states, the zones the account
  // played in (tag 0), the announcement and the result code.
  std::vector<ZoneEntry> zones = {{"zone one", 0}, {"zone two", 0}};
  std::vector<int16_t> loginZones;
  std::string announcement;
  int16_t zoneResult = 0;
  // An application upgrade: none, the whole package (tag 3 with the link
  // and prompt) or an incremental package made for game version 917.
  enum class Upgrade { None, Full, Incremental };
  Upgrade upgrade = Upgrade::None;
  std::string upgradeUrl = "https://127.0.0.1/varnok/upgrade";
  std::string upgradePrompt;

  // The resource configuration: up to date (201), no bytes, an INI naming
  // the packages, an INI that does not parse, bytes that do not inflate,
  // or a result code.
  enum class Config { UpToDate, Empty, Ini, BadIni, Corrupt, Error };
  Config config = Config::UpToDate;
  int16_t configResult = 1;  // the code of Config::Error
  int configStamp = 1;       // tag 1 of the reply
  int resMaxVersion = 10000458;
  // Where the packages are fetched: "http://127.0.0.1:<port>/" of the file
  // server; their CRC and size are read from these files when they exist.
  std::string packageBaseUrl = "http://127.0.0.1/";
  std::string fullPackageFile;
  std::string incPackageFile;
  // The signing key, the packages offered and a fault (server/UpdateService.h).
  UpdateOptions update;
};

// zlib's compress of the bytes.
std::vector<unsigned char> deflateBytes(const std::string& text);

// Installs the two replies on the server, replacing its defaults.
void installDirectory(GameTestServer& server, const DirectoryOptions& options);

}  // namespace zeltest
