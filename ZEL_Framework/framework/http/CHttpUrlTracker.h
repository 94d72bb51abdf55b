// Resolves the host of a URL on a worker thread and hands the address to a
// member of an engine object on the main thread. Header-only: it stands on
// the object model, which sits above the network library.
#pragma once
#include <atomic>
#include <cstdint>

#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "ZEL_Framework/framework/net/CNetUtility.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "base/util/MemberCall.h"

namespace zelframe {

class CHttpUrlTracker : public ZelObject, public CHttpTransfer, public AsyncLoader {
 public:
  typedef bool (ZelObject::*Callback)(void*);

  explicit CHttpUrlTracker(char const* url)
      : ZelObject(),
        CHttpTransfer(url),
        m_address(0),
        m_target(nullptr),
        m_callback(nullptr),
        m_cancelled(false) {}
  ~CHttpUrlTracker() override {}

  void start(ZelObject* target, Callback callback) {
    m_target = target;
    m_callback = callback;
    asynStart(nullptr);
  }

  // Worker thread: only the address is written here.
  void asyncLoading(void*) override {
    if (m_cancelled) return;
    uint32_t address = 0;
    if (!CNetUtility::resolveIPv4(getHost().c_str(), address)) address = 0;
    m_address = address;
  }

  // Main thread; the callback reads 0 as failure.
  void asyncLoadedNotify(void*) override {
    if (m_cancelled || !m_target || !m_callback) return;
    unsigned int address = m_address.load();
    callMember(m_target, m_callback, &address);
  }

  void setCancelled(bool cancelled) { m_cancelled = cancelled; }
  bool isCancelled() const { return m_cancelled; }
  unsigned int getResolvedAddress() const { return m_address.load(); }

 private:
  std::atomic<unsigned int> m_address;
  ZelObject* m_target;
  Callback m_callback;
  std::atomic<bool> m_cancelled;
};

}  // namespace zelframe
