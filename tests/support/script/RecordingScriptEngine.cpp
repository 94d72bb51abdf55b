#include "support/script/RecordingScriptEngine.h"

namespace zeltest {

using namespace zelframe;

RecordingScriptEngine::RecordingScriptEngine(ZCScriptType type, bool install)
    : m_type(type), m_installed(install), m_previous(nullptr) {
  if (install) {
    m_previous = ZCScriptEngineManager::sharedManager()->getScriptEngine();
    ZCScriptEngineManager::sharedManager()->setScriptEngine(this);
  }
}

RecordingScriptEngine::~RecordingScriptEngine() {
  if (m_installed && ZCScriptEngineManager::sharedManager()->getScriptEngine() == this)
    ZCScriptEngineManager::sharedManager()->setScriptEngine(m_previous);
}

int RecordingScriptEngine::count(const std::string& op) const {
  int n = 0;
  for (const ScriptCall& c : calls)
    if (c.op == op) ++n;
  return n;
}

const ScriptCall* RecordingScriptEngine::last(const std::string& op) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->op == op) return &*it;
  return nullptr;
}

void RecordingScriptEngine::clear() {
  calls.clear();
  removedHandlers.clear();
}

int RecordingScriptEngine::record(ScriptCall call) {
  calls.push_back(call);
  if (onCall) return onCall(calls.back());
  return result;
}

namespace {
ScriptCall make(const char* op) {
  ScriptCall c;
  c.op = op;
  return c;
}
std::string str(const char* s) { return s ? std::string(s) : std::string(); }
// The three text-changed hooks record the same fields.
ScriptCall textChanged(const char* op, const void* source, const std::string& newText,
                       const std::string& oldText) {
  ScriptCall c = make(op);
  c.first = source;
  c.text1 = newText;
  c.text2 = oldText;
  return c;
}
}  // namespace

void RecordingScriptEngine::removeScriptObjectByZCObject(ZelObject* object) {
  ScriptCall c = make("removeScriptObjectByZCObject");
  c.first = object;
  record(c);
}

void RecordingScriptEngine::removeScriptHandler(int handler) {
  removedHandlers.push_back(handler);
  ScriptCall c = make("removeScriptHandler");
  c.handler = handler;
  record(c);
}

int RecordingScriptEngine::executeBuffer(const char* buffer, int length, const char* chunkName) {
  ScriptCall c = make("executeBuffer");
  if (buffer && length > 0) c.text1.assign(buffer, static_cast<size_t>(length));
  c.text2 = str(chunkName);
  return record(c);
}

int RecordingScriptEngine::executeString(const char* codes) {
  ScriptCall c = make("executeString");
  c.text1 = str(codes);
  return record(c);
}

int RecordingScriptEngine::executeScriptFile(const char* filename) {
  ScriptCall c = make("executeScriptFile");
  c.text1 = str(filename);
  return record(c);
}

int RecordingScriptEngine::executeGlobalFunction(const char* functionName) {
  ScriptCall c = make("executeGlobalFunction");
  c.text1 = str(functionName);
  return record(c);
}

int RecordingScriptEngine::executeComponentEvent(Component* component, int event, int a, int b) {
  ScriptCall c = make("executeComponentEvent");
  c.first = component;
  c.event = event;
  c.a = a;
  c.b = b;
  return record(c);
}

int RecordingScriptEngine::executeComponentItemAction(int handler, Component* source, Component* sub) {
  ScriptCall c = make("executeComponentItemAction");
  c.handler = handler;
  c.first = source;
  c.second = sub;
  return record(c);
}

int RecordingScriptEngine::executeComponentHandle(Component* component) {
  ScriptCall c = make("executeComponentHandle");
  c.first = component;
  return record(c);
}

int RecordingScriptEngine::executeItemActionCallback(Component* item, Component* other) {
  ScriptCall c = make("executeItemActionCallback");
  c.first = item;
  c.second = other;
  return record(c);
}

int RecordingScriptEngine::executeComponentExecute(Component* component, int msgId, void* msg) {
  ScriptCall c = make("executeComponentExecute");
  c.first = component;
  c.a = msgId;
  c.second = msg;
  return record(c);
}

int RecordingScriptEngine::executeComponentPaint(Component* component) {
  ScriptCall c = make("executeComponentPaint");
  c.first = component;
  return record(c);
}

int RecordingScriptEngine::executeSliderChanged(int event, Slider* slider, float value) {
  ScriptCall c = make("executeSliderChanged");
  c.event = event;
  c.first = slider;
  c.value = value;
  return record(c);
}

int RecordingScriptEngine::executeTextChanged(TextEditor* editor, std::string& newText,
                                              std::string& oldText) {
  return record(textChanged("executeTextChanged:TextEditor", editor, newText, oldText));
}

int RecordingScriptEngine::executeTextChanged(InputField_sys* field, std::string& newText,
                                              std::string& oldText) {
  return record(textChanged("executeTextChanged:InputField_sys", field, newText, oldText));
}

int RecordingScriptEngine::executeTextChanged(InputField_user* field, std::string& newText,
                                              std::string& oldText) {
  return record(textChanged("executeTextChanged:InputField_user", field, newText, oldText));
}

int RecordingScriptEngine::executeCallFuncActionEvent(ZCCallFunc* action, ZelObject* target) {
  ScriptCall c = make("executeCallFuncActionEvent");
  c.first = action;
  c.second = target;
  return record(c);
}

int RecordingScriptEngine::executeSchedule(int handler, float dt, ZelObject* target) {
  ScriptCall c = make("executeSchedule");
  c.handler = handler;
  c.value = dt;
  c.first = target;
  return record(c);
}

void RecordingScriptEngine::addSearchPath(const char* path) {
  ScriptCall c = make("addSearchPath");
  c.text1 = str(path);
  record(c);
}

void RecordingScriptEngine::addSearchPathRecursively(const char* path) {
  ScriptCall c = make("addSearchPathRecursively");
  c.text1 = str(path);
  record(c);
}

int RecordingScriptEngine::executeStudioWindowMethod(StudioWindow* window, const char* table,
                                                     const char* method) {
  ScriptCall c = make("executeStudioWindowMethod");
  c.first = window;
  c.text1 = str(table);
  c.text2 = str(method);
  return record(c);
}

}  // namespace zeltest
