#include "ZEL_Framework/framework/item/core/Component.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "base/util/Geometry.h"
#include "base/system/zelTime.h"

namespace zelframe {

namespace {

inline bool colourSet(int c) { return (unsigned)c > 0x00FFFFFFu; }

// Holds are kept beside the components, not in them: a parent that dies
// after a child it never removed must not write into the dead child. Both
// tables live for the whole process (components die at exit too).
struct HoldRecord {
  int count = 0;
  bool released = false;
};
std::unordered_map<const Component*, HoldRecord>& holds() {
  static auto* table = new std::unordered_map<const Component*, HoldRecord>();
  return *table;
}
// Released components whose last hold went, waiting for freeReleased.
std::vector<Component*>& unheld() {
  static auto* list = new std::vector<Component*>();
  return *list;
}

// Components whose destruction has not begun, with their ids. Package
// loads on worker threads make components too, hence the lock.
std::mutex& liveComponentsLock() {
  static auto* lock = new std::mutex();
  return *lock;
}
std::unordered_map<const Component*, unsigned int>& liveComponents() {
  static auto* table = new std::unordered_map<const Component*, unsigned int>();
  return *table;
}

}  // namespace

bool zcComponentIsLive(const Component* c, unsigned int id) {
  if (!c) return false;
  std::lock_guard<std::mutex> guard(liveComponentsLock());
  auto it = liveComponents().find(c);
  return it != liveComponents().end() && it->second == id;
}

int Component::holdCount(const Component* c) {
  auto it = holds().find(c);
  return it == holds().end() ? 0 : it->second.count;
}

void Component::hold(Component* c) {
  if (c) ++holds()[c].count;
}

void Component::unhold(Component* c) {
  auto it = holds().find(c);
  if (it == holds().end() || it->second.count <= 0) return;
  if (--it->second.count > 0) return;
  if (it->second.released) {
    std::vector<Component*>& list = unheld();
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  } else {
    holds().erase(it);
  }
}

void Component::releaseToHolders() {
  HoldRecord& r = holds()[this];
  r.released = true;
  if (r.count == 0) unhold(this);
}

void Component::freeReleased() {
  // Not from inside a call: the component it would free may be in it.
  if (ZelObject::callsUnderWay()) return;
  std::vector<Component*>& list = unheld();
  while (!list.empty()) {
    Component* c = list.back();
    list.pop_back();
    auto it = holds().find(c);
    if (it == holds().end() || it->second.count > 0) continue;
    // Owned elsewhere: a recycling owner, a retain, the end-of-frame queue.
    SystemManager* s = SystemManager::getSystemInstance();
    if (c->isRecycled() || (c->isManaged() && c->retainCount() > 0) || (s && s->isQueuedForDeletion(c)))
      continue;
    delete c;  // its own children's holds go with it
  }
}

Component::Component() {
  std::lock_guard<std::mutex> guard(liveComponentsLock());
  liveComponents()[this] = m_uID;
}

int Component::retain() {
  if (isManaged()) return ZelObject::retain();
  hold(this);
  return retainCount();
}

int Component::release() {
  if (isManaged()) return ZelObject::release();
  unhold(this);
  return retainCount();
}

Component::~Component() {
  // The handler told below gets the component's box read as ended: what
  // its class added is gone already, and a delete would destroy it twice.
  markEnding();
  {
    std::lock_guard<std::mutex> guard(liveComponentsLock());
    liveComponents().erase(this);
  }
  if (m_scriptComponentEvent != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine())
      e->executeComponentEvent(this, kZCComponentEventDestroyed, 0, 0);
  }
  removeHandler(m_scriptComponentEvent);
  removeHandler(m_scriptItemAction);
  removeHandler(m_scriptHandle);
  removeHandler(m_scriptExecute);
  removeHandler(m_scriptItemActionCallback);
  removeHandler(m_scriptPaint);
  for (Component* c : m_children) unhold(c);
  for (Component* p : m_pops) unhold(p);
  holds().erase(this);
  std::vector<Component*>& list = unheld();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Component::CopyFrom(ZelObject* src) {
  ZelNode::CopyFrom(src);
  Component* o = dynamic_cast<Component*>(src);
  if (!o || o == this) return;
  m_focusChangedListener = o->m_focusChangedListener;
  m_x = o->m_x;
  m_y = o->m_y;
  m_width = o->m_width;
  m_height = o->m_height;
  m_focusBackColor = o->m_focusBackColor;
  m_focusBoundColor = o->m_focusBoundColor;
  m_backColor = o->m_backColor;
  m_frameColor = o->m_frameColor;
  m_frontColor = o->m_frontColor;
  m_visible = o->m_visible;
  m_focusable = o->m_focusable;
  m_haveFocus = o->m_haveFocus;
  m_touchFocus = o->m_touchFocus;
  m_clipRect = o->m_clipRect;
  m_canHandleMessageAsPop = o->m_canHandleMessageAsPop;
  std::vector<Component*> oldChildren;
  oldChildren.swap(m_children);
  for (int i = 0; i < o->getComponentsCount(); i++) {
    m_children.push_back(o->getComponent(i));
    hold(o->getComponent(i));
  }
  for (Component* c : oldChildren) unhold(c);
  m_focusIndex = o->m_focusIndex;
  std::vector<Component*> oldPops;
  oldPops.swap(m_pops);
  for (int i = 0; i < o->getPopComponentsCount(); i++) addPopComponent(o->getPopComponent(i));
  for (Component* p : oldPops) unhold(p);
  m_showPriority = o->m_showPriority;
  m_drawnAbovePops = o->m_drawnAbovePops;
  m_prevFocusKey = o->m_prevFocusKey;
  m_nextFocusKey = o->m_nextFocusKey;
  m_fireKey = o->m_fireKey;
  m_mapFireToAction = o->m_mapFireToAction;
  m_actionListener = o->m_actionListener;
  m_touchSelected = o->m_touchSelected;
  m_slop = o->m_slop;
  m_paddingLeft = o->m_paddingLeft;
  m_paddingRight = o->m_paddingRight;
  m_paddingTop = o->m_paddingTop;
  m_paddingBottom = o->m_paddingBottom;
  m_fps = o->m_fps;
  m_freshSX = o->m_freshSX;
  m_freshSY = o->m_freshSY;
  m_freshEX = o->m_freshEX;
  m_freshEY = o->m_freshEY;
  m_continueClickable = o->m_continueClickable;
  m_longPressEnabled = o->m_longPressEnabled;
  m_pressStartTime = o->m_pressStartTime;
  m_longPressThreshold = o->m_longPressThreshold;
  m_longPressListener = o->m_longPressListener;
  m_touchIntercept = o->m_touchIntercept;
  m_intValues = o->m_intValues;
  m_stringValues = o->m_stringValues;
  m_pointerValues = o->m_pointerValues;
  m_focusBackground = o->m_focusBackground;
  m_whenTouch = o->m_whenTouch;
  m_background = o->m_background;
  m_showDelay = o->m_showDelay;
  m_handleSeq = o->m_handleSeq;
  m_alpha = o->m_alpha;
  m_rotateAngle = o->m_rotateAngle;
  m_rotateCX = o->m_rotateCX;
  m_rotateCY = o->m_rotateCY;
  m_scaleCX = o->m_scaleCX;
  m_scaleCY = o->m_scaleCY;
  m_scaleX = o->m_scaleX;
  m_scaleY = o->m_scaleY;
  m_scaleZ = o->m_scaleZ;
  m_texColor = o->m_texColor;
}

// ---- simple accessors -------------------------------------------------------

void Component::setVisible(bool visible) { m_visible = visible; }
bool Component::isVisible() { return m_visible; }
void Component::setFocusable(bool focusable) { m_focusable = focusable; }
bool Component::isFocusable() { return m_focusable; }
void Component::setX(int x) { m_x = x; }
void Component::setY(int y) { m_y = y; }
void Component::setPosition(int x, int y) {
  m_x = x;
  m_y = y;
}
int Component::getX() { return m_x; }
int Component::getY() { return m_y; }

void Component::moveTo(int x, int y) {
  addToFreshRect(m_x - x, m_y - y, m_width, m_height);
  m_x = x;
  m_y = y;
  addToFreshRect(0, 0, m_width, m_height);
}

void Component::setWidth(int w) { setSize(w, m_height); }
void Component::setHeight(int h) { setSize(m_width, h); }
void Component::setSize(int w, int h) {
  addToFreshRect(0, 0, m_width, m_height);
  m_width = w;
  m_height = h;
  addToFreshRect(0, 0, m_width, m_height);
}
int Component::getWidth() { return m_width; }
int Component::getHeight() { return m_height; }
void Component::setFocusBackColor(int c) { m_focusBackColor = c; }
int Component::getFocusBackColor() { return m_focusBackColor; }
void Component::setFocusBoundColor(int c) { m_focusBoundColor = c; }
int Component::getFocusBoundColor() { return m_focusBoundColor; }
void Component::setBackColor(int c) { m_backColor = c; }
int Component::getBackColor() { return m_backColor; }
void Component::setFrameColor(int c) { m_frameColor = c; }
int Component::getFrameColor() { return m_frameColor; }
void Component::setFrontColor(int c) { m_frontColor = c; }
int Component::getFrontColor() { return m_frontColor; }
void Component::setHandleSeq(bool seq) { m_handleSeq = seq; }

void Component::initBound(int x, int y, int w, int h) {
  setPosition(x, y);
  setSize(w, h);
}
void Component::initBound(Component* other) {
  if (!other) return;
  initBound(other->getX(), other->getY(), other->getWidth(), other->getHeight());
}
void Component::setBound(Component& other) { initBound(&other); }

bool Component::collidesWithRect(int x, int y, int w, int h) {
  return x < m_x + m_width + m_paddingRight && y < m_y + m_height + m_paddingBottom &&
         m_x - m_paddingLeft < x + w && m_y - m_paddingTop < y + h;
}

bool Component::collidesWithRect(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return bx < ax + aw && by < ay + ah && ax < bx + bw && ay < by + bh;
}

void Component::setPadding(int h, int v) { setPadding(h, h, v, v); }
void Component::setPadding(int left, int right, int top, int bottom) {
  m_paddingLeft = (int16_t)left;
  m_paddingRight = (int16_t)right;
  m_paddingTop = (int16_t)top;
  m_paddingBottom = (int16_t)bottom;
}
void Component::setPaddingH(int h) { m_paddingLeft = m_paddingRight = (int16_t)h; }
void Component::setPaddingV(int v) { m_paddingTop = m_paddingBottom = (int16_t)v; }
int Component::getShowDelay() { return m_showDelay; }
void Component::setShowDelay(int frames) { m_showDelay = frames; }
void Component::setShowPriority(int p) { m_showPriority = p; }
int Component::getShowPriority() { return m_showPriority; }

void Component::setAlpha(float vAlpha) {
  // Out-of-range alphas are refused: the render layer multiplies them in.
  if (!ZC_ASSERT("Component", vAlpha >= 0.0f && vAlpha <= 1.0f, "vAlpha >= 0.0f && vAlpha <= 1.0f")) return;
  m_alpha = vAlpha;
}
float Component::getAlpha() { return m_alpha; }
void Component::setRotate(int angle, int cx, int cy) {
  m_rotateAngle = angle;
  m_rotateCX = cx;
  m_rotateCY = cy;
}
void Component::setRotateAngle(int angle) { m_rotateAngle = angle; }
void Component::setRotateCenter(int cx, int cy) {
  m_rotateCX = cx;
  m_rotateCY = cy;
}
int Component::getRotateAngle() { return m_rotateAngle; }
int Component::getRotateX() { return m_rotateCX; }
int Component::getRotateY() { return m_rotateCY; }
void Component::setScale(float s) { m_scaleX = m_scaleY = m_scaleZ = s; }
void Component::setScaleCenter(int cx, int cy) {
  m_scaleCX = cx;
  m_scaleCY = cy;
}
void Component::setScaleX(float s) { m_scaleX = s; }
void Component::setScaleY(float s) { m_scaleY = s; }
void Component::setScaleZ(float s) { m_scaleZ = s; }
float Component::getScaleX() { return m_scaleX; }
float Component::getScaleY() { return m_scaleY; }
float Component::getScaleZ() { return m_scaleZ; }
void Component::setTexColor(int colour) {
  m_texColor = colour;
  m_texColorEnabled = true;
}
int Component::getTexColor() { return m_texColor; }

void Component::setClipRectSetting(bool on) { m_clipRect = on; }
void Component::setFPS(int fps) { m_fps = fps; }
int Component::getFPS() { return m_fps; }
void Component::setTouchIntercept(bool on) { m_touchIntercept = on; }
bool Component::getTouchIntercept() { return m_touchIntercept; }
signed char Component::getSlop() { return m_slop; }
void Component::setSlop(signed char slop) { m_slop = slop; }
void Component::setActionListener(Component* l) { m_actionListener = l; }
Component* Component::getActionListener() { return m_actionListener; }
void Component::setFocusChangedListener(Component* l) { m_focusChangedListener = l; }
void Component::setCanHandleMessageAsPop(bool on) { m_canHandleMessageAsPop = on; }
void Component::setMapFireToAction(bool on) { m_mapFireToAction = on; }
bool Component::getMapFireToAction() { return m_mapFireToAction; }
bool Component::isContinueClickable() { return m_continueClickable; }
void Component::setContinueClickable(bool on) { m_continueClickable = on; }
void Component::postContinueClick() {}
void Component::removeContinueClick() {}

// ---- frame update -----------------------------------------------------------

void Component::handle(float dt) {
  // Its children's handling and its own handler may tell scripts.
  const InCall inCall(this);
  if (m_showDelay >= 1) {
    m_showDelay--;
    if (m_showDelay == 0 && !isVisible()) {
      setVisible(true);
      addToFreshRect(0, 0, m_width, m_height);
    }
  }
  if (!isVisible()) return;
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    Component* p = getPopComponent(i);
    if (!p) continue;
    p->handle(dt);
    mergerSubFreshRect(p);
  }
  const int count = getComponentsCount();
  if (m_handleSeq) {
    for (int i = 0; i < count; i++) {
      Component* c = getComponent(i);
      if (!c) continue;
      c->handle(dt);
      mergerSubComponentFreshRect(c);
    }
  } else {
    for (int i = count - 1; i >= 0; i--) {
      Component* c = getComponent(i);
      if (!c) continue;
      c->handle(dt);
      mergerSubComponentFreshRect(c);
    }
  }
  runLongPressCheck();
  if (m_scriptHandle != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeComponentHandle(this);
  }
}

