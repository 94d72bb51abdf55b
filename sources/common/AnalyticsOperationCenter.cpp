#include "sources/common/AnalyticsOperationCenter.h"

#include <thread>

namespace vny {

AnalyticsOperationCenter* AnalyticsOperationCenter::sharedInstance() {
  static AnalyticsOperationCenter* center = new AnalyticsOperationCenter();
  return center;
}

AnalyticsOperationCenter::AnalyticsOperationCenter() {
  m_opQueue.setName("Vny Operation Queue");
  m_opQueue.setMaxConcurrentOperationCount(3);
  m_reqQueue.setName("Vny Network Queue");
  m_reqQueue.setMaxConcurrentOperationCount(1);
  m_netInfoRefreshQueue.setName("Vny APN Queue");
  m_netInfoRefreshQueue.setMaxConcurrentOperationCount(1);
}

void AnalyticsOperationCenter::addOperation(const std::shared_ptr<fnd::NSOperation>& op) {
  if (op) m_opQueue.addOperation(op);
}

void AnalyticsOperationCenter::addReqOperation(const std::shared_ptr<fnd::NSOperation>& op) {
  if (op && m_enabled) m_reqQueue.addOperation(op);
}

void AnalyticsOperationCenter::addRefreshNetinfoThreadOperation(const std::shared_ptr<fnd::NSOperation>& op) {
  if (op) m_netInfoRefreshQueue.addOperation(op);
}

unsigned AnalyticsOperationCenter::getRefreshNetinfoOperationCount() const {
  return unsigned(m_netInfoRefreshQueue.operationCount());
}

size_t AnalyticsOperationCenter::pendingOperationCount() const {
  size_t n = 0;
  for (const auto& op : m_opQueue.operations()) n += op->name() != kNotifierOperationName;
  return n;
}

bool AnalyticsOperationCenter::waitForPendingOperations(std::chrono::milliseconds limit) const {
  auto until = std::chrono::steady_clock::now() + limit;
  while (pendingOperationCount() > 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void AnalyticsOperationCenter::cancelNetReq() {
  m_enabled = false;
  m_reqQueue.cancelAllOperations();
  m_reqQueue.waitUntilAllOperationsAreFinished();
}

bool AnalyticsOperationCenter::cancelAll() {
  m_reqQueue.cancelAllOperations();
  m_opQueue.cancelAllOperations();
  m_netInfoRefreshQueue.cancelAllOperations();
  return true;
}

}  // namespace vny
