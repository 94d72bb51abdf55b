#include "client/Scene/Util/ComponentPool.h"

#include <uthash.h>

#include <cstring>
#include <memory>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/util/zelEnds.h"

namespace zelframe {

struct tCacheNode {
  tCacheNode* prev = nullptr;  // towards the head
  tCacheNode* next = nullptr;  // towards the tail
  ZelObject* component = nullptr;
  char key[ComponentPool::kMaxKeyLength + 1] = {};
  UT_hash_handle hh;
};

namespace {
// Keys longer than the node holds are cut, as the node's key field is.
size_t keyLength(const char* key) { return strnlen(key, ComponentPool::kMaxKeyLength); }
}  // namespace

ComponentPool* ComponentPool::sharedInstance() {
  // Emptied by zelRunEnds; the pool itself stays.
  static ComponentPool* pool = [] {
    zelAddEnd([] { ComponentPool::sharedInstance()->releaseAllComponent(); });
    return new ComponentPool();
  }();
  return pool;
}

ComponentPool::ComponentPool() = default;

ComponentPool::~ComponentPool() {
  m_inUse = nullptr;
  releaseAllComponent();
}

// Pooled nodes hold components; what scripts or the capacity let go goes
// now unless its holder still shows it.
void ComponentPool::let(ZelObject* component) {
  Component* page = static_cast<Component*>(component);
  if (m_inUse && page && m_inUse(page)) {
    m_released.push_back(page);
    return;
  }
  SystemManager::deleteGC(component);
}

void ComponentPool::forgetReleased() {
  for (size_t i = 0; i < m_released.size();) {
    if (m_inUse && m_inUse(m_released[i])) {
      ++i;
      continue;
    }
    SystemManager::deleteGC(m_released[i]);
    m_released.erase(m_released.begin() + long(i));
  }
}

tCacheNode* ComponentPool::find(const char* key) {
  if (!key || !*key) return nullptr;
  tCacheNode* node = nullptr;
  HASH_FIND(hh, m_index, key, keyLength(key), node);
  return node;
}

void ComponentPool::unlink(tCacheNode* node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    m_head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    m_tail = node->prev;
  node->prev = node->next = nullptr;
}

void ComponentPool::pushHead(tCacheNode* node) {
  node->prev = nullptr;
  node->next = m_head;
  if (m_head) m_head->prev = node;
  m_head = node;
  if (!m_tail) m_tail = node;
}

Component* ComponentPool::pushComponent(Component* component, const char* key) {
  if (!key || !*key) return component;  // a programming error: nothing cached
  if (tCacheNode* cached = find(key)) return static_cast<Component*>(cached->component);
  tCacheNode* node;
  if (m_count < m_capacity) {
    node = new tCacheNode();
    m_count++;
  } else {
    node = m_tail;
    HASH_DEL(m_index, node);
    let(node->component);
    unlink(node);
  }
  node->component = component;
  const size_t n = keyLength(key);
  memcpy(node->key, key, n);
  node->key[n] = '\0';
  pushHead(node);
  HASH_ADD_KEYPTR(hh, m_index, node->key, n, node);
  return component;
}

Component* ComponentPool::getComponent(const char* key) {
  tCacheNode* node = find(key);
  if (!node) return nullptr;
  unlink(node);
  pushHead(node);
  return static_cast<Component*>(node->component);
}

bool ComponentPool::releaseComponent(const char* key) {
  tCacheNode* node = find(key);
  if (!node) return false;
  HASH_DEL(m_index, node);
  unlink(node);
  m_count--;
  let(node->component);
  delete node;
  return true;
}

void ComponentPool::releaseAllComponent() {
  while (m_head) releaseComponent(m_head->key);
  forgetReleased();
}

}  // namespace zelframe
