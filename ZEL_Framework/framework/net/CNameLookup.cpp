#include "ZEL_Framework/framework/net/CNameLookup.h"

#include <pthread.h>

#include <mutex>

#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

namespace {
std::atomic<int> s_running(0);
}

CNameLookup::CNameLookup(std::string const& host, std::atomic<int>* errorTarget, int errorValue)
    : m_refs(2),
      m_host(host),
      m_address(0),
      m_finished(false),
      m_errorTarget(errorTarget),
      m_errorValue(errorValue) {}

CNameLookup::~CNameLookup() {}

CNameLookup* CNameLookup::start(std::string const& host, std::atomic<int>* errorTarget, int errorValue) {
  // One reference for the owner, one for the thread, both taken first.
  CNameLookup* r = new CNameLookup(host, errorTarget, errorValue);
  pthread_t thread;
  ++s_running;
  if (!CPCUtils::createNormalThread(&CNameLookup::resolveThread, r, thread)) {
    --s_running;
    delete r;
    return nullptr;
  }
  return r;
}

void* CNameLookup::resolveThread(void* self) {
  CNameLookup* r = static_cast<CNameLookup*>(self);
  uint32_t address = 0;
  bool ok = CNetUtility::resolveIPv4(r->m_host.c_str(), address) && address != 0;
  {
    std::lock_guard<CThreadSync> guard(r->m_lock);
    if (ok)
      r->m_address = address;
    else if (r->m_errorTarget)
      r->m_errorTarget->store(r->m_errorValue);
    r->m_finished = true;
  }
  r->drop();
  --s_running;
  return nullptr;
}

void CNameLookup::release() {
  {
    std::lock_guard<CThreadSync> guard(m_lock);
    m_errorTarget = nullptr;
  }
  drop();
}

void CNameLookup::drop() {
  int left;
  {
    std::lock_guard<CThreadSync> guard(m_lock);
    left = --m_refs;
  }
  if (left == 0) delete this;
}

int CNameLookup::running() { return s_running.load(); }

}  // namespace zelframe
