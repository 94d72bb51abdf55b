// Instant actions: show, hide, toggle, flip, place, and call-backs into game
// code, scripts or the system object's named calls. Inside a sequence they
// mark points in time.
#pragma once
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInstant.h"
#include "base/util/Geometry.h"

namespace zelframe {

typedef void (ZelObject::*SEL_CallFunc)();
typedef void (ZelObject::*SEL_CallFuncN)(Component*);
typedef void (ZelObject::*SEL_CallFuncND)(Component*, void*);
#define callfunc_selector(_SELECTOR) (static_cast<zelframe::SEL_CallFunc>(&_SELECTOR))
#define callfuncN_selector(_SELECTOR) (static_cast<zelframe::SEL_CallFuncN>(&_SELECTOR))
#define callfuncND_selector(_SELECTOR) (static_cast<zelframe::SEL_CallFuncND>(&_SELECTOR))

class ZCShow : public ZCActionInstant {
 public:
  static ZCShow* create();
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}
};

class ZCHide : public ZCActionInstant {
 public:
  static ZCHide* create();
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}
};

class ZCToggleVisibility : public ZCActionInstant {
 public:
  static ZCToggleVisibility* create();
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}
};

// Negates the component's x scale each run (the flag only steers reverse).
class ZCFlipX : public ZCActionInstant {
 public:
  static ZCFlipX* create(bool flip);
  bool initWithFlipX(bool flip);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  bool m_flip = false;
};

class ZCFlipY : public ZCActionInstant {
 public:
  static ZCFlipY* create(bool flip);
  bool initWithFlipY(bool flip);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  ZCFiniteTimeAction* reverse() override;
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

 protected:
  bool m_flip = false;
};

class ZCPlace : public ZCActionInstant {
 public:
  static ZCPlace* create(opoint const& position);
  bool initWithPosition(opoint const& position);
  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;

  opoint const& getPosition() const { return m_position; }

 protected:
  opoint m_position;
};

// Calls a member function of a target object (not retained) and/or a
// script function registered under a handler.
class ZCCallFunc : public ZCActionInstant {
 public:
  ZCCallFunc() {}
  ~ZCCallFunc() override;

  static ZCCallFunc* create(ZelObject* target, SEL_CallFunc selector);
  static ZCCallFunc* create(int handler);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  virtual bool initWithTarget(ZelObject* target);
  virtual void execute();
  // No package record of its own.
  void InputStream(zel_ifstream&, int, CProject*) override {}

  ZelObject* getTargetCallback() const { return m_pSelectorTarget; }
  void setTargetCallback(ZelObject* target) { m_pSelectorTarget = target; }
  int getScriptHandler() const { return m_nScriptHandler; }

 protected:
  ZelObject* m_pSelectorTarget = nullptr;
  int m_nScriptHandler = 0;
  SEL_CallFunc m_pCallFunc = nullptr;
};

// Run-time type id shared by the component-passing call-backs.
class TypeInfo {
 public:
  virtual ~TypeInfo() {}
  virtual unsigned int getClassTypeInfo() = 0;
};

// Passes the component the action runs on.
class ZCCallFuncN : public ZCCallFunc, public TypeInfo {
 public:
  static ZCCallFuncN* create(ZelObject* target, SEL_CallFuncN selector);
  static ZCCallFuncN* create(int handler);

  ZelObject* copyWithZone(ZCZone* zone) override;
  unsigned int getClassTypeInfo() override;
  virtual bool initWithTarget(ZelObject* target, SEL_CallFuncN selector);
  using ZCCallFunc::initWithTarget;
  void execute() override;

  // The cached id of "N8zelframe10ZCCallFuncE".
  static unsigned int typeId();

 protected:
  SEL_CallFuncN m_pCallFuncN = nullptr;
};

// Passes the component and a data pointer (not owned); no script call.
class ZCCallFuncND : public ZCCallFuncN {
 public:
  static ZCCallFuncND* create(ZelObject* target, SEL_CallFuncND selector, void* data);

  ZelObject* copyWithZone(ZCZone* zone) override;
  unsigned int getClassTypeInfo() override;
  virtual bool initWithTarget(ZelObject* target, SEL_CallFuncND selector, void* data);
  using ZCCallFuncN::initWithTarget;
  void execute() override;

 protected:
  void* m_pData = nullptr;
  SEL_CallFuncND m_pCallFuncND = nullptr;
};

// A named call with a value, handed to the system object.
class ZCCallFuncNormal : public ZCActionInstant {
 public:
  static ZCCallFuncNormal* create(std::string key, float value);

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  void InputStream(zel_ifstream& stream, int version, CProject* project) override;
  virtual bool initWithKeyValue(std::string key, float value);
  virtual void execute();
  virtual void setKey(std::string key) { m_key = std::move(key); }
  virtual std::string getKey() { return m_key; }
  virtual void setValue(float value) { m_value = value; }
  virtual float getValue() { return m_value; }

 protected:
  std::string m_key;
  float m_value = 0;
};

}  // namespace zelframe
