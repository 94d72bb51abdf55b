// URL loading on libcurl. The asynchronous connection loads on a shared
// worker thread and tells its delegate on the run loop of the thread that
// started it (or the one it was scheduled in), in the platform's order:
// the redirect question (first with no redirect response, then once per
// redirect), the response head, the data in pieces, then either the end of
// loading or a failure, and nothing after cancel. The synchronous request
// blocks its caller. https is verified against the system's CA store or the
// file the setting `http.ca_file` names, as the engine's own client does.
// A request's time-out is the silence it tolerates: no byte either way for
// that long ends it with NSURLErrorTimedOut. The delegate is not owned: it
// must outlive the loading or cancel the connection first.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"
#include "compat/foundation/net/URLRequest.h"

namespace fnd {

class NSRunLoop;
class NSURLConnection;

class NSURLConnectionDelegate {
 public:
  virtual ~NSURLConnectionDelegate() = default;
  // connection:willSendRequest:redirectResponse: the request about to go
  // out, which the delegate may change; false refuses the redirect, and the
  // redirect response then stands as the final one.
  virtual bool connectionWillSendRequestRedirectResponse(NSURLConnection*, NSURLRequest& /*request*/,
                                                         const NSHTTPURLResponse* /*redirectResponse*/) {
    return true;
  }
  virtual void connectionDidReceiveResponse(NSURLConnection*, const NSHTTPURLResponse&) {}
  virtual void connectionDidReceiveData(NSURLConnection*, const Bytes&) {}
  virtual void connectionDidFailWithError(NSURLConnection*, const NSError&) {}
  virtual void connectionDidFinishLoading(NSURLConnection*) {}
};

class NSURLConnection : public std::enable_shared_from_this<NSURLConnection> {
 public:
  // connectionWithRequest:delegate: (started at once).
  static std::shared_ptr<NSURLConnection> connectionWithRequest(const NSURLRequest& request,
                                                                NSURLConnectionDelegate* delegate);
  // initWithRequest:delegate:startImmediately:
  static std::shared_ptr<NSURLConnection> create(const NSURLRequest& request,
                                                 NSURLConnectionDelegate* delegate,
                                                 bool startImmediately = true);
  // sendSynchronousRequest:returningResponse:error: the body, or nothing on
  // failure (the error then says why). Redirects are followed.
  static std::optional<Bytes> sendSynchronousRequest(const NSURLRequest& request, NSHTTPURLResponse* response,
                                                     NSError* error);

  ~NSURLConnection();
  NSURLConnection(const NSURLConnection&) = delete;
  NSURLConnection& operator=(const NSURLConnection&) = delete;

  // Before start: the run loop whose turns deliver the events.
  void scheduleInRunLoop(const std::shared_ptr<NSRunLoop>& loop, const std::string& mode = std::string());
  void start();
  // No delegate call follows; the transfer stops.
  void cancel();

  const NSURLRequest& originalRequest() const { return original_; }
  // The request now loading (after redirects).
  const NSURLRequest& currentRequest() const { return current_; }

  // A connection loads while it is started and not yet ended, and keeps
  // itself alive meanwhile, so callers need not hold it.
  bool isLoading() const;

  struct Core;

 private:
  NSURLConnection(const NSURLRequest& request, NSURLConnectionDelegate* delegate);
  friend struct Core;

  NSURLRequest original_;
  NSURLRequest current_;
  std::shared_ptr<Core> core_;
};

}  // namespace fnd
