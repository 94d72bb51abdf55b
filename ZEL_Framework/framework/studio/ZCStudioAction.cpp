#include "ZEL_Framework/framework/studio/ZCStudioAction.h"

#include <cmath>
#include <typeinfo>

#include "ZEL_Framework/framework/studio/ZCActionData.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/PackIn.h"

namespace zelframe {

namespace {

// Record fields read through the checked reader; a cut-short record leaves
// the defaults.
int readInt(PackIn& in, int def = 0) {
  int v = def;
  return in.i32(v, "action record") ? v : def;
}

signed char readByte(PackIn& in, signed char def = 0) {
  signed char v = def;
  return in.s8(v, "action record") ? v : def;
}

void removeFrom(Component* parent, Component* child) {
  if (parent && child && parent->getComponentIndexOf(child) >= 0) parent->remove(child);
}

}  // namespace

Component* zcMakeComponentOfType(int type, bool plain) {
  switch (type) {
    case 2: return new CClip(nullptr);
    case 3: return new CFrame(nullptr);
    case 4: return new CAction(nullptr);
    case 5: return new CSprite(nullptr);
    default: return plain ? new Component() : nullptr;
  }
}

// --- SuperZCAction --------------------------------------------------------------

SuperZCAction::SuperZCAction() = default;

SuperZCAction::~SuperZCAction() {
  dropInstance();
  if (!m_copyComponent) removeFrom(m_placedIn, m_component);
  setInner(nullptr);
}

void SuperZCAction::dropInstance() {
  if (!m_instance) return;
  // The sub-action must not reach the copy once it is gone.
  if (m_innerAction && m_innerAction->getTarget() == m_instance) m_innerAction->dropTarget();
  removeFrom(m_placedIn, m_instance);
  delete m_instance;
  m_instance = nullptr;
}

void SuperZCAction::setInner(ZCFiniteTimeAction* action) {
  if (action == m_innerAction) return;
  if (action) action->retain();
  if (m_innerAction) m_innerAction->release();
  m_innerAction = action;
}

SuperZCAction* SuperZCAction::create(signed char type, Component* component, opoint position, float rotation,
                                     float scaleX, float scaleY, int opacity, bool visible,
                                     ZCFiniteTimeAction* action, bool copy) {
  SuperZCAction* a = new SuperZCAction();
  a->initWithDuration(type, component, position, rotation, scaleX, scaleY, opacity, visible, action, copy);
  return a;
}

bool SuperZCAction::initWithDuration(signed char type, Component* component, opoint position, float rotation,
                                     float scaleX, float scaleY, int opacity, bool visible,
                                     ZCFiniteTimeAction* action, bool copy) {
  ZCActionInterval::initWithDuration(action ? action->getDuration() : 0);
  m_componentType = type;
  m_component = component;
  m_position = position;
  m_rotation = rotation;
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  m_opacity = opacity;
  m_visible = visible;
  m_copyComponent = copy;
  setInner(action);
  return true;
}

void SuperZCAction::setComponent(Component* component, bool copy) {
  m_component = component;
  m_copyComponent = copy;
  if (!component) return;
  const std::type_info& t = typeid(*component);
  if (t == typeid(CClip))
    m_componentType = 2;
  else if (t == typeid(CFrame))
    m_componentType = 3;
  else if (t == typeid(CAction))
    m_componentType = 4;
  else if (t == typeid(CSprite))
    m_componentType = 5;
  else
    m_componentType = static_cast<signed char>(255);
}

orect SuperZCAction::getComponentRect() {
  orect r;
  r.iax = r.ibx = m_position.ix;
  r.iay = r.iby = m_position.iy;
  if (m_component) {
    r.ibx += m_component->getWidth();
    r.iby += m_component->getHeight();
  }
  return r;
}

void SuperZCAction::initOpacity(Component* c) {
  float a = m_opacity / 255.0f;
  c->setAlpha(a < 0 ? 0 : (a > 1 ? 1 : a));
}

void SuperZCAction::initScale(Component* c) {
  c->setScaleX(m_scaleX);
  c->setScaleY(m_scaleY);
  c->setScaleCenter(c->getWidth() / 2, c->getHeight() / 2);
}

void SuperZCAction::initRotation(Component* c) {
  float a = std::fmod(static_cast<float>(c->getRotateAngle()), 360.0f);
  float d = m_rotation - a;
  if (d > 180)
    d -= 360;
  else if (d < -180)
    d += 360;
  c->setRotateCenter(c->getWidth() / 2, c->getHeight() / 2);
  c->setRotateAngle(static_cast<int>(a + d));
}

void SuperZCAction::initVisible(Component* c) { c->setVisible(m_visible); }

void SuperZCAction::actionReset(Component* c) {
  if (CSprite* s = dynamic_cast<CSprite*>(c)) {
    if (CAction* a = dynamic_cast<CAction*>(s->GetCurAction())) a->resetAction();
  } else if (CAction* a = dynamic_cast<CAction*>(c)) {
    a->resetAction();
  }
}

void SuperZCAction::startWithTarget(Component* target) {
  if (!target) return;
  ZCActionInterval::startWithTarget(target);
  m_started = false;
}

void SuperZCAction::update(float t) {
  if (!m_started && m_pTarget && m_innerAction && m_component) {
    Component* placed = nullptr;
    if (m_copyComponent) {
      // A second run replaces the copy of the first, which is no longer shown.
      Component* fresh =
          zcMakeComponentOfType(m_componentType, m_componentType == static_cast<signed char>(255));
      if (fresh) {
        dropInstance();
        m_instance = fresh;
        m_instance->CopyFrom(m_component);
      }
      placed = m_instance;
    } else {
      placed = m_component;
    }
    if (placed) {
      placed->setPosition(m_position.ix, m_position.iy);
      removeFrom(m_placedIn, placed);
      m_pTarget->append(placed);
      m_placedIn = m_pTarget;
      initOpacity(placed);
      initScale(placed);
      initRotation(placed);
      initVisible(placed);
      m_innerAction->startWithTarget(placed);
      m_started = true;
    }
  }
  if (m_started && m_innerAction) m_innerAction->update(t);
}

void SuperZCAction::dropTarget() {
  ZCActionInterval::dropTarget();
  m_placedIn = nullptr;
}

void SuperZCAction::stop() {
  ZCActionInterval::stop();
  if (m_started && m_innerAction) m_innerAction->stop();
}

ZelObject* SuperZCAction::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  SuperZCAction* c = zcCopyTarget<SuperZCAction>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_componentType, m_component, m_position, m_rotation, m_scaleX, m_scaleY, m_opacity,
                      m_visible, m_innerAction, m_copyComponent);
  delete made;
  return c;
}

