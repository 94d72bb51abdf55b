#include "client/Scene/Formular/FormularUtil.h"

#include <cmath>
#include <cstring>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/Formular/LuaFormularState.h"

namespace zelframe {

namespace {

FormularScriptState* g_defaultState = nullptr;
const char kResultMark = '>';

}  // namespace

int FormularUtil::toInt32(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return int(v);
}

void FormularUtil::setDefaultState(FormularScriptState* state) { g_defaultState = state; }
FormularScriptState* FormularUtil::defaultState() {
  if (g_defaultState) return g_defaultState;
  // Otherwise the state of the installed Lua engine.
  static LuaFormularState installed;
  ZCLuaEngine* lua = dynamic_cast<ZCLuaEngine*>(zcScriptEngine());
  if (!lua || !lua->getLuaState()) return nullptr;
  installed.bind(lua->getLuaState());
  return &installed;
}

int FormularUtil::call_table_func_va(lua_State* L, const char* table, const char* function, const char* sig,
                                     ...) {
  if (!L) return 0;
  LuaFormularState state(L);
  va_list vl;
  va_start(vl, sig);
  const int ok = callTableFunction(&state, table, function, sig, vl);
  va_end(vl);
  return ok;
}

int FormularUtil::call_va(lua_State* L, const char* sig, va_list args) {
  if (!L) return 0;
  LuaFormularState state(L);
  return call_va(&state, sig, args);
}

int FormularUtil::call_va(FormularScriptState* L, const char* sig, va_list vl) {
  if (!L || !sig) return 0;
  const int base = L->getTop() - 1;  // below the function
  int narg = 0;
  for (; *sig && *sig != kResultMark; ++sig, ++narg) {
    switch (*sig) {
      case 'b': L->pushBoolean(va_arg(vl, int) != 0); break;
      case 'd':
      case 'f': L->pushNumber(va_arg(vl, double)); break;
      case 'i': L->pushNumber(va_arg(vl, int)); break;
      case 's': {
        const char* s = va_arg(vl, const char*);
        L->pushString(s ? s : "");
        break;
      }
      default:
        // An unknown letter cannot say what the next argument is.
        L->pop(L->getTop() - base);
        return 0;
    }
    if (!L->checkStack(1)) {
      L->pop(L->getTop() - base);
      return 0;
    }
  }
  if (*sig == kResultMark) ++sig;
  const int nres = int(std::strlen(sig));
  if (L->pcall(narg, nres) != 0) {
    L->pop(L->getTop() - base);  // the error value
    return 0;
  }
  // A number that is not finite (a division by zero in the script) is no
  // result: the caller keeps its defaults.
  {
    int index = -nres;
    for (const char* r = sig; *r; ++r, ++index) {
      if ((*r == 'd' || *r == 'f' || *r == 'i') && !std::isfinite(L->toNumber(index))) {
        L->pop(L->getTop() - base);
        return 0;
      }
    }
  }
  for (int index = -nres; *sig; ++sig, ++index) {
    switch (*sig) {
      case 'b': *va_arg(vl, bool*) = L->toBoolean(index); break;
      case 'd': *va_arg(vl, double*) = L->toNumber(index); break;
      case 'f': *va_arg(vl, float*) = float(L->toNumber(index)); break;
      case 'i': *va_arg(vl, int*) = toInt32(L->toNumber(index)); break;
      default: break;  // no caller reads other kinds
    }
  }
  L->pop(L->getTop() - base);
  return 1;
}

int FormularUtil::call_table_func_va(FormularScriptState* L, const char* table, const char* function,
                                     const char* sig, ...) {
  va_list vl;
  va_start(vl, sig);
  const int ok = callTableFunction(L, table, function, sig, vl);
  va_end(vl);
  return ok;
}

int FormularUtil::callTableFunction(FormularScriptState* L, const char* table, const char* function,
                                    const char* sig, va_list vl) {
  if (!L || !table || !function) return 0;
  const int top = L->getTop();
  L->getGlobal(table);
  if (!L->isTable(-1)) {
    L->pop(L->getTop() - top);
    return 0;
  }
  L->getField(-1, function);
  if (!L->isFunction(-1)) {
    L->pop(L->getTop() - top);
    return 0;
  }
  const int ok = call_va(L, sig, vl);
  L->pop(L->getTop() - top);  // the table
  return ok;
}

}  // namespace zelframe
