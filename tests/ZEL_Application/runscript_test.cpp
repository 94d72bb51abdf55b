// Runs scripts/run headless against the local server, over the test build
// (ZEL_RUN_BUILD), each run in a folder of its own (ZEL_RUN_OUT): every mode
// and every play must reach its end point and say so, and a play's checker
// (scripts/play-check) must catch each kind of fault.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct ScriptRun {
  std::vector<std::string> flags;
  std::string out;  // ZEL_RUN_OUT
  pid_t pid = -1;
  int rc = -1;       // -1: killed at the bound
  std::string said;  // stdout and stderr
  std::string log() const { return readFile(out + "/client.log"); }
};

void start(ScriptRun& r, bool withBuild) {
  mkdir(r.out.c_str(), 0700);
  r.pid = fork();
  if (r.pid != 0) return;
  setpgid(0, 0);  // the run and its server go together at the bound
  if (chdir(env("ZEL_SOURCE_DIR").c_str()) != 0) _exit(127);
  if (withBuild) setenv("ZEL_RUN_BUILD", env("ZEL_BUILD_DIR").c_str(), 1);
  setenv("ZEL_RUN_OUT", r.out.c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  int fd = open((r.out + "/said.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  dup2(fd, 2);
  std::vector<char*> argv;
  std::string bash = "bash", script = "scripts/run";
  argv.push_back(&bash[0]);
  argv.push_back(&script[0]);
  for (auto& f : r.flags) argv.push_back(&f[0]);
  argv.push_back(nullptr);
  execvp("bash", argv.data());
  _exit(127);
}

// Runs them all, `parallel` at a time, each within `seconds`.
void runAll(std::vector<ScriptRun>& runs, size_t parallel, int seconds, bool withBuild = true) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> deadline(runs.size());
  size_t next = 0, running = 0, done = 0;
  while (done < runs.size()) {
    while (running < parallel && next < runs.size()) {
      start(runs[next], withBuild);
      deadline[next] = Clock::now() + std::chrono::seconds(seconds);
      ++next;
      ++running;
    }
    for (size_t i = 0; i < next; ++i) {
      ScriptRun& r = runs[i];
      if (r.pid <= 0) continue;
      int status = 0;
      if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
        r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      } else if (Clock::now() > deadline[i]) {
        kill(-r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        r.rc = -1;
      } else {
        continue;
      }
      r.pid = 0;
      r.said = readFile(r.out + "/said.txt");
      --running;
      ++done;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    if (env("ZEL_SOURCE_DIR").empty() || env("ZEL_BUILD_DIR").empty())
      GTEST_SKIP() << "needs ZEL_SOURCE_DIR and ZEL_BUILD_DIR";
    dir_ = zeltest::testDir();
  }
  bool built() const {
    const std::string b = env("ZEL_BUILD_DIR");
    return exists(b + "/ZEL_Application/main/linux/zelclient") && exists(b + "/server/zel_localserver") &&
           exists(b + "/demores/bundle") && exists(b + "/update/dev-key.pub.pem");
  }
  std::string dir_;
};

// The flags' lines, "  --name VALUE   help", from --help.
std::vector<std::string> flagNames(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, 4, "  --") == 0) names.push_back(line.substr(2, line.find(' ', 2) - 2));
  return names;
}

TEST_F(RunScript, HelpListsEveryFlagOnceAndAnUnknownFlagIsRefusedWithTheList) {
  std::vector<ScriptRun> runs(4);
  runs[0].flags = {"--help"};
  runs[1].flags = {"--headless", "--bogus"};
  runs[2].flags = {"--play", "../etc"};
  runs[3].flags = {"--play", "nosuch"};
  for (size_t i = 0; i < runs.size(); ++i) runs[i].out = dir_ + "/" + std::to_string(i);
  // Nothing is built before the flags are read.
  runAll(runs, 3, 60, false);
  ASSERT_EQ(runs[0].rc, 0) << runs[0].said;
  const std::vector<std::string> names = flagNames(runs[0].said);
  for (const char* f :
       {"--help",   "--play",        "--heroes",       "--equipment", "--skills",   "--formation",
        "--fight",  "--new-account", "--login-return", "--update",    "--activity", "--local",
        "--server", "--log",         "--headless",     "--frames",    "--snapshot", "--settings",
        "--set",    "--events",      "--until",        "--open-url"})
    EXPECT_EQ(std::count(names.begin(), names.end(), f), 1) << f << "\n" << runs[0].said;
  std::istringstream lines(runs[0].said);
  std::string line;
  // Every line says what its flag does, in the column after the flags'.
  const size_t helpColumn = 29;
  while (std::getline(lines, line)) {
    if (line.compare(0, 4, "  --") != 0) continue;
    EXPECT_GT(line.size(), helpColumn + 10) << line;
    EXPECT_NE(line[helpColumn], ' ') << line;
  }
  EXPECT_EQ(runs[1].rc, 2) << runs[1].said;
  EXPECT_NE(runs[1].said.find("run: unknown flag --bogus"), std::string::npos) << runs[1].said;
  EXPECT_EQ(flagNames(runs[1].said), names) << runs[1].said;
  EXPECT_EQ(runs[2].rc, 2) << runs[2].said;
  EXPECT_NE(runs[2].said.find("no play named ../etc"), std::string::npos) << runs[2].said;
  // The help and a play not there name the plays and the run's settings.
  for (const char* said : {runs[0].said.c_str(), runs[3].said.c_str()})
    for (const char* name : {"heroes", "lord-palace", "territory-feed"})
      EXPECT_NE(std::string(said).find(name), std::string::npos) << name << "\n" << said;
  for (const char* env : {"ZEL_JOBS", "ZEL_RUN_BUILD", "ZEL_RUN_OUT"})
    EXPECT_NE(runs[0].said.find(env), std::string::npos) << env << "\n" << runs[0].said;
  EXPECT_EQ(runs[3].rc, 2) << runs[3].said;
  EXPECT_NE(runs[3].said.find("no play named nosuch"), std::string::npos) << runs[3].said;
}

// Each mode ends at its own end point, well inside its frame cap, and the
// log names each step of its road once.
TEST_F(RunScript, EveryModeReachesItsEndPoint) {
  if (!built()) GTEST_SKIP() << "zelclient, zel_localserver, the demo set or the demo update not built";
  struct Case {
    std::vector<std::string> flags;
    const char* says;
    std::vector<const char*> onceInLog;
  };
  const std::vector<Case> cases = {
      {{},
       "run: activity-list-closed reached",
       {"first-run resource copy: Copy", "login start screen shown", "zone screen shown",
        "router booking sent", "router booked: game login sent", "game login answered: 0 (E_SVR_RET_SUCC)",
        "milestone : main-screen reached", "milestone : activity-list-closed reached"}},
      // A frame count asked for is the run's end: it ends well there.
      {{"--frames", "30"}, "run: ended after 30 frames, as asked", {}},
      {{"--new-account"},
       "run: lord-created reached",
       {"game login answered: 5", "lord creation shown", "lord creation answered: 0 (E_SVR_RET_SUCC)"}},
      {{"--login-return", "86"}, "run: game-login-answered reached", {"game login answered: 86"}},
      {{"--update", "bad"}, "run: update-refused reached", {"milestone : update-refused reached"}},
      {{"--update", "inc"},
       "run: activity-list-closed reached",
       {"resources updated to version", "start-up complete: to the login", "login start screen shown"}},
      {{"--heroes"}, "play heroes: reached", {"milestone : hero-detail reached"}},
      {{"--equipment"}, "play equipment: reached", {"milestone : equipment-upgraded reached"}},
      {{"--skills"}, "play skills: reached", {"milestone : skill-upgraded reached"}},
      {{"--formation"}, "play formation: reached", {"milestone : formation-saved reached"}},
      {{"--fight", "basic"}, "play fight: reached", {"milestone : fight-result reached"}},
      // The accumulate pages' development entry: the login page takes its
      // first reward from its dialog against the local server.
      {{"--activity", "login"},
       "run: accumulate-reward-taken reached",
       {"activity : the login page over the main screen", "milestone : accumulate-reward-shown reached"}},
      {{"--activity", "consume"},
       "run: activity-shown reached",
       {"activity : the consume page over the main screen"}},
  };
  std::vector<ScriptRun> runs(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    runs[i].flags = cases[i].flags;
    runs[i].out = dir_ + "/" + std::to_string(i);
  }
  // A stale server log and ports file of an earlier run: the run must wait
  // for its own server's ports.
  mkdir(runs[0].out.c_str(), 0700);
  std::ofstream(runs[0].out + "/localserver.log") << "zel_localserver listening on 127.0.0.1:1\n";
  std::ofstream(runs[0].out + "/localserver.ports") << "zel_localserver listening on 127.0.0.1:1\n";
  runAll(runs, 3, 240);
  for (size_t i = 0; i < cases.size(); ++i) {
    const ScriptRun& r = runs[i];
    const std::string log = r.log(), what = cases[i].says;
    EXPECT_EQ(r.rc, 0) << what << "\n" << r.said << log;
    EXPECT_NE(r.said.find(what + "\n"), std::string::npos) << r.said;
    // The first-run copy succeeds once; asked again later it has nothing to do.
    EXPECT_EQ(count(log, "first-run resource copy: Copy"), 1u) << what << "\n" << log;
    EXPECT_EQ(count(log, "first-run resource copy: Fail"), 0u) << what << "\n" << log;
    for (const char* line : cases[i].onceInLog)
      EXPECT_EQ(count(log, line), 1u) << what << ": " << line << "\n" << log;
    EXPECT_TRUE(exists(r.out + "/last-frame.png")) << what;
  }
}

// A Lumo app reply given at start: the road's login goes to the Lumo app
// stand-in, which answers on the run's general pasteboard; the reply URL
// waits for that and completes the login. A URL of any other kind is still
// opened at start.
TEST_F(RunScript, ALumoAppReplyGivenAtStartCompletesTheLogin) {
  if (!built()) GTEST_SKIP() << "zelclient, zel_localserver, the demo set or the demo update not built";
  const std::string reply = "orvex1100000001://sarnapp/lumo/0?generalpastboard=1";
  std::vector<ScriptRun> runs(1);
  runs[0].flags = {"--open-url", "varnok://other", "--open-url", reply};
  runs[0].out = dir_ + "/lumo";
  runAll(runs, 1, 240);
  const ScriptRun& r = runs[0];
  const std::string log = r.log();
  EXPECT_EQ(r.rc, 0) << r.said << log;
  EXPECT_NE(r.said.find("run: activity-list-closed reached\n"), std::string::npos) << r.said;
  const std::vector<std::string> once = {
      "host : the Lumo app stand-in is installed",
      "host : open URL " + reply + ": held for",
      "host : the Lumo app stand-in answered the login on the general pasteboard",
      "host : open URL " + reply + ": handled",
      "host : open URL varnok://other: not handled",
      "milestone : main-screen reached"};
  for (const std::string& line : once) EXPECT_EQ(count(log, line), 1u) << line << "\n" << log;
  // The reply held for the login came after it, and the login read it.
  EXPECT_LT(log.find("milestone : login-start reached"), log.find("open URL " + reply + ": handled")) << log;
  EXPECT_LT(log.find("open URL " + reply + ": handled"), log.find("milestone : zone-screen reached")) << log;
  // The stand-in's account stays off the command line, in a file of the run's own.
  struct stat st;
  ASSERT_EQ(0, stat((r.out + "/lumo-app.settings").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_TRUE(exists(r.out + "/pasteboards/zel.pasteboard.general.pasteboard"));
}

// Every checked-in play: the road, then the feature's taps to its result.
TEST_F(RunScript, EveryPlayReachesItsEndPoint) {
  if (!built()) GTEST_SKIP() << "zelclient, zel_localserver, the demo set or the demo update not built";
  std::vector<ScriptRun> runs;
  DIR* d = opendir((env("ZEL_SOURCE_DIR") + "/scripts/play").c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name, ext = ".events";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
    ScriptRun r;
    r.flags = {"--play", name.substr(0, name.size() - ext.size())};
    r.out = dir_ + "/" + r.flags[1];
    runs.push_back(r);
  }
  closedir(d);
  ASSERT_FALSE(runs.empty());
  // One cut short of its end point by a frame cap says where it stopped.
  ScriptRun shortRun;
  shortRun.flags = {"--play", runs[0].flags[1], "--frames", "5"};
  shortRun.out = dir_ + "/short";
  runs.push_back(shortRun);
  runAll(runs, 3, 240);
  for (size_t i = 0; i + 1 < runs.size(); ++i) {
    const ScriptRun& r = runs[i];
    const std::string name = r.flags[1];
    EXPECT_EQ(r.rc, 0) << name << "\n" << r.said << r.log();
    EXPECT_NE(r.said.find("play " + name + ": reached\n"), std::string::npos) << r.said;
    EXPECT_TRUE(exists(r.out + "/last-frame.png")) << name;
  }
  const ScriptRun& s = runs.back();
  EXPECT_EQ(s.rc, 1) << s.said;
  EXPECT_NE(s.said.find("play " + runs[0].flags[1] + ": stopped short of "), std::string::npos) << s.said;
  EXPECT_EQ(s.said.find(": reached"), std::string::npos) << s.said;
}

// scripts/play-check over small fixtures of a play's file, the client's log
// and the local server's log: a run whose figures agree passes, and each
// kind of fault (a figure off what the play expects, the screen off the
// world, a dropped packet, an error line, a refused request) fails it,
// saying which.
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

struct PlayCheckCase {
  const char* what;
  std::string play;
  std::string client;
  std::string server;
  int rc;
  const char* says;  // a line it prints
};

void runCases(const std::vector<PlayCheckCase>& cases) {
  const std::string dir = zeltest::testDir();
  for (const PlayCheckCase& c : cases) {
    std::ofstream(dir + "/p.events") << c.play;
    std::ofstream(dir + "/client.log") << c.client;
    std::ofstream(dir + "/server.log") << c.server;
    std::string said;
    EXPECT_EQ(runCheck(dir, &said), c.rc) << c.what << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << "\n" << said;
  }
}

TEST(PlayCheck, HoldsTheScreenToTheWorldAndTheLogToNoFault) {
  if (env("ZEL_SOURCE_DIR").empty()) GTEST_SKIP() << "needs ZEL_SOURCE_DIR";
  const std::string before = clientLine("figures : main-screen silver=58000 orders=28 item.60001=2");
  const std::string worldStart = "zel_localserver world: after 18001 silver=58000 orders=28 item.60001=2\n";
  const std::vector<PlayCheckCase> cases = {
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
      {"a refusal's toast shown", kPlay + "toast: 主公，荣誉值不足\n",
       before + clientLine("toast : 主公，荣誉值不足") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n", 0,
       "play-check: toast 主公，荣誉值不足 shown"},
      {"a refusal that said nothing", kPlay + "toast: 主公，荣誉值不足\n",
       before + clientLine("toast : 兑换成功") +
           clientLine("figures : end silver=56000 orders=28 item.60001=2"),
       kLogin + worldStart + "zel_localserver world: after 18088 silver=56000 orders=28 item.60001=2\n", 1,
       "play-check: toast 主公，荣誉值不足 was not shown (the toasts shown: 兑换成功)"},
  };
  runCases(cases);
}

// A promise: held at its milestone's figures (or the end's) and the world's
// last line, in either form, the last one of a name counting; one never
// kept, or of a figure no side logs, fails the run.
TEST(PlayCheck, HoldsEachPromiseAtItsMilestone) {
  if (env("ZEL_SOURCE_DIR").empty()) GTEST_SKIP() << "needs ZEL_SOURCE_DIR";
  const std::string play = "until: shop-bought\nframes: 9\ncheck: silver\n";
  const std::string start = clientLine("figures : main-screen silver=58000 item.60001=2");
  auto promise = [](const std::string& text) {
    return clientLine("figures : shop-bought.promised silver=58000 item.60001=2") +
           clientLine("promise : " + text);
  };
  const std::string bought = clientLine("milestone : shop-bought reached");
  auto at = [](const std::string& milestone, const std::string& figures) {
    return clientLine("figures : " + milestone + " " + figures);
  };
  auto world = [](const std::string& figures) {
    return kLogin + "zel_localserver world: after 18001 silver=58000 item.60001=2\n" +
           "zel_localserver world: after 18088 " + figures + "\n";
  };
  const std::string spent = "silver=56000 item.60001=3";
  const std::vector<PlayCheckCase> cases = {
      {"a price and a count kept", play,
       start + promise("shop-bought silver=-2000 item.60001=3") + bought + at("shop-bought", spent) +
           at("end", spent),
       world(spent), 0,
       "play-check: promise shop-bought: silver 58000 -> 56000 (-2000), as promised and as the world holds"},
      {"a price shown that is not the price charged", play,
       start + promise("shop-bought silver=-1500") + bought + at("shop-bought", spent) + at("end", spent),
       world(spent), 1,
       "play-check: promise shop-bought: silver: promised -1500; the screen shows silver 58000 -> 56000 "
       "(-2000), the world holds 56000"},
      {"a count the screen shows but the world does not hold", play,
       start + promise("shop-bought item.60001=3") + bought + at("shop-bought", spent) + at("end", spent),
       world("silver=56000 item.60001=2"), 1,
       "play-check: promise shop-bought: item.60001: promised 3; the screen shows item.60001 3, the world "
       "holds 2"},
      {"held at the milestone, not at the end", play,
       start + promise("shop-bought item.60001=3") + bought + at("shop-bought", "silver=56000 item.60001=2") +
           at("end", spent),
       world(spent), 1, "item.60001: promised 3; the screen shows item.60001 2"},
      {"a later promise of the name replaces the earlier", play,
       start + promise("shop-bought silver=-500") + promise("shop-bought silver=-2000") + bought +
           at("shop-bought", spent) + at("end", spent),
       world(spent), 0, "play-check: promise shop-bought: silver 58000 -> 56000 (-2000)"},
      {"a milestone reached before the promise holds it at the end", play,
       start + bought + at("shop-bought", "silver=58000 item.60001=2") + promise("shop-bought silver=-2000") +
           at("end", spent),
       world(spent), 0, "play-check: promise shop-bought: silver 58000 -> 56000 (-2000)"},
      {"a promise whose action never came", play,
       start + promise("shop-bought silver=-2000") + at("end", "silver=58000 item.60001=2"),
       world("silver=58000 item.60001=2"), 1,
       "play-check: promise shop-bought: shop-bought was not reached after it (shop-bought silver=-2000)"},
      {"a figure no side logs", play,
       start + promise("shop-bought slver=-2000") + bought + at("shop-bought", spent) + at("end", spent),
       world(spent), 1, "play-check: not a promise line: shop-bought slver=-2000 (no such figure: slver)"},
      {"a promise of no figure", play,
       start + promise("shop-bought") + bought + at("shop-bought", spent) + at("end", spent), world(spent), 1,
       "play-check: not a promise line: shop-bought"},
      // Two actions of a kind: the first promise is held against the
      // world's line of its time, not the last one the second left.
      {"a first of two promises held at its time's world line", play,
       start + promise("shop-bought silver=-2000") + bought + at("shop-bought", spent) +
           clientLine("figures : shop-bought.promised " + spent) +
           clientLine("promise : shop-bought silver=-1000") + at("end", "silver=55000 item.60001=3"),
       world(spent) + "zel_localserver world: after 18088 silver=55000 item.60001=3\n", 0,
       "play-check: promise shop-bought: silver 58000 -> 56000 (-2000), as promised and as the world holds"},
      {"a first of two promises the world never held", play,
       start + promise("shop-bought silver=-2000") + bought + at("shop-bought", spent) +
           clientLine("figures : shop-bought.promised " + spent) +
           clientLine("promise : shop-bought silver=-1000") + at("end", "silver=55000 item.60001=3"),
       world("silver=57000 item.60001=3") + "zel_localserver world: after 18088 silver=55000 item.60001=3\n",
       1,
       "play-check: promise shop-bought: silver: promised -2000; the screen shows silver 58000 -> 56000 "
       "(-2000), "
       "the world holds 55000"},
  };
  runCases(cases);
}

}  // namespace
