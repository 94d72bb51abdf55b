#include "sources/common/network/AnaNetWorkHandlerQueue.h"

#include "compat/foundation/Operation.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/network/AnaNetworkHandlerBase.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

const int kLowPriority = 0;
const int kHighPriority = 2;

fnd::NSOperationQueuePriority queuePriorityOf(int priority) {
  if (priority == kLowPriority) return fnd::NSOperationQueuePriorityLow;
  if (priority == kHighPriority) return fnd::NSOperationQueuePriorityHigh;
  return fnd::NSOperationQueuePriorityNormal;
}

}  // namespace

AnaNetWorkHandlerQueue* AnaNetWorkHandlerQueue::sharedInstance() {
  static AnaNetWorkHandlerQueue* queue = new AnaNetWorkHandlerQueue;
  return queue;
}

void AnaNetWorkHandlerQueue::registHandlerClass(const std::string& key, HandlerFactory factory) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_functionNameToHandler[key] = std::move(factory);
}

bool AnaNetWorkHandlerQueue::hasHandlerForKey(const std::string& key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_functionNameToHandler.count(key) != 0;
}

std::shared_ptr<AnaNetworkHandlerBase> AnaNetWorkHandlerQueue::addRequest(
    const std::shared_ptr<AnaRequestDataPackage>& request) {
  HandlerFactory factory;
  std::string key = request && request->handlerKey ? *request->handlerKey : std::string();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_functionNameToHandler.find(key);
    if (it != m_functionNameToHandler.end()) factory = it->second;
  }
  std::shared_ptr<AnaNetworkHandlerBase> handler = factory ? factory() : nullptr;
  if (!handler) {
    vnyLog("ERROR: error no handler found for Request with funtionName %s",
           request && request->handlerKey ? key.c_str() : "(null)");
    return nullptr;
  }
  return addRequestWithRealHandler(request, handler);
}

std::shared_ptr<AnaNetworkHandlerBase> AnaNetWorkHandlerQueue::addRequestWithRealHandler(
    const std::shared_ptr<AnaRequestDataPackage>& request,
    const std::shared_ptr<AnaNetworkHandlerBase>& handler) {
  handler->setRequest(request);
  std::shared_ptr<fnd::NSOperation> op = handler->operation();
  // Thread priorities have no meaning for the pool's threads here; the
  // queue priority orders the requests.
  op->setQueuePriority(queuePriorityOf(request ? request->priority : 1));
  AnalyticsOperationCenter::sharedInstance()->addReqOperation(op);
  return handler;
}

void AnaNetWorkHandlerQueue::cancelRequest(const std::shared_ptr<AnaNetworkHandlerBase>& handler) {
  if (handler) handler->cancel();
}

void AnaNetWorkHandlerQueue::cancelAllOperations() {
  AnalyticsOperationCenter::sharedInstance()->reqQueue().cancelAllOperations();
}

}  // namespace vny
