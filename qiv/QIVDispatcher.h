// Posts events to the report endpoint as RC4-enciphered JSON (gzip from 256
// bytes on), takes the device id and online configuration from the reply,
// and runs the speed tests an online configuration orders.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Value.h"
#include "qiv/QIVEvent.h"

namespace qiv {

// What became of a report. Only Accepted lets an event go.
enum class SendOutcome {
  Accepted,  // the endpoint answered 200
  Failed,    // the exchange failed: counts as a failed send
  Unsent,    // no endpoint set: nothing went out, nothing counts
  TooLarge,  // refused before sending (logged); not sent, not kept
};

// The body of a JSON text before ciphering and its Content-Encoding.
struct ReportBody {
  fnd::Bytes bytes;
  std::string encoding;
};
constexpr size_t kGzipFromBytes = 256;
// Laid out and enciphered; none when gzip fails.
std::optional<ReportBody> makeReportBody(const std::string& json);

class QIVDispatcher {
 public:
  static QIVDispatcher* getInstance();

  // The endpoint reports go to; empty when none is set.
  static std::string reportURL();

  void sendEvent(std::shared_ptr<QIVEvent> event, std::function<void(SendOutcome)> done);
  void send(std::vector<std::string> texts, std::function<void(SendOutcome)> done);
  // One exchange; false on failure. `response` is empty for no body.
  bool nsRequest(const fnd::Bytes& body, const std::string& encoding, fnd::Bytes& response);

  void speedTest(const std::string& servers);
  static std::vector<std::string> splitSpeedString(const std::string& servers);
  static QIVTestSpeed taSocket(const std::string& url);

  const fnd::dispatch_queue_t& queue() const { return m_queue; }

  static void resetForTesting();

 private:
  QIVDispatcher();
  fnd::dispatch_queue_t m_queue;
};

}  // namespace qiv
