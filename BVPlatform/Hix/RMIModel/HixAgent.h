// One remote call of the platform SDK: a HixPacket stamped with the service
// and function, posted over https with the SDK's identification headers,
// its reply decoded back. With fail-over on, a transport failure marks the
// server failed and the call moves to the next one the delegate names; the
// caller hears once, after the last server.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BVPlatform/Hix/RMIModel/HixPacket.h"

namespace hix {

class HixAgentDelegate {
 public:
  virtual ~HixAgentDelegate() = default;
  // The server to use now, or nothing when none is left.
  virtual std::optional<std::string> serverUrl() = 0;
  virtual void invalidateServerUrl(const std::string& url) = 0;
  virtual std::string userAgent() = 0;
  virtual std::string lumoAuth() = 0;
  virtual std::string lumoGuid() = 0;
  virtual std::string lumoUA() = 0;
};

// One started call; the caller may keep it to cancel it.
class HixHttpRequest {
 public:
  std::string funcName;
  std::string url;  // the server it is on now
  bool retryUsingOtherServers = false;
  std::shared_ptr<HixAgentDelegate> agentDelegate;
  // The reply body of the server that answered.
  Bytes responseData() const;
  void clearDelegatesAndCancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

 private:
  friend class HixAgent;
  std::atomic<bool> cancelled_{false};
  Bytes response_;
};

class HixAgent {
 public:
  using Handler = std::function<void(std::shared_ptr<HixPacket>)>;

  explicit HixAgent(std::string serviceName = std::string()) : serviceName_(std::move(serviceName)) {}
  const std::string& serviceName() const { return serviceName_; }
  void setDelegate(std::shared_ptr<HixAgentDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<HixAgentDelegate>& delegate() const { return delegate_; }
  bool retryUsingOtherServers() const { return retry_; }
  void setRetryUsingOtherServers(bool on) { retry_ = on; }

  // invocation:parameter: blocks until the call ends; null on failure.
  std::shared_ptr<HixPacket> invocation(const std::string& funcName, HixPacket& packet);
  // invocation:parameter:completeHandle: the handler runs once, on a
  // background thread, with the reply or null.
  std::shared_ptr<HixHttpRequest> invocation(const std::string& funcName,
                                             const std::shared_ptr<HixPacket>& packet, Handler handler);
  static void cancel(const std::shared_ptr<HixHttpRequest>& request) {
    if (request) request->clearDelegatesAndCancel();
  }

 private:
  std::shared_ptr<HixHttpRequest> prepare(const std::string& funcName, HixPacket& packet, Bytes& body);
  static std::shared_ptr<HixPacket> run(HixHttpRequest& request, const Bytes& body);

  std::string serviceName_;
  std::shared_ptr<HixAgentDelegate> delegate_;
  bool retry_ = false;
};

// The base of service classes that own an agent.
class HixService {
 public:
  explicit HixService(std::shared_ptr<HixAgent> agent) : agent_(std::move(agent)) {}
  virtual ~HixService() = default;
  HixAgent& agent() { return *agent_; }
  static void cancel(const std::shared_ptr<HixHttpRequest>& request) { HixAgent::cancel(request); }

 private:
  std::shared_ptr<HixAgent> agent_;
};

}  // namespace hix
