#include "client/AppEntry/ResManager.h"

#include <cstring>
#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "base/util/zelEnds.h"

namespace zelframe {

namespace {
ResManager* g_instance = nullptr;
void endInstance() {
  ResManager* r = g_instance;
  g_instance = nullptr;
  delete r;
}
}  // namespace

ResManager* ResManager::sharedInstance() {
  // Its end removes every entry (zelRunEnds).
  if (!g_instance) {
    g_instance = new ResManager();
    zelAddEnd(&endInstance);
  }
  return g_instance;
}

ResManager::~ResManager() {
  while (!m_entries.empty()) removeRes(m_entries.begin()->first.c_str());
}

CProject* ResManager::loadRes(const char* name) { return loadRes(name, name, false); }

CProject* ResManager::load(const char* path, bool absolute) {
  std::string full;
  if (absolute) {
    full = path ? path : "";
  } else {
    SystemManager* sys = SystemManager::getSystemInstance();
    full = (sys ? sys->getResPath() : std::string()) + (path ? path : "");
  }
  return new CProject(full, 0);
}

CProject* ResManager::loadRes(const char* key, const char* path, bool absolute) {
  if (!ZC_ASSERT("ResManager", key && std::strlen(key) > 0, "resKey && len > 0")) return nullptr;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) it = m_entries.emplace(key, Entry()).first;
  Entry& e = it->second;
  if (!e.project) e.project = load(path, absolute);
  e.project->setManaged(true);
  e.project->retain();
  ++e.count;
  return e.project;
}

void ResManager::releaseRes(const char* key) {
  if (!key) return;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return;
  Entry& e = it->second;
  if (!e.project) return;
  if (e.project->release() < 1) e.project = nullptr;  // it has been freed
  if (e.count-- <= 1) m_entries.erase(it);
}

void ResManager::removeRes(const char* key) {
  if (!key) return;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return;
  CProject* p = it->second.project;
  m_entries.erase(it);
  delete p;
}

bool ResManager::isExist(const char* key) const { return key && m_entries.count(key) > 0; }

int ResManager::countOf(const char* key) const {
  if (!key) return 0;
  auto it = m_entries.find(key);
  return it == m_entries.end() ? 0 : it->second.count;
}

}  // namespace zelframe
