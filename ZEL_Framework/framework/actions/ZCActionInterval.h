// Actions that last a given time, and the composites built on them:
// sequence, spawn, repeat, repeat forever, delay, reverse time and
// targeted action.
#pragma once
#include <cstdarg>

#include "ZEL_Framework/framework/actions/ZCAction.h"

namespace zelframe {

class ZCArray;

// Durations of exactly 0 become this, so that an interval always ends and
// never divides by zero.
const float kZCMinimumDuration = 1.1920929e-7f;

class ZCActionInterval : public ZCFiniteTimeAction {
 public:
  ZCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

  // An interval whose update does nothing.
  static ZCActionInterval* create(float duration);
  bool initWithDuration(float duration);

  float getElapsed() const { return m_elapsed; }
  bool isFirstTick() const { return m_bFirstTick; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  bool isDone() override;
  void startWithTarget(Component* target) override;
  // The time of the first step after a start is dropped.
  void step(float dt) override;
  ZCFiniteTimeAction* reverse() override;

  void setAmplitudeRate(float) {}
  float getAmplitudeRate() { return 0; }

 protected:
  float m_elapsed;
  bool m_bFirstTick;
};

// The empty finite action that pads a sequence or spawn of one action.
class ExtraAction : public ZCFiniteTimeAction {
 public:
  static ExtraAction* create();
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float) override {}
  void step(float) override {}
  ZCFiniteTimeAction* reverse() override;
};

class ZCSequence : public ZCActionInterval {
 public:
  ZCSequence();
  ~ZCSequence() override;

  // A null-terminated list, chained from the left; null when `first` is.
  static ZCSequence* create(ZCFiniteTimeAction* first, ...);
  static ZCSequence* createWithVariableList(ZCFiniteTimeAction* first, va_list args);
  static ZCSequence* create(ZCArray* actions);
  static ZCSequence* createWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two);
  bool initWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;

  ZCFiniteTimeAction* getAction(int index) { return m_pActions[index]; }

 protected:
  ZCFiniteTimeAction* m_pActions[2];
  float m_split;
  int m_last;
};

class ZCSpawn : public ZCActionInterval {
 public:
  ZCSpawn();
  ~ZCSpawn() override;

  static ZCSpawn* create(ZCFiniteTimeAction* first, ...);
  static ZCSpawn* createWithVariableList(ZCFiniteTimeAction* first, va_list args);
  static ZCSpawn* create(ZCArray* actions);
  static ZCSpawn* createWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two);
  // The shorter operand is followed by a delay up to the longer one.
  bool initWithTwoActions(ZCFiniteTimeAction* one, ZCFiniteTimeAction* two);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;

  ZCFiniteTimeAction* getOne() { return m_pOne; }
  ZCFiniteTimeAction* getTwo() { return m_pTwo; }

 protected:
  ZCFiniteTimeAction* m_pOne;
  ZCFiniteTimeAction* m_pTwo;
};

class ZCRepeat : public ZCActionInterval {
 public:
  ZCRepeat();
  ~ZCRepeat() override;

  // An instant action repeated n times runs n - 1 times.
  static ZCRepeat* create(ZCFiniteTimeAction* action, unsigned int times);
  bool initWithAction(ZCFiniteTimeAction* action, unsigned int times);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void update(float t) override;
  bool isDone() override;
  ZCFiniteTimeAction* reverse() override;
  // Child list, then the repeat count (int32).
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;

  unsigned int getTimes() const { return m_uTimes; }
  void setTimes(unsigned int times) { m_uTimes = times; }
  ZCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }

 protected:
  unsigned int m_uTimes;
  unsigned int m_uTotal;
  float m_fNextDt;
  bool m_bActionInstant;
  ZCFiniteTimeAction* m_pInnerAction;
};

class ZCRepeatForever : public ZCActionInterval {
 public:
  ZCRepeatForever();
  ~ZCRepeatForever() override;

  static ZCRepeatForever* create(ZCActionInterval* action);
  bool initWithAction(ZCActionInterval* action);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void step(float dt) override;
  void dropTarget() override;
  bool isDone() override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;

  ZCActionInterval* getInnerAction() { return m_pInnerAction; }

 protected:
  ZCActionInterval* m_pInnerAction;
};

class ZCDelayTime : public ZCActionInterval {
 public:
  static ZCDelayTime* create(float duration);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // Duration in milliseconds (int32).
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
};

class ZCReverseTime : public ZCActionInterval {
 public:
  ZCReverseTime();
  ~ZCReverseTime() override;

  static ZCReverseTime* create(ZCFiniteTimeAction* action);
  bool initWithAction(ZCFiniteTimeAction* action);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;

  ZCFiniteTimeAction* getInnerAction() { return m_pOther; }

 protected:
  ZCFiniteTimeAction* m_pOther;
};

class ZCTargetedAction : public ZCActionInterval {
 public:
  ZCTargetedAction();
  ~ZCTargetedAction() override;

  // Runs `action` on `target` whatever component runs this action.
  static ZCTargetedAction* create(Component* target, ZCFiniteTimeAction* action);
  bool initWithTarget(Component* target, ZCFiniteTimeAction* action);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void update(float t) override;

  virtual Component* getForcedTarget() { return m_pForcedTarget; }
  virtual void setForcedTarget(Component* target);

 protected:
  Component* m_pForcedTarget;
  ZCFiniteTimeAction* m_pAction;
};

}  // namespace zelframe
