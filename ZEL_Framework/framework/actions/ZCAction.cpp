#include "ZEL_Framework/framework/actions/ZCAction.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "base/util/zel_ifstream.h"

namespace zelframe {

int ZCAction::treeNodeIndex = 0;

void zcDiscardUnowned(ZelObject* object) {
  if (object && object->isManaged() && object->retainCount() == 0) {
    object->retain();
    object->release();
  }
}

namespace {
ZCAction::DefaultActionMaker g_defaultActionMaker = nullptr;
}  // namespace

void ZCAction::setDefaultActionMaker(DefaultActionMaker maker) { g_defaultActionMaker = maker; }

ZCAction::DefaultActionMaker ZCAction::getDefaultActionMaker() { return g_defaultActionMaker; }

ZCAction::ZCAction()
    : m_pOriginalTarget(nullptr), m_pTarget(nullptr), m_nTag(kZCActionTagInvalid), m_nTreeNodeID(-1) {
  setManaged(true);
}

// The children themselves go with the recycle list.
ZCAction::~ZCAction() = default;

ZelObject* ZCAction::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCAction* copy = zcCopyTarget<ZCAction>(zone, newZone);
  copy->m_nTag = m_nTag;
  delete newZone;
  return copy;
}

void ZCAction::update(float) {}

bool ZCAction::isDone() { return true; }

void ZCAction::startWithTarget(Component* target) {
  m_pOriginalTarget = target;
  m_pTarget = target;
}

void ZCAction::stop() { m_pTarget = nullptr; }

void ZCAction::step(float) {}

void ZCAction::dropTarget() {
  m_pTarget = nullptr;
  m_pOriginalTarget = nullptr;
}

void ZCAction::InputStream(zel_ifstream& stream, int version, CProject* project) {
  signed char count = 0;
  stream >> count;
  for (int i = 0; i < count; ++i) {
    signed char code = 0;  // a cut-short stream reads as unknown codes
    stream >> code;
    ZCAction* child = g_defaultActionMaker ? g_defaultActionMaker(code) : nullptr;
    if (!child) continue;  // records carry no length: nothing to skip
    child->InputStream(stream, version, project);
    addChild(child);
    child->setTreeNodeID(treeNodeIndex);
    ++treeNodeIndex;
  }
}

ZCAction* ZCAction::newZCActionFromChilds() {
  if (!m_childs.empty()) return nullptr;
  return static_cast<ZCAction*>(copy());
}

ZCAction* ZCAction::asTreeCopy(ZCAction* dup) {
  dup->copyChildsFrom(this);
  dup->setTreeNodeID(m_nTreeNodeID);
  return dup;
}

ZCAction* ZCAction::getCopyChilds() {
  ZCAction* dup = static_cast<ZCAction*>(copy());
  if (dup) dup->setTreeNodeID(m_nTreeNodeID);
  return dup;
}

void ZCAction::addChild(ZCAction* child) {
  if (!child) return;
  m_childs.push_back(child);
  addToRecycleList(child);
}

void ZCAction::copyChildsFrom(ZCAction* src) {
  for (ZCAction* child : src->m_childs) addChild(child->getCopyChilds());
}

ZCAction* ZCAction::getSelectZCActionTree(ZCAction* node, int id) {
  if (!node) return nullptr;
  if (node->m_nTreeNodeID == id) return node;
  for (ZCAction* child : node->m_childs) {
    if (ZCAction* found = getSelectZCActionTree(child, id)) return found;
  }
  return nullptr;
}

// ---- ZCFiniteTimeAction

ZelObject* ZCFiniteTimeAction::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCFiniteTimeAction* copy = zcCopyTarget<ZCFiniteTimeAction>(zone, newZone);
  ZCAction::copyWithZone(zone);
  copy->m_fDuration = m_fDuration;
  delete newZone;
  return copy;
}

ZCFiniteTimeAction* ZCFiniteTimeAction::reverse() { return nullptr; }

ZCFiniteTimeAction* ZCFiniteTimeAction::create() { return new ZCFiniteTimeAction(); }

// ---- ZCSpeed

ZCSpeed::~ZCSpeed() {
  if (m_pInnerAction) m_pInnerAction->release();
}

ZCSpeed* ZCSpeed::create(ZCActionInterval* action, float speed) {
  ZCSpeed* result = new ZCSpeed();
  result->initWithAction(action, speed);
  return result;
}

