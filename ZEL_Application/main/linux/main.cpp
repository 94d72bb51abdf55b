// The Linux host: an SDL2 window with a GL ES 1.1 context when a display is
// present, otherwise (or with --headless) EGL on Mesa's surfaceless platform
// into an offscreen target. One loop drives zelRender; the engine paces it.
#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/AppUtility.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelHostFacts.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelOpenURLHook.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/zelSettings.h"

using namespace zelframe;

namespace {

std::atomic<bool> g_quit{false};
void onSignal(int) { g_quit = true; }
// zelKill ends the loop; main then returns 0.
void onKill() { g_quit = true; }

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until closed
  std::string snapshot, logFile;
  std::vector<std::string> urls;
  std::string events;  // synthetic window input, "down:x,y;move:x,y;up:x,y;key:NAME"
};

void usage() {
  fprintf(stderr,
          "usage: zelclient [--headless] [--frames N] [--snapshot FILE] [--log FILE]\n"
          "                 [--settings FILE] [--set key=value]... [--open-url URL]...\n"
          "                 [--events LIST]\n");
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.frames = strtol(v.c_str(), &end, 10);
      if (!end || *end || o.frames < 0) return false;
    } else if (a == "--snapshot") {
      if (!value(o.snapshot)) return false;
    } else if (a == "--log") {
      if (!value(o.logFile)) return false;
    } else if (a == "--set") {
      if (!value(v) || !Settings::parseAssignment(v)) return false;
    } else if (a == "--settings") {
      if (!value(v) || !Settings::loadFile(v)) return false;
    } else if (a == "--events") {
      if (!value(o.events)) return false;
    } else if (a == "--open-url") {
      if (!value(v)) return false;
      o.urls.push_back(v);
    } else {
      return false;
    }
  }
  return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
  return sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

bool haveDisplay() {
  const char* x = getenv("DISPLAY");
  const char* wl = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

int keyCodeFor(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return 4;
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F1:
      return 82;
    case SDLK_UP:
      return 19;
    case SDLK_DOWN:
      return 20;
    case SDLK_LEFT:
      return 21;
    case SDLK_RIGHT:
      return 22;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 23;
    default:
      return -1;
  }
}

// Queues the synthetic input of --events as SDL events (window points).
bool pushEvents(const std::string& spec) {
  size_t pos = 0;
  while (pos < spec.size()) {
    size_t end = spec.find(';', pos);
    if (end == std::string::npos) end = spec.size();
    const std::string item = spec.substr(pos, end - pos);
    pos = end + 1;
    if (item.empty()) continue;
    char kind[16] = {0};
    int x = 0, y = 0;
    char name[32] = {0};
    SDL_Event e;
    memset(&e, 0, sizeof e);
    if (sscanf(item.c_str(), "key:%31s", name) == 1) {
      SDL_Keycode k = SDL_GetKeyFromName(name);
      if (k == SDLK_UNKNOWN) return false;
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = k;
      SDL_PushEvent(&e);
      e.type = SDL_KEYUP;
      SDL_PushEvent(&e);
      continue;
    }
    if (sscanf(item.c_str(), "%15[a-z]:%d,%d", kind, &x, &y) != 3) return false;
    if (!strcmp(kind, "down") || !strcmp(kind, "up")) {
      e.type = !strcmp(kind, "down") ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    } else if (!strcmp(kind, "move")) {
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      return false;
    }
    SDL_PushEvent(&e);
  }
  return true;
}

// The engine starts as the first layout of the view does: size, init, start.
void startEngine(EventFace* root, int width, int height, double scale, const Options& o) {
  zelRecordScreenFacts(width, height, scale);
  zelOnSizeChanged(width, height);
  zelInit(root);
  zelStart();
  for (const std::string& url : o.urls) {
    bool handled = zelHandleOpenURL(url);
    zelframe::log("host", "open URL %s: %s", url.c_str(), handled ? "handled" : "not handled");
  }
}

int runHeadless(const Options& o) {
  int w = 640, h = 1024;
  if (!parseSize(Settings::get("zel.screen_size", "640x1024"), w, h)) {
    fprintf(stderr, "zelclient: bad zel.screen_size\n");
    return 2;
  }
  HeadlessGL gl;
  if (!gl.create(w, h)) {
    zelframe::log("host", "headless GL: %s", gl.error().c_str());
    return 1;
  }
  zelframe::log("host", "headless %dx%d", w, h);
  EventFace* root = ZEL();
  startEngine(root, w, h, 1.0, o);
  long frames = 0;
  bool paintedAny = false;
  while (!g_quit && (o.frames < 0 || frames < o.frames)) {
    gl.bindTarget();
    paintedAny = zelRender() || paintedAny;
    ++frames;
  }
  // The offscreen target keeps the last painted frame.
  if (!o.snapshot.empty()) {
    if (!paintedAny) {
      zelframe::log("host", "no frame was painted; no snapshot");
    } else if (zelWritePNG(o.snapshot, w, h, zelReadFramebuffer(w, h))) {
      zelframe::log("host", "snapshot written to %s", o.snapshot.c_str());
    } else {
      zelframe::log("host", "cannot write the snapshot %s", o.snapshot.c_str());
    }
  }
  if (getAppInstance()) zelFinish();
  zelframe::log("host", "%ld frames", frames);
  return 0;
}

