// The Linux host: an SDL2 window with a GL ES 1.1 context when a display is
// present, otherwise (or with --headless) EGL on Mesa's surfaceless platform
// into an offscreen target. One loop drives zelRender; the engine paces it.
#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Application/main/linux/AppDelegate.h"
#include "ZEL_Application/main/linux/LumoAppStandIn.h"
#include "base/util/PrivateFile.h"
#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/AppUtility.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelNativeWindow.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelHostFacts.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelOpenURLHook.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Application.h"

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
  std::string events;  // synthetic window input, see pushEvents
  std::string until;   // a milestone that ends the run once painted
};

void usage() {
  fprintf(stderr,
          "usage: zelclient [--headless] [--frames N] [--snapshot FILE] [--log FILE]\n"
          "                 [--settings FILE] [--set key=value]... [--open-url URL]...\n"
          "                 [--events LIST|FILE] [--until MILESTONE]\n");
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
      // A file holds the same items, one a line or separated by ';'.
      std::ifstream in(o.events);
      if (in) {
        std::string line, all;
        while (std::getline(in, line))
          if (!line.empty() && line[0] != '#') all += line + ";";
        o.events = all;
      }
    } else if (a == "--until") {
      if (!value(o.until)) return false;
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
    case SDLK_AC_BACK: return KEY_BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F1: return KEY_MENU;
    case SDLK_UP: return KEY_DPAD_UP;
    case SDLK_DOWN: return KEY_DPAD_DOWN;
    case SDLK_LEFT: return KEY_DPAD_LEFT;
    case SDLK_RIGHT: return KEY_DPAD_RIGHT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KEY_DPAD_CENTER;
    default: return -1;
  }
}

// One item of --events: down/move/up:X,Y, key:NAME (press and release),
// text:UTF-8, minimize, restore, wait:N (hold the rest back N frames),
// await:NAME (hold the rest back until the game reaches that milestone).
struct EventItem {
  enum Kind { kWait, kAwait, kMinimize, kRestore, kText, kKey, kDown, kMove, kUp } kind = kWait;
  int x = 0, y = 0;  // the point, or the frames of a wait
  SDL_Keycode key = SDLK_UNKNOWN;
  std::string text;
};

bool parseEventItem(const std::string& item, EventItem& out) {
  char kind[16] = {0};
  char name[32] = {0};
  out = EventItem();
  if (sscanf(item.c_str(), "wait:%d", &out.x) == 1) return out.x >= 1;
  if (item == "minimize" || item == "restore") {
    out.kind = item == "minimize" ? EventItem::kMinimize : EventItem::kRestore;
    return true;
  }
  if (item.compare(0, 6, "await:") == 0) {
    out.kind = EventItem::kAwait;
    out.text = item.substr(6);
    return !out.text.empty();
  }
  if (item.compare(0, 5, "text:") == 0) {
    out.kind = EventItem::kText;
    out.text = item.substr(5);
    return !out.text.empty();
  }
  if (sscanf(item.c_str(), "key:%31s", name) == 1) {
    out.kind = EventItem::kKey;
    out.key = SDL_GetKeyFromName(name);
    return out.key != SDLK_UNKNOWN;
  }
  if (sscanf(item.c_str(), "%15[a-z]:%d,%d", kind, &out.x, &out.y) != 3) return false;
  if (!strcmp(kind, "down")) {
    out.kind = EventItem::kDown;
  } else if (!strcmp(kind, "move")) {
    out.kind = EventItem::kMove;
  } else if (!strcmp(kind, "up")) {
    out.kind = EventItem::kUp;
  } else {
    return false;
  }
  return true;
}