bool ZCSpeed::initWithAction(ZCActionInterval* action, float speed) {
  setInnerAction(action);
  m_fSpeed = speed;
  return true;
}

void ZCSpeed::setInnerAction(ZCActionInterval* action) {
  if (action == m_pInnerAction) return;
  if (action) action->retain();
  if (m_pInnerAction) m_pInnerAction->release();
  m_pInnerAction = action;
}

ZelObject* ZCSpeed::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCSpeed* copy = zcCopyTarget<ZCSpeed>(zone, newZone);
  ZCAction::copyWithZone(zone);
  copy->initWithAction(m_pInnerAction ? static_cast<ZCActionInterval*>(m_pInnerAction->copy()) : nullptr,
                       m_fSpeed);
  delete newZone;
  return copy;
}

bool ZCSpeed::isDone() { return m_pInnerAction ? m_pInnerAction->isDone() : true; }

void ZCSpeed::startWithTarget(Component* target) {
  ZCAction::startWithTarget(target);
  if (m_pInnerAction) m_pInnerAction->startWithTarget(target);
}

void ZCSpeed::stop() {
  if (m_pInnerAction) m_pInnerAction->stop();
  ZCAction::stop();
}

void ZCSpeed::dropTarget() {
  ZCAction::dropTarget();
  if (m_pInnerAction) m_pInnerAction->dropTarget();
}

void ZCSpeed::step(float dt) {
  if (m_pInnerAction) m_pInnerAction->step(dt * m_fSpeed);
}

ZCAction* ZCSpeed::reverse() {
  if (!m_pInnerAction) return nullptr;
  ZCActionInterval* interval = zcKeepAs<ZCActionInterval>(m_pInnerAction->reverse());
  if (!interval) return nullptr;
  return ZCSpeed::create(interval, m_fSpeed);
}

ZCAction* ZCSpeed::newZCActionFromChilds() {
  if (m_childs.empty()) return nullptr;
  // Only an interval can be sped up.
  ZCActionInterval* interval = zcKeepAs<ZCActionInterval>(m_childs.front()->newZCActionFromChilds());
  if (!interval) return nullptr;
  return ZCSpeed::create(interval, m_fSpeed);
}

ZCAction* ZCSpeed::getCopyChilds() {
  ZCSpeed* dup = ZCSpeed::create(ZCActionInterval::create(0), 1);
  dup->m_fSpeed = m_fSpeed;
  return asTreeCopy(dup);
}

// ---- ZCFollow

ZCFollow::ZCFollow()
    : m_pFollowedNode(nullptr),
      m_bBoundarySet(false),
      m_bBoundaryFullyCovered(false),
      m_fLeftBoundary(0),
      m_fRightBoundary(0),
      m_fTopBoundary(0),
      m_fBottomBoundary(0) {}

ZCFollow::~ZCFollow() {
  if (m_pFollowedNode) static_cast<ZelObject*>(m_pFollowedNode)->release();
}

ZCFollow* ZCFollow::create(Component* followedNode, orect boundary) {
  ZCFollow* follow = new ZCFollow();
  if (!follow->initWithTarget(followedNode, boundary)) {
    delete follow;
    return nullptr;
  }
  return follow;
}

bool ZCFollow::initWithTarget(Component* followedNode, orect boundary) {
  if (!ZC_ASSERT("ZCAction", followedNode != nullptr, "pFollowedNode != NULL")) return false;
  static_cast<ZelObject*>(followedNode)->retain();
  m_pFollowedNode = followedNode;
  m_bBoundarySet = !(boundary.iax == boundary.ibx || boundary.iay == boundary.iby);
  m_bBoundaryFullyCovered = false;
  // Kept for callers that inspect them; the step never reads them.
  m_fLeftBoundary = static_cast<float>(-boundary.ibx);
  m_fRightBoundary = static_cast<float>(-boundary.iax);
  m_fTopBoundary = static_cast<float>(-boundary.iay);
  m_fBottomBoundary = static_cast<float>(-boundary.iby);
  return true;
}

ZelObject* ZCFollow::copyWithZone(ZCZone* zone) {
  ZCZone* newZone = nullptr;
  ZCFollow* copy = zcCopyTarget<ZCFollow>(zone, newZone);
  ZCAction::copyWithZone(zone);
  delete newZone;
  return copy;
}

void ZCFollow::stop() { ZCAction::stop(); }

void ZCFollow::step(float) {}

}  // namespace zelframe