int runWindow(const Options& o) {
  int w = 400, h = 640;
  if (!parseSize(Settings::get("zel.window_size", "400x640"), w, h)) {
    fprintf(stderr, "zelclient: bad zel.window_size\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    zelframe::log("host", "no window (%s); running headless", SDL_GetError());
    return -1;
  }
  // SDL falls back to its invisible drivers when the display cannot be
  // reached; without an explicit request that means no window: go headless.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = getenv("SDL_VIDEODRIVER");
  if (!(asked && *asked) && driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
    zelframe::log("host", "display not reachable; running headless");
    SDL_Quit();
    return -1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_Window* win = SDL_CreateWindow("Varnok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    zelframe::log("host", "no GL ES 1.1 window (%s); running headless", SDL_GetError());
    if (win) SDL_DestroyWindow(win);
    SDL_Quit();
    return -1;
  }
  SDL_GL_SetSwapInterval(0);  // the engine paces the frames
  int dw = w, dh = h;
  SDL_GL_GetDrawableSize(win, &dw, &dh);
  double scale = double(dw) / double(w);
  zelframe::log("host", "window %dx%d, drawable %dx%d (%s)", w, h, dw, dh, SDL_GetCurrentVideoDriver());
  EventFace* root = ZEL();
  startEngine(root, dw, dh, scale, o);

  if (!o.events.empty() && !pushEvents(o.events)) zelframe::log("host", "bad --events: %s", o.events.c_str());
  TouchTracks tracks;
  static const int kMouse = 0;  // the mouse is the one finger
  long frames = 0;
  std::vector<uint8_t> last;
  int lastW = 0, lastH = 0;
  while (!g_quit && (o.frames < 0 || frames < o.frames)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          g_quit = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && tracks.moved(&kMouse) < 0) {
            int index = tracks.began({&kMouse})[0].index;
            zelOnTouchDown(int(e.button.x * scale), int(e.button.y * scale), index);
          }
          break;
        case SDL_MOUSEMOTION: {
          int index = tracks.moved(&kMouse);
          if (index >= 0) zelOnTouchMove(int(e.motion.x * scale), int(e.motion.y * scale), index);
          break;
        }
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) {
            int index = tracks.ended(&kMouse);
            if (index >= 0) zelOnTouchUp(int(e.button.x * scale), int(e.button.y * scale), index);
          }
          break;
        case SDL_TEXTINPUT:
          zelNativeKeyboardInsert(e.text.text);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // While a native edit box holds the keyboard, editing keys go to it.
          if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE && zelNativeKeyboardBackspace()) break;
          if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
              zelNativeKeyboardReturn())
            break;
          int code = keyCodeFor(e.key.keysym.sym);
          if (code < 0 || e.key.repeat) break;
          if (e.type == SDL_KEYDOWN) {
            zelOnKeyDown(code);
          } else {
            zelOnKeyUp(code);
          }
          break;
        }
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            zelPause();
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            zelResume();
          } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(win, &ww, &wh);
            SDL_GL_GetDrawableSize(win, &dw, &dh);
            scale = ww > 0 ? double(dw) / double(ww) : 1.0;
            zelRecordScreenFacts(dw, dh, scale);
            zelOnSizeChanged(dw, dh);
          }
          break;
        default:
          break;
      }
    }
    if (g_quit) break;
    if (zelRender()) {
      if (!o.snapshot.empty()) {
        last = zelReadFramebuffer(dw, dh);
        lastW = dw;
        lastH = dh;
      }
      SDL_GL_SwapWindow(win);
    }
    ++frames;
  }
  if (!o.snapshot.empty() && lastW > 0) {
    if (zelWritePNG(o.snapshot, lastW, lastH, last)) {
      zelframe::log("host", "snapshot written to %s", o.snapshot.c_str());
    } else {
      zelframe::log("host", "cannot write the snapshot %s", o.snapshot.c_str());
    }
  }
  if (getAppInstance()) zelFinish();
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  zelframe::log("host", "%ld frames", frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    usage();
    return 2;
  }
  std::ofstream logFile;
  std::mutex logLock;
  if (!o.logFile.empty()) {
    logFile.open(o.logFile, std::ios::out | std::ios::trunc);
    if (!logFile) {
      fprintf(stderr, "zelclient: cannot write the log %s\n", o.logFile.c_str());
      return 2;
    }
    setLogHook([&](int, const char* tag, const char* text) {
      std::lock_guard<std::mutex> g(logLock);
      logFile << (tag ? tag : "") << " : " << (text ? text : "") << "\n";
      logFile.flush();
    });
  }
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = onSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  zelSetKillHandler(&onKill);

  // Roots, device facts and installed schemes are read once; settings are in place now.
  zelframe::reloadStorageRoots();
  zelframe::Device::reload();
  zelLoadInstalledSchemes();

  int rc = -1;
  if (!o.headless && haveDisplay()) rc = runWindow(o);
  if (rc < 0) rc = runHeadless(o);
  setLogHook(nullptr);
  return rc;
}
