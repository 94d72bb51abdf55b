#include "support/sdkpeer/HixPeer.h"

#include <strings.h>

namespace zeltest {

const std::vector<std::string>& HixPeer::headerOrder() {
  static const std::vector<std::string> order = {"User-Agent", "Content-Type", "Accept", "Accept-Encoding",
                                                 "Lumo-Auth",  "Lumo-Guid",    "Lumo-UA"};
  return order;
}

HixPeer::HixPeer(SdkPeer& peer) {
  peer.on(kPath, [this](const PeerRequest& request) {
    Seen s;
    s.body = request.body;
    s.headers = request.headers;
    size_t next = 0;
    for (const auto& h : request.headers)
      if (next < headerOrder().size() && strcasecmp(h.first.c_str(), headerOrder()[next].c_str()) == 0)
        ++next;
    s.headersInOrder = next == headerOrder().size() && request.method == "POST";
    std::lock_guard<std::mutex> g(m_lock);
    m_seen.push_back(s);
    std::string body = m_body;
    if (body.size() >= 4) {
      uint32_t size = uint32_t(int64_t(body.size()) + m_delta);
      for (int i = 0; i < 4; ++i) body[size_t(i)] = char(uint8_t(size >> (24 - 8 * i)));
    }
    return PeerReply::text(200, body, "application/octet-stream");
  });
}

void HixPeer::reply(const std::string& body, int lengthDelta) {
  std::lock_guard<std::mutex> g(m_lock);
  m_body = body;
  m_delta = lengthDelta;
}

std::vector<HixPeer::Seen> HixPeer::seen() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_seen;
}

}  // namespace zeltest
