#include "ZEL_Framework/framework/item/core/SystemManager.h"

#include <algorithm>
#include <climits>

#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/Texture/ProxyTexture.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {

// The constructed instance: stands in for the registered one until the
// platform registers a root (tests drive the root without the platform).
SystemManager* s_live = nullptr;

}  // namespace

SystemManagerHooks& SystemManager::hooks() {
  static SystemManagerHooks h;
  return h;
}

SystemManager::SystemManager()
    : m_physicalWidth(getViewWidth()),
      m_physicalHeight(getViewHeight()),
      m_logicalWidth(getViewWidth()),
      m_logicalHeight(getViewHeight()),
      m_deleteList(new std::list<ZelObject*>()),
      m_lastTouchTime(zelGetCurTime()) {
  Component::setSize(getViewWidth(), getViewHeight());
  addToFreshRect(0, 0, getWidth(), getHeight());
  s_live = this;
}

SystemManager::~SystemManager() {
  // Objects deleted here may queue more; they go in the same pass.
  while (!m_deleteList->empty()) {
    ZelObject* o = m_deleteList->front();
    m_deleteList->pop_front();
    delete o;
  }
  if (m_velocityTracker && hooks().deleteVelocityTracker) hooks().deleteVelocityTracker(m_velocityTracker);
  m_velocityTracker = nullptr;
  delete m_deleteList;
  m_deleteList = nullptr;
  if (s_live == this) s_live = nullptr;
}

// ---- access -----------------------------------------------------------------

SystemManager* SystemManager::getSystemInstance() {
  if (EventFace* root = getAppInstance()) return dynamic_cast<SystemManager*>(root);
  return s_live;
}

Component* SystemManager::getRoot() {
  SystemManager* s = getSystemInstance();
  return s ? s->getComponent(0) : nullptr;
}

Component* SystemManager::getTop() {
  SystemManager* s = getSystemInstance();
  return s ? s->getPopComponent() : nullptr;
}

void SystemManager::lockLogic() { m_logicLock++; }
void SystemManager::unlockLogic() {
  if (m_logicLock > 0) m_logicLock--;
}
bool SystemManager::isLockLogic() { return m_logicLock > 0; }

// ---- screens ----------------------------------------------------------------

void SystemManager::show(Component* screen) {
  SystemManager* s = getSystemInstance();
  if (!s || !screen) return;
  Component* old = s->getComponent(0);
  if (old == screen) return;
  if (old) old->setVisible(false);
  screen->setVisible(false);
  screen->setPosition((s->getWidth() - screen->getWidth()) / 2, (s->getHeight() - screen->getHeight()) / 2);
  s->setComponent(screen, 0);
  s->addToFreshRect(0, 0, s->getWidth(), s->getHeight());
  s->setFPS(screen->getFPS());
  screen->showNotify();
  screen->setVisible(true);
  if (old) old->hideNotify();
}

// ---- deferred deletion ------------------------------------------------------

bool SystemManager::isQueuedForDeletion(ZelObject* obj) const {
  return m_deleteList && std::find(m_deleteList->begin(), m_deleteList->end(), obj) != m_deleteList->end();
}

void SystemManager::deleteGC(ZelObject* obj) {
  SystemManager* s = getSystemInstance();
  if (!obj || !s || !s->m_deleteList) return;
  if (s->isQueuedForDeletion(obj)) return;
  s->m_deleteList->push_back(obj);
}

void SystemManager::gc() {
  // Asked for from inside a call (a script's gc in a handler), it waits for
  // the frame's: what the queue holds may be in a call still running.
  if (ZelObject::callsUnderWay()) return;
  Component::freeReleased();
  SystemManager* s = getSystemInstance();
  if (!s || !s->m_deleteList) return;
  while (!s->m_deleteList->empty()) {
    ZelObject* o = s->m_deleteList->front();
    s->m_deleteList->pop_front();
    delete o;
  }
}

// ---- frame ------------------------------------------------------------------

float SystemManager::calculateDeltaTime() {
  const uint64_t now = zelGetCurTime();
  if (m_lastUpdateTime == 0) m_lastUpdateTime = now;
  // A clock set backwards gives 0, not a huge unsigned step.
  const float dt = now >= m_lastUpdateTime ? (float)(now - m_lastUpdateTime) / 1000.0f : 0.0f;
  m_lastUpdateTime = now;
  return dt;
}

void SystemManager::handle(float dt) {
  const float measured = calculateDeltaTime();
  if (ZCScheduler* s = getScheduler()) s->update(measured * m_speed);
  Component::handle(dt * m_speed);
  gc();
  ++m_framesHandled;
}

void SystemManager::paintPopComponents() { Component::paintPopComponents(); }

void SystemManager::setSpeed(float speed) { m_speed = speed; }
float SystemManager::getSpeed() { return m_speed; }

int SystemManager::getFPS() { return (int)(m_speed * (float)Component::getFPS() + 0.5f); }

