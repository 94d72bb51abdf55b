// Components whose memory, once freed, holds a tombstone: every virtual
// call that still reaches the freed object is counted instead of running
// on dead memory, so a use after free shows as a plain test failure.
#pragma once
#include <new>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace actiontest {

class Tombstone : public zelframe::Component {
 public:
  using zelframe::Component::remove;
  static int& touches() {
    static int count = 0;
    return count;
  }
  int release() override { return ++touches(), 0; }
  int retain() override { return ++touches(), 0; }
  void update(float) override { ++touches(); }
  int getComponentIndexOf(zelframe::Component*) override { return ++touches(), -1; }
  void remove(zelframe::Component*) override { ++touches(); }
  void append(zelframe::Component*) override { ++touches(); }
};

class Graveyard {
 public:
  static std::vector<void*>& graves() {
    static std::vector<void*> list;
    return list;
  }
  // Gives the memory back once nothing can reach it any more.
  static void clear() {
    for (void* p : graves()) {
      static_cast<Tombstone*>(p)->~Tombstone();
      ::operator delete(p);
    }
    graves().clear();
    Tombstone::touches() = 0;
  }
};

// A component that is freed with bury(): its destructors run as for a
// delete, then a tombstone takes its place.
class Mortal : public zelframe::Component {};

static_assert(sizeof(Mortal) >= sizeof(Tombstone), "a tombstone must fit in a mortal's place");

// Frees the object as `delete` would (most-derived destructor first).
inline void bury(Mortal* object) {
  void* place = dynamic_cast<void*>(object);
  object->~Mortal();
  new (place) Tombstone();
  Graveyard::graves().push_back(place);
}

}  // namespace actiontest
