// Interval actions that change a component over time: position (move, jump,
// swing, orbit), rotation, scale, visibility, alpha, front colour and tint.
// Each reads the component's state at its start and writes the new state
// through the component's own operations.
#pragma once
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/Geometry.h"

namespace zelframe {

// ---- moves ------------------------------------------------------------------

// Offsets stack: a move made meanwhile by anything else is kept.
class ZCMoveBy : public ZCActionInterval {
 public:
  static ZCMoveBy* create(float duration, opoint const& delta);
  bool initWithDuration(float duration, opoint const& delta);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  opoint const& getPositionDelta() const { return m_positionDelta; }

 protected:
  using ZCActionInterval::initWithDuration;
  opoint m_positionDelta;
  opoint m_startPosition;
  opoint m_previousPosition;
};

class ZCMoveTo : public ZCMoveBy {
 public:
  static ZCMoveTo* create(float duration, opoint const& position);
  bool initWithDuration(float duration, opoint const& position);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  opoint const& getEndPosition() const { return m_endPosition; }

 protected:
  opoint m_endPosition;
};

// Hops along the way: the y offset gains 4 h f (1 - f) per hop.
class ZCJumpBy : public ZCActionInterval {
 public:
  static ZCJumpBy* create(float duration, opoint const& delta, float height, unsigned int jumps);
  bool initWithDuration(float duration, opoint const& delta, float height, unsigned int jumps);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  using ZCActionInterval::initWithDuration;
  // The offset of this update before truncation.
  virtual void offsetAt(float t, float f, float& ox, float& oy) const;
  opoint m_startPosition;
  opoint m_positionDelta;
  float m_height = 0;
  unsigned int m_jumps = 0;
  opoint m_previousPosition;
};

class ZCJumpTo : public ZCJumpBy {
 public:
  static ZCJumpTo* create(float duration, opoint const& position, float height, int jumps);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  // Kept apart from the delta so that a restart aims at the same place.
  opoint m_endPosition;
};

// Like a jump, but the hops go sideways (x).
class ZCSwingBy : public ZCJumpBy {
 public:
  static ZCSwingBy* create(float duration, opoint const& delta, float height, unsigned int swings);

  ZelObject* copyWithZone(ZCZone* zone) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  void offsetAt(float t, float f, float& ox, float& oy) const override;
};

class ZCSwingTo : public ZCSwingBy {
 public:
  static ZCSwingTo* create(float duration, opoint const& position, float height, int swings);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;

 protected:
  opoint m_endPosition;
};

// ---- rotation and scale -----------------------------------------------------

// Anchors are fractions of the component's size; (0, 0) leaves the centre
// the component already has.
class ZCRotateTo : public ZCActionInterval {
 public:
  static ZCRotateTo* create(float duration, float angle);
  bool initWithDuration(float duration, float angle);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  void setAnchor(float ax, float ay) {
    m_anchorX = ax;
    m_anchorY = ay;
  }
  float getAnchorX() const { return m_anchorX; }
  float getAnchorY() const { return m_anchorY; }

 protected:
  using ZCActionInterval::initWithDuration;
  float m_dstAngle = 0, m_startAngle = 0, m_diffAngle = 0;
  float m_anchorX = 0, m_anchorY = 0;
};

class ZCRotateBy : public ZCActionInterval {
 public:
  static ZCRotateBy* create(float duration, float angle);
  bool initWithDuration(float duration, float angle);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  void setAnchor(float ax, float ay) {
    m_anchorX = ax;
    m_anchorY = ay;
  }
  float getAnchorX() const { return m_anchorX; }

 protected:
  using ZCActionInterval::initWithDuration;
  float m_angle = 0, m_startAngle = 0;
  float m_anchorX = 0, m_anchorY = 0;
};

class ZCScaleTo : public ZCActionInterval {
 public:
  static ZCScaleTo* create(float duration, float scale);
  static ZCScaleTo* create(float duration, float scaleX, float scaleY);
  bool initWithDuration(float duration, float scaleX, float scaleY);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  void setAnchor(float ax, float ay) {
    m_anchorX = ax;
    m_anchorY = ay;
  }
  float getAnchorX() const { return m_anchorX; }

