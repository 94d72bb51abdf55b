#include "ZEL_Platform/platform/zelEngine.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

#include "base/util/zelLog.h"
#include "base/util/zelEnds.h"
#include "ZEL_Platform/platform/EventFace.h"
#include "ZEL_Platform/platform/LockList.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/zelSound.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "base/system/zelTime.h"
#include "ZEL_Platform/platform/zelVideo.h"

using zelframe::EventFace;

namespace {

enum { EV_DOWN = 1, EV_MOVE = 2, EV_UP = 3, EV_KEY_DOWN = 11, EV_KEY_UP = 12 };

struct EngineState {
  EventFace* root = nullptr;
  zelframe::LockList<int*> input;
  std::atomic<int> inputCount{0};
  uint64_t frameStart = 0;
  uint64_t timePerFrame = 0;
  bool paused = false;
  bool exitRequested = false;
  std::atomic<bool> moveAccepted{true};
  int touchIndex = 0;
  int savedClip[4] = {0, 0, 0, 0};
  int systemWidth = 0, systemHeight = 0;
  void (*killHandler)() = nullptr;
};

EngineState& st() {
  static EngineState* s = new EngineState;
  return *s;
}

void queueEvent(int type, int a, int b, int index) {
  int* rec = new int[4]{type, a, b, index};
  st().input.push_back(rec);
  st().inputCount.fetch_add(1);
}

void queueTouch(int type, int x, int y, int index) {
  const float ox = getGlobalScreenX(), oy = getGlobalScreenY();
  const int xd = int((float(x) - ox) / getWidthZoom() + 0.5f);
  const int yd = int((float(y) - oy) / getHeightZoom() + 0.5f);
  queueEvent(type, xd, yd, index);
}

void handleOneEvent() {
  EngineState& s = st();
  if (s.inputCount.load() == 0) return;
  int* rec = nullptr;
  if (!s.input.pop_front(rec)) return;
  s.inputCount.fetch_sub(1);
  const int type = rec[0], a = rec[1], b = rec[2], index = rec[3];
  delete[] rec;
  EventFace* root = s.root;
  switch (type) {
    case EV_DOWN:
    case EV_MOVE:
    case EV_UP: {
      s.touchIndex = index;
      const int x = a - root->getX(), y = b - root->getY();
      if (type == EV_DOWN) {
        root->touchEventDown(x, y);
      } else if (type == EV_MOVE) {
        root->touchEventMoved(x, y);
      } else {
        root->touchEventUp(x, y);
        zelHideKeyboard();
      }
      break;
    }
    case EV_KEY_DOWN: root->keyPressed(a); break;
    case EV_KEY_UP: root->keyReleased(a); break;
    default: break;
  }
}

void drainInput() {
  int* rec = nullptr;
  while (st().input.pop_front(rec)) delete[] rec;
  st().inputCount.store(0);
}

}  // namespace

void zelInit(EventFace* root) {
  signal(SIGPIPE, SIG_IGN);
  initAudioEnv();
  if (!root) return;
  setViewWidth(root->getWidth());
  setViewHeight(root->getHeight());
  st().root = root;
  root->onInit();
}

void zelStart() {
  if (st().root) st().root->start();
}

bool zelRender() {
  EngineState& s = st();
  s.frameStart = zelGetCurTime();
  EventFace* root = s.root;
  if (!root) {
    zelGlLoadIdentity();
    return true;
  }
  const int fps = root->getFPS();
  // A root reporting no frame rate would divide by zero; treat it as 1 fps.
  s.timePerFrame = uint64_t(1000 / (fps > 0 ? fps : 1));
  zelframe::mainThreadTasks().execute();
  handleOneEvent();
  root->handle(float(double(s.timePerFrame) / 1000.0));
  if (s.exitRequested) {
    s.exitRequested = false;
    zelKill();
    return false;
  }
  s.moveAccepted.store(true);
  bool painted = false;
  if (!s.paused) {
    zelGlLoadIdentity();
    const float zx = getWidthZoom(), zy = getHeightZoom();
    const int left = int(0.5f - getGlobalScreenX() / zx);
    const int top = int(0.5f - getGlobalScreenY() / zy);
    const int width = int(float(getScreenWidth()) / zx + 0.5f);
    const int height = int(float(getScreenHeight()) / zy + 0.5f);
    zelResetDrawCount();
    if (width >= 1 && height >= 1 && root->isVisible()) {
      zelBeginScissor(left, top, width, height, s.savedClip);
      root->draw();
      zelEndScissor(s.savedClip);
      painted = true;
    }
    root->clearFreshRect();
  }
  // Lines repeated within the frame go out as one count.
  zelframe::flushLog();
  const int64_t remaining = int64_t(s.frameStart + s.timePerFrame) - int64_t(zelGetCurTime());
  if (remaining >= 3) zelSleep(int(remaining - 1));
  root->systemSnapScreenEventHandle();
  return painted;
}