// ---- painting ---------------------------------------------------------------

void Component::draw() {
  if (!isVisible()) return;
  // Its paint and its children's may tell scripts (see ComponentInput.cpp).
  const InCall inCall(this);
  const bool moved = m_x != 0 || m_y != 0;
  if (moved) zelGlTranslate(m_x, m_y);
  const bool clip = m_clipRect;
  if (clip) {
    const int cx = m_scaleCX, cy = m_scaleCY;
    zelBeginScissor(cx - (int)(m_scaleX * cx), cy - (int)(m_scaleY * cy), (int)(m_scaleX * m_width),
                    (int)(m_scaleY * m_height), m_clipSave);
  }
  const bool rotate = m_rotateAngle != 0;
  if (rotate) zelBeginRotate((float)m_rotateAngle, m_rotateCX, m_rotateCY);
  const bool alpha = m_alpha < 0.99999f;
  if (alpha) zelBeginAlpha(m_alpha);
  const bool scale =
      std::fabs(m_scaleX - 1.0f) + std::fabs(m_scaleY - 1.0f) + std::fabs(m_scaleZ - 1.0f) > 0.00001f;
  if (scale) zelBeginScale(m_scaleX, m_scaleY, m_scaleZ, m_scaleCX, m_scaleCY);
  const bool tint = m_texColorEnabled && (unsigned)m_texColor != (unsigned)zelGetTexColor();
  if (tint) zelBeginTexColor(m_texColor);

  paint();
  if (haveAbsoluteFocus() && colourSet(m_focusBoundColor)) {
    drawRect(0, 0, m_width, m_height, (unsigned)m_focusBoundColor, 0);
    drawRect(1, 1, m_width - 2, m_height - 2, (unsigned)m_focusBoundColor, 0);
  }
  paintComponents();
  paintPopComponents();

  if (tint) zelEndTexColor();
  if (scale) zelEndScale();
  if (alpha) zelEndAlpha();
  if (rotate) zelEndRotate();
  if (clip) zelEndScissor(m_clipSave);
  if (moved) zelGlTranslate(-m_x, -m_y);
}

