// The program's flags: each reaches its option, ports are checked, and a
// bad list is refused with a reason that names the flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/RunOptions.h"

namespace zeltest {
namespace {

struct Good {
  std::vector<std::string> args;
  std::function<bool(const RunOptions&)> holds;
  const char* what;
};

TEST(RunOptions, GoodListsReachTheirOptions) {
  const Good cases[] = {
      {{}, [](const RunOptions& o) { return o.game.port == 18800 && o.httpPort == 0; }, "the defaults"},
      {{"--port", "0", "--http-port", "65535"},
       [](const RunOptions& o) { return o.game.port == 0 && o.httpPort == 65535; },
       "a free port and the highest"},
      {{"--port=1", "--qiv-port=4000", "--vny-port", "4001", "--friends-port", "4002", "--safe-login-port",
        "4003"},
       [](const RunOptions& o) {
         return o.game.port == 1 && o.qivPort == 4000 && o.vnyPort == 4001 && o.friendsPort == 4002 &&
                o.safe.port == 4003;
       },
       "every port, joined and apart"},
      {{"--zone", "青龙区", "--zone", "白虎区:2", "--login-zone", "2"},
       [](const RunOptions& o) {
         const auto& z = o.game.directory.zones;
         return z.size() == 2 && z[0].name == "青龙区" && z[0].state == 0 && z[1].name == "白虎区" &&
                z[1].state == 2 && o.game.directory.loginZones == std::vector<int16_t>{2};
       },
       "zones replace the default list"},
      {{"--config", "error:-7", "--res-update", "full", "--res-fault", "bad-hash"},
       [](const RunOptions& o) {
         const DirectoryOptions& d = o.game.directory;
         return d.config == DirectoryOptions::Config::Error && d.configResult == -7 &&
                !d.update.incremental && d.update.fault == UpdateOptions::Fault::BadHash;
       },
       "the update's modes"},
      {{"--account", "OPEN:TOK:10001", "--app", "1:k", "--new-account", "--login-silent", "--key-lifetime",
        "30"},
       [](const RunOptions& o) {
         return o.safe.accounts.size() == 1 && o.safe.accounts[0].uin == 10001u &&
                o.safe.appKeys.at("1") == "k" && o.login.newAccount && o.login.silent &&
                o.login.keyLifetime == 30;
       },
       "accounts and the login's modes"},
      {{"--fight", "melee-lost", "--territory-empty", "--shop-error", "5", "--activity-phase", "ended",
        "--verbose"},
       [](const RunOptions& o) {
         return o.fight == "melee-lost" && o.territoryEmpty && o.shopError == 5 &&
                o.activityPhase == ActivityConsumeService::kEnded && o.game.log;
       },
       "the game's modes"},
      {{"--help"}, [](const RunOptions& o) { return o.helpAsked; }, "the usage asked for"},
      {{"--port", "5", "-h"},
       [](const RunOptions& o) { return o.helpAsked && o.game.port == 5; },
       "the usage asked for in short"},
      {{"--port", "-0"},
       [](const RunOptions& o) { return o.game.port == 0 && !o.helpAsked; },
       "minus nought is nought"},
      {{"--sessions", "out/localserver.sessions"},
       [](const RunOptions& o) { return o.sessionsFile == "out/localserver.sessions"; },
       "where the sessions are kept"},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions o;
    std::string why;
    ASSERT_TRUE(parseRunOptions(c.args, o, &why)) << c.what << ": " << why;
    EXPECT_TRUE(c.holds(o)) << c.what;
  }
}

struct Bad {
  std::vector<std::string> args;
  const char* error;
};

TEST(RunOptions, BadListsAreRefusedNamingTheFlag) {
  const Bad cases[] = {
      {{"--port", "65536"}, "--port: 65536 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--http-port", "-1"}, "--http-port: -1 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--qiv-port", "99999999999999999999"},
       "--qiv-port: 99999999999999999999 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--port", "80x"}, "--port: 80x is not a port (1 to 65535, or 0 for a free one)"},
      {{"--vny-port", ""}, "--vny-port:  is not a port (1 to 65535, or 0 for a free one)"},
      {{"--friends-port", " 80"}, "--friends-port:  80 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--port", "\t5"}, "--port: \t5 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--port=\n5"}, "--port: \n5 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--port", "+5"}, "--port: +5 is not a port (1 to 65535, or 0 for a free one)"},
      {{"--dialog", "-"}, "--dialog: - is not a number from -32768 to 32767"},
      {{"--dialog", "- 7"}, "--dialog: - 7 is not a number from -32768 to 32767"},
      {{"--help=1"}, "--help takes no value"},
      {{"--dialog", "40000"}, "--dialog: 40000 is not a number from -32768 to 32767"},
      {{"--shop-error", "five"}, "--shop-error: five is not a number from -2147483648 to 2147483647"},
      {{"--zone", "东:x"}, "--zone: x is not a number from -32768 to 32767"},
      {{"--account", "OPEN:TOK:-1"}, "--account: -1 is not a number from 0 to 4294967295"},
      {{"--account", "OPEN"}, "--account: OPEN is not OPENID:TOKEN:UIN"},
      {{"--upgrade", "half"}, "--upgrade: half is none of full, inc"},
      {{"--port"}, "--port needs a value"},
      {{"--fight", "basic", "--ports-file"}, "--ports-file needs a value"},
      {{"--sessions"}, "--sessions needs a value"},
      {{"--verbose=1"}, "--verbose takes no value"},
      {{"--bogus"}, "unknown flag --bogus"},
      {{"--po", "1"}, "unknown flag --po"},
      {{"port"}, "port is no flag"},
      {{"--port", "1", "extra"}, "extra is no flag"},
  };
  for (const Bad& c : cases) {
    RunOptions o;
    std::string why;
    EXPECT_FALSE(parseRunOptions(c.args, o, &why)) << c.error;
    EXPECT_EQ(why, c.error);
  }
}

}  // namespace
}  // namespace zeltest
