// Named events with ordered handlers; a class that offers events derives
// from it.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace zelframe {

class ZelObject;

typedef void (ZelObject::*SEL_CommEvent)(void*);

class CommEvent {
 public:
  struct Handler {
    ZelObject* target;
    SEL_CommEvent function;
  };
  virtual ~CommEvent() = default;

  // Calls the name's handlers over a copy of the list, so handlers added or
  // removed meanwhile count from the next trigger.
  void trigger(std::string name, void* data);

 protected:
  std::map<std::string, std::vector<Handler>> m_handlers;
};

}  // namespace zelframe
