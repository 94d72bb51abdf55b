#include "compat/foundation/Locks.h"

#include <map>
#include <memory>

namespace fnd {

struct Synchronized::Entry {
  std::recursive_mutex lock;
  int users = 0;  // guards holding or waiting for it
  const void* object = nullptr;
  std::string name;
  bool named = false;
};

namespace {

struct Table {
  std::mutex lock;
  std::map<const void*, std::unique_ptr<Synchronized::Entry>> byObject;
  std::map<std::string, std::unique_ptr<Synchronized::Entry>> byName;
};

Table& table() {
  static Table* t = new Table;
  return *t;
}

Synchronized::Entry* acquire(const void* object, const std::string* name) {
  Table& t = table();
  std::lock_guard<std::mutex> g(t.lock);
  auto& slot = name ? t.byName[*name] : t.byObject[object];
  if (!slot) {
    slot = std::make_unique<Synchronized::Entry>();
    slot->object = object;
    if (name) slot->name = *name;
    slot->named = name != nullptr;
  }
  ++slot->users;
  return slot.get();
}

}  // namespace

Synchronized::Synchronized(const void* object) : entry_(acquire(object, nullptr)) { entry_->lock.lock(); }

Synchronized::Synchronized(const std::string& name) : entry_(acquire(nullptr, &name)) { entry_->lock.lock(); }

Synchronized::~Synchronized() {
  entry_->lock.unlock();
  Table& t = table();
  std::lock_guard<std::mutex> g(t.lock);
  if (--entry_->users > 0) return;
  // Nobody holds or waits: drop it so the table does not grow with every
  // object ever locked.
  if (entry_->named)
    t.byName.erase(entry_->name);
  else
    t.byObject.erase(entry_->object);
}

}  // namespace fnd
