#include "ZEL_Platform/platform/linux/zelDeviceLinux.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cstring>

namespace zellinux {

std::string machineIdentifier() {
  struct utsname u;
  return uname(&u) == 0 ? std::string(u.machine) : std::string();
}

std::string systemRelease() {
  struct utsname u;
  return uname(&u) == 0 ? std::string(u.release) : std::string();
}

std::vector<zelframe::Device::NetInterface> systemInterfaces() {
  std::vector<zelframe::Device::NetInterface> out;
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (struct ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    zelframe::Device::NetInterface* entry = nullptr;
    for (auto& e : out)
      if (e.name == a->ifa_name) entry = &e;
    if (!entry) {
      out.emplace_back();
      entry = &out.back();
      entry->name = a->ifa_name;
    }
    entry->up = entry->up || (a->ifa_flags & IFF_UP);
    entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family == AF_INET) entry->ipv4 = true;
    if (family == AF_INET6) entry->ipv6 = true;
    if (family == AF_PACKET) {
      const struct sockaddr_ll* ll = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
      if (ll->sll_halen == 6) {
        std::memcpy(entry->mac, ll->sll_addr, 6);
        entry->hasMac = true;
      }
    }
  }
  freeifaddrs(list);
  return out;
}

}  // namespace zellinux
