#pragma once
#include <cstdint>

namespace zelframe {

class CNetUtility {
 public:
  static int getLastNetError();
  // Copies `source` without any space character; 0 for a null pointer.
  // `target` must hold strlen(source) + 1 bytes.
  static int trim(char const* source, char* target);
  // First IPv4 address of `host` in host byte order: a dotted address as
  // it stands, a name through the system resolver. False when none.
  static bool resolveIPv4(char const* host, uint32_t& address);
  // True when `host` is a dotted IPv4 address; its value in host order.
  static bool parseDottedIPv4(char const* host, uint32_t& address);

  // Replaces the system resolver for names (tests: no look-up leaves the
  // machine). Null restores getaddrinfo.
  typedef bool (*Resolver)(char const* host, uint32_t& address);
  static void setResolver(Resolver resolver);
};

}  // namespace zelframe
