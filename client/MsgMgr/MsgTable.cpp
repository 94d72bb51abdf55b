#include "client/MsgMgr/MsgTable.h"

#include <algorithm>
#include <memory>

#include "client/MsgMgr/MsgDecoder.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zelframe {

namespace {

template <typename T>
oyb::WyzStructBase* parseReply(CBytesReader& reader) {
  std::unique_ptr<T> s(new T());
  oyb::WyzReader is(reader.data + reader.position, size_t(reader.size - reader.position));
  s->readFrom(is);
  return s.release();
}

// Sorted by id.
const ReplyEntry kReplies[] = {
    {kMsgIdBookRouter, nullptr},
    {kMsgIdGameLogin, &parseReply<GameSvrClientProto::TUserLoginRsp>},
    {18101, &parseReply<DirSvrClientProto::TGetZoneListRsp>},
};

}  // namespace

const ReplyEntry* findReply(int msgId) {
  const ReplyEntry* end = kReplies + sizeof kReplies / sizeof kReplies[0];
  const ReplyEntry* e =
      std::lower_bound(kReplies, end, msgId, [](const ReplyEntry& r, int id) { return r.msgId < id; });
  return (e != end && e->msgId == msgId) ? e : nullptr;
}

}  // namespace zelframe