void Component::paint() {
  paintBackground();
  paintForeground();
  if (m_scriptPaint != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->executeComponentPaint(this);
  }
}

void Component::paintBackground() {
  const bool pressedWithFocus = haveAbsoluteFocus();
  if (!(pressedWithFocus && colourSet(m_focusBackColor))) {
    if (colourSet(m_backColor)) fillRect(0, 0, m_width, m_height, (unsigned)m_backColor, 0);
    if (m_background) m_background->draw();
  }
  if (pressedWithFocus) {
    if (colourSet(m_focusBackColor)) fillRect(0, 0, m_width, m_height, (unsigned)m_focusBackColor, 0);
    if (m_focusBackground) m_focusBackground->draw();
  }
}

void Component::paintForeground() {
  if (haveTouchFocus() && m_whenTouch) m_whenTouch->draw();
}

void Component::paintComponents() {
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* c = getComponent(i);
    if (c && !c->m_drawnAbovePops) c->draw();
  }
}

void Component::paintPopComponents() {
  if (colourSet(m_frameColor)) drawRect(0, 0, m_width, m_height, (unsigned)m_frameColor, 0);
  if (Component* top = getPopComponent()) top->draw();
  for (int i = 0; i < getComponentsCount(); i++) {
    Component* c = getComponent(i);
    if (c && c->m_drawnAbovePops) c->draw();
  }
}

