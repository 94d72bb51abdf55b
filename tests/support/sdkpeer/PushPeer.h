// The push server on the SDK test peer: takes framed requests (reassembled
// from what arrives), records each with its command and message bytes, and
// answers per command as scripted: a reply frame (whole or split over two
// writes), silence, or an early close. Plain TCP, or TLS on a test CA.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/net/ConnectionThreads.h"
#include "support/sdkpeer/PeerTls.h"

namespace zeltest {

class PushPeer {
 public:
  struct Reply {
    enum class Kind { Frame, Split, Silence, Close };
    Kind kind = Kind::Frame;
    uint8_t result = 0;
    std::vector<uint8_t> message;  // the reply structure's bytes
  };
  struct Seen {
    int connection = 0;
    int command = 0;
    uint32_t lengthField = 0;
    std::vector<uint8_t> frame;    // whole, as received
    std::vector<uint8_t> message;  // after the 17 header bytes
  };

  // Listens on 127.0.0.1 at `port` (0: any free one); with `tlsPkiDir`
  // (an existing folder) it speaks TLS under a test CA made there.
  explicit PushPeer(uint16_t port = 0, const std::string& tlsPkiDir = std::string());
  ~PushPeer();
  PushPeer(const PushPeer&) = delete;
  PushPeer& operator=(const PushPeer&) = delete;

  uint16_t port() const { return m_port; }
  // Empty when listening failed or the TLS set-up did.
  const std::string& error() const { return m_error; }
  // TLS: the CA that signed the server's certificate, and one that did not.
  const std::string& caFile() const { return m_tls.caFile(); }
  const std::string& otherCaFile() const { return m_tls.otherCaFile(); }
  // Replies of a command; an unscripted command gets an empty message
  // with result 0.
  void script(int command, Reply reply);
  std::vector<Seen> seen() const;
  bool waitForSeen(size_t count, int timeoutMs = 5000) const;
  // Connections the client closed (or that ended) so far.
  int closedCount() const;
  void stop();

  // A reply frame as the server writes it.
  static std::vector<uint8_t> frame(int command, uint8_t result, const std::vector<uint8_t>& message);

 private:
  void serve(int fd, int id);

  PeerTls m_tls;
  std::string m_error;
  int m_listen = -1;
  uint16_t m_port = 0;
  mutable std::mutex m_lock;
  std::map<int, Reply> m_replies;
  std::vector<Seen> m_seen;
  int m_closed = 0;
  ConnectionThreads m_conns;
};

}  // namespace zeltest