// Hands the items of `spec` to `apply` up to the next wait, which is left
// in `holdFrames` (or, for an await, its milestone in `awaiting`) with the
// rest kept in `spec`. False on a malformed item.
bool feedEvents(std::string& spec, int& holdFrames, std::string& awaiting,
                const std::function<bool(const EventItem&)>& apply) {
  size_t pos = 0;
  holdFrames = 0;
  awaiting.clear();
  while (pos < spec.size()) {
    size_t end = spec.find(';', pos);
    if (end == std::string::npos) end = spec.size();
    const std::string text = spec.substr(pos, end - pos);
    pos = end + 1;
    if (text.empty()) continue;
    EventItem item;
    if (!parseEventItem(text, item)) return false;
    if (item.kind == EventItem::kWait || item.kind == EventItem::kAwait) {
      if (item.kind == EventItem::kWait) holdFrames = item.x;
      awaiting = item.text;
      spec.erase(0, std::min(pos, spec.size()));
      return true;
    }
    if (!apply(item)) return false;
  }
  spec.clear();
  return true;
}

// Queues the synthetic input of --events as SDL events (window points).
bool pushEvents(std::string& spec, Uint32 windowId, int& holdFrames, std::string& awaiting) {
  return feedEvents(spec, holdFrames, awaiting, [windowId](const EventItem& item) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    switch (item.kind) {
      case EventItem::kMinimize:
      case EventItem::kRestore:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event =
            item.kind == EventItem::kMinimize ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
        break;
      case EventItem::kText:
        if (item.text.size() >= sizeof e.text.text) return false;
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        memcpy(e.text.text, item.text.data(), item.text.size());
        break;
      case EventItem::kKey:
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = item.key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        break;
      case EventItem::kDown:
      case EventItem::kUp:
        e.type = item.kind == EventItem::kDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = item.x;
        e.button.y = item.y;
        break;
      case EventItem::kMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.x = item.x;
        e.motion.y = item.y;
        break;
      default: return false;
    }
    SDL_PushEvent(&e);
    return true;
  });
}

// Frames painted after the --until milestone before the run ends.
const int kMilestoneFrames = 10;

// Says why a run with --until ended short of it: the frame cap (or a
// close), and the milestone its input still waits for.
void logShortEnd(const Options& o, long frames, const std::string& awaiting) {
  if (o.until.empty() || zelMilestoneReached(o.until)) return;
  zelframe::log("host", "the run ended short of %s after %ld frames", o.until.c_str(), frames);
  if (!awaiting.empty()) zelframe::log("host", "the input still waits for %s", awaiting.c_str());
}

// The synthetic input of --events without a window: the same items, fed to
// the engine directly at the frames they come (one finger, window points
// as view points). A press on an edit box is a tap on that box, as in the
// window.
class HeadlessInput {
 public:
  explicit HeadlessInput(std::string spec) : m_spec(std::move(spec)) {}

  // Feeds what is due; false once on a malformed item (the rest is dropped).
  bool frame() {
    if (!m_await.empty()) {
      if (!zelMilestoneReached(m_await)) return true;
      m_await.clear();
    }
    if (m_hold > 0 && --m_hold > 0) return true;
    if (m_spec.empty()) return true;
    if (feedEvents(m_spec, m_hold, m_await, [this](const EventItem& item) { return apply(item); }))
      return true;
    m_spec.clear();
    return false;
  }

  // The milestone the rest of the input waits for, if any.
  const std::string& awaiting() const { return m_await; }

 private:
  bool apply(const EventItem& item) {
    switch (item.kind) {
      case EventItem::kMinimize: fnd::ApplicationLifecycle::enterBackground(&zelPause); return true;
      case EventItem::kRestore: fnd::ApplicationLifecycle::enterForeground(&zelResume); return true;
      case EventItem::kText: zelNativeKeyboardInsert(item.text); return true;
      case EventItem::kKey: {
        const int code = keyCodeFor(item.key);
        if (code < 0) return false;
        zelOnKeyDown(code);
        zelOnKeyUp(code);
        return true;
      }
      case EventItem::kDown:
        // A native window lies over the game's view and takes what it covers.
        m_window = zelNativeWindowAt(item.x, item.y);
        if (m_window) return true;
        m_box = zelEditBoxAt(item.x, item.y);
        if (m_box.empty()) zelOnTouchDown(item.x, item.y, 0);
        return true;
      case EventItem::kMove:
        if (m_box.empty() && !m_window) zelOnTouchMove(item.x, item.y, 0);
        return true;
      case EventItem::kUp:
        if (m_window) {
          zelTapNativeWindow(item.x, item.y);
          m_window = false;
        } else if (!m_box.empty()) {
          if (zelEditBoxAt(item.x, item.y) == m_box) zelTapEditBox(m_box);
          m_box.clear();
        } else {
          zelOnTouchUp(item.x, item.y, 0);
        }
        return true;
      default: return false;
    }
  }

