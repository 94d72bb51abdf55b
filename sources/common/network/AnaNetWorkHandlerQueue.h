// Handler keys to handler classes: a request names its handler by key, the
// queue makes a fresh handler of that class for it and puts its operation
// on the operation centre's request queue.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vny {

class AnaNetworkHandlerBase;
class AnaRequestDataPackage;

class AnaNetWorkHandlerQueue {
 public:
  using HandlerFactory = std::function<std::shared_ptr<AnaNetworkHandlerBase>()>;

  static AnaNetWorkHandlerQueue* sharedInstance();

  void registHandlerClass(const std::string& key, HandlerFactory factory);
  template <class H>
  void registHandlerClass(const std::string& key) {
    registHandlerClass(key, [] { return std::make_shared<H>(); });
  }
  bool hasHandlerForKey(const std::string& key) const;
  // Null (and a log line) when the request's key names no handler.
  std::shared_ptr<AnaNetworkHandlerBase> addRequest(const std::shared_ptr<AnaRequestDataPackage>& request);
  std::shared_ptr<AnaNetworkHandlerBase> addRequestWithRealHandler(
      const std::shared_ptr<AnaRequestDataPackage>& request,
      const std::shared_ptr<AnaNetworkHandlerBase>& handler);
  void cancelRequest(const std::shared_ptr<AnaNetworkHandlerBase>& handler);
  void cancelAllOperations();

 private:
  AnaNetWorkHandlerQueue() = default;
  mutable std::mutex m_lock;
  std::map<std::string, HandlerFactory> m_functionNameToHandler;
};

}  // namespace vny
