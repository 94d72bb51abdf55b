// The login tickets: what the client needs to talk to the game side once
// the account is verified. Only the session key is held here so far; the
// file store, the login record and the notifications join it later.
#pragma once
#include <string>

namespace zelframe {

// Length of the TEA key taken from the front of the session key.
const int kSessionKeyLength = 16;

struct tickets_t {
  // At least 16 bytes once the login exchange has produced it; empty before.
  std::string sessionKey;
  // The client/server-head option of enciphered packets.
  std::string packetOption;
  std::string httpTicket;
};

class TicketsProtocol {
 public:
  static tickets_t tickets;
};

}  // namespace zelframe
