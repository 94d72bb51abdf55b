#include "ZEL_Framework/framework/item/object/ZelObject.h"

#include <algorithm>
#include <atomic>

namespace zelframe {

namespace {
// Atomic: the texture cache makes proxies on loader threads too.
std::atomic<unsigned int> g_nextObjectID{1};
}  // namespace

ZelObject::ZelObject()
    : m_uID(g_nextObjectID++),
      m_nScriptRef(0),
      m_nReference(0),
      m_bManaged(false),
      m_pRecycleList(nullptr),
      m_pReleaseList(nullptr) {}

ZelObject::~ZelObject() {
    if (m_pReleaseList) {
        // Detach first so that a child reaching back into us sees no list.
        std::vector<ZelObject*>* list = m_pReleaseList;
        m_pReleaseList = nullptr;
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (*it) (*it)->release();
        }
        delete list;
    }
    if (m_pRecycleList) {
        std::vector<ZelObject*>* list = m_pRecycleList;
        m_pRecycleList = nullptr;
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            delete *it;
        }
        delete list;
    }
}

void ZelObject::CopyFrom(ZelObject* src) {
    if (!src) return;
    m_nReference = 0;
    m_bManaged = src->m_bManaged;
}

bool ZelObject::isEqual(const ZelObject* other) { return this == other; }

ZelObject* ZelObject::copy() { return copyWithZone(nullptr); }

ZelObject* ZelObject::copyWithZone(ZCZone*) { return nullptr; }

int ZelObject::release() {
    if (!m_bManaged) return m_nReference;
    --m_nReference;
    if (m_nReference == 0) {
        delete this;
        return 0;
    }
    return m_nReference;
}

int ZelObject::retain() {
    if (m_bManaged) ++m_nReference;
    return m_nReference;
}

void ZelObject::update(float) {}

void ZelObject::addToRecycleList(ZelObject* child) {
    if (!m_pRecycleList) m_pRecycleList = new std::vector<ZelObject*>();
    if (std::find(m_pRecycleList->begin(), m_pRecycleList->end(), child) == m_pRecycleList->end())
        m_pRecycleList->push_back(child);
}

void ZelObject::addToReleaseList(ZelObject* child) {
    if (!child) return;
    if (!m_pReleaseList) m_pReleaseList = new std::vector<ZelObject*>();
    if (std::find(m_pReleaseList->begin(), m_pReleaseList->end(), child) != m_pReleaseList->end())
        return;
    child->m_bManaged = true;
    child->retain();
    m_pReleaseList->push_back(child);
}

}  // namespace zelframe
