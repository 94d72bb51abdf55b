#include "ZEL_Framework/framework/studio/StudioHost.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"

namespace zelframe {
namespace studiohost {

std::string flashResRoot() { return zelGetFlashResRoot(); }
std::string resRoot() { return zelGetResRoot(); }
bool fileExists(std::string const& path) { return zelCheckFileExist(path.c_str()); }

int viewWidth() { return getViewWidth(); }
int viewHeight() { return getViewHeight(); }
int screenWidth() { return getScreenWidth(); }
int screenHeight() { return getScreenHeight(); }

void switchViewSize(int w, int h) {
  // The drawable keeps its pixel size; only the logical view changes, so
  // the render environment is rebuilt for the same screen.
  int sw = getScreenWidth(), sh = getScreenHeight();
  setViewWidth(w);
  setViewHeight(h);
  zelOnSizeChanged(sw, sh);
}

namespace {
int64_t g_testFramePeriod = -1;
}

void setTimePerFrameForTest(int64_t ms) { g_testFramePeriod = ms; }

int64_t timePerFrame() {
  if (g_testFramePeriod >= 0) return g_testFramePeriod;
  return static_cast<int64_t>(zelGetTimePerFrame());
}

float systemSpeed() {
  SystemManager* s = SystemManager::getSystemInstance();
  return s ? s->getSpeed() : 1.0f;
}

int64_t now() { return static_cast<int64_t>(zelGetCurTime()); }
namespace {
int g_testTouchIndex = -1;
}

void setTouchIndexForTest(int index) { g_testTouchIndex = index; }
int touchIndex() { return g_testTouchIndex >= 0 ? g_testTouchIndex : zelGetTouchIndex(); }
bool hideKeyboard() { return zelHideKeyboard(); }

void drawBitmap(int texture, int texW, int texH, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                int u2, int v2, int u3, int v3) {
  ::drawBitmap(texture, texW, texH, x, y, w, h, u0, v0, u1, v1, u2, v2, u3, v3);
}

void beginRotate(float degrees, int cx, int cy) { zelBeginRotate(degrees, cx, cy); }
void endRotate() { zelEndRotate(); }
void beginAlpha(float a) { zelBeginAlpha(a); }
void endAlpha() { zelEndAlpha(); }
void translate(int dx, int dy) { zelGlTranslate(dx, dy); }
void fillRect(int x, int y, int w, int h, unsigned colour) { ::fillRect(x, y, w, h, colour); }

}  // namespace studiohost
}  // namespace zelframe
