// Locks: the object's @synchronized block as a scoped guard on a recursive
// lock kept per object address (or per name), and the plain lock classes.
//
//   { fnd::Synchronized guard(this); ... }        // @synchronized(self)
//   { fnd::Synchronized guard("VnyRecordStore"); ... }   // @synchronized of a class or a constant
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace fnd {

class Synchronized {
 public:
  explicit Synchronized(const void* object);
  explicit Synchronized(const std::string& name);
  explicit Synchronized(const char* name) : Synchronized(std::string(name)) {}
  ~Synchronized();
  Synchronized(const Synchronized&) = delete;
  Synchronized& operator=(const Synchronized&) = delete;

  struct Entry;

 private:
  Entry* entry_;
};

// Lockable, so std::lock_guard and std::unique_lock take them.
class NSLock {
 public:
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }
  bool tryLock() { return m_.try_lock(); }
  bool try_lock() { return m_.try_lock(); }

 private:
  std::mutex m_;
};

class NSRecursiveLock {
 public:
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }
  bool tryLock() { return m_.try_lock(); }
  bool try_lock() { return m_.try_lock(); }

 private:
  std::recursive_mutex m_;
};

}  // namespace fnd
