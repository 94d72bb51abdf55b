#include "BVPlatform/Hix/RMIModel/HixAgent.h"

#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/net/NSURLConnection.h"

namespace hix {

namespace {

bool isHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0; }

}  // namespace

Bytes HixHttpRequest::responseData() const { return response_; }

std::shared_ptr<HixHttpRequest> HixAgent::prepare(const std::string& funcName, HixPacket& packet,
                                                  Bytes& body) {
  if (serviceName_.empty()) throw wyz::AssertionFailure("self.serviceName != nil");
  if (!delegate_) throw wyz::AssertionFailure("self.delegate != nil");
  packet.setIVersion(Value::numberWithShort(2));
  packet.setSServiceName(Value(serviceName_));
  packet.setSFuncName(Value(funcName));
  auto request = std::make_shared<HixHttpRequest>();
  request->funcName = funcName;
  request->url = delegate_->serverUrl().value_or("");
  if (retry_) {
    request->retryUsingOtherServers = true;
    request->agentDelegate = delegate_;
  }
  if (!packet.toData(body)) body.clear();
  zelframe::log("Hix", "%s: rmi start with url(%s)!", funcName.c_str(), request->url.c_str());
  return request;
}

std::shared_ptr<HixPacket> HixAgent::run(HixHttpRequest& request, const Bytes& body) {
  for (;;) {
    if (request.cancelled()) return nullptr;
    fnd::NSError error;
    std::optional<Bytes> reply;
    if (!isHttps(request.url)) {
      // The call carries the account's credentials ("Lumo-Auth"): never
      // over a plain channel.
      error = fnd::NSError(
          "HixAgent", -1,
          fnd::Dictionary{{Value("NSLocalizedDescription"), Value("not an https URL: " + request.url)}});
    } else {
      fnd::NSURLRequest http(request.url, fnd::NSURLRequestUseProtocolCachePolicy,
                             double(std::max(1, zelframe::Settings::getInt("belvo.request_timeout_s", 30))));
      http.setHTTPMethod("POST");
      auto d = request.agentDelegate;
      http.setValueForHTTPHeaderField(d->userAgent(), "User-Agent");
      http.setValueForHTTPHeaderField("application/multipart-formdata", "Content-Type");
      http.setValueForHTTPHeaderField("*/*", "Accept");
      http.setValueForHTTPHeaderField("gzip,deflate", "Accept-Encoding");
      http.setValueForHTTPHeaderField(d->lumoAuth(), "Lumo-Auth");
      http.setValueForHTTPHeaderField(d->lumoGuid(), "Lumo-Guid");
      http.setValueForHTTPHeaderField(d->lumoUA(), "Lumo-UA");
      http.setHTTPBody(body);
      fnd::NSHTTPURLResponse response;
      reply = fnd::NSURLConnection::sendSynchronousRequest(http, &response, &error);
    }
    if (request.cancelled()) return nullptr;
    if (reply) {
      request.response_ = *reply;
      return HixPacket::packetFromData(*reply);
    }
    zelframe::log("Hix", "%s", error.description().c_str());
    if (!request.retryUsingOtherServers) return nullptr;
    request.agentDelegate->invalidateServerUrl(request.url);
    auto next = request.agentDelegate->serverUrl();
    if (!next) return nullptr;
    zelframe::log("Hix", "%s: rmi retry with url(%s)!", request.funcName.c_str(), next->c_str());
    request.url = *next;
  }
}

std::shared_ptr<HixPacket> HixAgent::invocation(const std::string& funcName, HixPacket& packet) {
  Bytes body;
  auto request = prepare(funcName, packet, body);
  if (!request->retryUsingOtherServers) request->agentDelegate = delegate_;
  return run(*request, body);
}

std::shared_ptr<HixHttpRequest> HixAgent::invocation(const std::string& funcName,
                                                     const std::shared_ptr<HixPacket>& packet,
                                                     Handler handler) {
  Bytes body;
  auto request = prepare(funcName, *packet, body);
  if (!request->retryUsingOtherServers) request->agentDelegate = delegate_;
  fnd::dispatch_async(fnd::dispatch_get_global_queue(fnd::DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                      [request, body, handler] {
                        auto reply = run(*request, body);
                        if (!request->cancelled() && handler) handler(reply);
                      });
  return request;
}

}  // namespace hix
