// The login-state values that request builders read afresh each time.
#pragma once
#include <cstdint>
#include <string>

#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {
namespace request {

inline uint32_t uin() { return TicketsProtocol::getInstance()->getLoginInfo().getUinValue(); }
// The few requests whose account number is a plain int.
inline int32_t uin32() { return int32_t(uin()); }
inline int zoneId() { return TicketsProtocol::getInstance()->getLoginInfo().getSelectZoneID(); }
inline std::string openId() { return TicketsProtocol::getInstance()->getOpenId(); }
inline std::string accessToken() { return TicketsProtocol::getInstance()->getAccessToke(); }

// The friend-service requests that carry only the player and the zone.
template <typename T>
T playerInZone() {
  T req;
  req.iUin = uin();
  req.iZoneID = zoneId();
  return req;
}

}  // namespace request
}  // namespace zelframe
