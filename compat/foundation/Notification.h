// The notification centre: observers by name and sender, posted to on the
// posting thread (or, for an observer given an operation queue, on that
// queue), in the order they were added. Observers are called after the
// centre's lock is released; one removed while a notice is being delivered
// hears it no more.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {

class NSOperationQueue;

struct NSNotification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by address
  Value userInfo;
};

class NSNotificationCenter {
 public:
  using Block = std::function<void(const NSNotification&)>;
  using Token = uint64_t;  // an observation made by addObserverForName

  static NSNotificationCenter* defaultCenter();

  // addObserver:selector:name:object: — `observer` identifies the
  // observation for removeObserver; an empty name or a null object matches
  // every name or sender.
  void addObserver(const void* observer, const std::string& name, const void* object, Block block);
  // addObserverForName:object:queue:usingBlock: — null queue: the posting thread.
  Token addObserverForName(const std::string& name, const void* object, NSOperationQueue* queue, Block block);
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const std::string& name, const void* object = nullptr);
  void removeObserverToken(Token token);

  void postNotification(const NSNotification& n);
  void postNotificationName(const std::string& name, const void* object = nullptr,
                            const Value& userInfo = Value());

  NSNotificationCenter() = default;

 private:
  struct Observation {
    uint64_t id;
    const void* observer;
    std::string name;
    const void* object;
    NSOperationQueue* queue;
    std::shared_ptr<Block> block;
  };
  bool alive(uint64_t id) const;

  mutable std::mutex lock_;
  std::vector<Observation> list_;
  uint64_t next_ = 1;
};

}  // namespace fnd