void SuperZCAction::InputStream(zel_ifstream& stream, int version, CProject* project) {
  ZCAction::InputStream(stream, version, project);
  PackIn in(stream);
  signed char type = readByte(in);
  int index = readInt(in);
  int x = readInt(in), y = readInt(in), rot = readInt(in);
  int sx = readInt(in), sy = readInt(in), opacity = readInt(in, 255);
  signed char visible = readByte(in, 1);
  m_componentType = type;
  m_component = project ? project->GetObjectOfType(index, type) : nullptr;
  // Positions divide in double precision: a float loses whole pixels of large values.
  m_position = opoint(static_cast<int>(x / static_cast<double>(kZCRecordUnitsPerUnit)),
                      static_cast<int>(y / static_cast<double>(kZCRecordUnitsPerUnit)));
  m_rotation = inputStreamSwitchAngle(intDecreaseToFloat(rot));
  m_scaleX = intDecreaseToFloat(sx);
  m_scaleY = intDecreaseToFloat(sy);
  m_opacity = opacity;
  m_visible = visible != 0;
}

ZCAction* SuperZCAction::newZCActionFromChilds() {
  if (m_childs.empty()) return nullptr;
  ZCAction* built = m_childs.front() ? m_childs.front()->newZCActionFromChilds() : nullptr;
  ZCFiniteTimeAction* inner = zcKeepAs<ZCFiniteTimeAction>(built);
  if (!inner) return nullptr;
  return create(m_componentType, m_component, m_position, m_rotation, m_scaleX, m_scaleY, m_opacity,
                m_visible, inner, m_copyComponent);
}

