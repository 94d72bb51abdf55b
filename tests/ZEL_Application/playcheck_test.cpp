// scripts/play-check over small fixtures of a play's file, the client's log
// and the local server's log: a run whose figures agree passes, and each
// kind of fault (a figure off what the play expects, the screen off the
// world, a dropped packet, an error line, a refused request) fails it,
// saying which.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fs/TestDir.h"

namespace {

std::string env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the checker on the three files; gives its exit code and what it said.
int runCheck(const std::string& dir, std::string* said) {
  const std::string out = dir + "/said.txt";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    const std::string script = env("ZEL_SOURCE_DIR") + "/scripts/play-check";
    const std::string play = dir + "/p.events", client = dir + "/client.log", server = dir + "/server.log";
    execlp("python3", "python3", script.c_str(), play.c_str(), client.c_str(), server.c_str(),
           (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  *said = readFile(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A client log line as the engine writes it.
std::string clientLine(const std::string& tagAndText) { return "[ZEL_12-29  5: 9:54] " + tagAndText + "\n"; }

const std::string kPlay =
    "# a play\nuntil: shop-bought\nframes: 900\nexpect: silver -2000\ncheck: orders\ncheck: "
    "item.*\nwait:15\n";
const std::string kLogin = "zel_localserver listening on 127.0.0.1:4000\n";

struct Case {
  const char* what;
  std::string play;
  std::string client;
  std::string server;
  int rc;
  const char* says;  // a line it prints
};

TEST(PlayCheck, HoldsTheScreenToTheWorldAndTheLogToNoFault) {
  if (env("ZEL_SOURCE_DIR").empty()) GTEST_SKIP() << "needs ZEL_SOURCE_DIR";
  const std::string before = clientLine("figures : main-screen silver=58000 orders=28 item.60001=2");
  const std::string worldStart = "zel_localserver world: after 18001 silver=58000 orders=28 item.60001=2\n";
  const std::vector<Case> cases = {
      {"all agree", kPlay,
       before + clientLine("milestone : shop-bought reached") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2 item.60002=1"),
       kLogin + worldStart +
           "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2 item.60002=1\n",
       0, "play-check: silver 58000 -> 56000 (-2000), as the world holds"},
      {"the world charged what the play does not expect", kPlay,
       before + clientLine("figures : end silver=57200 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=57200 orders=28 item.60001=2\n", 1,
       "play-check: silver: the screen showed 58000 at main-screen and 57200 at the end (-800, the play "
       "expects "
       "-2000); the world holds 57200 (charged -800)"},
      {"the screen is off the world", kPlay,
       before + clientLine("figures : end silver=56000 orders=36 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=27 item.60001=2\n", 1,
       "play-check: orders: the screen shows 36, the world holds 27"},
      {"the screen showed other figures than the world's at the login", kPlay,
       before + clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + "zel_localserver world: after 18001 silver=57000 orders=28 item.60001=2\n" +
           "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n",
       1, "held 57000 at the login"},
      {"an item the screen lacks", kPlay,
       before + clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart +
           "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2 item.60210=1\n",
       1, "play-check: item.*: the screen shows item.60210 0 (the world 1)"},
      {"a decoder drop", kPlay,
       before + clientLine("MsgDecoder : packet does not decipher; dropped") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n", 1,
       "play-check: a packet was dropped: MsgDecoder : packet does not decipher; dropped"},
      {"another dropped reply", kPlay,
       before + clientLine("Feed : feed reply dropped: broken body") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n", 1,
       "play-check: a packet was dropped: Feed : feed reply dropped: broken body"},
      {"an error line", kPlay,
       before + clientLine("ZCLOG : [LUA ERROR] attempt to index a nil value") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n", 1,
       "play-check: an error in the client's log: ZCLOG : [LUA ERROR] attempt to index a nil value"},
      {"a request the server refused", kPlay,
       before + clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver: request refused, TBuyShopGoodsReq: a field is missing\n" +
           "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n",
       1, "play-check: the local server: request refused, TBuyShopGoodsReq: a field is missing"},
      {"a seated hero other than the ticked one", "until: x\nframes: 9\nexpect: position.2 =1015\n",
       before + clientLine("figures : end silver=58000 position.2=1005"),
       kLogin + worldStart + "zel_localserver world: after 18065 silver=58000 position.2=1005\n", 1,
       "play-check: position.2: the play expects 1015; the screen shows 1005, the world holds 1005"},
      {"a figure counted from a later milestone",
       "until: x\nframes: 9\nexpect: honour -60 from territory-shown\n",
       before + clientLine("figures : territory-shown silver=58000 honour=100") +
           clientLine("figures : end silver=58000 honour=40"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=58000 honour=40\n", 0,
       "play-check: honour 100 -> 40 (-60), as the world holds"},
      {"a play that names no figure", "until: x\nframes: 9\nwait:15\n",
       before + clientLine("figures : end silver=58000"), kLogin + worldStart, 1,
       "names no figure to check (expect: or check: lines)"},
      {"no figures at the end", kPlay, before, kLogin + worldStart, 1,
       "play-check: the client logged no figures at the run's end"},
  };
  const std::string dir = zeltest::testDir();
  for (const Case& c : cases) {
    std::ofstream(dir + "/p.events") << c.play;
    std::ofstream(dir + "/client.log") << c.client;
    std::ofstream(dir + "/server.log") << c.server;
    std::string said;
    EXPECT_EQ(runCheck(dir, &said), c.rc) << c.what << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << "\n" << said;
  }
}

}  // namespace
