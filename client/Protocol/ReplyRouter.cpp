#include "client/Protocol/ReplyRouter.h"

#include "base/util/zelLog.h"

namespace msg {

namespace {
const char* const kHttpRepliesLogTag = "HttpReplies";
}

bool HttpReplies::dispatch(void* envelope) const {
  return envelope && dispatch(*static_cast<const HttpProto::THttpComm*>(envelope));
}

bool HttpReplies::dispatch(const HttpProto::THttpComm& envelope) const {
  const int command = envelope.stHead.iCmd;
  for (const Entry& e : m_entries) {
    if (e.command != command) continue;
    bool read = false;
    const bool taken = e.call(envelope.stBody.vecBytes, read);
    if (!read) {
      zelframe::log(kHttpRepliesLogTag, "reply of command %d dropped: its body does not read", command);
      if (m_unreadable) m_unreadable(command);
    }
    return taken;
  }
  zelframe::log(kHttpRepliesLogTag, "reply of command %d dropped: no handler here", command);
  return false;
}

}  // namespace msg