// ---- children ---------------------------------------------------------------

int Component::getComponentsCount() { return (int)m_children.size(); }

Component* Component::getComponent(int index) {
  if (index < 0 || index >= (int)m_children.size()) return nullptr;
  return m_children[index];
}

Component* Component::getLastComponent() { return m_children.empty() ? nullptr : m_children.back(); }

void Component::insert(Component* c, int index) {
  if (!c) return;
  const int count = (int)m_children.size();
  if (index < 0) index = 0;  // a negative index would fall outside the vector
  if (index < count)
    m_children.insert(m_children.begin() + index, c);
  else
    m_children.push_back(c);
  hold(c);
  resetFocus();
  addToFreshRect(c->getX(), c->getY(), c->getWidth(), c->getHeight());
}

void Component::append(Component* c) {
  if (!c) return;
  int pos = getComponentsCount();
  const int prio = c->getShowPriority();
  while (pos > 0 && prio < m_children[pos - 1]->getShowPriority()) pos--;
  insert(c, pos);
}

void Component::setComponent(Component* c, int index) {
  if (!c || index < 0) return;
  if (getComponentsCount() == 0 || index >= getComponentsCount()) {
    append(c);
    return;
  }
  Component* old = m_children[index];
  m_children[index] = c;
  hold(c);
  resetFocus();
  addToFreshRect(c->getX(), c->getY(), c->getWidth(), c->getHeight());
  unhold(old);
}

