#include "compat/foundation/net/Reachability.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <mutex>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/PlainSocket.h"

namespace fnd {

namespace {

const int kNameLookupMs = 5000;

// Never destroyed: reachability objects held by other statics (the SDKs'
// singletons) still unschedule themselves at exit, after this file's own
// statics would have gone.
struct Shared {
  std::mutex lock;
  std::optional<uint32_t> testFlags;
  std::vector<std::weak_ptr<NetworkReachability::Target>> scheduled;
};
Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

bool anyLink() {
  for (auto const& a : interfaceAddresses())
    if ((a.family == AF_INET || a.family == AF_INET6) && a.up() && !a.loopback()) return true;
  return false;
}

uint32_t flagsFor(uint32_t address, bool named) {
  if ((address >> 24) == 127)
    return kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect;
  std::string path = zelframe::Settings::get("net.path");
  if (path == "none") return 0;
  if (path == "cellular")
    return kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection;
  if (!anyLink()) return 0;
  uint32_t flags = kReachabilityReachable;
  // Link-local targets are reached on the local link itself.
  if (!named && (address >> 16) == 0xA9FE) flags |= kReachabilityIsDirect;
  return flags;
}

}  // namespace

struct NetworkReachability::Target {
  NetworkReachability* owner = nullptr;
  uint32_t address = 0;
  std::string name;
  Callback callback;
  std::shared_ptr<NSRunLoop> loop;
  std::optional<uint32_t> lastFlags;

  bool read(uint32_t& flags) const {
    {
      std::lock_guard<std::mutex> g(shared().lock);
      if (shared().testFlags) {
        flags = *shared().testFlags;
        return true;
      }
    }
    uint32_t a = address;
    if (!name.empty()) {
      std::string dotted;
      in_addr in;
      if (!lookupIPv4(name, kNameLookupMs, dotted) || ::inet_pton(AF_INET, dotted.c_str(), &in) != 1) {
        flags = 0;
        return false;
      }
      a = ntohl(in.s_addr);
    }
    flags = flagsFor(a, !name.empty());
    return true;
  }
};

std::shared_ptr<NetworkReachability> NetworkReachability::withAddress(uint32_t hostOrderAddress) {
  std::shared_ptr<NetworkReachability> r(new NetworkReachability);
  r->target_ = std::make_shared<Target>();
  r->target_->owner = r.get();
  r->target_->address = hostOrderAddress;
  return r;
}

std::shared_ptr<NetworkReachability> NetworkReachability::withAddress(const std::string& dotted) {
  in_addr in;
  if (::inet_pton(AF_INET, dotted.c_str(), &in) != 1) return nullptr;
  return withAddress(ntohl(in.s_addr));
}

std::shared_ptr<NetworkReachability> NetworkReachability::withName(const std::string& host) {
  if (host.empty()) return nullptr;
  auto r = withAddress(0u);
  r->target_->name = host;
  return r;
}

NetworkReachability::~NetworkReachability() {
  unscheduleFromRunLoop();
  std::lock_guard<std::mutex> g(shared().lock);
  target_->owner = nullptr;
}

bool NetworkReachability::getFlags(uint32_t& flags) const { return target_->read(flags); }

bool NetworkReachability::setCallback(Callback callback) {
  std::lock_guard<std::mutex> g(shared().lock);
  target_->callback = std::move(callback);
  return true;
}

bool NetworkReachability::scheduleWithRunLoop(const std::shared_ptr<NSRunLoop>& loop) {
  if (!loop) return false;
  uint32_t flags = 0;
  bool known = target_->read(flags);
  std::lock_guard<std::mutex> g(shared().lock);
  if (target_->loop) return false;
  target_->loop = loop;
  if (known) target_->lastFlags = flags;
  shared().scheduled.push_back(target_);
  return true;
}

void NetworkReachability::unscheduleFromRunLoop() {
  std::lock_guard<std::mutex> g(shared().lock);
  target_->loop.reset();
  for (auto it = shared().scheduled.begin(); it != shared().scheduled.end();) {
    auto t = it->lock();
    it = (!t || t == target_) ? shared().scheduled.erase(it) : it + 1;
  }
}

void NetworkReachability::setFlagsForTesting(std::optional<uint32_t> flags) {
  std::lock_guard<std::mutex> g(shared().lock);
  shared().testFlags = flags;
}

void NetworkReachability::networkChanged() {
  std::vector<std::shared_ptr<Target>> targets;
  {
    std::lock_guard<std::mutex> g(shared().lock);
    for (auto const& w : shared().scheduled)
      if (auto t = w.lock()) targets.push_back(t);
  }
  for (auto& t : targets) {
    uint32_t flags = 0;
    if (!t->read(flags)) continue;
    std::shared_ptr<NSRunLoop> loop;
    {
      std::lock_guard<std::mutex> g(shared().lock);
      if (!t->loop || (t->lastFlags && *t->lastFlags == flags)) continue;
      t->lastFlags = flags;
      loop = t->loop;
    }
    loop->perform([t, flags] {
      Callback cb;
      NetworkReachability* owner;
      {
        std::lock_guard<std::mutex> g(shared().lock);
        if (!t->loop || !t->owner) return;
        cb = t->callback;
        owner = t->owner;
      }
      if (cb) cb(*owner, flags);
    });
  }
}

}  // namespace fnd
