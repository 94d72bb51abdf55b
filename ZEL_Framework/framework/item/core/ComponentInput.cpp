// Component input: touch dispatch and capture, long press, focus chain,
// keys, item actions, notifications, messages and script handlers.
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/ComponentRender.h"
#include <algorithm>

#include "base/system/zelTime.h"
#include "base/util/MemberCall.h"

namespace zelframe {

// ---- script bridge ----------------------------------------------------------

int Component::scriptEvent(int event, int a, int b) {
  if (m_scriptComponentEvent == 0) return 0;
  ZCScriptEngineProtocol* e = componentScriptEngine();
  return e ? e->executeComponentEvent(this, event, a, b) : 0;
}

void Component::removeHandler(int& slot) {
  if (slot != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine()) e->removeScriptHandler(slot);
  }
  slot = 0;
}

void Component::setScriptHandlerComponentEvent(int h) {
  removeHandler(m_scriptComponentEvent);
  m_scriptComponentEvent = h;
}
void Component::setScriptHandlerItemAction(int h) {
  removeHandler(m_scriptItemAction);
  m_scriptItemAction = h;
}
void Component::setScriptHandlerHandle(int h) {
  removeHandler(m_scriptHandle);
  m_scriptHandle = h;
}
void Component::setScriptHandlerExecute(int h) {
  removeHandler(m_scriptExecute);
  m_scriptExecute = h;
}
void Component::setScriptHandlerItemActionCallback(int h) {
  removeHandler(m_scriptItemActionCallback);
  m_scriptItemActionCallback = h;
}
void Component::setScriptHandlerPaint(int h) {
  removeHandler(m_scriptPaint);
  m_scriptPaint = h;
}
void Component::removeScriptHandlerComponentEvent() { removeHandler(m_scriptComponentEvent); }
void Component::removeScriptHandlerItemAction() { removeHandler(m_scriptItemAction); }
void Component::removeScriptHandlerHandle() { removeHandler(m_scriptHandle); }
void Component::removeScriptHandlerExecute() { removeHandler(m_scriptExecute); }
void Component::removeScriptHandlerItemActionCallback() { removeHandler(m_scriptItemActionCallback); }
void Component::removeScriptHandlerPaint() { removeHandler(m_scriptPaint); }

// ---- touch ------------------------------------------------------------------

// Each entry that passes an event down the tree, or may tell a script, runs
// as a call of this component (InCall): a script it reaches that deletes
// the component leaves it to the frame's end, as the entry goes on with it.

bool Component::touchEventDown(int x, int y) {
  const InCall inCall(this);
  if (Component* top = getPopComponent()) {
    top->touchEventDown(x - top->getX(), y - top->getY());
    return true;
  }
  if (haveTouchFocus() && m_continueClickable) postContinueClick();
  if (haveTouchFocus() && m_longPressEnabled) m_pressStartTime = zelGetCurTime();
  if (touchEventDownComponents(x, y)) return true;
  return scriptEvent(kZCComponentEventTouchDown, x, y) != 0;
}

bool Component::touchEventDownComponents(int x, int y) {
  static const int kTolerance[3] = {0, 5, 10};
  const int count = getComponentsCount();
  if (count == 0) return false;
  for (int t : kTolerance) {
    for (int i = count - 1; i >= 0; i--) {
      Component* c = getComponent(i);
      if (!c || !c->isFocusable() || !c->isVisible()) continue;
      if (!c->collidesWithRect(x - t, y - t, 2 * t, 2 * t)) continue;
      if (zelGetTouchIndex() == 0) {
        setFocusItem(c);
        m_touchSelected = c;
        c->setHavaTouchFocus(true);
      }
      return c->touchEventDown(x - c->getX(), y - c->getY());
    }
  }
  return false;
}

bool Component::touchEventMoved(int x, int y) {
  const InCall inCall(this);
  if (Component* top = getPopComponent()) {
    top->touchEventMoved(x - top->getX(), y - top->getY());
    return true;
  }
  if (m_touchSelected && !isChildOrPop(m_touchSelected)) {
    m_touchSelected = nullptr;
    return true;
  }
  if (touchEventMoveComponents(x, y)) return true;
  return scriptEvent(kZCComponentEventTouchMoved, x, y) != 0;
}