void zelOnTouchDown(int x, int y, int index) {
  if (!st().root) return;
  queueTouch(EV_DOWN, x, y, index);
}

void zelOnTouchMove(int x, int y, int index) {
  if (!st().root) return;
  bool expected = true;
  // At most one move between two frames; later ones are dropped.
  if (!st().moveAccepted.compare_exchange_strong(expected, false)) return;
  queueTouch(EV_MOVE, x, y, index);
}

void zelOnTouchUp(int x, int y, int index) {
  if (!st().root) return;
  queueTouch(EV_UP, x, y, index);
}

void zelOnKeyDown(int key) {
  if (!st().root) return;
  queueEvent(EV_KEY_DOWN, key, 0, 0);
}

void zelOnKeyUp(int key) {
  if (!st().root) return;
  queueEvent(EV_KEY_UP, key, 0, 0);
}

void zelOnAccelerometer(double x, double y, double z, double timestamp) {
  if (st().root) st().root->onAccelerometer(x, y, z, timestamp);
}

void zelOnSizeChanged(int width, int height) {
  if (width < 1 || height < 1) return;
  EngineState& s = st();
  s.systemWidth = width;
  s.systemHeight = height;
  initGUIEnv(width, height, 0, 0);
  EventFace* root = s.root;
  if (!root) return;
  root->onInit();
  const int x = root->getX(), y = root->getY(), w = root->getWidth(), h = root->getHeight();
  const int dw = int(float(width) / getWidthZoom() - float(w) + 0.5f);
  const int dh = int(float(height) / getHeightZoom() - float(h) + 0.5f);
  root->addToFreshRect(x - dw / 2, y - dh / 2, w, h);
  root->setPosition(0, 0);
  root->addToFreshRect(0, 0, w, h);
}

void zelPause() {
  st().paused = true;
  soundPause();
  zelVideoPause();
  if (st().root) st().root->onPause();
}

void zelResume() {
  st().paused = false;
  soundResume();
  zelVideoResume();
  if (st().root) st().root->onResume();
}

void zelExit() { st().exitRequested = true; }

void zelFinish() {
  EngineState& s = st();
  drainInput();
  s.touchIndex = 0;  // no touch is being handled any more
  if (s.root) s.root->exit();
  soundStop();
  zelVideoStop();
  releaseAudioEnv();
  EventFace* root = s.root;
  s.root = nullptr;
  delete root;
  zelframe::flushLog();
  // The singletons go after the system object, in the order they need.
  zelframe::zelRunEnds();
}

void zelKill() {
  zelFinish();
  if (st().killHandler) {
    st().killHandler();
    return;
  }
  std::exit(0);
}

uint64_t zelGetTimePerFrame() { return st().timePerFrame; }
uint64_t zelGetPollingTime() { return st().frameStart; }
int zelGetTouchIndex() { return st().touchIndex; }
void zelRequestClearDisplay(bool) {}
EventFace* getAppInstance() { return st().root; }
void zelShare(int code) {
  if (st().root) st().root->onShare(code);
}
bool zelIsPaused() { return st().paused; }

namespace zelframe {
void zelSetKillHandler(void (*handler)()) { st().killHandler = handler; }
int zelPendingInputCount() { return st().inputCount.load(); }
}  // namespace zelframe