ZCAction* SuperZCAction::getCopyChilds() {
  SuperZCAction* dup = ZCActionData::getDefaultSuperZCAction();
  dup->m_componentType = m_componentType;
  dup->m_component = m_component;
  dup->m_position = m_position;
  dup->m_rotation = m_rotation;
  dup->m_scaleX = m_scaleX;
  dup->m_scaleY = m_scaleY;
  dup->m_opacity = m_opacity;
  dup->m_visible = m_visible;
  dup->m_copyComponent = m_copyComponent;
  return asTreeCopy(dup);
}

// --- ZCStudioAction ---------------------------------------------------------------

ZCStudioAction::ZCStudioAction() = default;

ZCStudioAction::~ZCStudioAction() { dropInstance(); }

void ZCStudioAction::dropInstance() {
  if (!m_instance) return;
  removeFrom(m_placedIn, m_instance);
  delete m_instance;
  m_instance = nullptr;
}

ZCStudioAction* ZCStudioAction::create(float duration, Component* component, signed char type) {
  ZCStudioAction* a = new ZCStudioAction();
  a->initWithDuration(duration, component, type);
  return a;
}

bool ZCStudioAction::initWithDuration(float duration, Component* component, signed char type) {
  ZCActionInterval::initWithDuration(duration);
  m_component = component;
  m_componentType = type;
  return true;
}

void ZCStudioAction::startWithTarget(Component* target) {
  if (!target) return;
  ZCActionInterval::startWithTarget(target);
  m_started = false;
}

void ZCStudioAction::update(float) {
  if (m_started || !m_pTarget || !m_component) return;
  Component* fresh = zcMakeComponentOfType(m_componentType, m_componentType == -1);
  if (fresh) {
    dropInstance();
    m_instance = fresh;
    m_instance->CopyFrom(m_component);
  }
  if (!m_instance) return;
  removeFrom(m_placedIn, m_instance);
  m_pTarget->append(m_instance);
  m_placedIn = m_pTarget;
  m_started = true;
}

void ZCStudioAction::dropTarget() {
  ZCActionInterval::dropTarget();
  m_placedIn = nullptr;
}

void ZCStudioAction::stop() {
  removeFrom(m_placedIn, m_instance);
  ZCActionInterval::stop();
}

ZelObject* ZCStudioAction::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  ZCStudioAction* c = zcCopyTarget<ZCStudioAction>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, m_component, m_componentType);
  delete made;
  return c;
}

void ZCStudioAction::InputStream(zel_ifstream& stream, int, CProject* project) {
  PackIn in(stream);
  int ms = readInt(in);
  signed char type = readByte(in);
  int index = readInt(in);
  initWithDuration(intDecreaseToFloat(ms), project ? project->GetObjectOfType(index, type) : nullptr, type);
}

// --- TimeAction ---------------------------------------------------------------------

TimeAction::TimeAction() = default;

TimeAction::~TimeAction() {
  if (m_innerAction) m_innerAction->release();
  m_innerAction = nullptr;
  // A container whose own teardown began drops its children itself (its
  // recycle list may be what frees this action's target).
  if (m_container && zcComponentIsLive(m_container, m_containerID)) removeFrom(m_container, m_component);
}

TimeAction* TimeAction::create(float duration, Component* container, Component* component, opoint* position,
                               ZCFiniteTimeAction* action, bool flip, bool ignored, bool keepRotateCenter) {
  TimeAction* a = new TimeAction();
  a->initWithDuration(duration, container, component, position, action, flip, ignored, keepRotateCenter);
  return a;
}

TimeAction* TimeAction::create(float duration, signed char type, int index, bool flip) {
  TimeAction* a = new TimeAction();
  a->initWithDuration(duration, nullptr, nullptr, nullptr, nullptr, flip, false, false);
  a->setCTypeAndCIndex(type, index);
  return a;
}

