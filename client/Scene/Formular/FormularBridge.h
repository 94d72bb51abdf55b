// What the formula objects share: the script of one global table, run once
// from the writable root (updated scripts) or else the resource root, and
// calls of its functions that answer a neutral value when anything fails.
#pragma once
#include <deque>
#include <initializer_list>
#include <set>
#include <string>

namespace zelframe {

class FormularScriptState;
class ZCScriptEngineProtocol;

class FormularBridge {
 public:
  bool isLoaded() const { return m_loaded; }
  // "<writable root><res path>Script/<name>" when that file exists, else the
  // same below the resource root: updated scripts win over shipped ones.
  static std::string scriptPath(const char* name);

 protected:
  explicit FormularBridge(const char* table) : m_table(table) {}
  ~FormularBridge() = default;

  // Runs the script; without an engine or a state, or when the script does
  // not run, the bridge stays inert.
  void load(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& path);
  // From the installed script engine and formula state.
  void loadDefault(const char* name);

  // Each answers false or 0 when the script is not loaded or the call fails
  // (a missing function, a Lua error, a result that is not a finite number);
  // a failure is logged once per function.
  bool callBool(const char* function);
  bool callBool(const char* function, int a);
  bool callBool(const char* function, int a, int b);
  int callInt(const char* function);
  int callInt(const char* function, int a);
  float callFloat(const char* function);

  FormularScriptState* state() const { return m_state; }

 private:
  // A function of the table found once by name, then kept by the state
  // under this entry's address (a deque's entries stay where they are).
  struct Kept {
    const char* function;
    bool held;
  };

  // Calls table.function with the arguments; `called` when it returned.
  // Answers how many values it left on the stack for the caller to pop,
  // the result (or the error value) on top.
  int callOne(const char* function, std::initializer_list<int> args, bool& called);
  bool boolOf(const char* function, std::initializer_list<int> args);
  // False when the call fails or its number is not finite.
  bool numberOf(const char* function, std::initializer_list<int> args, double& v);
  // Pushes table.function and answers how many values lie below it for
  // the caller to pop; -1, with nothing left, when the table has no such
  // function.
  int pushFunction(const char* function);
  void failed(const char* function);

  const char* m_table;
  FormularScriptState* m_state = nullptr;
  bool m_loaded = false;
  std::set<std::string> m_logged;
  // The functions of the script that ran last.
  std::deque<Kept> m_kept;
};

// A float of a formula cut toward zero; what int cannot hold is clamped.
int formulaTrunc(float value);

}  // namespace zelframe