bool Component::touchEventMoveComponents(int x, int y) {
  Component* c = m_touchSelected;
  if (!c || !c->isFocusable()) return false;
  if (zelGetTouchIndex() == 0) {
    const int s = m_slop;
    if (c->collidesWithRect(x - s, y - s, 2 * s, 2 * s)) {
      c->setHavaTouchFocus(true);
    } else {
      c->setHavaTouchFocus(false);
      if (m_continueClickable) removeContinueClick();
      if (m_longPressEnabled) {
        m_pressStartTime = 0;
        cancelSelectedComponentTouch(this);
        setHavaTouchFocus(false);
        return true;
      }
    }
  }
  return c->touchEventMoved(x - c->getX(), y - c->getY());
}

bool Component::touchEventUp(int x, int y) {
  const InCall inCall(this);
  if (m_touchSelected && !isChildOrPop(m_touchSelected)) {
    m_touchSelected = nullptr;
    return true;
  }
  if (Component* top = getPopComponent()) {
    if (m_touchSelected) m_touchSelected->setHavaTouchFocus(false);
    m_touchSelected = nullptr;
    top->touchEventUp(x - top->getX(), y - top->getY());
    return true;
  }
  bool handled = touchEventUpComponents(x, y);
  if (!handled && haveTouchFocus() && m_itemActionCallback && m_itemActionTarget) {
    handled = callMember(m_itemActionTarget, m_itemActionCallback, this, nullptr);
  }
  if (!handled && m_mapFireToAction && haveTouchFocus()) {
    handled =
        (m_actionListener && m_actionListener != this) ? m_actionListener->itemAction(this, nullptr) : false;
    if (m_scriptItemActionCallback != 0) {
      if (ZCScriptEngineProtocol* e = componentScriptEngine())
        handled = e->executeItemActionCallback(this, nullptr) != 0;
    }
  }
  if (!handled) handled = scriptEvent(kZCComponentEventTouchUp, x, y) != 0;
  if (m_continueClickable) removeContinueClick();
  if (m_longPressEnabled) {
    m_pressStartTime = 0;
    cancelSelectedComponentTouch(this);
    setHavaTouchFocus(false);
  }
  return handled;
}

bool Component::touchEventUpComponents(int x, int y) {
  const int index = zelGetTouchIndex();
  if (index != 0 && !m_touchSelected) {
    Component* f = getComponent(m_focusIndex);
    if (f && f->isFocusable()) return f->touchEventUp(x - f->getX(), y - f->getY());
    return false;
  }
  bool result = false;
  Component* c = m_touchSelected;
  if (c && getComponentIndexOf(c) >= 0) {
    if (c->isFocusable()) result = c->touchEventUp(x - c->getX(), y - c->getY());
    if (index == 0) c->setHavaTouchFocus(false);
  }
  if (index == 0) m_touchSelected = nullptr;
  return result;
}

void Component::cancelSelectedComponentTouch(Component* c) {
  if (c) c->cancelSelectedComponentTouch(c->getTouchSelectedComponent());
  if (m_touchSelected) m_touchSelected->setHavaTouchFocus(false);
  m_touchSelected = nullptr;
}

Component* Component::getTouchSelectedComponent() { return m_touchSelected; }

void Component::setHavaTouchFocus(bool pressed) {
  if (pressed == m_touchFocus) return;
  m_touchFocus = pressed;
  if (needUpdateWhenTouch()) addToFreshRect(0, 0, m_width, m_height);
}

bool Component::haveTouchFocus() { return m_touchFocus; }

bool Component::needUpdateWhenTouch() {
  return (unsigned)m_focusBoundColor > 0x00FFFFFFu || (unsigned)m_focusBackColor > 0x00FFFFFFu ||
         m_focusBackground != nullptr || m_whenTouch != nullptr;
}

bool Component::haveAbsoluteFocus() { return haveFocus() && haveTouchFocus(); }

// ---- long press -------------------------------------------------------------

void Component::setLongPressed(bool on) { m_longPressEnabled = on; }
bool Component::isLongPressed() { return m_longPressEnabled; }