bool TimeAction::initWithDuration(float duration, Component* container, Component* component,
                                  opoint* position, ZCFiniteTimeAction* action, bool flip, bool,
                                  bool keepRotateCenter) {
  ZCActionInterval::initWithDuration(duration);
  m_container = container;
  m_containerID = container ? container->getObjectID() : 0;
  m_component = component;
  std::optional<opoint> given;
  if (position) given = *position;
  m_position = given;
  if (action) action->retain();
  if (m_innerAction) m_innerAction->release();
  m_innerAction = action;
  m_flip = flip;
  m_keepRotateCenter = keepRotateCenter;
  return true;
}

Component* TimeAction::holder() {
  if (m_container) return zcComponentIsLive(m_container, m_containerID) ? m_container : nullptr;
  if (!m_pTarget) return nullptr;
  int slot = 1;
  if (Component* p = static_cast<Component*>(m_pTarget->getObjectValue(&slot))) return p;
  return m_pTarget;
}

void TimeAction::startWithTarget(Component* target) {
  if (!target) return;
  ZCActionInterval::startWithTarget(target);
  int slot4 = 4;
  if (Component* shown = static_cast<Component*>(target->getObjectValue(&slot4))) m_component = shown;
  if (!m_component) return;
  if (!m_keepRotateCenter)
    m_component->setRotateCenter(m_component->getWidth() / 2, m_component->getHeight() / 2);
  m_component->setRotateAngle(m_flip ? 180 : 0);
  if (m_position) {
    m_component->setPosition(m_position->ix, m_position->iy);
  } else if (CAction* a = dynamic_cast<CAction*>(m_component)) {
    orect b = a->GetBound();
    m_component->setPosition(target->getX() + (target->getWidth() - (b.ibx - b.iax)) / 2,
                             target->getY() + (target->getHeight() - (b.iby - b.iay)) / 2);
  }
  Component* parent = holder();
  int slot1 = 1;
  if (!m_container && target->getObjectValue(&slot1))
    m_component->setPosition(target->getIntValue(2), target->getIntValue(3));
  if (parent) {
    removeFrom(placedIn(), m_component);
    parent->append(m_component);
    m_placedIn = parent;
    m_placedInID = parent->getObjectID();
  }
  if (m_innerAction) m_component->runAction(m_innerAction);
}

Component* TimeAction::placedIn() {
  return m_placedIn && zcComponentIsLive(m_placedIn, m_placedInID) ? m_placedIn : nullptr;
}

void TimeAction::update(float t) {
  if (m_innerAction) m_innerAction->update(t);
}

void TimeAction::dropTarget() {
  // A container or holder of its own outlives the target.
  if (m_placedIn == m_pTarget) m_placedIn = nullptr;
  ZCActionInterval::dropTarget();
}

void TimeAction::stop() {
  removeFrom(m_placedIn ? placedIn() : holder(), m_component);
  m_placedIn = nullptr;
  ZCActionInterval::stop();
}

ZelObject* TimeAction::copyWithZone(ZCZone* zone) {
  ZCZone* made = nullptr;
  TimeAction* c = zcCopyTarget<TimeAction>(zone, made);
  ZCActionInterval::copyWithZone(zone);
  c->initWithDuration(m_fDuration, nullptr, m_component, m_position ? &*m_position : nullptr, m_innerAction,
                      m_flip, false, false);
  // The id as taken then: the container may be gone by now.
  c->m_container = m_container;
  c->m_containerID = m_containerID;
  c->setCTypeAndCIndex(m_componentTypeCode, m_componentIndex);
  delete made;
  return c;
}

void TimeAction::InputStream(zel_ifstream& stream, int, CProject*) {
  PackIn in(stream);
  int ms = readInt(in);
  signed char type = readByte(in);
  int index = readInt(in);
  ZCActionInterval::initWithDuration(intDecreaseToFloat(ms));
  setCTypeAndCIndex(type, index);
}

}  // namespace zelframe
