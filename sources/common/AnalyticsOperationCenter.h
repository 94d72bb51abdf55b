// The reporting client's three operation queues: general work (three at
// once), network requests (one at a time) and refreshes of the network
// facts (one at a time).
#pragma once
#include <atomic>
#include <chrono>
#include <memory>

#include "compat/foundation/Operation.h"

namespace vny {

class AnalyticsOperationCenter {
 public:
  static AnalyticsOperationCenter* sharedInstance();
  // The operation that keeps the network change notices coming holds one
  // place of the general queue for the life of the process.
  static constexpr const char* kNotifierOperationName = "VNY network notices";

  void addOperation(const std::shared_ptr<fnd::NSOperation>& op);
  // Dropped while network requests are cancelled.
  void addReqOperation(const std::shared_ptr<fnd::NSOperation>& op);
  void addRefreshNetinfoThreadOperation(const std::shared_ptr<fnd::NSOperation>& op);
  unsigned getRefreshNetinfoOperationCount() const;
  // Stops taking requests, cancels those queued and waits for them to end.
  void cancelNetReq();
  void restoreNetReq() { m_enabled = true; }
  bool cancelAll();
  bool enabled() const { return m_enabled; }

  fnd::NSOperationQueue& opQueue() { return m_opQueue; }
  // General operations still to run or running, the notices' one aside.
  size_t pendingOperationCount() const;
  // Until no general operation is pending, at most `limit`: the tests'
  // resets call it before freeing what queued operations still point at.
  bool waitForPendingOperations(std::chrono::milliseconds limit) const;
  fnd::NSOperationQueue& reqQueue() { return m_reqQueue; }
  fnd::NSOperationQueue& netInfoRefreshQueue() { return m_netInfoRefreshQueue; }

 private:
  AnalyticsOperationCenter();
  fnd::NSOperationQueue m_opQueue;
  fnd::NSOperationQueue m_reqQueue;
  fnd::NSOperationQueue m_netInfoRefreshQueue;
  std::atomic<bool> m_enabled{true};
};

}  // namespace vny