  std::string m_spec;
  int m_hold = 0;
  std::string m_await;
  std::string m_box;
  bool m_window = false;  // the press began on a native window
};

// The engine starts as the first layout of the view does: size, init, start.
void startEngine(EventFace* root, int width, int height, double scale, const Options& o) {
  zelRecordScreenFacts(width, height, scale);
  zelOnSizeChanged(width, height);
  zelInit(root);
  zelStart();
  fnd::ApplicationLifecycle::launched();
  for (const std::string& url : o.urls) {
    if (LumoAppStandIn::shared().hold(url)) continue;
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
  HeadlessInput input(o.events);
  int afterMilestone = 0;
  while (!g_quit && (o.frames < 0 || frames < o.frames)) {
    fnd::ApplicationLifecycle::frame();
    LumoAppStandIn::shared().frame();
    if (!input.frame()) zelframe::log("host", "bad --events: %s", o.events.c_str());
    // A few frames after the milestone, so that its screen stands painted.
    const bool last = !o.until.empty() && zelMilestoneReached(o.until) && ++afterMilestone > kMilestoneFrames;
    gl.bindTarget();
    if (zelRender()) {
      zelDrawEditBoxes();
      zelDrawNativeWindows();
      paintedAny = true;
    }
    ++frames;
    if (last) {
      zelTellRunEnd();
      zelframe::log("host", "%s reached after %ld frames", o.until.c_str(), frames);
      break;
    }
  }
  logShortEnd(o, frames, input.awaiting());
  // The offscreen target keeps the last painted frame.
  if (!o.snapshot.empty()) {
    if (!gl.hasTarget()) {
      zelframe::log("host", "no framebuffer to read; no snapshot");
    } else if (!paintedAny) {
      zelframe::log("host", "no frame was painted; no snapshot");
    } else if (zelWritePNG(o.snapshot, w, h, zelReadFramebuffer(w, h))) {
      zelframe::log("host", "snapshot written to %s", o.snapshot.c_str());
    } else {
      zelframe::log("host", "cannot write the snapshot %s", o.snapshot.c_str());
    }
  }
  fnd::ApplicationLifecycle::terminate();
  if (getAppInstance()) zelFinish();
  zelReleaseEditBoxPictures();
  zelReleaseNativeWindowPictures();
  zelframe::log("host", "%ld frames", frames);
  return 0;
}

// The window's input and state between frames. The edit boxes are drawn
// over the view here, so a click on one goes to it as a tap on a native
// control would, and the keyboard types into the box that holds it.
class WindowLoop {
 public:
  WindowLoop(SDL_Window* win, int drawableW, int drawableH, double scale)
      : m_win(win), m_dw(drawableW), m_dh(drawableH), m_scale(scale), m_textInput(SDL_IsTextInputActive()) {}

  // While minimised the frame drivers are stopped: no frame runs.
  bool active() const { return m_active; }
  int drawableWidth() const { return m_dw; }
  int drawableHeight() const { return m_dh; }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: g_quit = true; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) mouseDown(e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (m_pressedBox.empty() && !m_pressedWindow) {
          int index = m_tracks.moved(&kMouse);
          if (index >= 0) zelOnTouchMove(int(e.motion.x * m_scale), int(e.motion.y * m_scale), index);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) mouseUp(e.button.x, e.button.y);
        break;
      case SDL_TEXTINPUT: zelNativeKeyboardInsert(e.text.text); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: key(e.key); break;
      case SDL_WINDOWEVENT: window(e.window); break;
      default: break;
    }
  }

  // Text input (and the input method's window) only while a box holds the keyboard.
  void followKeyboard() {
    CGRect f;
    const bool holding = zelKeyboardHolder(&f);
    if (holding == m_textInput) return;
    m_textInput = holding;
    if (holding) {
      SDL_Rect r = {int(f.origin.x), int(f.origin.y), int(f.size.width), int(f.size.height)};
      SDL_SetTextInputRect(&r);
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

 private:
  static const int kMouse;  // the mouse is the one finger

  void mouseDown(int x, int y) {
    if (!m_pressedBox.empty() || m_pressedWindow || m_tracks.moved(&kMouse) >= 0) return;
    // A native window lies over the game's view and takes what it covers.
    m_pressedWindow = zelNativeWindowAt(x, y);
    if (m_pressedWindow) return;
    m_pressedBox = zelEditBoxAt(x, y);
    if (!m_pressedBox.empty()) return;  // the box takes the touch, the engine never sees it
    int index = m_tracks.began({&kMouse})[0].index;
    zelOnTouchDown(int(x * m_scale), int(y * m_scale), index);
  }

  void mouseUp(int x, int y) {
    if (m_pressedWindow) {
      zelTapNativeWindow(x, y);
      m_pressedWindow = false;
      return;
    }
    if (!m_pressedBox.empty()) {
      // A tap: released on the box it began on.
      if (zelEditBoxAt(x, y) == m_pressedBox) zelTapEditBox(m_pressedBox);
      m_pressedBox.clear();
      return;
    }
    int index = m_tracks.ended(&kMouse);
    if (index >= 0) zelOnTouchUp(int(x * m_scale), int(y * m_scale), index);
  }

  void key(const SDL_KeyboardEvent& k) {
    const SDL_Keycode sym = k.keysym.sym;
    if (k.type == SDL_KEYUP) {
      // The release of a key the box took stays with the box.
      if (m_boxKeys.erase(sym)) return;
    } else if (editBox(sym)) {
      m_boxKeys.insert(sym);
      return;
    }
    int code = keyCodeFor(sym);
    if (code < 0 || k.repeat) return;
    if (k.type == SDL_KEYDOWN) {
      zelOnKeyDown(code);
    } else {
      zelOnKeyUp(code);
    }
  }

  // Backspace and Enter edit the box that holds the keyboard.
  static bool editBox(SDL_Keycode sym) {
    if (!zelKeyboardHolder()) return false;
    if (sym == SDLK_BACKSPACE) {
      zelNativeKeyboardBackspace();
      return true;
    }
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
      zelNativeKeyboardReturn();
      return true;
    }
    return false;
  }

  void window(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        if (!m_active) break;
        m_active = false;
        zelframe::log("host", "window inactive: frames stop");
        fnd::ApplicationLifecycle::enterBackground(&zelPause);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (m_active) break;
        m_active = true;
        zelframe::log("host", "window active: frames run");
        fnd::ApplicationLifecycle::enterForeground(&zelResume);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_win, &ww, &wh);
        SDL_GL_GetDrawableSize(m_win, &m_dw, &m_dh);
        m_scale = ww > 0 ? double(m_dw) / double(ww) : 1.0;
        zelRecordScreenFacts(m_dw, m_dh, m_scale);
        zelOnSizeChanged(m_dw, m_dh);
        break;
      }
      default: break;
    }
  }

  SDL_Window* m_win;
  int m_dw, m_dh;
  double m_scale;
  bool m_active = true;
  bool m_textInput;
  TouchTracks m_tracks;
  std::string m_pressedBox;      // the box a press began on
  bool m_pressedWindow = false;  // a press began on a native window
  std::set<SDL_Keycode> m_boxKeys;
};