 protected:
  using ZCActionInterval::initWithDuration;
  float m_startScaleX = 1, m_startScaleY = 1;
  float m_endScaleX = 1, m_endScaleY = 1;
  float m_deltaX = 0, m_deltaY = 0;
  float m_anchorX = 0, m_anchorY = 0;
};

// The factors multiply the scale the component has at the start.
class ZCScaleBy : public ZCScaleTo {
 public:
  static ZCScaleBy* create(float duration, float scale);
  static ZCScaleBy* create(float duration, float scaleX, float scaleY);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  ZCFiniteTimeAction* reverse() override;
};

// ---- visibility and alpha ---------------------------------------------------

class ZCBlink : public ZCActionInterval {
 public:
  static ZCBlink* create(float duration, unsigned int times);
  bool initWithDuration(float duration, unsigned int times);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  void stop() override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  using ZCActionInterval::initWithDuration;
  unsigned int m_times = 0;
  bool m_originalVisible = true;
};

class ZCFadeIn : public ZCActionInterval {
 public:
  static ZCFadeIn* create(float duration);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
};

class ZCFadeOut : public ZCActionInterval {
 public:
  static ZCFadeOut* create(float duration);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
};

class ZCFadeTo : public ZCActionInterval {
 public:
  static ZCFadeTo* create(float duration, unsigned char opacity);
  bool initWithDuration(float duration, unsigned char opacity);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

 protected:
  using ZCActionInterval::initWithDuration;
  unsigned char m_toOpacity = 255;
  unsigned char m_fromOpacity = 255;
};

// ---- colours ------------------------------------------------------------------

// Front colour (text); the colour given to create is restored at the stop.
class ZCClolorTo : public ZCActionInterval {
 public:
  static ZCClolorTo* create(float duration, int colour);
  bool initWithDuration(float duration, int colour);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  void stop() override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  using ZCActionInterval::initWithDuration;
  int m_color = 0;
  unsigned char m_toR = 0, m_toG = 0, m_toB = 0;
  unsigned char m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// Texture tint of the component.
class ZCTintTo : public ZCActionInterval {
 public:
  static ZCTintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b);
  bool initWithDuration(float duration, unsigned char r, unsigned char g, unsigned char b);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  using ZCActionInterval::initWithDuration;
  unsigned char m_toR = 0, m_toG = 0, m_toB = 0;
  unsigned char m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// Holds a tint for its duration and removes it when stopped or destroyed.
class ZCTintDelay : public ZCActionInterval {
 public:
  ~ZCTintDelay() override;
  static ZCTintDelay* create(float duration, unsigned char r, unsigned char g, unsigned char b);
  bool initWithDuration(float duration, unsigned char r, unsigned char g, unsigned char b);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void stop() override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  using ZCActionInterval::initWithDuration;
  unsigned char m_toR = 0, m_toG = 0, m_toB = 0;
};

// Channels are clamped to 0..255.
class ZCTintBy : public ZCActionInterval {
 public:
  static ZCTintBy* create(float duration, short dr, short dg, short db);
  bool initWithDuration(float duration, short dr, short dg, short db);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  using ZCActionInterval::initWithDuration;
  short m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
  short m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// ---- orbit ------------------------------------------------------------------

// Circles a centre (sweep in degrees over the duration), optionally turning
// the component itself and changing the radius per second.
class ZCRoundBy : public ZCActionInterval {
 public:
  static ZCRoundBy* create(float duration, opoint const& center, float radius, float sweep, float selfSweep,
                           float radiusSpeed);
  bool initWithDuration(float duration, opoint const& center, float radius, float sweep, float selfSweep,
                        float radiusSpeed);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void startWithTarget(Component* target) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override { return nullptr; }
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  float getRadius() const { return m_radius; }
  float getCurrentRadius() const { return m_currentRadius; }

 protected:
  using ZCActionInterval::initWithDuration;
  opoint m_center;
  float m_radius = 0, m_sweep = 0, m_radiusSpeed = 0, m_selfSweep = 0;
  int m_startRotation = 0;
  float m_orbitSpeed = 0, m_orbitAngle = 0, m_selfSpeed = 0, m_selfAngle = 0;
  float m_lastProgress = -1, m_lastDelta = 0;
  float m_currentRadius = 0;
};

}  // namespace zelframe