void Component::remove(Component* c) {
  if (!c) return;
  if (c == m_touchSelected) m_touchSelected = nullptr;
  const int index = getComponentIndexOf(c);
  if (index < 0) return;
  m_children.erase(m_children.begin() + index);
  resetFocus();
  addToFreshRect(c->getX(), c->getY(), c->getWidth(), c->getHeight());
  unhold(c);
}

void Component::remove(int index) {
  Component* c = getComponent(index);
  if (!c) return;
  m_children.erase(m_children.begin() + index);
  resetFocus();
  addToFreshRect(c->getX(), c->getY(), c->getWidth(), c->getHeight());
  unhold(c);
}

void Component::removeAll() {
  for (int i = getComponentsCount() - 1; i >= 0; i--) remove(i);
}

int Component::getComponentIndexOf(Component* c) {
  if (!c) return -1;
  for (int i = getComponentsCount() - 1; i >= 0; i--) {
    if (m_children[i] == c) return i;
  }
  return -1;
}

Component* Component::getComponentInRect(int x, int y) {
  for (int i = getComponentsCount() - 1; i >= 0; i--) {
    Component* c = m_children[i];
    if (c && c->collidesWithRect(x, y, 1, 1)) return c;
  }
  return nullptr;
}

Component* Component::getComponentAtPosition(int x, int y) {
  for (int i = getComponentsCount() - 1; i >= 0; i--) {
    Component* c = m_children[i];
    if (c && c->getX() == x && c->getY() == y) return c;
  }
  return nullptr;
}