void Component::postLongPressed() { m_pressStartTime = zelGetCurTime(); }

void Component::removeLongPressed() {
  m_pressStartTime = 0;
  cancelSelectedComponentTouch(this);
  setHavaTouchFocus(false);
}

void Component::runLongPressCheck() {
  if (m_pressStartTime == 0 || !m_longPressEnabled) return;
  const uint64_t now = zelGetCurTime();
  if (now < m_pressStartTime || now - m_pressStartTime < m_longPressThreshold) return;
  if (!haveTouchFocus()) return;
  if (onLongPressed(this, nullptr)) removeLongPressed();
}

bool Component::onLongPressed(Component* a, Component* b) {
  // A component that lists itself would ask itself forever.
  if (!m_longPressListener || m_longPressListener == this) return false;
  return m_longPressListener->onLongPressed(a, b);
}

// ---- item actions -----------------------------------------------------------

void Component::registerItemActionCallback(ZelNode* target, SEL_ComponentAction callback) {
  m_itemActionTarget = target;
  m_itemActionCallback = callback;
}

bool Component::itemAction(Component* source, Component* sub) {
  const InCall inCall(this);
  if (m_actionListener && m_actionListener != this) {
    m_actionListener->itemAction(source, sub);
    return true;
  }
  if (m_scriptItemAction != 0 && !isEnding()) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine())
      return e->executeComponentItemAction(m_scriptItemAction, source, sub) != 0;
  }
  return false;
}

// ---- focus ------------------------------------------------------------------

bool Component::haveFocus() { return m_haveFocus; }

void Component::setFocus(bool focus) {
  if (!m_focusable) return;
  if (focus != m_haveFocus) addToFreshRect(0, 0, m_width, m_height);
  m_haveFocus = focus;
  if (Component* c = getComponent(m_focusIndex)) c->setFocus(focus);
}

int Component::getFocusIndex() { return m_focusIndex; }

void Component::setFocusItem(int index) {
  const int count = getComponentsCount();
  if (count == 0) return;
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  Component* c = getComponent(index);
  if (!c || !c->isFocusable()) return;
  Component* old = getFocusItem();
  if (c == old) return;
  if (old) old->setFocus(false);
  c->setFocus(true);
  m_focusIndex = index;
  itemFocusChangedListener(old, c);
}

void Component::setFocusItem(Component* c) {
  const int index = getComponentIndexOf(c);
  if (index >= 0) setFocusItem(index);
}

void Component::setFocusChgAction(int previousKey, int nextKey) {
  m_prevFocusKey = previousKey;
  m_nextFocusKey = nextKey;
}

void Component::itemFocusChangedListener(Component* oldItem, Component* newItem) {
  if (m_focusChangedListener && m_focusChangedListener != this)
    m_focusChangedListener->itemFocusChangedListener(oldItem, newItem);
}

void Component::resetFocus() {
  setFocusItem(m_focusIndex);
  Component* c = getComponent(m_focusIndex);
  if (!c || !c->isFocusable()) {
    const int next = getNextFocusIndex();
    if (next != -1) setFocusItem(next);
  }
}

int Component::getPreFocusIndex() {
  const int count = getComponentsCount();
  for (int i = std::min(m_focusIndex, count) - 1; i >= 0; i--) {
    if (m_children[i]->isFocusable()) return i;
  }
  return -1;
}

int Component::getNextFocusIndex() {
  const int count = getComponentsCount();
  for (int i = std::max(m_focusIndex + 1, 0); i < count; i++) {
    if (m_children[i]->isFocusable()) return i;
  }
  return -1;
}

bool Component::preFocus() {
  const int i = getPreFocusIndex();
  if (i == -1) {
    resetFocus();
    return false;
  }
  setFocusItem(i);
  return true;
}

bool Component::nextFocus() {
  const int i = getNextFocusIndex();
  if (i == -1) {
    resetFocus();
    return false;
  }
  setFocusItem(i);
  return true;
}

Component* Component::getFocusItem() {
  Component* c = getComponent(m_focusIndex);
  return (c && c->haveFocus()) ? c : nullptr;
}