const int WindowLoop::kMouse = 0;

// How long a stopped loop waits for an event before it looks at the signals again.
const int kInactiveWaitMs = 100;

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

  std::string events = o.events;
  int holdFrames = 0;
  std::string awaiting;
  auto feed = [&] {
    if (!events.empty() && !pushEvents(events, SDL_GetWindowID(win), holdFrames, awaiting)) {
      zelframe::log("host", "bad --events: %s", o.events.c_str());
      events.clear();
    }
  };
  feed();
  WindowLoop loop(win, dw, dh, scale);
  long frames = 0;
  int afterMilestone = 0;
  std::vector<uint8_t> last;
  int lastW = 0, lastH = 0;
  bool idleLogged = false;
  while (!g_quit && (o.frames < 0 || frames < o.frames)) {
    // Stopped: sleep until an event comes, without running a frame; the
    // main run loop still turns, so that work posted to it is not held up.
    fnd::ApplicationLifecycle::frame();
    LumoAppStandIn::shared().frame();
    if (!loop.active() && !SDL_WaitEventTimeout(nullptr, kInactiveWaitMs)) {
      // Said once a stop, so that a watcher knows a whole wait went by.
      if (!idleLogged) zelframe::log("host", "window inactive: %d ms without a frame", kInactiveWaitMs);
      idleLogged = true;
      continue;
    }
    if (loop.active()) idleLogged = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.handle(e);
    loop.followKeyboard();
    if (g_quit) break;
    if (!loop.active()) continue;
    if (zelRender()) {
      zelDrawEditBoxes();
      zelDrawNativeWindows();
      if (!o.snapshot.empty()) {
        lastW = loop.drawableWidth();
        lastH = loop.drawableHeight();
        last = zelReadFramebuffer(lastW, lastH);
      }
      SDL_GL_SwapWindow(win);
    }
    ++frames;
    if (!awaiting.empty()) {
      if (zelMilestoneReached(awaiting)) feed();
    } else if (holdFrames > 0 && --holdFrames == 0) {
      feed();
    }
    if (!o.until.empty() && zelMilestoneReached(o.until) && ++afterMilestone > kMilestoneFrames) {
      zelTellRunEnd();
      zelframe::log("host", "%s reached after %ld frames", o.until.c_str(), frames);
      break;
    }
  }
  logShortEnd(o, frames, awaiting);
  if (!o.snapshot.empty() && lastW > 0) {
    if (zelWritePNG(o.snapshot, lastW, lastH, last)) {
      zelframe::log("host", "snapshot written to %s", o.snapshot.c_str());
    } else {
      zelframe::log("host", "cannot write the snapshot %s", o.snapshot.c_str());
    }
  }
  fnd::ApplicationLifecycle::terminate();
  if (getAppInstance()) zelFinish();
  zelReleaseEditBoxPictures();
  zelReleaseNativeWindowPictures();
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
  // The log holds reporting events with the account's and the device's
  // ids: readable by the player's user alone, as every file the client writes.
  std::unique_ptr<FILE, int (*)(FILE*)> logFile(nullptr, fclose);
  std::mutex logLock;
  if (!o.logFile.empty()) {
    logFile.reset(zelframe::openPrivateFile(o.logFile, "wb"));
    if (!logFile) {
      fprintf(stderr, "zelclient: cannot write the log %s\n", o.logFile.c_str());
      return 2;
    }
    setLogHook([&](int, const char* tag, const char* text) {
      std::lock_guard<std::mutex> g(logLock);
      FILE* f = logFile.get();
      fputs(tag ? tag : "", f);
      fputs(" : ", f);
      fputs(text ? text : "", f);
      fputc('\n', f);
      fflush(f);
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
  LumoAppStandIn::shared().install();
  zelframe::installAppDelegate();

  int rc = -1;
  if (!o.headless && haveDisplay()) rc = runWindow(o);
  if (rc < 0) rc = runHeadless(o);
  setLogHook(nullptr);
  return rc;
}
