#include "client/Utils/Bundle.h"

#include <cstring>

namespace zelframe {

const void* Bundle::getVoidForKey(const char* key, int& size, const void* fallback) const {
  if (!key) return fallback;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return fallback;
  size = it->second.size();
  return it->second.data.data();
}

Bundle::Entry* Bundle::getElementForKey(const char* key, int len) {
  if (!key || !*key) return nullptr;
  size_t n = len > 1 ? static_cast<size_t>(len) : 1u;
  Entry& e = m_entries[key];
  if (e.data.size() != n) e.data.assign(n, 0);
  return &e;
}

void Bundle::setVoidForKey(const char* key, const void* data, int len) {
  Entry* e = getElementForKey(key, len);
  if (!e) return;
  if (data && len > 0) std::memcpy(e->data.data(), data, static_cast<size_t>(len));
}

void Bundle::removeValueForKey(const char* key) {
  if (key) m_entries.erase(key);
}

}  // namespace zelframe
