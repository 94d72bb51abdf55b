// Interval actions that bring a component into the scene graph while they
// run: a placed component running a sub-action (SuperZCAction), a copy of
// a package object that animates by itself (ZCStudioAction), and a
// component shown on a target for a while (TimeAction).
#pragma once
#include <optional>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "base/util/Geometry.h"

namespace zelframe {

class Component;

// A fresh object of a package type code (2 clip, 3 frame, 4 animation,
// 5 sprite; `plain` means a plain component), null for other codes.
Component* zcMakeComponentOfType(int type, bool plain);

class SuperZCAction : public ZCActionInterval {
 public:
  SuperZCAction();
  ~SuperZCAction() override;

  static SuperZCAction* create(signed char type, Component* component, opoint position, float rotation,
                               float scaleX, float scaleY, int opacity, bool visible,
                               ZCFiniteTimeAction* action, bool copy);
  bool initWithDuration(signed char type, Component* component, opoint position, float rotation, float scaleX,
                        float scaleY, int opacity, bool visible, ZCFiniteTimeAction* action, bool copy);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
  ZCAction* newZCActionFromChilds() override;
  ZCAction* getCopyChilds() override;
  virtual void actionReset(Component* component);

  Component* getComponent() { return m_component; }
  void setComponent(Component* component, bool copy);
  opoint getComponentPos() const { return m_position; }
  void setComponentPos(opoint p) { m_position = p; }
  orect getComponentRect();
  signed char getComponentType() const { return m_componentType; }
  ZCFiniteTimeAction* getInnerAction() { return m_innerAction; }
  Component* getInstance() { return m_instance; }
  float getRotation() const { return m_rotation; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  int getOpacity() const { return m_opacity; }
  bool isVisible() const { return m_visible; }
  bool isCopyComponent() const { return m_copyComponent; }

  void initOpacity(Component* c);
  void initScale(Component* c);
  void initRotation(Component* c);
  void initVisible(Component* c);

 private:
  void dropInstance();
  void setInner(ZCFiniteTimeAction* action);

  Component* m_component = nullptr;
  ZCFiniteTimeAction* m_innerAction = nullptr;
  signed char m_componentType = 0;
  Component* m_instance = nullptr;
  Component* m_placedIn = nullptr;
  opoint m_position;
  float m_rotation = 0;
  float m_scaleX = 0, m_scaleY = 0;
  int m_opacity = 255;
  bool m_visible = true;
  bool m_started = false;
  bool m_copyComponent = true;
};

class ZCStudioAction : public ZCActionInterval {
 public:
  ZCStudioAction();
  ~ZCStudioAction() override;

  static ZCStudioAction* create(float duration, Component* component, signed char type);
  bool initWithDuration(float duration, Component* component, signed char type);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  Component* getComponent() { return m_component; }
  Component* getInstance() { return m_instance; }
  signed char getComponentType() const { return m_componentType; }

 private:
  void dropInstance();

  Component* m_component = nullptr;
  signed char m_componentType = -1;
  Component* m_instance = nullptr;
  Component* m_placedIn = nullptr;
  bool m_started = false;
};

class TimeAction : public ZCActionInterval {
 public:
  TimeAction();
  ~TimeAction() override;

  static TimeAction* create(float duration, Component* container, Component* component, opoint* position,
                            ZCFiniteTimeAction* action, bool flip, bool ignored, bool keepRotateCenter);
  static TimeAction* create(float duration, signed char type, int index, bool flip);
  bool initWithDuration(float duration, Component* container, Component* component, opoint* position,
                        ZCFiniteTimeAction* action, bool flip, bool ignored, bool keepRotateCenter);
  void setCTypeAndCIndex(signed char type, int index) {
    m_componentTypeCode = type;
    m_componentIndex = index;
  }
  signed char getComponentTypeCode() const { return m_componentTypeCode; }
  int getComponentIndex() const { return m_componentIndex; }

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void startWithTarget(Component* target) override;
  void stop() override;
  void dropTarget() override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  Component* getComponent() { return m_component; }
  bool isFlip() const { return m_flip; }

 private:
  Component* holder();
  Component* placedIn();

  bool m_flip = false;
  std::optional<opoint> m_position;  // none: centred or left where it is
  bool m_keepRotateCenter = false;
  // Neither is owned: each is reached only while it is live.
  Component* m_container = nullptr;
  unsigned int m_containerID = 0;
  Component* m_component = nullptr;
  ZCFiniteTimeAction* m_innerAction = nullptr;
  signed char m_componentTypeCode = 0;
  int m_componentIndex = 0;
  Component* m_placedIn = nullptr;
  unsigned int m_placedInID = 0;
};

}  // namespace zelframe
