#include "compat/foundation/net/CurlTransfer.h"

#include <cctype>

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/system/zelSettings.h"

namespace fnd {
namespace detail {

namespace {

// As the engine's own https client: the system's CA store unless this names a file.
const char* const kHttpCaFileSetting = "http.ca_file";
const long kMaxRedirects = 16;
const long kReadBufferBytes = 256 * 1024;

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// `location` resolved against `base`; empty when either is unusable.
std::string resolveUrl(const std::string& base, const std::string& location) {
  CURLU* u = curl_url();
  if (!u) return std::string();
  std::string out;
  char* text = nullptr;
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    out = text;
  }
  curl_free(text);
  curl_url_cleanup(u);
  return out;
}

// An absolute reference: a letter, then letters, digits, '+', '-' or '.' up to ':'.
bool hasOwnScheme(const std::string& location) {
  size_t colon = location.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(location[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(location[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

Transfer::Transfer(const NSURLRequest& request, std::shared_ptr<TransferSink> sink, bool followRedirects)
    : request_(request), sink_(std::move(sink)), follow_(followRedirects) {
  globalInit();
  double seconds =
      request.timeoutInterval() > 0 ? request.timeoutInterval() : NSURLRequest::kDefaultTimeoutInterval;
  timeout_ = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  touch();
  easy_ = curl_easy_init();
  if (!easy_) {
    setupError_ =
        NSError(NSURLErrorDomain, NSURLErrorUnknown, {{NSLocalizedDescriptionKey, "no transfer handle"}});
    return;
  }
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_URL, request_.URL().c_str());
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, follow_ ? 1L : 0L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (request_.decodesContent()) {
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  std::string caFile = zelframe::Settings::get(kHttpCaFileSetting);
  if (!caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  // Larger reads than the default 16 KiB: fewer calls per megabyte.
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReadBufferBytes);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

  const std::string& method = request_.HTTPMethod();
  const Bytes& body = request_.HTTPBody();
  if (strcasecmp(method.c_str(), "GET") == 0 && body.empty()) {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else if (strcasecmp(method.c_str(), "HEAD") == 0) {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS,
                     body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    if (strcasecmp(method.c_str(), "POST") != 0)
      curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // The body goes with the head at once: no waiting for a 100 Continue.
  headers_ = curl_slist_append(headers_, "Expect:");
  for (auto const& h : request_.allHTTPHeaderFields()) {
    std::string line = h.first + ": " + h.second;
    headers_ = curl_slist_append(headers_, line.c_str());
  }
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

Transfer::~Transfer() {
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

void Transfer::resume() {
  if (!paused_ || ended_) return;
  paused_ = false;
  touch();
  curl_easy_pause(easy_, CURLPAUSE_CONT);
}

bool Transfer::idleTooLong(std::chrono::steady_clock::time_point now) const {
  return !paused_ && !ended_ && now >= idleDeadline();
}

std::chrono::steady_clock::time_point Transfer::idleDeadline() const { return lastActivity_ + timeout_; }

size_t Transfer::onHeaderLine(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  size_t n = size * count;
  std::string line(data, n);
  t->touch();
  if (line.compare(0, 5, "HTTP/") == 0) {
    // A new response begins (after a 100 Continue or a followed redirect).
    t->response_ = NSHTTPURLResponse();
    t->headDone_ = false;
    long status = 0;
    curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &status);
    size_t sp = line.find(' ');
    if (sp != std::string::npos) status = std::strtol(line.c_str() + sp + 1, nullptr, 10);
    t->response_.setStatusCode(status);
    return n;
  }
  std::string text = trimmed(line);
  if (!text.empty()) {
    size_t colon = text.find(':');
    if (colon != std::string::npos)
      t->response_.addHeaderField(trimmed(text.substr(0, colon)), trimmed(text.substr(colon + 1)));
    return n;
  }
  // The blank line: the head is complete.
  long status = t->response_.statusCode();
  if (status >= 100 && status < 200) return n;
  char* url = nullptr;
  curl_easy_getinfo(t->easy_, CURLINFO_EFFECTIVE_URL, &url);
  t->response_.setURL(url ? url : t->request_.URL());
  std::string length = t->response_.valueForHTTPHeaderField("Content-Length");
  t->response_.setExpectedContentLength(length.empty() ? -1 : std::strtoll(length.c_str(), nullptr, 10));
  std::string location = t->response_.valueForHTTPHeaderField("Location");
  if (isRedirect(status) && !location.empty()) {
    if (t->follow_) return n;
    t->redirectTo_ = resolveUrl(t->response_.URL(), location);
    // A scheme the transfer cannot load (an app's own) still goes to the
    // delegate, as written.
    if (t->redirectTo_.empty() && hasOwnScheme(location)) t->redirectTo_ = location;
    if (!t->redirectTo_.empty()) return 0;  // stops here; finish() tells the sink
  }
  t->headDone_ = true;
  t->sink_->onResponse(t->response_);
  return n;
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  size_t n = size * count;
  t->touch();
  if (n == 0) return 0;
  if (!t->sink_->onData(data, n)) {
    t->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  return n;
}

int Transfer::onProgress(void* self, long long, long long dlNow, long long, long long ulNow) {
  auto* t = static_cast<Transfer*>(self);
  if (dlNow != t->lastDl_ || ulNow != t->lastUl_) {
    t->lastDl_ = dlNow;
    t->lastUl_ = ulNow;
    t->touch();
  }
  return 0;
}

NSError Transfer::errorFor(int curlCode) const {
  long code = NSURLErrorUnknown;
  switch (curlCode) {
    case CURLE_OPERATION_TIMEDOUT: code = NSURLErrorTimedOut; break;
    case CURLE_URL_MALFORMAT: code = NSURLErrorBadURL; break;
    case CURLE_UNSUPPORTED_PROTOCOL: code = NSURLErrorUnsupportedURL; break;
    case CURLE_COULDNT_RESOLVE_HOST: code = NSURLErrorCannotFindHost; break;
    case CURLE_COULDNT_CONNECT: code = NSURLErrorCannotConnectToHost; break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: code = NSURLErrorNetworkConnectionLost; break;
    case CURLE_TOO_MANY_REDIRECTS: code = NSURLErrorHTTPTooManyRedirects; break;
    case CURLE_WEIRD_SERVER_REPLY: code = NSURLErrorBadServerResponse; break;
    case CURLE_PEER_FAILED_VERIFICATION: code = NSURLErrorServerCertificateUntrusted; break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: code = NSURLErrorSecureConnectionFailed; break;
    default: break;
  }
  std::string text = errorText_[0] ? errorText_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  return NSError(NSURLErrorDomain, code,
                 {{NSLocalizedDescriptionKey, text}, {NSURLErrorFailingURLStringKey, request_.URL()}});
}

void Transfer::finish(int curlCode) {
  if (ended_) return;
  if (!redirectTo_.empty() && curlCode == CURLE_WRITE_ERROR) {
    ended_ = true;
    sink_->onRedirect(response_, redirectTo_);
    return;
  }
  if (curlCode != CURLE_OK) {
    finishWithError(errorFor(curlCode));
    return;
  }
  ended_ = true;
  // A body-less reply (HEAD, 204) ends before any data.
  if (!headDone_) {
    headDone_ = true;
    sink_->onResponse(response_);
  }
  sink_->onEnd(nullptr);
}

void Transfer::finishTimedOut() {
  double seconds = static_cast<double>(timeout_.count()) / 1000.0;
  char text[96];
  std::snprintf(text, sizeof text, "no progress for %.3g s", seconds);
  finishWithError(
      NSError(NSURLErrorDomain, NSURLErrorTimedOut,
              {{NSLocalizedDescriptionKey, text}, {NSURLErrorFailingURLStringKey, request_.URL()}}));
}

void Transfer::finishWithError(const NSError& error) {
  if (ended_) return;
  ended_ = true;
  sink_->onEnd(&error);
}

TransferLoop::TransferLoop() {
  globalInit();
  multi_ = curl_multi_init();
}

TransferLoop::~TransferLoop() {
  for (auto& t : transfers_) curl_multi_remove_handle(multi_, t.first);
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

void TransferLoop::add(const std::shared_ptr<Transfer>& transfer) {
  if (const NSError* e = transfer->setupError()) {
    transfer->finishWithError(*e);
    return;
  }
  if (curl_multi_add_handle(multi_, transfer->easy()) != CURLM_OK) {
    transfer->finishWithError(NSError(NSURLErrorDomain, NSURLErrorUnknown,
                                      {{NSLocalizedDescriptionKey, "the transfer could not start"}}));
    return;
  }
  transfers_[transfer->easy()] = transfer;
}

void TransferLoop::remove(Transfer* transfer) {
  auto it = transfers_.find(transfer->easy());
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(multi_, it->first);
  transfers_.erase(it);
}

void TransferLoop::resume(Transfer* transfer) {
  if (transfers_.count(transfer->easy())) transfer->resume();
}

void TransferLoop::wake() { curl_multi_wakeup(multi_); }

void TransferLoop::step(int maxWaitMs) {
  auto now = std::chrono::steady_clock::now();
  int wait = maxWaitMs;
  for (auto const& t : transfers_) {
    if (t.second->paused()) continue;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.second->idleDeadline() - now).count();
    wait = static_cast<int>(std::max<long long>(0, std::min<long long>(wait, left + 1)));
  }
  curl_multi_poll(multi_, nullptr, 0, wait, nullptr);
  int running = 0;
  curl_multi_perform(multi_, &running);
  CURLMsg* msg;
  int left = 0;
  std::vector<std::pair<std::shared_ptr<Transfer>, int>> done;
  while ((msg = curl_multi_info_read(multi_, &left)) != nullptr) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    done.emplace_back(it->second, msg->data.result);
  }
  // Removed before the sinks hear of it, so a sink may start the next transfer.
  for (auto& d : done) remove(d.first.get());
  for (auto& d : done) d.first->finish(d.second);
  now = std::chrono::steady_clock::now();
  std::vector<std::shared_ptr<Transfer>> silent;
  for (auto const& t : transfers_)
    if (t.second->idleTooLong(now)) silent.push_back(t.second);
  for (auto& t : silent) {
    remove(t.get());
    t->finishTimedOut();
  }
}

}  // namespace detail
}  // namespace fnd