void Component::sortSubComponent() {
  const int n = getComponentsCount();
  for (int pass = 0; pass < n; pass++) {
    bool swapped = false;
    for (int i = 0; i + 1 < n - pass; i++) {
      Component*& a = m_children[i];
      Component*& b = m_children[i + 1];
      if (b->getShowPriority() < a->getShowPriority()) {
        std::swap(a, b);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

bool Component::isChildOrPop(Component* c) {
  return c && (getComponentIndexOf(c) >= 0 || getPopComponentIndexOf(c) >= 0);
}

// ---- pop components ---------------------------------------------------------

void Component::addPopComponent(Component* p) {
  if (!p) return;
  int pos = getPopComponentsCount();
  const int prio = p->getShowPriority();
  while (pos > 0 && prio < m_pops[pos - 1]->getShowPriority()) pos--;
  insertPopComponent(p, pos);
}

void Component::insertPopComponent(Component* p, int index) {
  if (!p || index < 0) return;
  const int count = (int)m_pops.size();
  if (index < count) {
    m_pops.insert(m_pops.begin() + index, p);
    hold(p);
  } else {
    if (Component* oldTop = getPopComponent()) oldTop->hideNotify();
    m_pops.push_back(p);
    hold(p);
    p->showNotify();
    p->setFocus(true);
  }
  addToFreshRect(0, 0, m_width, m_height);
}

void Component::removePopComponent(Component* p) {
  const int index = getPopComponentIndexOf(p);
  if (index < 0) return;
  const bool wasTop = index == (int)m_pops.size() - 1;
  m_pops.erase(m_pops.begin() + index);
  p->hideNotify();
  if (wasTop && !m_pops.empty()) m_pops.back()->showNotify();
  addToFreshRect(p->getX(), p->getY(), p->getWidth(), p->getHeight());
  notifyPopComponentRemoved(p);
  unhold(p);
}

void Component::notifyPopComponentRemoved(Component*) {}

void Component::removeAllPopComponent() {
  while (Component* top = getPopComponent()) removePopComponent(top);
}

int Component::getPopComponentIndexOf(Component* p) {
  if (!p) return -1;
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    if (m_pops[i] == p) return i;
  }
  return -1;
}

int Component::getPopComponentsCount() { return (int)m_pops.size(); }

Component* Component::getPopComponent() { return m_pops.empty() ? nullptr : m_pops.back(); }

Component* Component::getPopComponent(int index) {
  if (index < 0 || index >= (int)m_pops.size()) return nullptr;
  return m_pops[index];
}

bool Component::hasPopComponent(Component* p) { return getPopComponentIndexOf(p) >= 0; }

// ---- value slots ------------------------------------------------------------

void Component::setIntValue(int index, int value) {
  if (index < 0) return;
  if ((int)m_intValues.size() <= index) m_intValues.resize(index + 1, 0);
  m_intValues[index] = value;
}

int Component::getIntValue(int index) {
  if (index < 0 || index >= (int)m_intValues.size()) return 0;
  return m_intValues[index];
}

void Component::setLongValue(int index, long long value) {
  if (index < 0) return;
  const uint64_t u = (uint64_t)value;
  setIntValue(index + 1, (int)(uint32_t)(u >> 32));
  setIntValue(index, (int)(uint32_t)(u & 0xFFFFFFFFu));
}

long long Component::getLongValue(int index) {
  if (index < 0 || index + 1 >= (int)m_intValues.size()) return 0;
  const uint64_t lo = (uint32_t)m_intValues[index];
  const uint64_t hi = (uint32_t)m_intValues[index + 1];
  return (long long)((hi << 32) | lo);
}

void Component::setObjectValue(int index, std::string value) {
  if (index < 0) return;
  if ((int)m_stringValues.size() <= index) m_stringValues.resize(index + 1);
  m_stringValues[index] = std::move(value);
}

std::string Component::getObjectValue(int index) {
  if (index < 0 || index >= (int)m_stringValues.size()) return std::string();
  return m_stringValues[index];
}

void Component::setObjectValue(void* key, void* value) {
  if (!key) return;
  const int index = *static_cast<int*>(key);
  if (index < 0) return;
  if ((int)m_pointerValues.size() <= index) m_pointerValues.resize(index + 1, nullptr);
  m_pointerValues[index] = value;
}

void* Component::getObjectValue(void* key) {
  if (!key) return nullptr;
  const int index = *static_cast<int*>(key);
  if (index < 0 || index >= (int)m_pointerValues.size()) return nullptr;
  return m_pointerValues[index];
}

void Component::setPropArray(std::vector<int>* values) {
  if (values == &m_intValues) return;
  // The vector is adopted: its values move in and the caller's is freed.
  if (values) {
    m_intValues = std::move(*values);
    delete values;
  } else {
    m_intValues.clear();
  }
}

void Component::cleanAllValue() {
  m_intValues.clear();
  m_stringValues.clear();
  m_pointerValues.clear();
}

// ---- dirty rectangles -------------------------------------------------------

void Component::clearFreshRect() { m_freshSX = m_freshSY = m_freshEX = m_freshEY = 0; }

void Component::addToFreshRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (m_freshSX != m_freshEX && m_freshSY != m_freshEY) {
    m_freshSX = std::min(m_freshSX, x);
    m_freshSY = std::min(m_freshSY, y);
    m_freshEX = std::max(m_freshEX, x + w);
    m_freshEY = std::max(m_freshEY, y + h);
  } else {
    m_freshSX = x;
    m_freshSY = y;
    m_freshEX = x + w;
    m_freshEY = y + h;
  }
}

void Component::addToFreshRect(orect const& r) { addToFreshRect(r.iax, r.iay, r.getw(), r.geth()); }

void Component::mergerSubFreshRect(Component* child) {
  if (!child || !child->isVisible()) return;
  const int sx = child->getFreshSX(), sy = child->getFreshSY();
  addToFreshRect(child->getX() + sx, child->getY() + sy, child->getFreshEX() - sx, child->getFreshEY() - sy);
  child->clearFreshRect();
}

void Component::mergerSubComponentFreshRect(Component* child) { mergerSubFreshRect(child); }

int Component::getFreshSX() { return m_freshSX; }
int Component::getFreshSY() { return m_freshSY; }
int Component::getFreshEX() { return m_freshEX; }
int Component::getFreshEY() { return m_freshEY; }

}  // namespace zelframe
