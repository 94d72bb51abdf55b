// A host-name look-up on a short-lived thread. The record is shared by the
// owner and the thread; whoever lets go last frees it, so an owner may go
// away while the resolver is still busy.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

class CNameLookup {
 public:
  // Starts the thread. On failure `errorTarget` (when still attached)
  // gets `errorValue`. Null when no thread could be made.
  static CNameLookup* start(std::string const& host, std::atomic<int>* errorTarget = nullptr,
                            int errorValue = 1);
  // The owner's release; detaches the error target first.
  void release();

  // IPv4 address in host byte order, 0 until known.
  uint32_t address() const { return m_address.load(); }
  bool finished() const { return m_finished.load(); }
  std::string const& host() const { return m_host; }

  // Look-up threads not yet ended, process-wide (tests).
  static int running();

 private:
  CNameLookup(std::string const& host, std::atomic<int>* errorTarget, int errorValue);
  ~CNameLookup();
  static void* resolveThread(void* self);
  void drop();

  CThreadSync m_lock;
  int m_refs;
  std::string m_host;
  std::atomic<uint32_t> m_address;
  std::atomic<bool> m_finished;
  std::atomic<int>* m_errorTarget;
  int m_errorValue;
};

}  // namespace zelframe
