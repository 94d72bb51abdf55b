// Whether an address or a host can be reached, as flags, with change
// call-backs on a run loop. Linux has no such service: a target is reachable
// when an interface that is up and not loopback has an address (loopback
// targets always are), and the path is Wi-Fi unless the setting `net.path`
// says "cellular" (or "none": nothing is reachable). Tests set the flags
// every target answers (setFlagsForTesting); the host or a test announces a
// change with networkChanged(), which calls back every scheduled target
// whose flags moved.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

class NSRunLoop;

enum NetworkReachabilityFlags : uint32_t {
  kReachabilityTransientConnection = 1u << 0,
  kReachabilityReachable = 1u << 1,
  kReachabilityConnectionRequired = 1u << 2,
  kReachabilityIsLocalAddress = 1u << 16,
  kReachabilityIsDirect = 1u << 17,
  kReachabilityIsWWAN = 1u << 18,
};

class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
 public:
  using Callback = std::function<void(NetworkReachability&, uint32_t flags)>;

  // A dotted IPv4 address (0.0.0.0 stands for the internet at large).
  static std::shared_ptr<NetworkReachability> withAddress(const std::string& dotted);
  static std::shared_ptr<NetworkReachability> withAddress(uint32_t hostOrderAddress);
  static std::shared_ptr<NetworkReachability> withName(const std::string& host);
  ~NetworkReachability();

  // Always answers on Linux; false only for a name that cannot be looked up.
  bool getFlags(uint32_t& flags) const;
  bool setCallback(Callback callback);
  bool scheduleWithRunLoop(const std::shared_ptr<NSRunLoop>& loop);
  void unscheduleFromRunLoop();

  // Flags for every target (nullopt: the real ones again).
  static void setFlagsForTesting(std::optional<uint32_t> flags);
  // Re-reads the flags of every scheduled target; those that changed hear
  // of it on their run loops.
  static void networkChanged();

  struct Target;

 private:
  NetworkReachability() = default;
  std::shared_ptr<Target> target_;
};

}  // namespace fnd
