#include "server/RunOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>

namespace zeltest {

namespace {

// A whole number from `min` to `max`, or false. Only digits and a leading
// minus: strtoll would also take leading white space and a plus.
bool wholeNumber(const std::string& v, long long min, long long max, long long* out) {
  const size_t first = !v.empty() && v[0] == '-' ? 1 : 0;
  if (first >= v.size() || v[first] < '0' || v[first] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || n < min || n > max) return false;
  *out = n;
  return true;
}

// Reads one flag's value: false with the reason.
using FlagReader = std::function<bool(const std::string& value, RunOptions& o, std::string* why)>;

struct Flag {
  const char* name;
  bool takesValue;
  FlagReader read;
};

template <typename T>
bool numberInto(const std::string& v, T& into, std::string* why) {
  long long n = 0;
  if (!wholeNumber(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &n)) {
    *why = v + " is not a number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
    return false;
  }
  into = T(n);
  return true;
}

template <typename T>
FlagReader number(T RunOptions::*field) {
  return
      [field](const std::string& v, RunOptions& o, std::string* why) { return numberInto(v, o.*field, why); };
}

// 0 is a free port.
bool portInto(const std::string& v, uint16_t& into, std::string* why) {
  long long n = 0;
  if (!wholeNumber(v, 0, 65535, &n)) {
    *why = v + " is not a port (1 to 65535, or 0 for a free one)";
    return false;
  }
  into = uint16_t(n);
  return true;
}

bool oneOf(const std::string& v, std::initializer_list<const char*> words, std::string* why) {
  std::string list;
  for (const char* w : words) {
    if (v == w) return true;
    list += (list.empty() ? "" : ", ") + std::string(w);
  }
  *why = v + " is none of " + list;
  return false;
}

bool configMode(const std::string& v, DirectoryOptions& d, std::string* why) {
  using C = DirectoryOptions::Config;
  if (v.rfind("error:", 0) == 0) {
    if (!numberInto(v.substr(6), d.configResult, why)) return false;
    d.config = C::Error;
    return true;
  }
  if (!oneOf(v, {"uptodate", "empty", "ini", "bad-ini", "corrupt", "error:CODE"}, why)) return false;
  d.config = v == "uptodate"  ? C::UpToDate
             : v == "empty"   ? C::Empty
             : v == "ini"     ? C::Ini
             : v == "bad-ini" ? C::BadIni
                              : C::Corrupt;
  return true;
}

const std::vector<Flag>& flags() {
  using O = RunOptions;
  static const std::vector<Flag> kFlags = {
      {"port", true, [](const std::string& v, O& o, std::string* w) { return portInto(v, o.game.port, w); }},
      {"http-port", true,
       [](const std::string& v, O& o, std::string* w) { return portInto(v, o.httpPort, w); }},
      {"qiv-port", true,
       [](const std::string& v, O& o, std::string* w) { return portInto(v, o.qivPort, w); }},
      {"vny-port", true,
       [](const std::string& v, O& o, std::string* w) { return portInto(v, o.vnyPort, w); }},
      {"friends-port", true,
       [](const std::string& v, O& o, std::string* w) { return portInto(v, o.friendsPort, w); }},
      {"safe-login-port", true,
       [](const std::string& v, O& o, std::string* w) { return portInto(v, o.safe.port, w); }},
      {"files", true, [](const std::string& v, O& o, std::string*) { return o.files = v, true; }},
      {"verbose", false, [](const std::string&, O& o, std::string*) { return o.game.log = true, true; }},
      {"zone", true,
       [](const std::string& v, O& o, std::string* w) {
         // The first zone given replaces the default list.
         ZoneEntry z;
         const size_t colon = v.rfind(':');
         z.name = colon == std::string::npos ? v : v.substr(0, colon);
         if (colon != std::string::npos && !numberInto(v.substr(colon + 1), z.state, w)) return false;
         if (!o.zonesGiven) o.game.directory.zones.clear();
         o.zonesGiven = true;
         o.game.directory.zones.push_back(z);
         return true;
       }},
      {"login-zone", true,
       [](const std::string& v, O& o, std::string* w) {
         int16_t zone = 0;
         if (!numberInto(v, zone, w)) return false;
         o.game.directory.loginZones.push_back(zone);
         return true;
       }},
      {"announcement", true,
       [](const std::string& v, O& o, std::string*) { return o.game.directory.announcement = v, true; }},
      {"zone-result", true,
       [](const std::string& v, O& o, std::string* w) {
         return numberInto(v, o.game.directory.zoneResult, w);
       }},
      {"upgrade", true,
       [](const std::string& v, O& o, std::string* w) {
         if (!oneOf(v, {"full", "inc"}, w)) return false;
         o.game.directory.upgrade =
             v == "full" ? DirectoryOptions::Upgrade::Full : DirectoryOptions::Upgrade::Incremental;
         return true;
       }},
      {"upgrade-url", true,
       [](const std::string& v, O& o, std::string*) { return o.game.directory.upgradeUrl = v, true; }},
      {"upgrade-prompt", true,
       [](const std::string& v, O& o, std::string*) { return o.game.directory.upgradePrompt = v, true; }},
      {"config", true,
       [](const std::string& v, O& o, std::string* w) { return configMode(v, o.game.directory, w); }},
      {"config-stamp", true,
       [](const std::string& v, O& o, std::string* w) {
         return numberInto(v, o.game.directory.configStamp, w);
       }},
      {"res-version", true,
       [](const std::string& v, O& o, std::string* w) {
         return numberInto(v, o.game.directory.resMaxVersion, w);
       }},
      {"key", true, [](const std::string& v, O& o, std::string*) { return o.game.sessionKey = v, true; }},
      {"dialog", true,
       [](const std::string& v, O& o, std::string* w) { return numberInto(v, o.game.loginDialogId, w); }},
      {"login-return", true,
       [](const std::string& v, O& o, std::string* w) { return numberInto(v, o.game.loginReturn, w); }},
      {"fight", true, [](const std::string& v, O& o, std::string*) { return o.fight = v, true; }},
      {"shop-error", true, number(&O::shopError)},
      {"activity-phase", true,
       [](const std::string& v, O& o, std::string* w) {
         if (ActivityConsumeService::phaseNamed(v, &o.activityPhase)) return true;
         return oneOf(v, {"running", "before", "ended", "endless"}, w);
       }},
      {"player", true, [](const std::string& v, O& o, std::string*) { return o.playerFile = v, true; }},
      {"ports-file", true, [](const std::string& v, O& o, std::string*) { return o.portsFile = v, true; }},
      {"sessions", true, [](const std::string& v, O& o, std::string*) { return o.sessionsFile = v, true; }},
      {"sign-key", true,
       [](const std::string& v, O& o, std::string*) {
         return o.game.directory.update.signingKeyFile = v, true;
       }},
      {"res-update", true,
       [](const std::string& v, O& o, std::string* w) {
         if (!oneOf(v, {"inc", "full"}, w)) return false;
         o.game.directory.update.incremental = v == "inc";
         return true;
       }},
      {"res-fault", true,
       [](const std::string& v, O& o, std::string* w) {
         if (parseUpdateFault(v, o.game.directory.update.fault)) return true;
         return oneOf(v, {"none", "bad-crc", "bad-hash", "bad-sig", "unsigned", "close", "stall"}, w);
       }},
      {"account", true,
       [](const std::string& v, O& o, std::string* w) {
         const size_t c1 = v.find(':'), c2 = v.rfind(':');
         if (c1 == std::string::npos || c2 == c1) {
           *w = v + " is not OPENID:TOKEN:UIN";
           return false;
         }
         uint32_t uin = 0;
         if (!numberInto(v.substr(c2 + 1), uin, w)) return false;
         o.safe.accounts.push_back({v.substr(0, c1), v.substr(c1 + 1, c2 - c1 - 1), uin});
         return true;
       }},
      {"safe-login-result", true,
       [](const std::string& v, O& o, std::string* w) { return numberInto(v, o.safe.result, w); }},
      {"app", true,
       [](const std::string& v, O& o, std::string* w) {
         const size_t colon = v.find(':');
         if (colon == std::string::npos) {
           *w = v + " is not APPID:KEY";
           return false;
         }
         o.safe.appKeys[v.substr(0, colon)] = v.substr(colon + 1);
         return true;
       }},
      {"qiv-key", true, [](const std::string& v, O& o, std::string*) { return o.qivKey = v, true; }},
      {"vny-speed-host", true,
       [](const std::string& v, O& o, std::string*) { return o.vnySpeedHost = v, true; }},
      {"help", false, [](const std::string&, O& o, std::string*) { return o.helpAsked = true, true; }},
      {"new-account", false,
       [](const std::string&, O& o, std::string*) { return o.login.newAccount = true, true; }},
      {"login-silent", false,
       [](const std::string&, O& o, std::string*) { return o.login.silent = true, true; }},
      {"territory-empty", false,
       [](const std::string&, O& o, std::string*) { return o.territoryEmpty = true, true; }},
      {"key-lifetime", true,
       [](const std::string& v, O& o, std::string* w) { return numberInto(v, o.login.keyLifetime, w); }},
  };
  return kFlags;
}

}  // namespace

RunOptions::RunOptions() { game.port = 18800; }

bool parseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string* error) {
  std::string why;
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "-h") {
      out.helpAsked = true;
      continue;
    }
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) return fail(word + " is no flag");
    const size_t eq = word.find('=');
    const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const Flag* flag = nullptr;
    for (const Flag& f : flags())
      if (name == f.name) flag = &f;
    if (!flag) return fail("unknown flag --" + name);
    std::string value;
    if (eq != std::string::npos) {
      if (!flag->takesValue) return fail("--" + name + " takes no value");
      value = word.substr(eq + 1);
    } else if (flag->takesValue) {
      if (i + 1 == args.size()) return fail("--" + name + " needs a value");
      value = args[++i];
    }
    if (!flag->read(value, out, &why)) return fail("--" + name + ": " + why);
  }
  return true;
}

const char* runUsage() {
  return "usage: zel_localserver [--help] [--port N] [--http-port N] [--files DIR] [--verbose]\n"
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
         "         [--territory-empty] [--activity-phase running|before|ended|endless]\n"
         "         [--sessions FILE]\n";
}

}  // namespace zeltest