// ---- keys -------------------------------------------------------------------

bool Component::keyPressed(int key) {
  const InCall inCall(this);
  if (Component* top = getPopComponent()) {
    top->setFocus(true);
    top->keyPressed(key);
    return true;
  }
  if (Component* c = getComponent(m_focusIndex)) {
    bool handled = false;
    if (c->isFocusable()) {
      c->setFocus(true);
      handled = c->keyPressed(key);
    }
    if (handled && c->haveFocus()) return true;
    bool moveKey = false;
    if (m_prevFocusKey != 0 && key == m_prevFocusKey) {
      moveKey = true;
      if (preFocus()) return true;
    } else if (m_nextFocusKey != 0 && key == m_nextFocusKey) {
      moveKey = true;
      if (nextFocus()) return true;
    }
    if (!moveKey && handled) return true;
  }
  for (const KeyHandler& k : m_keyHandlers) {
    if (k.keyCode != key) continue;
    if (k.target && k.handler && callMember(k.target, k.handler, this, k.target)) return true;
    break;  // only the first matching entry is tried
  }
  if (m_fireKey != 0 && key == m_fireKey && m_mapFireToAction && m_actionListener &&
      m_actionListener->itemAction(this, nullptr))
    return true;
  return scriptEvent(kZCComponentEventKeyPressed, key, 0) != 0;
}

bool Component::keyReleased(int key) {
  const InCall inCall(this);
  if (Component* top = getPopComponent()) {
    top->keyReleased(key);
    return true;
  }
  if (Component* c = getComponent(m_focusIndex)) {
    if (c->keyReleased(key)) return true;
  }
  return scriptEvent(kZCComponentEventKeyReleased, key, 0) != 0;
}

void Component::registerKeyEventHandler(ZelNode* target, SEL_ComponentAction handler, int keyCode) {
  m_keyHandlers.push_back(KeyHandler{target, handler, keyCode});
}

ZelNode* Component::getKeyEventTarget(int index) {
  if (index < 0 || index >= (int)m_keyHandlers.size()) return nullptr;
  return m_keyHandlers[index].target;
}

SEL_ComponentAction Component::getKeyEventHandler(int index) {
  if (index < 0 || index >= (int)m_keyHandlers.size()) return nullptr;
  return m_keyHandlers[index].handler;
}

// ---- notifications and messages ---------------------------------------------

void Component::showNotify() {
  const InCall inCall(this);
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    if (Component* p = getPopComponent(i)) p->showNotify();
  }
  for (int i = getComponentsCount() - 1; i >= 0; i--) {
    if (Component* c = getComponent(i)) c->showNotify();
  }
  scriptEvent(kZCComponentEventShown, 0, 0);
  addToFreshRect(0, 0, m_width, m_height);
}

void Component::hideNotify() {
  const InCall inCall(this);
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    if (Component* p = getPopComponent(i)) p->hideNotify();
  }
  for (int i = getComponentsCount() - 1; i >= 0; i--) {
    if (Component* c = getComponent(i)) c->hideNotify();
  }
  if (m_touchSelected) {
    if (isChildOrPop(m_touchSelected)) m_touchSelected->setHavaTouchFocus(false);
    m_touchSelected = nullptr;
  }
  scriptEvent(kZCComponentEventHidden, 0, 0);
  addToFreshRect(0, 0, m_width, m_height);
}

bool Component::execute(int msgId, void* msg) {
  const InCall inCall(this);
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    Component* p = getPopComponent(i);
    if (p && p->getCanHandleMessageAsPop() && p->execute(msgId, msg)) return true;
  }
  if (m_scriptExecute != 0) {
    if (ZCScriptEngineProtocol* e = componentScriptEngine())
      return e->executeComponentExecute(this, msgId, msg) != 0;
  }
  return false;
}

bool Component::executeMSF(int msgId, void* msg) {
  const InCall inCall(this);
  for (int i = getPopComponentsCount() - 1; i >= 0; i--) {
    Component* p = getPopComponent(i);
    if (p && p->getCanHandleMessageAsPop()) p->executeMSF(msgId, msg);
  }
  return false;
}

}  // namespace zelframe
