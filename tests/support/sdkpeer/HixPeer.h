// The platform SDK's Hix endpoints on the SDK test peer: a POST route that
// records the call's headers (and whether the seven identification headers
// came in their order) and answers with the scripted body, optionally with
// a wrong length prefix. Servers that fail at transport level are raw
// listeners that close at once.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "support/sdkpeer/SdkPeer.h"

namespace zeltest {

class HixPeer {
 public:
  static constexpr const char* kPath = "/hix";
  static const std::vector<std::string>& headerOrder();

  explicit HixPeer(SdkPeer& peer);
  // The reply body (a whole packet); `lengthDelta` is added to its prefix.
  void reply(const std::string& body, int lengthDelta = 0);
  struct Seen {
    std::string body;
    bool headersInOrder = false;
    PeerHeaders headers;
  };
  std::vector<Seen> seen() const;

 private:
  mutable std::mutex m_lock;
  std::string m_body;
  int m_delta = 0;
  std::vector<Seen> m_seen;
};

}  // namespace zeltest
