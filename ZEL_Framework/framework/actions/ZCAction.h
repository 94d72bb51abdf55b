// Base of every time-based effect run on a component, and the two thin
// wrappers on it (speed and follow). Actions are managed from construction
// with a count of 0: whoever keeps one retains it.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "base/util/Geometry.h"

namespace zelframe {

class Component;
class CProject;
class zel_ifstream;
class ZCActionInterval;

// Package records store durations in milliseconds and distances, angles,
// scales and rates in thousandths.
const int kZCRecordUnitsPerUnit = 1000;

// Deletes a managed object that nobody holds yet (count 0): the fate of a
// freshly made action that could not be used.
void zcDiscardUnowned(ZelObject* object);

// The object as a T; null, with the object discarded, when it is not one
// (a built or reversed action of a kind the caller cannot take).
template <class T>
T* zcKeepAs(ZelObject* object) {
  T* kept = dynamic_cast<T*>(object);
  if (!kept) zcDiscardUnowned(object);
  return kept;
}

// The zone protocol of copyWithZone: the object a subclass is already copying
// into, or a new T with a new zone in made (the caller deletes made).
template <class T>
T* zcCopyTarget(ZCZone*& zone, ZCZone*& made) {
  if (zone && zone->m_pCopyObject) return static_cast<T*>(zone->m_pCopyObject);
  T* copy = new T();
  zone = made = new ZCZone(copy);
  return copy;
}

// copyWithZone of a kind that adds no fields of its own: a new T (unless a
// subclass is already copying) that its base fills.
template <class T, class Base>
ZelObject* zcCopyPlain(T* self, ZCZone* zone) {
  ZCZone* made = nullptr;
  T* copy = zcCopyTarget<T>(zone, made);
  self->Base::copyWithZone(zone);
  delete made;
  return copy;
}

class ZCAction : public ZelObject {
 public:
  ZCAction();
  ~ZCAction() override;

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;

  virtual bool isDone();
  virtual void startWithTarget(Component* target);
  virtual void stop();
  virtual void step(float dt);
  // Reads the node's record from an editor package: the base reads the
  // child list of an action tree.
  virtual void InputStream(zel_ifstream& stream, int version, CProject* project);
  // A runnable action built from this tree node (null for a composite
  // node without children).
  virtual ZCAction* newZCActionFromChilds();
  // A copy of this tree node and its subtree, numbers kept.
  virtual ZCAction* getCopyChilds();
  // The target is being freed: forget it, and everything placed in it,
  // without touching it, so that stopping or releasing this action later
  // cannot reach it. Composites pass it on to the actions run on the
  // same target.
  virtual void dropTarget();

  int getTag() const { return m_nTag; }
  void setTag(int tag) { m_nTag = tag; }
  Component* getTarget() { return m_pTarget; }
  void setTarget(Component* target) { m_pTarget = target; }
  Component* getOriginalTarget() { return m_pOriginalTarget; }
  void setOriginalTarget(Component* target) { m_pOriginalTarget = target; }
  const std::vector<ZCAction*>& getChilds() const { return m_childs; }
  int getTreeNodeID() const { return m_nTreeNodeID; }
  void setTreeNodeID(int id) { m_nTreeNodeID = id; }

  // The child is owned by this node from now on (deleted with it).
  void addChild(ZCAction* child);

  // Depth-first search of a tree for the node numbered `id`.
  static ZCAction* getSelectZCActionTree(ZCAction* node, int id);
  static float intDecreaseToFloat(int v) { return v / static_cast<float>(kZCRecordUnitsPerUnit); }
  static float inputStreamSwitchAngle(float a) { return -a; }

  // Running number of tree nodes while a tree is read.
  static int treeNodeIndex;

  // Maker of the default action for a package type code, null for an
  // unknown code. Filled by the type-code table; without it, trees read
  // no children.
  typedef ZCAction* (*DefaultActionMaker)(signed char code);
  static void setDefaultActionMaker(DefaultActionMaker maker);
  static DefaultActionMaker getDefaultActionMaker();

 protected:
  // Copies the child list of `src` (built with getCopyChilds) into this node.
  void copyChildsFrom(ZCAction* src);
  // Finishes a copy made by getCopyChilds: dup takes this node's children
  // and tree node id.
  ZCAction* asTreeCopy(ZCAction* dup);

  Component* m_pOriginalTarget;
  Component* m_pTarget;
  int m_nTag;
  std::vector<ZCAction*> m_childs;
  int m_nTreeNodeID;
};

class ZCFiniteTimeAction : public ZCAction {
 public:
  ZCFiniteTimeAction() : m_fDuration(0) {}

  float getDuration() const { return m_fDuration; }
  void setDuration(float duration) { m_fDuration = duration; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  // An action that plays this one backwards; null here.
  virtual ZCFiniteTimeAction* reverse();

  // Bare finite action: duration 0, done at once (used as a neutral operand).
  static ZCFiniteTimeAction* create();

 protected:
  float m_fDuration;
};

class ZCSpeed : public ZCAction {
 public:
  ZCSpeed() : m_fSpeed(1), m_pInnerAction(nullptr) {}
  ~ZCSpeed() override;

  static ZCSpeed* create(ZCActionInterval* action, float speed);
  bool initWithAction(ZCActionInterval* action, float speed);

  float getSpeed() const { return m_fSpeed; }
  void setSpeed(float speed) { m_fSpeed = speed; }
  ZCActionInterval* getInnerAction() { return m_pInnerAction; }
  void setInnerAction(ZCActionInterval* action);

  ZelObject* copyWithZone(ZCZone* zone) override;
  bool isDone() override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void step(float dt) override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
  void dropTarget() override;
  virtual ZCAction* reverse();

 protected:
  float m_fSpeed;
  ZCActionInterval* m_pInnerAction;
};

class ZCFollow : public ZCAction {
 public:
  ZCFollow();
  ~ZCFollow() override;

  static ZCFollow* create(Component* followedNode, orect boundary = orect());
  bool initWithTarget(Component* followedNode, orect boundary);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void stop() override;
  void step(float dt) override;

  bool isBoundarySet() const { return m_bBoundarySet; }

 protected:
  Component* m_pFollowedNode;
  bool m_bBoundarySet;
  bool m_bBoundaryFullyCovered;
  opoint m_obHalfScreenSize;
  opoint m_obFullScreenSize;
  float m_fLeftBoundary;
  float m_fRightBoundary;
  float m_fTopBoundary;
  float m_fBottomBoundary;
};

}  // namespace zelframe
