#include "client/MsgMgr/MsgTable.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "client/MsgMgr/MsgDecoder.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/Messages.h"

namespace zelframe {

namespace {

template <typename T>
oyb::WyzStructBase* parseReply(CBytesReader& reader) {
  std::unique_ptr<T> s(new T());
  oyb::WyzReader is(reader.data + reader.position, size_t(reader.size - reader.position));
  s->readFrom(is);
  return s.release();
}

// The reply's parser, or null for a reply that carries no structure.
template <typename Reply>
constexpr ReplyParser parserOf() {
  if constexpr (std::is_void<Reply>::value) {
    return nullptr;
  } else {
    return &parseReply<Reply>;
  }
}

template <typename... M>
struct Rows {
  static constexpr ReplyEntry kRows[] = {{M::kId, parserOf<typename M::Reply>()}...};
};

// Every message the description marks decoded, in its order of id; ids
// that are missing here are dropped like any unknown id.
template <typename... M>
constexpr const ReplyEntry* rowsOf(msg::List<M...>) {
  return Rows<M...>::kRows;
}
template <typename... M>
constexpr size_t countOf(msg::List<M...>) {
  return sizeof...(M);
}

constexpr const ReplyEntry* kReplies = rowsOf(msg::Decoded());
constexpr size_t kReplyCount = countOf(msg::Decoded());

constexpr bool strictlyAscending() {
  for (size_t i = 1; i < kReplyCount; ++i)
    if (kReplies[i - 1].msgId >= kReplies[i].msgId) return false;
  return true;
}
// The look-up is a binary search.
static_assert(strictlyAscending(), "reply table out of order");

}  // namespace

const ReplyEntry* findReply(int msgId) {
  const ReplyEntry* end = kReplies + kReplyCount;
  const ReplyEntry* e =
      std::lower_bound(kReplies, end, msgId, [](const ReplyEntry& r, int id) { return r.msgId < id; });
  return (e != end && e->msgId == msgId) ? e : nullptr;
}

size_t replyCount() { return kReplyCount; }

const ReplyEntry& replyAt(size_t index) { return kReplies[index]; }

}  // namespace zelframe
