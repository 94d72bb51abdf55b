// Runs the built host headless, as scripts/run does without a display.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fs/TestDir.h"

namespace {

std::string buildDir() {
  const char* b = getenv("ZEL_BUILD_DIR");
  if (b && *b) return b;
  // Else the build folder is the parent of this executable's folder (tests/).
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  std::string p(exe, size_t(n));
  p = p.substr(0, p.rfind('/'));
  return p.substr(0, p.rfind('/'));
}

std::string clientPath() { return buildDir() + "/ZEL_Application/main/linux/zelclient"; }

std::string readText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint32_t rgb(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

bool readPNG(const std::string& path, Image& out) {
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  out.w = int(img.width);
  out.h = int(img.height);
  out.px.resize(PNG_IMAGE_SIZE(img));
  return png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
}

// The first display from 77 on that no X server holds: neither its socket in
// `socketDir` nor its lock file beside that folder exists.
std::string freeDisplay(const std::string& socketDir = "/tmp/.X11-unix") {
  const std::string lockDir = socketDir.substr(0, socketDir.rfind('/'));
  for (int n = 77;; ++n) {
    struct stat st;
    const std::string num = std::to_string(n);
    if (stat((socketDir + "/X" + num).c_str(), &st) != 0 &&
        stat((lockDir + "/.X" + num + "-lock").c_str(), &st) != 0)
      return ":" + num;
  }
}

TEST(FreeDisplay, SkipsDisplaysWithASocketOrALock) {
  const std::string root = zeltest::testDir(), sockets = root + "/.X11-unix";
  ASSERT_EQ(mkdir(sockets.c_str(), 0700), 0);
  EXPECT_EQ(freeDisplay(sockets), ":77");
  std::ofstream(sockets + "/X77").put('x');
  std::ofstream(root + "/.X78-lock").put('x');
  EXPECT_EQ(freeDisplay(sockets), ":79");
  std::system(("rm -rf '" + root + "'").c_str());
}

// Starts the client with the arguments; returns its pid. `display` sets a
// display nobody serves so that the window path runs on SDL's offscreen
// driver.
pid_t spawn(const std::vector<std::string>& args, bool display = false) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::string exe = clientPath();
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // The host's test scene, not the game's logo.
    setenv("ZEL_SET_zel_first_scene", "test", 1);
    if (display) {
      setenv("DISPLAY", freeDisplay().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Under the leak checker, libraries the client unloads at its end.
    if (const char* preload = getenv("ZEL_CLIENT_PRELOAD")) setenv("LD_PRELOAD", preload, 1);
    freopen("/dev/null", "w", stderr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Exit status, or -1 when it did not end within the bound.
int waitExit(pid_t pid, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st;
    if (stat(clientPath().c_str(), &st) != 0) GTEST_SKIP() << "zelclient not built";
    dir_ = zeltest::testDir();
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(HostTest, HeadlessRunPaintsTheSceneAndWritesSnapshotAndLog) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
  pid_t pid = spawn({"--headless", "--frames", "3", "--snapshot", png, "--log", log, "--set",
                     "zel.screen_size=320x512", "--open-url", "varnok://login"});
  ASSERT_EQ(waitExit(pid, 60), 0);
  Image img;
  ASSERT_TRUE(readPNG(png, img));
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.h, 512);
  // Logical (100, 450) of the 640 x 1024 scene lands at half scale; y downwards.
  EXPECT_EQ(img.rgb(50, 225), 0xC0392Bu);
  EXPECT_EQ(img.rgb(5, 5), 0x1B2A49u);
  EXPECT_EQ(img.rgb(250, 225), 0x27AE60u);
  int gold = 0;  // the big heading
  for (int y = 60; y < 115; ++y)
    for (int x = 100; x < 220; ++x) gold += img.rgb(x, y) == 0xFFD700u;
  EXPECT_GT(gold, 100);
  const std::string text = readText(log);
  EXPECT_NE(text.find("open URL varnok://login: not handled"), std::string::npos) << text;
  EXPECT_NE(text.find("snapshot written to " + png), std::string::npos) << text;
  EXPECT_NE(text.find("3 frames"), std::string::npos) << text;
  // The launch notices come in the main run loop's first turn, which only
  // the host's frames run; the end is announced before the engine finishes.
  const size_t active = text.find("app : UIApplicationDidBecomeActiveNotification");
  EXPECT_LT(text.find("app : UIApplicationDidFinishLaunchingNotification"), active) << text;
  EXPECT_NE(active, std::string::npos) << text;
  EXPECT_LT(active, text.find("app : UIApplicationWillTerminateNotification")) << text;
}

// The delegate hands every URL that opens the client to the platform SDK:
// a Lumo reply on the app's own scheme reaches the Lumo SDK, which takes
// it (and drops it, as no login waits); another scheme is left alone.
TEST_F(HostTest, OpenedURLsGoThroughTheDelegateToThePlatformSdk) {
  const std::string plist = dir_ + "/Info.plist", log = dir_ + "/client.log";
  std::ofstream(plist) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<plist version=\"1.0\"><dict>\n"
                          "<key>CFBundleIdentifier</key><string>com.varnok.dev</string>\n"
                          "<key>CFBundleDisplayName</key><string>Varnok</string>\n"
                          "<key>LumoAppID</key><string>1100000001</string>\n"
                          "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
                          "<array><string>orvex1100000001</string></array></dict></array>\n"
                          "</dict></plist>\n";
  const std::string reply = "orvex1100000001://sarnapp/lumo/0?generalpastboard=1";
  pid_t pid = spawn({"--headless", "--frames", "3", "--log", log, "--set", "zel.screen_size=320x512", "--set",
                     "zel.bundle.info_plist=" + plist, "--set", "zel.data_dir=" + dir_ + "/data", "--set",
                     "zel.pasteboard_dir=" + dir_ + "/pasteboards", "--open-url", reply, "--open-url",
                     "varnok://login"});
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readText(log);
  const size_t routed = text.find("HandleOpenURL(27): urlPath: " + reply);
  ASSERT_NE(routed, std::string::npos) << text;
  EXPECT_LT(routed, text.find("login reply came while no login waited for one")) << text;
  EXPECT_NE(text.find("open URL " + reply + ": handled"), std::string::npos) << text;
  EXPECT_NE(text.find("HandleOpenURL(27): urlPath: varnok://login"), std::string::npos) << text;
  EXPECT_NE(text.find("open URL varnok://login: not handled"), std::string::npos) << text;
}

TEST_F(HostTest, WindowPathPaintsThroughSDL) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
  pid_t pid =
      spawn({"--frames", "3", "--snapshot", png, "--log", log, "--set", "zel.window_size=320x512"}, true);
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readText(log);
  if (text.find("window 320x512") == std::string::npos) GTEST_SKIP() << "no SDL GL ES window here: " << text;
  Image img;
  ASSERT_TRUE(readPNG(png, img));
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.rgb(50, 225), 0xC0392Bu);
  EXPECT_EQ(img.rgb(5, 5), 0x1B2A49u);
}

TEST_F(HostTest, MouseIsTheFirstFingerAndEscapeIsTheBackKey) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
  // The test scene marks the last touch and leaves on the back key.
  pid_t pid = spawn({"--frames", "50", "--snapshot", png, "--log", log, "--set", "zel.window_size=320x512",
                     "--events", "down:30,30;move:50,200;move:55,205;up:60,230;key:F1;key:Escape"},
                    true);
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readText(log);
  if (text.find("window 320x512") == std::string::npos) GTEST_SKIP() << "no SDL GL ES window here: " << text;
  EXPECT_NE(text.find("scene : key 82"), std::string::npos) << text;
  // One event per frame: down, one move (the second is dropped), up, F1 down,
  // F1 up, Escape down - the sixth frame ends the run.
  EXPECT_NE(text.find(" 6 frames"), std::string::npos) << text;
  Image img;
  ASSERT_TRUE(readPNG(png, img));
  EXPECT_EQ(img.rgb(60, 230), 0x808080u);  // the released marker
  EXPECT_EQ(img.rgb(30, 30), 0x1B2A49u);
}

// Pixels of the black text of a box on its white ground, inside a rectangle.
int inkIn(const Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += img.rgb(x, y) == 0x000000u;
  return n;
}

// The test scene's boxes in a 320 x 512 window (half the logical size).
const char kTapNickname[] = "down:150,180;up:150,180;";
const char kTapPassword[] = "down:150,430;up:150,430;";
const int kNickname[4] = {60, 165, 260, 193}, kPassword[4] = {60, 420, 260, 444};

struct WindowRun {
  std::string log;
  Image img;
  bool window = false;
};

class WindowTest : public HostTest {
 protected:
  WindowRun run(const std::string& events, int frames = 8) {
    WindowRun r;
    const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
    pid_t pid = spawn({"--frames", std::to_string(frames), "--snapshot", png, "--log", log, "--set",
                       "zel.window_size=320x512", "--events", events},
                      true);
    EXPECT_EQ(waitExit(pid, 60), 0);
    r.log = readText(log);
    r.window = r.log.find("window 320x512") != std::string::npos;
    if (r.window) {
      EXPECT_TRUE(readPNG(png, r.img));
    }
    return r;
  }
};

TEST_F(WindowTest, ATappedBoxTakesTheTypingAndShowsTextAndCaret) {
  WindowRun r = run(std::string(kTapNickname) + "text:ab;text:\xE7\x8E\xA9;key:Backspace;text:c");
  if (!r.window) GTEST_SKIP() << "no SDL GL ES window here: " << r.log;
  // Each change reaches the callback with the new text before the old one.
  const char* const lines[] = {"nickname \"ab\" was \"\"", "nickname \"ab\xE7\x8E\xA9\" was \"ab\"",
                               "nickname \"ab\" was \"ab\xE7\x8E\xA9\"", "nickname \"abc\" was \"ab\""};
  size_t at = 0;
  for (const char* line : lines) {
    size_t found = r.log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << r.log;
    if (found != std::string::npos) at = found;
  }
  EXPECT_GT(inkIn(r.img, kNickname[0], kNickname[1], kNickname[2], kNickname[3]), 40);
  // The caret: a dark column just after the text, the full line high.
  int caretColumn = -1;
  for (int x = kNickname[2] - 1; x >= kNickname[0] && caretColumn < 0; --x)
    if (inkIn(r.img, x, kNickname[1], x + 1, kNickname[3]) > 12) caretColumn = x;
  ASSERT_GT(caretColumn, kNickname[0] + 10);
  EXPECT_EQ(inkIn(r.img, caretColumn + 1, kNickname[1], kNickname[2], kNickname[3]), 0);
  EXPECT_EQ(inkIn(r.img, kPassword[0], kPassword[1], kPassword[2], kPassword[3]), 0);
}

TEST_F(WindowTest, TextNeedsABoxHoldingTheKeyboard) {
  struct Case {
    const char* name;
    std::string events;
    bool typed;
    uint32_t marker;  // the scene's touch marker at (30, 30)
  } const cases[] = {
      {"a tap on a box never reaches the scene",
       std::string("down:30,30;up:30,30;") + kTapNickname + "text:x", true, 0x808080u},
      // The engine takes one event a frame and gives the keyboard up after the touch's up.
      {"a touch elsewhere gives the keyboard up",
       std::string(kTapNickname) + "down:30,30;up:30,30;wait:3;text:x", false, 0x808080u},
      {"typed before that touch is handled", std::string(kTapNickname) + "down:30,30;up:30,30;text:x", true,
       0x808080u},
      {"a press that leaves the box is no tap", "down:150,180;up:150,300;text:x", false, 0x1B2A49u},
      {"nothing tapped", "text:x", false, 0x1B2A49u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRun r = run(c.events);
    if (!r.window) GTEST_SKIP() << "no SDL GL ES window here: " << r.log;
    EXPECT_EQ(r.log.find("nickname \"x\" was \"\"") != std::string::npos, c.typed) << r.log;
    EXPECT_EQ(r.img.rgb(30, 30), c.marker);
  }
}

TEST_F(WindowTest, ReturnGivesTheKeyboardUpAndStaysWithTheBox) {
  struct Case {
    const char* name;
    std::string events;
    bool engineSeesReturn;
  } const cases[] = {
      {"box holds the keyboard", std::string(kTapNickname) + "text:a;key:Return;text:b", false},
      {"no box holds it", "key:Return;text:b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRun r = run(c.events);
    if (!r.window) GTEST_SKIP() << "no SDL GL ES window here: " << r.log;
    EXPECT_EQ(r.log.find("scene : key 23") != std::string::npos, c.engineSeesReturn) << r.log;
    EXPECT_EQ(r.log.find("scene : key up 23") != std::string::npos, c.engineSeesReturn) << r.log;
    EXPECT_EQ(r.log.find("\"ab\""), std::string::npos) << r.log;  // typed after return: lost
  }
  // Without the keyboard the box shows its text and no caret.
  WindowRun typed = run(std::string(kTapNickname) + "text:a");
  WindowRun returned = run(std::string(kTapNickname) + "text:a;key:Return");
  if (!typed.window) GTEST_SKIP();
  const int* b = kNickname;
  EXPECT_GT(inkIn(returned.img, b[0], b[1], b[2], b[3]), 20);
  EXPECT_GT(inkIn(typed.img, b[0], b[1], b[2], b[3]), inkIn(returned.img, b[0], b[1], b[2], b[3]) + 8);
}

TEST_F(WindowTest, PasswordBoxShowsBulletsAndLogsNoText) {
  WindowRun r = run(std::string(kTapPassword) + "text:s3c;text:r;key:Return");
  if (!r.window) GTEST_SKIP() << "no SDL GL ES window here: " << r.log;
  EXPECT_NE(r.log.find("password now 3 bytes, was 0"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("password now 4 bytes, was 3"), std::string::npos) << r.log;
  // Four round bullets (no caret after return): four runs of ink along the middle row.
  const int mid = (kPassword[1] + kPassword[3]) / 2;
  int runs = 0;
  bool inRun = false;
  for (int x = kPassword[0]; x < kPassword[2]; ++x) {
    const bool dark =
        r.img.rgb(x, mid) == 0x000000u && inkIn(r.img, x, kPassword[1], x + 1, kPassword[3]) < 30;
    if (dark && !inRun) ++runs;
    inRun = dark;
  }
  EXPECT_EQ(runs, 4);
}

TEST_F(HostTest, MinimisedWindowRunsNoFramesUntilRestored) {
  struct Case {
    const char* name;
    const char* events;
    bool stops;
  } const cases[] = {
      {"minimised", "minimize", true},
      {"minimised and restored", "minimize;restore", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = dir_ + "/" + std::to_string(c.stops) + ".log";
    pid_t pid = spawn(
        {"--frames", "3", "--log", log, "--set", "zel.window_size=320x512", "--events", c.events}, true);
    if (!c.stops) {
      ASSERT_EQ(waitExit(pid, 60), 0);
      const std::string text = readText(log);
      if (text.find("window 320x512") == std::string::npos)
        GTEST_SKIP() << "no SDL GL ES window here: " << text;
      EXPECT_NE(text.find("scene : paused"), std::string::npos) << text;
      EXPECT_NE(text.find("scene : resumed"), std::string::npos) << text;
      EXPECT_NE(text.find(" 3 frames"), std::string::npos) << text;
      // The life-cycle notices around the engine's pause and resume.
      std::vector<size_t> at;
      for (const char* n :
           {"WillResignActive", "DidEnterBackground", "WillEnterForeground", "DidBecomeActive"})
        at.push_back(
            text.find(std::string("app : UIApplication") + n + "Notification", text.find("window inactive")));
      for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << text;
      EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
      EXPECT_LT(at[1], text.find("scene : resumed")) << text;
      continue;
    }
    // Three frames would take a tenth of a second; a stopped loop says
    // when it has waited that long without one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    pid_t ended = 0;
    while (readText(log).find("ms without a frame") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && (ended = waitpid(pid, &status, WNOHANG)) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) ended = waitpid(pid, &status, WNOHANG);
    EXPECT_EQ(ended, 0) << readText(log);
    if (ended == 0) {
      kill(pid, SIGTERM);
      EXPECT_EQ(waitExit(pid, 30), 0);
    }
    const std::string text = readText(log);
    if (text.find("window 320x512") == std::string::npos)
      GTEST_SKIP() << "no SDL GL ES window here: " << text;
    EXPECT_NE(text.find("window inactive: frames stop"), std::string::npos) << text;
    EXPECT_NE(text.find(" 0 frames"), std::string::npos) << text;
    EXPECT_EQ(text.find("scene : resumed"), std::string::npos) << text;
  }
}

TEST_F(HostTest, UnreachableDisplayFallsBackToHeadless) {
  const std::string log = dir_ + "/client.log";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", freeDisplay().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("ALSOFT_DRIVERS", "null", 1);
    freopen("/dev/null", "w", stderr);
    std::string exe = clientPath();
    execl(exe.c_str(), exe.c_str(), "--frames", "1", "--log", log.c_str(), (char*)nullptr);
    _exit(127);
  }
  ASSERT_EQ(waitExit(pid, 60), 0);
  EXPECT_NE(readText(log).find("headless 640x1024"), std::string::npos) << readText(log);
}

// The log carries the account's and the device's ids: it is the user's
// alone, whether the run makes it or finds one left by an older run.
TEST_F(HostTest, TheLogIsReadableByItsUserAlone) {
  struct Case {
    const char* name;
    mode_t leftMode;  // 0: no file before the run
  } cases[] = {{"new", 0}, {"left world-readable", 0644}, {"left writable by all", 0666}};
  for (const Case& c : cases) {
    const std::string log = dir_ + "/client-" + std::to_string(c.leftMode) + ".log";
    if (c.leftMode) {
      std::ofstream(log) << "old run\n";
      ASSERT_EQ(chmod(log.c_str(), c.leftMode), 0) << c.name;
    }
    pid_t pid = spawn({"--headless", "--frames", "1", "--log", log});
    ASSERT_EQ(waitExit(pid, 60), 0) << c.name;
    struct stat st;
    ASSERT_EQ(stat(log.c_str(), &st), 0) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    const std::string text = readText(log);
    EXPECT_EQ(text.find("old run"), std::string::npos) << c.name;
    EXPECT_NE(text.find(" frames"), std::string::npos) << c.name << ": " << text;
  }
}

TEST_F(HostTest, TerminationEndsTheLoopCleanly) {
  const std::string log = dir_ + "/client.log";
  pid_t pid = spawn({"--headless", "--log", log, "--open-url", "x"});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (readText(log).find("open URL") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30), 0);
  EXPECT_NE(readText(log).find(" frames"), std::string::npos);
}

// Without a window the same input comes from a file, one item a line, fed
// to the engine straight; a milestone never reached leaves the frame cap.
TEST_F(HostTest, HeadlessInputComesFromAnEventsFile) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log", events = dir_ + "/events.txt";
  std::ofstream(events) << "# the test scene marks the touch and logs the key\ndown:30,30\nmove:50,200\n"
                           "wait:2\nup:60,230\nkey:F1\n";
  pid_t pid = spawn({"--headless", "--frames", "12", "--snapshot", png, "--log", log, "--set",
                     "zel.screen_size=320x512", "--events", events, "--until", "main-screen"});
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readText(log);
  EXPECT_NE(text.find("scene : key 82"), std::string::npos) << text;
  EXPECT_NE(text.find(" 12 frames"), std::string::npos) << text;
  EXPECT_EQ(text.find("reached"), std::string::npos) << text;
  EXPECT_EQ(text.find("bad --events"), std::string::npos) << text;
  Image img;
  ASSERT_TRUE(readPNG(png, img));
  EXPECT_EQ(img.rgb(60, 230), 0x808080u);  // the released marker
  // A malformed item is named once and the rest dropped.
  pid = spawn({"--headless", "--frames", "3", "--log", log, "--events", "down:1,2;bogus:3"});
  ASSERT_EQ(waitExit(pid, 60), 0);
  EXPECT_NE(readText(log).find("bad --events"), std::string::npos);
}

// An await holds the rest of the input until its milestone: never reached,
// the key after it never comes, and the run's end says what it waited for.
TEST_F(HostTest, AwaitHoldsTheInputBackUntilItsMilestone) {
  const std::string log = dir_ + "/client.log";
  pid_t pid = spawn({"--headless", "--frames", "8", "--log", log, "--set", "zel.screen_size=320x512",
                     "--events", "key:F1;await:lord-created;key:F1", "--until", "lord-created"});
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readText(log);
  size_t keys = 0;
  for (size_t at = text.find("scene : key 82"); at != std::string::npos;
       at = text.find("scene : key 82", at + 1))
    ++keys;
  EXPECT_EQ(keys, 1u) << text;
  EXPECT_NE(text.find("host : the run ended short of lord-created after 8 frames"), std::string::npos)
      << text;
  EXPECT_NE(text.find("host : the input still waits for lord-created"), std::string::npos) << text;
  EXPECT_EQ(text.find("bad --events"), std::string::npos) << text;
}

TEST_F(HostTest, BadFlagsAreRefused) {
  struct Case {
    std::vector<std::string> args;
  } cases[] = {{{"--frames"}}, {{"--frames", "x"}}, {{"--set", "novalue"}}, {{"--bogus"}}};
  for (const Case& c : cases) {
    pid_t pid = spawn(c.args);
    EXPECT_EQ(waitExit(pid, 30), 2) << c.args[0];
  }
}

}  // namespace
