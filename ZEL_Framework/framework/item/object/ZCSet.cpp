#include "ZEL_Framework/framework/item/object/ZCSet.h"

namespace zelframe {

ZCSet::ZCSet() {}

ZCSet::ZCSet(const ZCSet& other) : ZelObject(), m_set(other.m_set) {
  for (ZelObject* obj : m_set)
    if (obj) obj->retain();
}

ZCSet::~ZCSet() { removeAllObjects(); }

ZelObject* ZCSet::copy() { return new ZCSet(*this); }

ZCSet* ZCSet::mutableCopy() { return new ZCSet(*this); }

int ZCSet::count() const { return static_cast<int>(m_set.size()); }

bool ZCSet::containsObject(ZelObject* object) const { return m_set.count(object) != 0; }

ZCSet::iterator ZCSet::begin() { return m_set.begin(); }

ZCSet::iterator ZCSet::end() { return m_set.end(); }

ZelObject* ZCSet::anyObject() {
  for (ZelObject* obj : m_set)
    if (obj) return obj;
  return nullptr;
}

void ZCSet::addObject(ZelObject* object) {
  if (object) object->retain();
  m_set.insert(object);
}

void ZCSet::removeObject(ZelObject* object) {
  auto it = m_set.find(object);
  // Releasing a non-member would take a reference the set never held.
  if (it == m_set.end()) return;
  m_set.erase(it);
  if (object) object->release();
}

void ZCSet::removeAllObjects() {
  // Emptied first so that a released member's destructor sees a clean set.
  std::set<ZelObject*> members;
  members.swap(m_set);
  for (ZelObject* obj : members)
    if (obj) obj->release();
}

}  // namespace zelframe
