#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace vny {

AnalyticsPersistObjectRegister* AnalyticsPersistObjectRegister::sharedInstance() {
  static AnalyticsPersistObjectRegister* registry = new AnalyticsPersistObjectRegister();
  return registry;
}

void AnalyticsPersistObjectRegister::registPersisteObjectType(Factory factory, int type) {
  if (!factory) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_types[type] = std::move(factory);
}

AnalyticsPersistObjectRegister::Factory AnalyticsPersistObjectRegister::getPersistObjectType(int type) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_types.find(type);
  return it == m_types.end() ? Factory() : it->second;
}

std::vector<int> AnalyticsPersistObjectRegister::getRegistedTypes() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<int> types;
  for (const auto& entry : m_types) types.push_back(entry.first);
  return types;
}

void AnalyticsPersistObjectRegister::clearForTesting() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_types.clear();
}

}  // namespace vny
