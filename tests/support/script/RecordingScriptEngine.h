// A script engine double: records every call the engine makes into the
// script host, answers with a settable result, and can react to a call
// (for example to remove actions from inside a script call-back).
// Installed as the current engine for its lifetime.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"

namespace zeltest {

struct ScriptCall {
  std::string op;                // operation name, e.g. "executeSchedule"
  int handler = 0;               // handler argument, where the operation has one
  const void* first = nullptr;   // first object argument (component, editor, window...)
  const void* second = nullptr;  // second object argument
  int event = 0;                 // component event or slider change code
  int a = 0;                     // first int argument / message id
  int b = 0;                     // second int argument
  float value = 0;               // dt, slider value
  std::string text1;             // new text, script text, table name, path...
  std::string text2;             // old text, method name
};

class RecordingScriptEngine : public zelframe::ZCScriptEngineProtocol {
 public:
  explicit RecordingScriptEngine(zelframe::ZCScriptType type = zelframe::kZCScriptTypeLua,
                                 bool install = true);
  ~RecordingScriptEngine() override;

  std::vector<ScriptCall> calls;
  std::vector<int> removedHandlers;
  // Returned by every execute operation unless onCall answers.
  int result = 0;
  // Called after a call is recorded; its return value is the result.
  std::function<int(const ScriptCall&)> onCall;

  int count(const std::string& op) const;
  const ScriptCall* last(const std::string& op) const;
  void clear();

  zelframe::ZCScriptType getScriptType() override { return m_type; }
  void removeScriptObjectByZCObject(zelframe::ZelObject* object) override;
  void removeScriptHandler(int handler) override;
  int executeBuffer(const char* buffer, int length, const char* chunkName) override;
  int executeString(const char* codes) override;
  int executeScriptFile(const char* filename) override;
  int executeGlobalFunction(const char* functionName) override;
  int executeComponentEvent(zelframe::Component* component, int event, int a, int b) override;
  int executeComponentItemAction(int handler, zelframe::Component* source, zelframe::Component* sub) override;
  int executeComponentHandle(zelframe::Component* component) override;
  int executeItemActionCallback(zelframe::Component* item, zelframe::Component* other) override;
  int executeComponentExecute(zelframe::Component* component, int msgId, void* msg) override;
  int executeComponentPaint(zelframe::Component* component) override;
  int executeSliderChanged(int event, zelframe::Slider* slider, float value) override;
  int executeTextChanged(zelframe::TextEditor* editor, std::string& newText, std::string& oldText) override;
  int executeTextChanged(zelframe::InputField_sys* field, std::string& newText,
                         std::string& oldText) override;
  int executeTextChanged(zelframe::InputField_user* field, std::string& newText,
                         std::string& oldText) override;
  int executeCallFuncActionEvent(zelframe::ZCCallFunc* action, zelframe::ZelObject* target) override;
  int executeSchedule(int handler, float dt, zelframe::ZelObject* target) override;
  void addSearchPath(const char* path) override;
  void addSearchPathRecursively(const char* path) override;
  int executeStudioWindowMethod(zelframe::StudioWindow* window, const char* table,
                                const char* method) override;

 private:
  int record(ScriptCall call);

  zelframe::ZCScriptType m_type;
  bool m_installed;
  zelframe::ZCScriptEngineProtocol* m_previous;
};

}  // namespace zeltest
