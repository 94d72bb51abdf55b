// Ease actions: run one interval action over its own duration with the
// progress reshaped by a curve (power, exponential, sine, elastic, bounce,
// back; each In, Out and InOut).
#pragma once
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"

namespace zelframe {

class ZCActionEase : public ZCActionInterval {
 public:
  ZCActionEase() : m_pInner(nullptr) {}
  ~ZCActionEase() override;

  // Null when `action` is null.
  static ZCActionEase* create(ZCActionInterval* action);
  bool initWithAction(ZCActionInterval* action);

  ZCActionInterval* getInnerAction() { return m_pInner; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  ZCFiniteTimeAction* reverse() override;

 protected:
  ZCActionInterval* m_pInner;
};

// An ease with a rate (the power of the In, Out and InOut curves).
class ZCEaseRateAction : public ZCActionEase {
 public:
  ZCEaseRateAction() : m_fRate(0) {}

  static ZCEaseRateAction* create(ZCActionInterval* action, float rate);
  using ZCActionEase::initWithAction;
  bool initWithAction(ZCActionInterval* action, float rate);

  float getRate() const { return m_fRate; }
  void setRate(float rate) { m_fRate = rate; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  ZCFiniteTimeAction* reverse() override;
  // Child list, then the rate in thousandths (int32).
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  float m_fRate;
};

class ZCEaseIn : public ZCEaseRateAction {
 public:
  static ZCEaseIn* create(ZCActionInterval* action, float rate);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseOut : public ZCEaseRateAction {
 public:
  static ZCEaseOut* create(ZCActionInterval* action, float rate);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseInOut : public ZCEaseRateAction {
 public:
  static ZCEaseInOut* create(ZCActionInterval* action, float rate);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

// An ease with a period (the elastic curves).
class ZCEaseElastic : public ZCActionEase {
 public:
  ZCEaseElastic() : m_fPeriod(0.3f) {}

  static ZCEaseElastic* create(ZCActionInterval* action, float period = 0.3f);
  bool initWithAction(ZCActionInterval* action) { return initWithAction(action, m_fPeriod); }
  bool initWithAction(ZCActionInterval* action, float period);

  float getPeriod() const { return m_fPeriod; }
  void setPeriod(float period) { m_fPeriod = period; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  // Null: the plain elastic has no way back.
  ZCFiniteTimeAction* reverse() override;
  // Child list, then the period in thousandths (int32).
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  float m_fPeriod;
};

class ZCEaseElasticIn : public ZCEaseElastic {
 public:
  static ZCEaseElasticIn* create(ZCActionInterval* action, float period = 0.3f);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseElasticOut : public ZCEaseElastic {
 public:
  static ZCEaseElasticOut* create(ZCActionInterval* action, float period = 0.3f);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseElasticInOut : public ZCEaseElastic {
 public:
  static ZCEaseElasticInOut* create(ZCActionInterval* action, float period = 0.3f);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBounce : public ZCActionEase {
 public:
  static ZCEaseBounce* create(ZCActionInterval* action);
  // The bounce curve b(t).
  float bounceTime(float t);

  ZelObject* copyWithZone(ZCZone* zone) override;
  ZCFiniteTimeAction* reverse() override;
};

class ZCEaseExponentialIn : public ZCActionEase {
 public:
  static ZCEaseExponentialIn* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseExponentialOut : public ZCActionEase {
 public:
  static ZCEaseExponentialOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseExponentialInOut : public ZCActionEase {
 public:
  static ZCEaseExponentialInOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseSineIn : public ZCActionEase {
 public:
  static ZCEaseSineIn* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseSineOut : public ZCActionEase {
 public:
  static ZCEaseSineOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseSineInOut : public ZCActionEase {
 public:
  static ZCEaseSineInOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBounceIn : public ZCEaseBounce {
 public:
  static ZCEaseBounceIn* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBounceOut : public ZCEaseBounce {
 public:
  static ZCEaseBounceOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBounceInOut : public ZCEaseBounce {
 public:
  static ZCEaseBounceInOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBackIn : public ZCActionEase {
 public:
  static ZCEaseBackIn* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBackOut : public ZCActionEase {
 public:
  static ZCEaseBackOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

class ZCEaseBackInOut : public ZCActionEase {
 public:
  static ZCEaseBackInOut* create(ZCActionInterval* action);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
};

// The curves themselves, f(t) for t in 0...1 (p the period, r the rate).
namespace ease {
float in(float t, float r);
float out(float t, float r);
float inOut(float t, float r);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float p);
float elasticOut(float t, float p);
// A period of 0 is replaced by 0.45000002 (and written back).
float elasticInOut(float t, float& p);
float bounce(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

}  // namespace zelframe
