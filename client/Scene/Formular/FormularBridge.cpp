#include "client/Scene/Formular/FormularBridge.h"

#include <cmath>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "client/Scene/Formular/FormularUtil.h"

namespace zelframe {

namespace {
const char* const kBridgeLogTag = "Formular";
}

std::string FormularBridge::scriptPath(const char* name) {
  // The resource path lies below the roots ("/res/<game>/<screen size>/").
  std::string res = "/";
  if (SystemManager* sys = SystemManager::getSystemInstance()) res = sys->getResPath();
  if (res.empty() || res[0] != '/') res = "/" + res;
  const std::string tail = res + "Script/" + name;
  const std::string updated = std::string(zelGetFlashResRoot()) + tail;
  if (zelCheckFileExist(updated.c_str())) return updated;
  return std::string(zelGetResRoot()) + tail;
}

void FormularBridge::loadDefault(const char* name) {
  load(zcScriptEngine(), FormularUtil::defaultState(), scriptPath(name));
}

void FormularBridge::load(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                          const std::string& path) {
  m_state = nullptr;
  m_loaded = false;
  m_kept.clear();
  if (!engine || !state) return;
  if (engine->executeScriptFile(path.c_str()) != 0) {
    log(kBridgeLogTag, "%s: the script %s did not run; every formula answers 0", m_table, path.c_str());
    return;
  }
  m_state = state;
  m_loaded = true;
}

int FormularBridge::pushFunction(const char* function) {
  Kept* kept = nullptr;
  // The functions are named by literals: their addresses tell them apart.
  for (Kept& k : m_kept) {
    if (k.function == function) {
      kept = &k;
      break;
    }
  }
  if (!kept) kept = &m_kept.emplace_back(Kept{function, false});
  if (kept->held && m_state->pushKept(kept)) return 0;
  m_state->getGlobal(m_table);
  if (!m_state->isTable(-1)) {
    m_state->pop(1);
    return -1;
  }
  m_state->getField(-1, function);
  if (!m_state->isFunction(-1)) {
    m_state->pop(2);
    return -1;
  }
  kept->held = m_state->keep(kept);
  if (kept->held && m_state->pushKept(kept)) return 1;
  kept->held = false;
  m_state->getField(-1, function);
  return 1;
}

int FormularBridge::callOne(const char* function, std::initializer_list<int> args, bool& called) {
  called = false;
  const int count = int(args.size());
  // Room for the table, the function and the arguments.
  if (count && !m_state->checkStack(count + 2)) return 0;
  const int below = pushFunction(function);
  if (below < 0) return 0;
  for (int a : args) m_state->pushNumber(a);
  called = m_state->pcall(count, 1) == 0;
  return below + 1;  // and the result or the error value
}

bool FormularBridge::boolOf(const char* function, std::initializer_list<int> args) {
  if (!m_loaded) return false;
  bool called = false;
  const int left = callOne(function, args, called);
  const bool v = called && m_state->toBoolean(-1);
  m_state->pop(left);
  if (!called) failed(function);
  return v;
}

bool FormularBridge::numberOf(const char* function, std::initializer_list<int> args, double& v) {
  if (!m_loaded) return false;
  bool ok = false;
  const int left = callOne(function, args, ok);
  if (ok) {
    // Not finite (a division by zero in the script) is no result.
    v = m_state->toNumber(-1);
    ok = std::isfinite(v);
  }
  m_state->pop(left);
  if (!ok) failed(function);
  return ok;
}

void FormularBridge::failed(const char* function) {
  if (!m_logged.insert(function).second) return;
  log(kBridgeLogTag, "%s.%s failed; its default value is used", m_table, function);
}

bool FormularBridge::callBool(const char* function) { return boolOf(function, {}); }
bool FormularBridge::callBool(const char* function, int a) { return boolOf(function, {a}); }
bool FormularBridge::callBool(const char* function, int a, int b) { return boolOf(function, {a, b}); }

int FormularBridge::callInt(const char* function) {
  double v = 0;
  return numberOf(function, {}, v) ? FormularUtil::toInt32(v) : 0;
}

int FormularBridge::callInt(const char* function, int a) {
  double v = 0;
  return numberOf(function, {a}, v) ? FormularUtil::toInt32(v) : 0;
}

float FormularBridge::callFloat(const char* function) {
  double v = 0;
  return numberOf(function, {}, v) ? float(v) : 0.0f;
}

int formulaTrunc(float value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return int(value);
}

}  // namespace zelframe
