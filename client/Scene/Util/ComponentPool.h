// Built pages kept under text keys so that a page left can be shown again
// without being rebuilt; the least recently used is dropped past twelve.
#pragma once
#include <cstddef>

namespace zelframe {

class Component;
class ZelObject;

struct tCacheNode;

class ComponentPool {
 public:
  static constexpr int kCapacity = 12;
  static constexpr size_t kMaxKeyLength = 255;

  static ComponentPool* sharedInstance();

  ComponentPool();
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // The component cached under the key when there is one (the given one is
  // then left to the caller), else the given one, now cached.
  Component* pushComponent(Component* component, const char* key);
  Component* getComponent(const char* key);
  bool releaseComponent(const char* key);
  void releaseAllComponent();

  int count() const { return m_count; }
  int capacity() const { return m_capacity; }

 private:
  tCacheNode* find(const char* key);
  void unlink(tCacheNode* node);
  void pushHead(tCacheNode* node);

  tCacheNode* m_index = nullptr;
  int m_count = 0;
  int m_capacity = kCapacity;
  tCacheNode* m_head = nullptr;
  tCacheNode* m_tail = nullptr;
};

}  // namespace zelframe
