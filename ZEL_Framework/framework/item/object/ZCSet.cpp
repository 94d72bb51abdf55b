#include "ZEL_Framework/framework/item/object/ZCSet.h"

namespace zelframe {

ZCSet::ZCSet() : m_pSet(new std::set<ZelObject*>()) {}

ZCSet::ZCSet(const ZCSet& other) : ZelObject(), m_pSet(new std::set<ZelObject*>(*other.m_pSet)) {
    for (ZelObject* obj : *m_pSet)
        if (obj) obj->retain();
}

ZCSet::~ZCSet() {
    removeAllObjects();
    delete m_pSet;
}

ZelObject* ZCSet::copy() { return new ZCSet(*this); }

ZCSet* ZCSet::mutableCopy() { return new ZCSet(*this); }

int ZCSet::count() const { return static_cast<int>(m_pSet->size()); }

bool ZCSet::containsObject(ZelObject* object) const { return m_pSet->count(object) != 0; }

ZCSet::iterator ZCSet::begin() { return m_pSet->begin(); }

ZCSet::iterator ZCSet::end() { return m_pSet->end(); }

ZelObject* ZCSet::anyObject() {
    for (ZelObject* obj : *m_pSet)
        if (obj) return obj;
    return nullptr;
}

void ZCSet::addObject(ZelObject* object) {
    if (object) object->retain();
    m_pSet->insert(object);
}

void ZCSet::removeObject(ZelObject* object) {
    auto it = m_pSet->find(object);
    // Releasing a non-member would take a reference the set never held.
    if (it == m_pSet->end()) return;
    m_pSet->erase(it);
    if (object) object->release();
}

void ZCSet::removeAllObjects() {
    // Emptied first so that a released member's destructor sees a clean set.
    std::set<ZelObject*> members;
    members.swap(*m_pSet);
    for (ZelObject* obj : members)
        if (obj) obj->release();
}

}  // namespace zelframe
