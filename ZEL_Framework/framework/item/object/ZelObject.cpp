#include "ZEL_Framework/framework/item/object/ZelObject.h"

#include <algorithm>
#include <atomic>

namespace zelframe {

namespace {
// Atomic: the texture cache makes proxies on loader threads too.
std::atomic<unsigned int> g_nextObjectID{1};
std::atomic<ZelObject::DestroyHook> g_destroyHook{nullptr};
std::atomic<ZelObject::DestroyHook> g_endingHook{nullptr};
// The objects in their own calls, innermost last (a handful deep: one per
// component on the way down the tree).
thread_local std::vector<const ZelObject*> t_inCall;
}  // namespace

ZelObject::InCall::InCall(const ZelObject* object) : m_object(object) {
  if (m_object) t_inCall.push_back(m_object);
}

// Guards end in the reverse order of their start: this one's entry is last.
ZelObject::InCall::~InCall() {
  if (m_object) t_inCall.pop_back();
}

bool ZelObject::isInCall() const {
  return std::find(t_inCall.begin(), t_inCall.end(), this) != t_inCall.end();
}

bool ZelObject::callsUnderWay() { return !t_inCall.empty(); }

void ZelObject::setDestroyHook(DestroyHook hook) { g_destroyHook = hook; }
void ZelObject::setEndingHook(DestroyHook hook) { g_endingHook = hook; }

void ZelObject::markEnding() {
  if (m_bEnding) return;
  m_bEnding = true;
  if (DestroyHook hook = g_endingHook.load()) hook(this);
}

ZelObject::ZelObject() : m_uID(g_nextObjectID++), m_nScriptRef(0), m_nReference(0), m_bManaged(false) {}

ZelObject::~ZelObject() {
  if (DestroyHook hook = g_destroyHook.load()) hook(this);
  // Each list is detached before it is walked, so that a child reaching
  // back into us finds it empty.
  std::vector<ZelObject*> releases;
  releases.swap(m_releaseList);
  for (auto it = releases.rbegin(); it != releases.rend(); ++it) {
    if (*it) (*it)->release();
  }
  std::vector<ZelObject*> recycles;
  recycles.swap(m_recycleList);
  for (auto it = recycles.rbegin(); it != recycles.rend(); ++it) {
    delete *it;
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
  if (!m_bManaged) {
    if (m_nHolds > 0 && --m_nHolds == 0 && m_bReleasedToHolders) {
      delete this;
      return 0;
    }
    return m_nReference;
  }
  --m_nReference;
  if (m_nReference == 0) {
    delete this;
    return 0;
  }
  return m_nReference;
}

int ZelObject::retain() {
  if (m_bManaged)
    ++m_nReference;
  else
    ++m_nHolds;
  return m_nReference;
}

void ZelObject::update(float) {}

void ZelObject::addToRecycleList(ZelObject* child) {
  if (child) child->m_bRecycled = true;
  if (std::find(m_recycleList.begin(), m_recycleList.end(), child) == m_recycleList.end())
    m_recycleList.push_back(child);
}

void ZelObject::addToReleaseList(ZelObject* child) {
  if (!child) return;
  if (std::find(m_releaseList.begin(), m_releaseList.end(), child) != m_releaseList.end()) return;
  child->m_bManaged = true;
  child->retain();
  m_releaseList.push_back(child);
}

}  // namespace zelframe
