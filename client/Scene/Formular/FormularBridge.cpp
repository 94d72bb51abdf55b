#include "client/Scene/Formular/FormularBridge.h"

#include <cmath>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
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
  if (!engine || !state) return;
  if (engine->executeScriptFile(path.c_str()) != 0) {
    log(kBridgeLogTag, "%s: the script %s did not run; every formula answers 0", m_table, path.c_str());
    return;
  }
  m_state = state;
  m_loaded = true;
}

void FormularBridge::failed(const char* function) {
  if (!m_logged.insert(function).second) return;
  log(kBridgeLogTag, "%s.%s failed; its default value is used", m_table, function);
}

bool FormularBridge::callBool(const char* function) {
  bool v = false;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, ">b", &v)) failed(function);
  return v;
}

bool FormularBridge::callBool(const char* function, int a) {
  bool v = false;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, "i>b", a, &v))
    failed(function);
  return v;
}

bool FormularBridge::callBool(const char* function, int a, int b) {
  bool v = false;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, "ii>b", a, b, &v))
    failed(function);
  return v;
}

int FormularBridge::callInt(const char* function) {
  int v = 0;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, ">i", &v)) failed(function);
  return v;
}

int FormularBridge::callInt(const char* function, int a) {
  int v = 0;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, "i>i", a, &v))
    failed(function);
  return v;
}

float FormularBridge::callFloat(const char* function) {
  float v = 0.0f;
  if (m_loaded && !FormularUtil::call_table_func_va(m_state, m_table, function, ">f", &v)) failed(function);
  return v;
}

int formulaTrunc(float value) {
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return int(value);
}

}  // namespace zelframe
