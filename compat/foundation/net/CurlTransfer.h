// The libcurl side of URL loading, shared by the synchronous request and the
// asynchronous connection: one transfer per request, driven by a loop over
// a curl multi handle that also ends transfers silent for longer than their
// request's time-out. Everything here runs on the loop's thread.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/NSError.h"
#include "compat/foundation/net/URLRequest.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace fnd {
namespace detail {

// Told what a transfer brings, on the loop's thread.
class TransferSink {
 public:
  virtual ~TransferSink() = default;
  // The head of the final (not redirecting) response.
  virtual void onResponse(const NSHTTPURLResponse& response) = 0;
  // The transfer stopped at a redirect to `location` (absolute).
  virtual void onRedirect(const NSHTTPURLResponse& response, const std::string& location) = 0;
  // Body bytes; false keeps them back and pauses the transfer until resumed.
  virtual bool onData(const char* data, size_t size) = 0;
  // The end: `error` null after the whole body.
  virtual void onEnd(const NSError* error) = 0;
};

class Transfer {
 public:
  // `followRedirects`: curl follows them itself (the synchronous request);
  // otherwise the sink is told and the transfer ends there.
  Transfer(const NSURLRequest& request, std::shared_ptr<TransferSink> sink, bool followRedirects);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* easy() const { return easy_; }
  // A request curl cannot take fails at once with this.
  const NSError* setupError() const { return setupError_.domain().empty() ? nullptr : &setupError_; }
  bool paused() const { return paused_; }
  void resume();
  // True once silent for longer than the request's time-out.
  bool idleTooLong(std::chrono::steady_clock::time_point now) const;
  std::chrono::steady_clock::time_point idleDeadline() const;
  // Ends the transfer: tells the sink once.
  void finish(int curlCode);
  void finishWithError(const NSError& error);
  void finishTimedOut();
  bool ended() const { return ended_; }

 private:
  static size_t onHeaderLine(char* data, size_t size, size_t count, void* self);
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static int onProgress(void* self, long long dlTotal, long long dlNow, long long ulTotal, long long ulNow);
  void touch() { lastActivity_ = std::chrono::steady_clock::now(); }
  NSError errorFor(int curlCode) const;

  NSURLRequest request_;
  std::shared_ptr<TransferSink> sink_;
  bool follow_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  char errorText_[256] = {0};
  NSError setupError_;
  NSHTTPURLResponse response_;
  std::string redirectTo_;
  bool headDone_ = false;
  bool paused_ = false;
  bool ended_ = false;
  long long lastDl_ = 0, lastUl_ = 0;
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point lastActivity_;
};

// A curl multi handle and the transfers it runs.
class TransferLoop {
 public:
  TransferLoop();
  ~TransferLoop();
  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  void add(const std::shared_ptr<Transfer>& transfer);
  // Drops a transfer without telling its sink.
  void remove(Transfer* transfer);
  void resume(Transfer* transfer);
  // Waits up to `maxWaitMs` for activity (or wake()) and does what is due.
  void step(int maxWaitMs);
  // Makes a waiting step() return; from any thread.
  void wake();
  bool empty() const { return transfers_.empty(); }

 private:
  CURLM* multi_;
  std::map<CURL*, std::shared_ptr<Transfer>> transfers_;
};

}  // namespace detail
}  // namespace fnd
