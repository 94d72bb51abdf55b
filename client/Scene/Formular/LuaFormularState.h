// The formula bridge's view of a Lua 5.1 state.
#pragma once
#include "client/Scene/Formular/FormularUtil.h"

struct lua_State;

namespace zelframe {

class LuaFormularState final : public FormularScriptState {
 public:
  explicit LuaFormularState(lua_State* L = nullptr) : m_L(L) {}
  void bind(lua_State* L) { m_L = L; }
  lua_State* state() const { return m_L; }

  int getTop() override;
  void pop(int count) override;
  bool checkStack(int extra) override;
  void pushBoolean(bool value) override;
  void pushNumber(double value) override;
  void pushString(const char* value) override;
  void getGlobal(const char* name) override;
  void getField(int index, const char* name) override;
  bool isTable(int index) override;
  bool isFunction(int index) override;
  int pcall(int argumentCount, int resultCount) override;
  bool toBoolean(int index) override;
  double toNumber(int index) override;
  bool keep(const void* key) override;
  bool pushKept(const void* key) override;

 private:
  lua_State* m_L;
};

}  // namespace zelframe
