// Calls functions of global script tables with typed arguments and results.
// Signatures are argument letters, '>', result letters: b (bool, passed as
// int), d and f (numbers, passed as double), i (int32), s (text, arguments
// only); for example "ii>b".
#pragma once
#include <cstdarg>

struct lua_State;

namespace zelframe {

// The operations the formulas need of a script state, in the terms of a
// Lua stack: indexes are 1-based from the bottom, negative from the top.
// The game's script engine installs an adapter over its state.
class FormularScriptState {
 public:
  virtual int getTop() = 0;
  virtual void pop(int count) = 0;
  // False when the stack cannot take `extra` more values.
  virtual bool checkStack(int extra) = 0;
  virtual void pushBoolean(bool value) = 0;
  virtual void pushNumber(double value) = 0;
  virtual void pushString(const char* value) = 0;
  virtual void getGlobal(const char* name) = 0;
  // Pushes table[name] of the table at `index`.
  virtual void getField(int index, const char* name) = 0;
  virtual bool isTable(int index) = 0;
  virtual bool isFunction(int index) = 0;
  // Protected call without a message handler; 0 on success, else the error
  // value lies on the stack.
  virtual int pcall(int argumentCount, int resultCount) = 0;
  virtual bool toBoolean(int index) = 0;
  virtual double toNumber(int index) = 0;
  // Keeps the value on top (popped) under `key`, an address the caller
  // owns, so that later calls skip the look-up by name; false when this
  // state keeps nothing.
  virtual bool keep(const void* key) {
    (void)key;
    pop(1);
    return false;
  }
  // Pushes the function kept under `key`; false, with nothing pushed, when
  // none is kept there (in this state: a replaced state keeps nothing).
  virtual bool pushKept(const void* key) {
    (void)key;
    return false;
  }

 protected:
  ~FormularScriptState() = default;
};

class FormularUtil {
 public:
  // 1 on success, 0 on failure; the stack is left as it was found.
  static int call_table_func_va(FormularScriptState* state, const char* table, const char* function,
                                const char* signature, ...);
  // Calls the function lying on top of the stack; it is consumed.
  static int call_va(FormularScriptState* state, const char* signature, va_list args);

  // The same over a Lua state.
  static int call_table_func_va(lua_State* state, const char* table, const char* function,
                                const char* signature, ...);
  static int call_va(lua_State* state, const char* signature, va_list args);

  // A number of a script cut toward zero; what int32 cannot hold is
  // clamped, not undefined.
  static int toInt32(double value);

  // The state the data centre and the formulas use: the one set here, else
  // that of the installed Lua engine, else null.
  static void setDefaultState(FormularScriptState* state);
  static FormularScriptState* defaultState();

 private:
  static int callTableFunction(FormularScriptState* state, const char* table, const char* function,
                               const char* signature, va_list args);
};

}  // namespace zelframe
