// The reply message table: which structure a reply's message id selects.
#pragma once
#include <cstddef>

#include "client/Protocol/WyzStream.h"

namespace zelframe {

class CBytesReader;

// Creates the reply structure, reads it from the unread rest of the packet
// and hands it back; raises what the reading raises (the structure is then
// destroyed). Null for the ids that carry no structure.
using ReplyParser = oyb::WyzStructBase* (*)(CBytesReader& reader);

struct ReplyEntry {
  int msgId;
  ReplyParser parse;
};

// The row of the id, or null for an id the client does not understand.
const ReplyEntry* findReply(int msgId);

// Every row, in ascending order of id.
size_t replyCount();
const ReplyEntry& replyAt(size_t index);

}  // namespace zelframe
