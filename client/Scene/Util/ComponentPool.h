// Built pages kept under text keys so that a page left can be shown again
// without being rebuilt; the least recently used is dropped past twelve.
#pragma once
#include <cstddef>
#include <vector>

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

  // A page its holder still shows (the main screen's) is not freed when it
  // leaves the pool: it waits until forgetReleased finds it unshown.
  typedef bool (*InUse)(const Component* page);
  void setInUse(InUse inUse) { m_inUse = inUse; }
  // Frees the pages let go while shown that are shown no more.
  void forgetReleased();

  int count() const { return m_count; }
  int capacity() const { return m_capacity; }

 private:
  tCacheNode* find(const char* key);
  void unlink(tCacheNode* node);
  void pushHead(tCacheNode* node);
  void let(ZelObject* component);

  tCacheNode* m_index = nullptr;
  int m_count = 0;
  int m_capacity = kCapacity;
  tCacheNode* m_head = nullptr;
  tCacheNode* m_tail = nullptr;
  InUse m_inUse = nullptr;
  std::vector<Component*> m_released;
};

}  // namespace zelframe
