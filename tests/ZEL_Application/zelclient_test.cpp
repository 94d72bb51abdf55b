// Runs the built host headless, as scripts/run does without a display.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

std::string readFile(const std::string& path) {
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

// Starts the client with the arguments; returns its pid. `display` keeps a
// (fake) display so that the window path runs on SDL's offscreen driver.
pid_t spawn(const std::vector<std::string>& args, const char* display = nullptr) {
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
    if (display) {
      setenv("DISPLAY", display, 1);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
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
    char tmpl[] = "/tmp/zelclient_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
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
  const std::string text = readFile(log);
  EXPECT_NE(text.find("open URL varnok://login: not handled"), std::string::npos) << text;
  EXPECT_NE(text.find("snapshot written to " + png), std::string::npos) << text;
  EXPECT_NE(text.find("3 frames"), std::string::npos) << text;
}

TEST_F(HostTest, WindowPathPaintsThroughSDL) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
  pid_t pid = spawn({"--frames", "3", "--snapshot", png, "--log", log, "--set", "zel.window_size=320x512"},
                    ":77");
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readFile(log);
  if (text.find("window 320x512") == std::string::npos) GTEST_SKIP() << "no SDL GL ES window here: " << text;
  Image img;
  ASSERT_TRUE(readPNG(png, img));
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.rgb(50, 225), 0xC0392Bu);
  EXPECT_EQ(img.rgb(5, 5), 0x1B2A49u);
}

TEST_F(HostTest, MouseIsTheFirstFingerAndEscapeIsTheBackKey) {
  const std::string png = dir_ + "/frame.png", log = dir_ + "/client.log";
  // The test scene marks the last touch and leaves on the back key (4).
  pid_t pid = spawn({"--frames", "50", "--snapshot", png, "--log", log, "--set", "zel.window_size=320x512",
                     "--events", "down:30,30;move:50,200;move:55,205;up:60,230;key:F1;key:Escape"},
                    ":77");
  ASSERT_EQ(waitExit(pid, 60), 0);
  const std::string text = readFile(log);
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

TEST_F(HostTest, UnreachableDisplayFallsBackToHeadless) {
  const std::string log = dir_ + "/client.log";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", ":77", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("ALSOFT_DRIVERS", "null", 1);
    freopen("/dev/null", "w", stderr);
    std::string exe = clientPath();
    execl(exe.c_str(), exe.c_str(), "--frames", "1", "--log", log.c_str(), (char*)nullptr);
    _exit(127);
  }
  ASSERT_EQ(waitExit(pid, 60), 0);
  EXPECT_NE(readFile(log).find("headless 640x1024"), std::string::npos) << readFile(log);
}

TEST_F(HostTest, TerminationEndsTheLoopCleanly) {
  const std::string log = dir_ + "/client.log";
  pid_t pid = spawn({"--headless", "--log", log, "--open-url", "x"});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (readFile(log).find("open URL") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid, 30), 0);
  EXPECT_NE(readFile(log).find(" frames"), std::string::npos);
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
