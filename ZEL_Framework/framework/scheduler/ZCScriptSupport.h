// What the engine requires of the script host: the engine interface, the
// holder of the installed engine, and the scheduler's script entries.
// Callers reach the engine only through ZCScriptEngineManager and call
// nothing while no engine is installed.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class Component;
class InputField_sys;
class InputField_user;
class Slider;
class StudioWindow;
class TextEditor;
class ZCCallFunc;
class ZCTimer;

// Kinds of engine (getScriptType).
enum ZCScriptType { kZCScriptTypeNone = 0, kZCScriptTypeLua = 1, kZCScriptTypeJavascript = 2 };

// Component event codes of executeComponentEvent.
enum ZCComponentScriptEvent {
  kZCComponentEventDestroyed = 0,
  kZCComponentEventKeyPressed = 1,
  kZCComponentEventKeyReleased = 2,
  kZCComponentEventTouchDown = 3,
  kZCComponentEventTouchMoved = 4,
  kZCComponentEventTouchUp = 5,
  kZCComponentEventShown = 6,
  kZCComponentEventHidden = 7,
};

// Slider change codes of executeSliderChanged.
enum ZCSliderScriptEvent {
  kZCSliderProgressChanged = 0,
  kZCSliderTouchStarted = 1,
  kZCSliderTouchEnded = 2,
};

// A "handler" is the integer under which the host keeps a script function;
// 0 means none.
class ZCScriptEngineProtocol {
 public:
  virtual ~ZCScriptEngineProtocol() {}

  virtual ZCScriptType getScriptType() = 0;
  virtual void removeScriptObjectByZCObject(ZelObject* object) = 0;
  virtual void removeScriptHandler(int handler) = 0;
  virtual int executeBuffer(const char* buffer, int length, const char* chunkName) = 0;
  virtual int executeString(const char* codes) = 0;
  virtual int executeScriptFile(const char* filename) = 0;
  virtual int executeGlobalFunction(const char* functionName) = 0;
  virtual int executeComponentEvent(Component* component, int event, int a, int b) = 0;
  virtual int executeComponentItemAction(int handler, Component* source, Component* sub) = 0;
  virtual int executeComponentHandle(Component* component) = 0;
  virtual int executeItemActionCallback(Component* item, Component* other) = 0;
  virtual int executeComponentExecute(Component* component, int msgId, void* msg) = 0;
  virtual int executeComponentPaint(Component* component) = 0;
  virtual int executeSliderChanged(int event, Slider* slider, float value) = 0;
  virtual int executeTextChanged(TextEditor* editor, std::string& newText, std::string& oldText) = 0;
  virtual int executeTextChanged(InputField_sys* field, std::string& newText, std::string& oldText) = 0;
  virtual int executeTextChanged(InputField_user* field, std::string& newText, std::string& oldText) = 0;
  virtual int executeCallFuncActionEvent(ZCCallFunc* action, ZelObject* target) = 0;
  virtual int executeSchedule(int handler, float dt, ZelObject* target) = 0;
  virtual void addSearchPath(const char* path) = 0;
  virtual void addSearchPathRecursively(const char* path) = 0;
  virtual int executeStudioWindowMethod(StudioWindow* window, const char* table, const char* method) = 0;
};

// Process-wide holder of the installed engine.
class ZCScriptEngineManager {
 public:
  static ZCScriptEngineManager* sharedManager();
  // Removes the installed engine (the manager does not own it).
  static void purgeSharedManager();

  ZCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
  void setScriptEngine(ZCScriptEngineProtocol* engine) { m_pScriptEngine = engine; }
  void removeScriptEngine() { m_pScriptEngine = nullptr; }

  ZCScriptEngineProtocol* m_pScriptEngine;

 private:
  ZCScriptEngineManager() : m_pScriptEngine(nullptr) {}
};

// The installed engine or null; the usual way callers reach it.
inline ZCScriptEngineProtocol* zcScriptEngine() {
  return ZCScriptEngineManager::sharedManager()->getScriptEngine();
}

// A script handler held by an engine object; the handler is released
// with the entry.
class ZCScriptHandlerEntry : public ZelObject {
 public:
  ~ZCScriptHandlerEntry() override;

  int getHandler() const { return m_nHandler; }
  unsigned int getEntryId() const { return m_uEntryId; }

 protected:
  explicit ZCScriptHandlerEntry(int handler);

  int m_nHandler;
  unsigned int m_uEntryId;
};

// A script function scheduled with the scheduler (scheduleScriptFunc).
class ZCSchedulerScriptHandlerEntry : public ZCScriptHandlerEntry {
 public:
  ~ZCSchedulerScriptHandlerEntry() override;

  // Managed with count 0; the timer runs on the shared scheduler.
  static ZCSchedulerScriptHandlerEntry* create(int handler, float interval, bool paused);

  ZCTimer* getTimer() { return m_pTimer; }
  bool isPaused() const { return m_bPaused; }
  void setPaused(bool paused) { m_bPaused = paused; }
  bool isMarkedForDeletion() const { return m_bMarkedForDeletion; }
  void markedForDeletion() { m_bMarkedForDeletion = true; }

 private:
  ZCSchedulerScriptHandlerEntry(int handler, float interval, bool paused);

  ZCTimer* m_pTimer;
  bool m_bPaused;
  bool m_bMarkedForDeletion;
};

}  // namespace zelframe
