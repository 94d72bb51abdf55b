#include "client/Scene/Util/CommEvent.h"

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "base/util/MemberCall.h"

namespace zelframe {

void CommEvent::trigger(std::string name, void* data) {
  std::vector<Handler> list;
  auto it = m_handlers.find(name);
  if (it != m_handlers.end()) list = it->second;
  for (const Handler& h : list)
    if (h.target && h.function) callMember(h.target, h.function, data);
}

}  // namespace zelframe