void SystemManager::handleFPS() {
  const uint64_t now = zelGetCurTime();
  if (!m_fpsStarted) {
    m_fpsStarted = true;
    m_fpsWindowStart = now;
    m_fpsCount = 1;
    m_fpsRate = -1;
  } else {
    m_fpsCount++;
  }
  const uint64_t elapsed = now >= m_fpsWindowStart ? now - m_fpsWindowStart : 0;
  if (elapsed >= 1000) {
    m_fpsRate = (int)std::min<uint64_t>((uint64_t)m_fpsCount * 1000 / elapsed, 999);
    if (m_fpsCount > 10) {
      m_fpsWindowStart = now;
      m_fpsCount = 1;
    }
  }
  if (m_fpsRate > m_fpsShown + 2 || m_fpsRate < m_fpsShown - 2) {
    m_fpsShown = m_fpsRate;
    addToFreshRect(0, 0, 60, 24);  // where a frame-rate text would sit
  }
}

void SystemManager::drawFPS() {}

// ---- touch ------------------------------------------------------------------

void SystemManager::trackTouch(int x, int y) {
  SystemManagerHooks& h = hooks();
  if (!m_velocityTracker && h.obtainVelocityTracker) m_velocityTracker = h.obtainVelocityTracker();
  if (m_velocityTracker) m_velocityTracker->addPoint((float)x, (float)y, (int64_t)zelGetCurTime());
}

bool SystemManager::touchEventDown(int x, int y) {
  trackTouch(x, y);
  m_lastTouchTime = zelGetPollingTime();
  return Component::touchEventDown(x, y);
}

bool SystemManager::touchEventMoved(int x, int y) {
  trackTouch(x, y);
  m_lastTouchTime = zelGetPollingTime();
  return Component::touchEventMoved(x, y);
}

bool SystemManager::touchEventUp(int x, int y) {
  trackTouch(x, y);
  if (m_velocityTracker) m_velocityTracker->recycle();
  m_lastTouchTime = zelGetPollingTime();
  return Component::touchEventUp(x, y);
}

// ---- lifecycle --------------------------------------------------------------

void SystemManager::onInit() {
  m_physicalWidth = m_logicalWidth = getViewWidth();
  m_physicalHeight = m_logicalHeight = getViewHeight();
  Component::setSize(getViewWidth(), getViewHeight());
  addToFreshRect(0, 0, getWidth(), getHeight());
}

void SystemManager::onPause() {
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onPause();
  ProxyTexture::clearWhenBackRun();
}

void SystemManager::onResume() {
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onResume();
}
void SystemManager::onGetFocus() {
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onGetFocus();
}
void SystemManager::onLostFocus() {
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onLostFocus();
}
void SystemManager::onContextCreated() {
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onContextCreated();
}
void SystemManager::onContextDestroy() {
  ContextDestroyed();
  if (Component* c = getComponent(0)) static_cast<EventFace*>(c)->onContextDestroy();
}
void SystemManager::ContextDestroyed() {
  if (hooks().freePackageResources) hooks().freePackageResources();
}

void SystemManager::onRestart() {}
void SystemManager::onStart() {}
void SystemManager::start() {}
void SystemManager::pause() {}
void SystemManager::systemSnapScreenEventHandle() {}
void SystemManager::zelHandleLaunchOptions(bool, std::string const&, std::vector<char> const&) {}
void SystemManager::setCallFuncNormal(std::string, float) {}

int SystemManager::onAccelerometer(double x, double y, double z, double t) {
  if (Component* c = getComponent(0)) return static_cast<EventFace*>(c)->onAccelerometer(x, y, z, t);
  return 0;
}

void SystemManager::exit() {
  if (m_velocityTracker && hooks().deleteVelocityTracker) hooks().deleteVelocityTracker(m_velocityTracker);
  m_velocityTracker = nullptr;
  setVisible(false);
  if (Component* c = getComponent(0)) {
    remove(c);
    deleteGC(c);
  }
}

void SystemManager::finish() { setVisible(false); }

// ---- sizes, paths, identity -------------------------------------------------

void SystemManager::setOrientation(int orientation) { m_orientation = orientation; }
void SystemManager::setFullScreen(bool on) { m_fullScreen = on; }
int SystemManager::getOrientation() { return m_orientation; }
int SystemManager::getPhysicalWidth() { return m_physicalWidth; }
int SystemManager::getPhysicalHeight() { return m_physicalHeight; }
int SystemManager::getLogicalWidth() { return m_logicalWidth; }
int SystemManager::getLogicalHeight() { return m_logicalHeight; }
void SystemManager::setPhysicalWidth(int w) { m_physicalWidth = w; }
void SystemManager::setPhysicalHeight(int h) { m_physicalHeight = h; }
void SystemManager::setLogicalWidth(int w) { m_logicalWidth = w; }
void SystemManager::setLogicalHeight(int h) { m_logicalHeight = h; }
const std::string& SystemManager::getResPath() { return m_resPath; }
const std::string& SystemManager::getSoundResPath() { return m_soundResPath; }
void SystemManager::setResPath(char const* path) { m_resPath = path ? path : ""; }
void SystemManager::setSoundResPath(char const* path) { m_soundResPath = path ? path : ""; }
int SystemManager::getGameId() { return m_gameId; }

}  // namespace zelframe
