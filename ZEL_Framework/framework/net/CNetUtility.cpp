#include "ZEL_Framework/framework/net/CNetUtility.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace zelframe {

int CNetUtility::getLastNetError() { return errno; }

int CNetUtility::trim(char const* source, char* target) {
  if (!source || !target) return 0;
  for (; *source; ++source)
    if (*source != ' ') *target++ = *source;
  *target = '\0';
  return 1;
}

bool CNetUtility::parseDottedIPv4(char const* host, uint32_t& address) {
  if (!host || !*host) return false;
  in_addr a;
  // inet_aton accepts what inet_addr accepts, and tells 255.255.255.255
  // apart from failure.
  if (inet_aton(host, &a) == 0) return false;
  address = ntohl(a.s_addr);
  return true;
}

namespace {
std::atomic<CNetUtility::Resolver> s_resolver(nullptr);
}

void CNetUtility::setResolver(Resolver resolver) { s_resolver = resolver; }

bool CNetUtility::resolveIPv4(char const* host, uint32_t& address) {
  if (!host || !*host) return false;
  if (parseDottedIPv4(host, address)) return true;
  if (Resolver r = s_resolver.load()) return r(host, address);
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return false;
  bool found = false;
  for (addrinfo* p = list; p; p = p->ai_next) {
    if (p->ai_family == AF_INET && p->ai_addr && p->ai_addrlen >= sizeof(sockaddr_in)) {
      address = ntohl(reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr);
      found = true;
      break;
    }
  }
  freeaddrinfo(list);
  return found;
}

}  // namespace zelframe
