// Test doubles of the script host: an installed engine that records the
// script files it is asked to run, and a small script state with globals,
// tables and native functions behind the formula bridge's interface.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "client/Scene/Formular/FormularUtil.h"

namespace zeltest {

struct ScriptValue {
  enum Kind { Nil, Bool, Number, String, Table, Function };
  using Fn = std::function<std::vector<ScriptValue>(const std::vector<ScriptValue>&)>;
  Kind kind = Nil;
  bool b = false;
  double n = 0;
  std::string s;
  std::shared_ptr<std::map<std::string, ScriptValue>> table;
  Fn fn;

  static ScriptValue boolean(bool v) {
    ScriptValue x;
    x.kind = Bool;
    x.b = v;
    return x;
  }
  static ScriptValue number(double v) {
    ScriptValue x;
    x.kind = Number;
    x.n = v;
    return x;
  }
  static ScriptValue string(const std::string& v) {
    ScriptValue x;
    x.kind = String;
    x.s = v;
    return x;
  }
  static ScriptValue function(Fn f) {
    ScriptValue x;
    x.kind = Function;
    x.fn = std::move(f);
    return x;
  }
  static ScriptValue newTable() {
    ScriptValue x;
    x.kind = Table;
    x.table = std::make_shared<std::map<std::string, ScriptValue>>();
    return x;
  }
};

// Thrown by a native function to raise a script error.
struct ScriptError {
  std::string message;
};

class FakeScriptState : public zelframe::FormularScriptState {
 public:
  std::map<std::string, ScriptValue> globals;
  std::vector<ScriptValue> stack;
  size_t capacity = 64;

  // Defines table.function as a native function.
  void define(const std::string& table, const std::string& function, ScriptValue::Fn f) {
    ScriptValue& t = globals[table];
    if (t.kind != ScriptValue::Table) t = ScriptValue::newTable();
    (*t.table)[function] = ScriptValue::function(std::move(f));
  }

  int getTop() override { return int(stack.size()); }
  void pop(int count) override {
    for (int i = 0; i < count && !stack.empty(); ++i) stack.pop_back();
  }
  bool checkStack(int extra) override { return stack.size() + size_t(extra) <= capacity; }
  void pushBoolean(bool v) override { stack.push_back(ScriptValue::boolean(v)); }
  void pushNumber(double v) override { stack.push_back(ScriptValue::number(v)); }
  void pushString(const char* v) override { stack.push_back(ScriptValue::string(v)); }
  void getGlobal(const char* name) override {
    auto it = globals.find(name);
    stack.push_back(it == globals.end() ? ScriptValue() : it->second);
  }
  void getField(int index, const char* name) override {
    const ScriptValue& t = at(index);
    ScriptValue v;
    if (t.kind == ScriptValue::Table) {
      auto it = t.table->find(name);
      if (it != t.table->end()) v = it->second;
    }
    stack.push_back(v);
  }
  bool isTable(int index) override { return at(index).kind == ScriptValue::Table; }
  bool isFunction(int index) override { return at(index).kind == ScriptValue::Function; }
  int pcall(int argumentCount, int resultCount) override {
    const size_t fnAt = stack.size() - size_t(argumentCount) - 1;
    ScriptValue f = stack[fnAt];
    std::vector<ScriptValue> args(stack.begin() + long(fnAt) + 1, stack.end());
    stack.resize(fnAt);
    try {
      if (f.kind != ScriptValue::Function) throw ScriptError{"attempt to call a non-function"};
      std::vector<ScriptValue> res = f.fn(args);
      res.resize(size_t(resultCount));
      stack.insert(stack.end(), res.begin(), res.end());
      return 0;
    } catch (const ScriptError& e) {
      stack.push_back(ScriptValue::string(e.message));
      return 2;
    }
  }
  bool toBoolean(int index) override {
    const ScriptValue& v = at(index);
    return !(v.kind == ScriptValue::Nil || (v.kind == ScriptValue::Bool && !v.b));
  }
  double toNumber(int index) override {
    const ScriptValue& v = at(index);
    return v.kind == ScriptValue::Number ? v.n : 0.0;
  }

 private:
  const ScriptValue& at(int index) const {
    return index < 0 ? stack[stack.size() - size_t(-index)] : stack[size_t(index - 1)];
  }
};

// Records script files; a file runs when it is in `scripts` (its action is
// called), any other file fails.
class FakeScriptEngine : public zelframe::ZCScriptEngineProtocol {
 public:
  std::vector<std::string> filesRun;
  std::map<std::string, std::function<void()>> scripts;
  std::vector<int> removedHandlers;

  zelframe::ZCScriptType getScriptType() override { return zelframe::kZCScriptTypeLua; }
  void removeScriptObjectByZCObject(zelframe::ZelObject*) override {}
  void removeScriptHandler(int handler) override { removedHandlers.push_back(handler); }
  int executeBuffer(const char*, int, const char*) override { return 1; }
  int executeString(const char*) override { return 1; }
  int executeScriptFile(const char* filename) override {
    filesRun.push_back(filename);
    auto it = scripts.find(filename);
    if (it == scripts.end()) return 1;
    if (it->second) it->second();
    return 0;
  }
  int executeGlobalFunction(const char*) override { return 0; }
  int executeComponentEvent(zelframe::Component*, int, int, int) override { return 0; }
  int executeComponentItemAction(int, zelframe::Component*, zelframe::Component*) override { return 0; }
  int executeComponentHandle(zelframe::Component*) override { return 0; }
  int executeItemActionCallback(zelframe::Component*, zelframe::Component*) override { return 0; }
  int executeComponentExecute(zelframe::Component*, int, void*) override { return 0; }
  int executeComponentPaint(zelframe::Component*) override { return 0; }
  int executeSliderChanged(int, zelframe::Slider*, float) override { return 0; }
  int executeTextChanged(zelframe::TextEditor*, std::string&, std::string&) override { return 0; }
  int executeTextChanged(zelframe::InputField_sys*, std::string&, std::string&) override { return 0; }
  int executeTextChanged(zelframe::InputField_user*, std::string&, std::string&) override { return 0; }
  int executeCallFuncActionEvent(zelframe::ZCCallFunc*, zelframe::ZelObject*) override { return 0; }
  int executeSchedule(int, float, zelframe::ZelObject*) override { return 0; }
  void addSearchPath(const char*) override {}
  void addSearchPathRecursively(const char*) override {}
  int executeStudioWindowMethod(zelframe::StudioWindow*, const char*, const char*) override { return 0; }
};

// Installs both for a test's lifetime.
class ScopedScriptHost {
 public:
  ScopedScriptHost() {
    zelframe::ZCScriptEngineManager::sharedManager()->setScriptEngine(&engine);
    zelframe::FormularUtil::setDefaultState(&state);
  }
  ~ScopedScriptHost() {
    zelframe::ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    zelframe::FormularUtil::setDefaultState(nullptr);
  }
  FakeScriptEngine engine;
  FakeScriptState state;
};

}  // namespace zeltest
